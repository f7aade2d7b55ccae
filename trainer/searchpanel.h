// The bank browser panel (souPNL): the whole bank or a search by ID or keyword.
#pragma once

#include <QWidget>

class m_sql;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class BankBrowserPanel : public QWidget
{
    Q_OBJECT
public:
    BankBrowserPanel(m_sql *bank, QWidget *parent = nullptr);

    // Opening the panel: the memo is emptied and the current search runs again.
    void Open();
    // "搜索" (also Enter in the search box).
    void souClick();
    // A row of lv2 became selected: its text, its answer and its picture.
    void lv2SelectItem();

    QLineEdit *edtchazhao = nullptr;
    QPushButton *sou = nullptr;
    QTreeWidget *lv2 = nullptr;
    QPlainTextEdit *mmo1 = nullptr;
    QLabel *lbl3 = nullptr;
    QLabel *img1 = nullptr;

private:
    m_sql *bank_;
    QLabel *Label1 = nullptr;
};
