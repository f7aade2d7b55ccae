// TForm2: the bank chooser shown before the editor's list window; opens, unlocks or creates a bank.
#pragma once

#include "bank/Tikusql.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm2 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    // Shows a chooser modally and returns the bank path it settled on.
    static QString choose(QWidget *parent = nullptr);

    // The chosen or created bank, relative to the program folder; empty until one is set.
    QString bankPath() const { return bankPath_; }

    QLabel *lbl1;
    QComboBox *cbb1;
    QPushButton *Button1;
    QLabel *lbl2;
    QLineEdit *edt1;
    QPushButton *Button2;
    QPushButton *Button3;
    QFrame *pnl1;
    QLabel *lbl3;
    QLineEdit *edtmima;
    QPushButton *btn1;

    void FormCreate();
    void cbb1Change();
    void Button1Click();
    void btn1Click();
    void Button2Click();
    void Button3Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void readLockState();
    void finish(const QString &path);

    m_sql bank_;
    QString storedPassword_;
    QString bankPath_;
    bool finished_ = false;
};
