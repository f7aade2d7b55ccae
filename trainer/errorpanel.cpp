// Error collection panel.
#include "trainer/errorpanel.h"

#include "bank/Tikusql.h"
#include "trainer/questionrows.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

ErrorCollectionPanel::ErrorCollectionPanel(m_sql *bank, QWidget *parent)
    : QWidget(parent)
    , bank_(bank)
{
    setObjectName(QStringLiteral("pnl1"));
    btnGCerror = new QPushButton(QStringLiteral("刚才的错题"), this);
    btnGCerror->setObjectName(QStringLiteral("btnGCerror"));
    btnGCerror->setGeometry(24, 12, 113, 40);
    btnQuanBu = new QPushButton(QStringLiteral("曾经全部错题"), this);
    btnQuanBu->setObjectName(QStringLiteral("btnQuanBu"));
    btnQuanBu->setGeometry(158, 13, 113, 40);
    lbl6 = new QLabel(QStringLiteral("根据错误次数排列"), this);
    lbl6->setObjectName(QStringLiteral("lbl6"));
    lbl6->setStyleSheet(QStringLiteral("color: red;"));
    lbl6->move(277, 61 - 20); // sits above the list, which starts at the same height
    lbl6->adjustSize();
    lv1 = new QTreeWidget(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->setGeometry(19, 59, 529, 345);
    QuestionRows::setUp(lv1);

    connect(btnGCerror, &QPushButton::clicked, this, &ErrorCollectionPanel::btnGCerrorClick);
    connect(btnQuanBu, &QPushButton::clicked, this, &ErrorCollectionPanel::btnQuanBuClick);
}

void ErrorCollectionPanel::btnGCerrorClick()
{
    if (bank_->Count() < 1)
        return;
    lv1->clear();
    for (int i = 1; i <= bank_->Count(); ++i) {
        const STR_TK &e = bank_->Item(i);
        if (e.answer != 0 && e.answer != e.ti_daan)
            QuestionRows::add(lv1, e);
    }
}

void ErrorCollectionPanel::btnQuanBuClick()
{
    lv1->clear();
    if (!bank_->connected)
        return;
    bank_->SelectWrongRows();
    while (!bank_->AtEnd()) {
        QuestionRows::add(lv1, bank_->row);
        bank_->NextRow();
    }
}
