// Error collection panel.
#include "trainer/ErrorCollectionPanel.h"

#include "session/Paper.h"

#include "core/QuestionBank.h"
#include "trainer/QuestionRows.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

ErrorCollectionPanel::ErrorCollectionPanel(QuestionBank *bank, std::function<const Paper &()> recentList,
                                           QWidget *parent)
    : QWidget(parent)
    , bank_(bank)
    , recentList_(std::move(recentList))
{
    setObjectName(QStringLiteral("errorCollection"));
    recentButton = new QPushButton(QStringLiteral("刚才的错题"), this);
    recentButton->setObjectName(QStringLiteral("recentButton"));
    recentButton->setGeometry(24, 12, 113, 40);
    allButton = new QPushButton(QStringLiteral("曾经全部错题"), this);
    allButton->setObjectName(QStringLiteral("allButton"));
    allButton->setGeometry(158, 13, 113, 40);
    sortHint = new QLabel(QStringLiteral("根据错误次数排列"), this);
    sortHint->setObjectName(QStringLiteral("sortHint"));
    sortHint->setTextFormat(Qt::PlainText);
    sortHint->setStyleSheet(QStringLiteral("color: palette(bright-text);"));
    sortHint->move(277, 61 - 20); // sits above the list, which starts at the same height
    sortHint->adjustSize();
    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("list"));
    list->setAccessibleName(QStringLiteral("错题列表"));
    list->setGeometry(19, 59, 529, 345);
    QuestionRows::setUp(list);

    connect(recentButton, &QPushButton::clicked, this, &ErrorCollectionPanel::showRecentErrors);
    connect(allButton, &QPushButton::clicked, this, &ErrorCollectionPanel::showAllErrors);
}

void ErrorCollectionPanel::showRecentErrors()
{
    const Paper &paper = recentList_();
    if (paper.count() < 1)
        return;
    list->clear();
    for (int i = 1; i <= paper.count(); ++i) {
        const ListEntry &e = paper.peek(i); // an answered entry has been read
        if (e.given != 0 && e.given != e.rightAnswer)
            QuestionRows::add(list, e);
    }
}

void ErrorCollectionPanel::showAllErrors()
{
    list->clear();
    if (!bank_->connected)
        return;
    bank_->selectWrongRows();
    while (!bank_->atEnd()) {
        QuestionRows::add(list, bank_->row);
        bank_->nextRow();
    }
}
