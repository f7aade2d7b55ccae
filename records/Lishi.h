// Tlishidlg: the exam history dialog, listing and deleting the recorded mock-exam papers.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
struct STRUCT_SYS;

class Tlishidlg : public QDialog
{
    Q_OBJECT
public:
    // Works on the owner's record in place.
    explicit Tlishidlg(STRUCT_SYS *sys, QWidget *owner = nullptr);

    // Fills the list and shows the dialog modally.
    void Open();
    // Fills the list again; the selection starts at none.
    void FillList();
    int SelectedPaper() const { return selected_; }

    QTreeWidget *lv1 = nullptr;
    QPushButton *btn2 = nullptr;
    QLabel *lbl3 = nullptr;

public slots:
    void lv1SelectItem();
    void btn2Click();

private:
    STRUCT_SYS *sys_;
    int selected_ = 0;
};
