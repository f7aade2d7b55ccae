// Topic practice panel: one row per chapter and per topic, filtered, with counts and accuracy.
#include "trainer/TopicPracticePanel.h"

#include "core/Answer.h"
#include "core/BankOverview.h"
#include "core/Topics.h"
#include "gui/MessageBox.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QCheckBox *filterBox(QWidget *parent, const char *name, const QString &text, int x)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->move(x, 8);
    box->adjustSize();
    box->setFocusPolicy(Qt::TabFocus);
    return box;
}

QString accuracyText(const TopicSummary::Group &g)
{
    if (g.answers == 0)
        return QStringLiteral("—");
    return QString::number(100.0 * g.right / g.answers, 'f', 0) + QLatin1Char('%');
}

} // namespace

TopicPracticePanel::TopicPracticePanel(QWidget *parent)
    : QWidget(parent)
{
    auto *filterLabel = new QLabel(QStringLiteral("筛选："), this);
    filterLabel->move(10, 10);
    filterLabel->adjustSize();
    picturesBox = filterBox(this, "picturesBox", QStringLiteral("图片题"), 52);
    singleBox = filterBox(this, "singleBox", QStringLiteral("单选题"), 130);
    trueFalseBox = filterBox(this, "trueFalseBox", QStringLiteral("判断题"), 208);
    multipleBox = filterBox(this, "multipleBox", QStringLiteral("多选题"), 286);
    unansweredBox = filterBox(this, "unansweredBox", QStringLiteral("从未做过"), 380);
    wrongBox = filterBox(this, "wrongBox", QStringLiteral("做错过"), 470);
    favouritesBox = filterBox(this, "favouritesBox", QStringLiteral("收藏"), 548);
    for (QCheckBox *box : {picturesBox, singleBox, trueFalseBox, multipleBox, unansweredBox, wrongBox, favouritesBox})
        connect(box, &QCheckBox::toggled, this, &TopicPracticePanel::redraw);

    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("topicList"));
    list->setAccessibleName(QStringLiteral("章节和专题"));
    list->setGeometry(8, 36, 700, 390);
    list->setColumnCount(4);
    list->setHeaderLabels(
        {QStringLiteral("章节 / 专题"), QStringLiteral("题数"), QStringLiteral("已做"), QStringLiteral("正确率")});
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setStretchLastSection(false);
    for (int c = 1; c < 4; ++c)
        list->header()->resizeSection(c, 70);
    list->setRootIsDecorated(true);
    list->setAlternatingRowColors(true);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { startSelected(); });

    startButton = new QPushButton(QStringLiteral("开始练习"), this);
    startButton->setObjectName(QStringLiteral("startButton"));
    startButton->setGeometry(722, 36, 110, 34);
    connect(startButton, &QPushButton::clicked, this, &TopicPracticePanel::startSelected);

    summaryLabel = new QLabel(this);
    summaryLabel->setTextFormat(Qt::PlainText);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel->setGeometry(722, 80, 220, 200);
    summaryLabel->setWordWrap(true);
    summaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summaryLabel->setTextFormat(Qt::PlainText);
}

TopicSummary::Filter TopicPracticePanel::filter() const
{
    TopicSummary::Filter f;
    f.pictures = picturesBox->isChecked();
    f.kinds = (singleBox->isChecked() ? 1 << Answer::SingleChoice : 0)
              | (trueFalseBox->isChecked() ? 1 << Answer::TrueFalse : 0)
              | (multipleBox->isChecked() ? 1 << Answer::MultipleChoice : 0);
    f.unanswered = unansweredBox->isChecked();
    f.wrongOnce = wrongBox->isChecked();
    f.favourites = favouritesBox->isChecked();
    return f;
}

void TopicPracticePanel::refresh(BankOverview &overview)
{
    overview_ = &overview;
    redraw();
}

void TopicPracticePanel::redraw()
{
    groups_ = overview_ ? overview_->groups(filter()) : TopicSummary::summarise({}, filter());
    const QString selected = list->currentItem() ? list->currentItem()->data(0, Qt::UserRole + 1).toString()
                                                 : QString();
    list->clear();
    auto *chapters = new QTreeWidgetItem(list, {QStringLiteral("按章节")});
    auto *topics = new QTreeWidgetItem(list, {QStringLiteral("按专题")});
    int total = 0;
    for (size_t i = 0; i < groups_.size(); ++i) {
        const TopicSummary::Group &g = groups_[i];
        if (g.isChapter())
            total += int(g.ids.size());
        // An empty 未分类 row says nothing: shown only when some question is untagged.
        if (g.name == Topics::untaggedLabel() && g.ids.empty())
            continue;
        const QString label = g.chapter > 0 ? QStringLiteral("第%1章 %2").arg(g.chapter).arg(g.name) : g.name;
        auto *item = new QTreeWidgetItem(
            g.isChapter() ? chapters : topics,
            {label, QString::number(g.ids.size()), QString::number(g.answered), accuracyText(g)});
        item->setData(0, Qt::UserRole, int(i));
        item->setData(0, Qt::UserRole + 1, QString::number(g.chapter) + g.name);
        for (int c = 1; c < 4; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (item->data(0, Qt::UserRole + 1).toString() == selected)
            list->setCurrentItem(item);
    }
    list->expandAll();
    summaryLabel->setText(QStringLiteral("符合筛选的题目：%1 道\n\n选中一个章节或专题，按“开始练习”或双击，"
                                         "像顺序练习一样逐题练习。")
                              .arg(total));
}

void TopicPracticePanel::startSelected()
{
    if (!isVisible())
        return; // the rest of a double-click, or a key, reaching the list once its topic started
    const QTreeWidgetItem *item = list->currentItem();
    if (!item || !item->data(0, Qt::UserRole).isValid()) {
        MessageBox::information(QStringLiteral("请先选择一个章节或专题。"));
        return;
    }
    start(item->data(0, Qt::UserRole).toInt());
}

void TopicPracticePanel::start(int index)
{
    if (index < 0 || size_t(index) >= groups_.size())
        return;
    const TopicSummary::Group &g = groups_[size_t(index)];
    if (g.ids.empty()) {
        MessageBox::information(QStringLiteral("“%1”没有符合筛选的题目。").arg(g.name));
        return;
    }
    emit startRequested(QList<int>(g.ids.begin(), g.ids.end()), g.name);
}
