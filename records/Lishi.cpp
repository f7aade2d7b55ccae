// The exam history dialog.
#include "records/Lishi.h"

#include "platform/gbk.h"
#include "platform/messagebox.h"
#include "records/File.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

Tlishidlg::Tlishidlg(STRUCT_SYS *sys, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , sys_(sys)
{
    setObjectName(QStringLiteral("lishidlg"));
    setWindowTitle(QStringLiteral("历史考试"));
    setFixedSize(631, 302);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(12);
    setFont(f);

    lv1 = new QTreeWidget(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->setGeometry(8, 8, 402, 286);
    lv1->setRootIsDecorated(false);
    lv1->setUniformRowHeights(true);
    lv1->setAllColumnsShowFocus(true);
    lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv1->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("时间"), QStringLiteral("分数"),
                          QStringLiteral("类型")});
    lv1->header()->setStretchLastSection(false);
    lv1->setColumnWidth(0, 50);
    lv1->setColumnWidth(1, 210);
    lv1->setColumnWidth(2, 50);
    lv1->setColumnWidth(3, 80);
    connect(lv1, &QTreeWidget::itemSelectionChanged, this, &Tlishidlg::lv1SelectItem);

    btn2 = new QPushButton(QStringLiteral("删除本卷"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn2->setGeometry(416, 237, 89, 33);
    btn2->setAutoDefault(false);
    connect(btn2, &QPushButton::clicked, this, &Tlishidlg::btn2Click);

    lbl3 = new QLabel(QStringLiteral("你可以把多余的考试卷删除"), this);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    lbl3->move(416, 276);
    lbl3->adjustSize();
}

void Tlishidlg::Open()
{
    FillList();
    exec();
}

void Tlishidlg::FillList()
{
    selected_ = 0;
    const QSignalBlocker quiet(lv1);
    lv1->clear();
    // paperCount, not lishi_shu: a damaged file must not walk past the last slot.
    const int n = sys_->paperCount();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(n);
    for (int k = 1; k <= n; ++k) {
        const STRUCT_SHIJUAN &paper = sys_->lishi[k];
        rows << new QTreeWidgetItem(QStringList{
            QString::number(k),
            Gbk::readField(paper.shijian, sizeof paper.shijian),
            QString::number(paper.fenshu),
            Gbk::readField(paper.leixing, sizeof paper.leixing),
        });
    }
    lv1->addTopLevelItems(rows);
}

void Tlishidlg::lv1SelectItem()
{
    const QList<QTreeWidgetItem *> chosen = lv1->selectedItems();
    selected_ = chosen.isEmpty() ? 0 : chosen.first()->text(0).toInt();
}

void Tlishidlg::btn2Click()
{
    if (selected_ == 0) {
        MessageBox::information(QStringLiteral("请先选择，历史记录！"), QString(), this);
        return;
    }
    DeletePaper(sys_, selected_);
    FillList();
}
