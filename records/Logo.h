// TFormlogo: the login card that asks the candidate to confirm before each exam.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TFormlogo : public QDialog
{
    Q_OBJECT
public:
    explicit TFormlogo(QWidget *owner);

    void setCandidate(const QString &text); // the card's multi-line label

    QLabel *lbl1 = nullptr;
    QLabel *lblHint = nullptr;
    QPushButton *btnOK = nullptr;
};
