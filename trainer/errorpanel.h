// The error collection panel (pnl1): questions just answered wrong, or ever answered wrong.
#pragma once

#include <QWidget>

class m_sql;
class QLabel;
class QPushButton;
class QTreeWidget;

class ErrorCollectionPanel : public QWidget
{
    Q_OBJECT
public:
    ErrorCollectionPanel(m_sql *bank, QWidget *parent = nullptr);

    // "刚才的错题": the answered-wrong entries of the current question list.
    void btnGCerrorClick();
    // "曾经全部错题": every question of the bank with a wrong answer on record.
    void btnQuanBuClick();

    QTreeWidget *lv1 = nullptr;

private:
    m_sql *bank_;
    QPushButton *btnGCerror = nullptr;
    QPushButton *btnQuanBu = nullptr;
    QLabel *lbl6 = nullptr;
};
