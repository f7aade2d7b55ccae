// The exam history dialog.
#include "trainer/HistoryDialog.h"

#include "platform/Gbk.h"
#include "gui/MessageBox.h"
#include "core/SysRecord.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

HistoryDialog::HistoryDialog(SysRecord *sys, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
    , sys_(sys)
{
    setObjectName(QStringLiteral("lishidlg"));
    setWindowTitle(QStringLiteral("历史考试"));
    setFixedSize(631, 302);
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);

    paperList = new QTreeWidget(this);
    paperList->setObjectName(QStringLiteral("paperList"));
    paperList->setAccessibleName(QStringLiteral("历史考试"));
    paperList->setGeometry(8, 8, 402, 286);
    paperList->setRootIsDecorated(false);
    paperList->setUniformRowHeights(true);
    paperList->setAllColumnsShowFocus(true);
    paperList->setSelectionBehavior(QAbstractItemView::SelectRows);
    paperList->setSelectionMode(QAbstractItemView::SingleSelection);
    paperList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    paperList->setHeaderLabels(
        {QStringLiteral("ID"), QStringLiteral("时间"), QStringLiteral("分数"), QStringLiteral("类型")});
    paperList->header()->setStretchLastSection(false);
    paperList->setColumnWidth(0, 50);
    paperList->setColumnWidth(1, 210);
    paperList->setColumnWidth(2, 50);
    paperList->setColumnWidth(3, 80);
    connect(paperList, &QTreeWidget::itemSelectionChanged, this, &HistoryDialog::paperSelected);

    deleteButton = new QPushButton(QStringLiteral("删除本卷"), this);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    deleteButton->setGeometry(416, 237, 89, 33);
    deleteButton->setAutoDefault(false);
    connect(deleteButton, &QPushButton::clicked, this, &HistoryDialog::deletePaper);

    hintLabel = new QLabel(QStringLiteral("你可以把多余的考试卷删除"), this);
    hintLabel->setObjectName(QStringLiteral("hintLabel"));
    hintLabel->move(416, 276);
    hintLabel->adjustSize();
}

void HistoryDialog::open()
{
    fillList();
    exec();
}

namespace {

// The bank a paper came from as the settings name it; sys.dat keeps the stock banks' codes.
QString bankTypeText(const QString &tag)
{
    if (tag == QLatin1String("TKxiaoche"))
        return QStringLiteral("小车类");
    if (tag == QLatin1String("TKkeche"))
        return QStringLiteral("客车类");
    if (tag == QLatin1String("TKhuoche"))
        return QStringLiteral("货车类");
    return tag; // an extra bank: its file
}

} // namespace

void HistoryDialog::fillList()
{
    selected_ = 0;
    const QSignalBlocker quiet(paperList);
    paperList->clear();
    // paperCount, not lishi_shu: a damaged file must not walk past the last slot.
    const int n = sys_->paperCount();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(n);
    for (int k = 1; k <= n; ++k) {
        const ExamPaper &paper = sys_->paper(k);
        rows << new QTreeWidgetItem(QStringList{
            QString::number(k),
            paper.timeText(),
            QString::number(paper.score()),
            bankTypeText(paper.bankTag()),
        });
    }
    paperList->addTopLevelItems(rows);
}

void HistoryDialog::paperSelected()
{
    const QList<QTreeWidgetItem *> chosen = paperList->selectedItems();
    selected_ = chosen.isEmpty() ? 0 : chosen.first()->text(0).toInt();
}

void HistoryDialog::deletePaper()
{
    if (selected_ == 0) {
        MessageBox::information(QStringLiteral("请先选择，历史记录！"), QString(), this);
        return;
    }
    MessageBox::show(::deletePaper(sys_, selected_), this);
    fillList();
}
