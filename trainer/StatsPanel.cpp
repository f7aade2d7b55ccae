// StatsPanel: the 学习统计 page; all figures come from core (TopicSummary, StudyRecord, Readiness).
#include "trainer/StatsPanel.h"

#include "core/BankOverview.h"
#include "core/ProgressStore.h"
#include "core/SkinTable.h"
#include "core/StudyRecord.h"
#include "exam/ExamSkin.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "trainer/ScoreDistributionView.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCategoryAxis>
#include <QChartView>
#include <QDateTime>
#include <QFileInfo>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr int ShownGroups = 8; // weakest chapters and topics that fit the chart's height
constexpr int Days = 30;
constexpr int DayLabelEvery = 5; // today and every fifth day before it are named

QChartView *chartView(QWidget *parent, const char *name)
{
    auto *view = new QChartView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(300, 200);
    return view;
}

// The charts' own fonts name a Latin family only. Chinese text then falls back to the first CJK
// face fontconfig lists, the Japanese one: some characters in their Japanese forms, and two more
// faces opened (regular and bold, about a megabyte each). The window's Chinese face comes second.
QFont withChineseFace(QFont f)
{
    f.setFamilies({f.family(), QStringLiteral("Noto Sans CJK SC")});
    return f;
}

// A fresh chart with the title; the old one goes with setChart's ownership.
QChart *newChart(QChartView *view, const QString &title)
{
    auto *chart = new QChart;
    chart->setTitleFont(withChineseFace(chart->titleFont()));
    chart->setTitle(title);
    view->setAccessibleName(title); // the chart's title is drawn, not a widget of its own
    chart->legend()->setFont(withChineseFace(chart->legend()->font())); // hidden, but laid out
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    QChart *old = view->chart();
    view->setChart(chart);
    delete old;
    return chart;
}

// Adds the axis in the chart's own fonts, the Chinese face second. They are set before it is
// added: the chart lays out the axis's texts as it adds it.
void addAxis(QChart *chart, QAbstractAxis *axis, Qt::Alignment where)
{
    QFont font = chart->legend()->font(); // the theme's font for labels, as newChart left it
    axis->setLabelsFont(font);
    font.setBold(true); // as the theme gives axis titles
    axis->setTitleFont(font);
    chart->addAxis(axis, where);
}

QValueAxis *valueAxis(int max, const QString &format)
{
    auto *axis = new QValueAxis;
    axis->setRange(0, max);
    axis->setLabelFormat(format);
    return axis;
}

// A count axis with ticks on whole, round steps (1, 2, 5, 10, 20, 50...), about four of them up
// to a little above the highest count.
QValueAxis *countAxis(int most)
{
    const int wanted = std::max(most, 8);
    int step = 1;
    for (int scale = 1; step * 4 < wanted; scale *= 10) {
        for (int factor : {1, 2, 5}) {
            step = factor * scale;
            if (step * 4 >= wanted)
                break;
        }
    }
    const int top = (wanted + wanted / 20) / step * step + step;
    QValueAxis *axis = valueAxis(top, QStringLiteral("%d"));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    return axis;
}

// The overview's counts: questions answered, answers, right ones.
struct Totals
{
    int seen = 0, answers = 0, right = 0;
    int percentRight() const { return answers > 0 ? int(std::lround(100.0 * right / answers)) : 0; }
};

Totals totalsOf(const QHash<int, std::vector<bool>> &history)
{
    Totals t;
    for (const auto &h : history) {
        ++t.seen;
        t.answers += int(h.size());
        t.right += int(std::count(h.begin(), h.end(), true));
    }
    return t;
}

} // namespace

StatsPanel::StatsPanel(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true); // covers the page under it
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    overviewLabel = new QLabel(this);
    overviewLabel->setTextFormat(Qt::PlainText);
    overviewLabel->setObjectName(QStringLiteral("overviewLabel"));
    overviewLabel->setWordWrap(true);
    readinessLabel = new QLabel(this);
    readinessLabel->setTextFormat(Qt::PlainText);
    readinessLabel->setObjectName(QStringLiteral("readinessLabel"));
    // From the size the font comes out at: a font given in pixels has no point size.
    QFont big = readinessLabel->font();
    big.setPixelSize(QFontInfo(big).pixelSize() * 2 + 4);
    big.setBold(true);
    readinessLabel->setFont(big);
    explanationLabel = new QLabel(this);
    explanationLabel->setTextFormat(Qt::PlainText);
    explanationLabel->setObjectName(QStringLiteral("explanationLabel"));
    explanationLabel->setWordWrap(true);
    buildPlanControls(big);
    exportButton = new QPushButton(QStringLiteral("导出作答记录 (CSV)"), this);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    connect(exportButton, &QPushButton::clicked, this, &StatsPanel::exportCsv);

    auto *side = new QWidget(this);
    side->setAccessibleName(QStringLiteral("考试准备度"));
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto *readinessTitle = new QLabel(QStringLiteral("考试准备度"), side);
    sideLayout->addWidget(overviewLabel);
    sideLayout->addWidget(planBox);
    sideLayout->addWidget(readinessTitle);
    // Today's figure, and the exam day's beside it when a date is set.
    auto *readinessRow = new QHBoxLayout;
    auto *todayColumn = new QVBoxLayout;
    todayColumn->addWidget(todayCaption);
    todayColumn->addWidget(readinessLabel);
    readinessRow->addLayout(todayColumn);
    readinessRow->addWidget(examDayColumn);
    sideLayout->addLayout(readinessRow);
    sideLayout->addWidget(passChanceLabel);
    sideLayout->addWidget(distributionView);
    sideLayout->addWidget(explanationLabel);
    sideLayout->addStretch();
    sideLayout->addWidget(exportButton);
    side->setFixedWidth(250);

    accuracyView = chartView(this, "accuracyChart");
    accuracyView->viewport()->installEventFilter(this);
    examView = chartView(this, "examChart");
    dayView = chartView(this, "dayChart");
    grid->addWidget(side, 0, 0, 2, 1);
    grid->addWidget(accuracyView, 0, 1, 2, 1);
    grid->addWidget(examView, 0, 2);
    grid->addWidget(dayView, 1, 2);
}

void StatsPanel::buildPlanControls(const QFont &bigFont)
{
    const auto plainLabel = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    planBox = new QWidget(this);
    planBox->setObjectName(QStringLiteral("planBox"));
    planBox->setAccessibleName(QStringLiteral("学习计划"));
    auto *planLayout = new QGridLayout(planBox);
    planLayout->setContentsMargins(0, 4, 0, 4);
    planLayout->setVerticalSpacing(2);
    planTitleLabel = plainLabel("planTitleLabel");
    todayTaskLabel = plainLabel("todayTaskLabel");
    QFont bold = todayTaskLabel->font();
    bold.setBold(true);
    todayTaskLabel->setFont(bold);
    todayTaskButton = new QPushButton(QStringLiteral("开始今日任务"), planBox);
    todayTaskButton->setObjectName(QStringLiteral("todayTaskButton"));
    connect(todayTaskButton, &QPushButton::clicked, this, &StatsPanel::todayRequested);
    fittedLabel = plainLabel("fittedLabel");
    fittedLabel->setText(QStringLiteral("已根据你的作答习惯调整复习间隔"));
    fittedLabel->setStyleSheet(QStringLiteral("color: #2b9a5c;"));
    planLayout->addWidget(planTitleLabel, 0, 0, 1, 2);
    planLayout->addWidget(todayTaskLabel, 1, 0);
    planLayout->addWidget(todayTaskButton, 1, 1);
    planLayout->addWidget(fittedLabel, 2, 0, 1, 2);
    planBox->hide();

    todayCaption = plainLabel("todayCaption");
    todayCaption->setText(QStringLiteral("今天"));
    todayCaption->hide();
    examDayColumn = new QWidget(this);
    examDayColumn->setAccessibleName(QStringLiteral("考试日"));
    auto *column = new QVBoxLayout(examDayColumn);
    column->setContentsMargins(0, 0, 0, 0);
    examDayCaption = plainLabel("examDayCaption");
    examDayLabel = plainLabel("examDayLabel");
    examDayLabel->setFont(bigFont);
    column->addWidget(examDayCaption);
    column->addWidget(examDayLabel);
    examDayColumn->hide();
    passChanceLabel = plainLabel("passChanceLabel");
    passChanceLabel->hide();
    distributionView = new ScoreDistributionView(this);
    distributionView->setObjectName(QStringLiteral("distributionView"));
    distributionView->setToolTip(QStringLiteral("柱：考试那天（若不再复习）各分数的可能；线：今天；红线：90 分及格线"));
    distributionView->hide();
}

void StatsPanel::setSkin(const SkinTable *skin)
{
    colours_ = {};
    if (!skin)
        return;
    const auto colour = [skin](const char *key) { return ExamSkinColor::parse(skin->get(QLatin1String(key))); };
    colours_.bars = colour("moni_d2_br");
    colours_.passLine = colour("moni_d1_br");
    colours_.text = colour("moni_d3_fon");
    colours_.grid = colour("moni_d3_pen");
}

void StatsPanel::applyColours(QChart *chart) const
{
    if (colours_.text) {
        chart->setTitleBrush(*colours_.text);
        for (QAbstractAxis *axis : chart->axes()) {
            axis->setLabelsColor(*colours_.text);
            axis->setTitleBrush(*colours_.text);
        }
    }
    if (colours_.grid) {
        for (QAbstractAxis *axis : chart->axes()) {
            axis->setGridLineColor(*colours_.grid);
            axis->setLinePenColor(*colours_.grid);
        }
    }
}

void StatsPanel::refresh(BankOverview &overview, int paperSize, bool officialRules)
{
    overview_ = &overview;
    ProgressStore *store = overview.store() && overview.store()->available() ? overview.store() : nullptr;
    const QString name = overview.bankName();
    const TopicSummary::Inputs &in = overview.inputs();
    const QHash<int, std::vector<bool>> history = StudyRecord::answerHistory(in);

    const Totals totals = totalsOf(history);
    const int mastered = store ? store->masteredCount(name) : 0;
    const int due = store ? store->dueCount(name) : 0;
    overviewLabel->setText(
        QStringLiteral("已做题目：%1 / %2\n作答次数：%3\n总正确率：%4%\n已掌握：%5\n待复习：%6\n收藏：%7")
            .arg(totals.seen)
            .arg(in.outline.size())
            .arg(totals.answers)
            .arg(totals.percentRight())
            .arg(mastered)
            .arg(due)
            .arg(in.favourites.size()));

    Readiness::Settings settings;
    settings.paperSize = paperSize > 0 ? paperSize : 100;
    estimate_ = Readiness::estimate(StudyRecord::readinessInput(in, history, officialRules), settings);
    readinessLabel->setText(estimate_.enoughData ? QStringLiteral("%1 分").arg(int(std::lround(estimate_.mean)))
                                                 : QStringLiteral("—"));
    explanationLabel->setText(Readiness::explain(estimate_, settings));
    const bool planned = store && fillPlan(overview.bank(), *store, in, history);
    for (QWidget *w :
         std::initializer_list<QWidget *>{planBox, todayCaption, examDayColumn, passChanceLabel, distributionView})
        w->setVisible(planned);

    fillAccuracy(overview.groups());
    fillExams(store, name);
    fillDays(store, name);
}

bool StatsPanel::fillPlan(QuestionBank &bank, ProgressStore &store, const TopicSummary::Inputs &in,
                          const QHash<int, std::vector<bool>> &history)
{
    examDay_.reset();
    const LearnerPlan::Goal goal = LearnerPlan::savedGoal();
    const QDate today = ProgressStore::today();
    if (!bank.connected || !goal.activeOn(today))
        return false;
    // The review boxes' figures give way to the plan's: 错题复习 follows the plan now.
    const Totals totals = totalsOf(history);
    overviewLabel->setText(QStringLiteral("已做题目：%1 / %2　作答 %3 次\n总正确率：%4%　收藏：%5")
                               .arg(totals.seen)
                               .arg(in.outline.size())
                               .arg(totals.answers)
                               .arg(totals.percentRight())
                               .arg(in.favourites.size()));
    const LearnerPlan::Memory memory = LearnerPlan::read(bank, store);
    const LearnerPlan::Task task = LearnerPlan::task(memory, goal, today);
    const int daysLeft = int(today.daysTo(goal.examDate));
    planTitleLabel->setText(daysLeft > 0 ? QStringLiteral("今日任务（距考试还有 %1 天）").arg(daysLeft)
                                         : QStringLiteral("今日任务（今天考试）"));
    todayTaskLabel->setText(
        QStringLiteral("复习 %1 题，新题 %2 题").arg(task.today.due.size()).arg(task.newQuestions.size()));
    todayTaskButton->setEnabled(!task.list().isEmpty());
    fittedLabel->setVisible(memory.fitted);

    // The exam is an official paper whatever the mock exam's rules: its questions, first sight included.
    const std::vector<Readiness::Question> official = StudyRecord::readinessInput(in, history, true);
    const std::vector<double> firstSight = Readiness::firstSightChances(official);
    QHash<int, double> firstSightById;
    for (size_t i = 0; i < official.size(); ++i)
        firstSightById.insert(official[i].id, firstSight[i]);
    examDay_ = LearnerPlan::readiness(bank, memory, firstSightById, goal, today);
    const auto score = [](const ExamDay::Forecast &f) { return QStringLiteral("%1 分").arg(int(std::lround(f.mean))); };
    const auto percent = [](double chance) { return int(std::lround(chance * 100)); };
    readinessLabel->setText(score(examDay_->today));
    examDayCaption->setText(QStringLiteral("考试日 %1").arg(goal.examDate.toString(QStringLiteral("MM-dd"))));
    examDayLabel->setText(score(examDay_->examDay));
    passChanceLabel->setText(QStringLiteral("90 分以上的可能：今天 %1%，考试日 %2%")
                                 .arg(percent(examDay_->today.passChance))
                                 .arg(percent(examDay_->examDay.passChance)));
    distributionView->setDistributions(examDay_->today.distribution, examDay_->examDay.distribution);
    if (colours_.bars)
        distributionView->setBarColour(*colours_.bars);
    explanationLabel->setText(LearnerPlan::explain(*examDay_, estimate_.raiseMost));
    return true;
}

void StatsPanel::fillAccuracy(const std::vector<TopicSummary::Group> &groups)
{
    QChart *chart = newChart(accuracyView, QStringLiteral("各章节、专题正确率（最弱在上，点击练习）"));
    shownGroups_.clear();
    for (const TopicSummary::Group &g : groups) {
        if (g.answers > 0 && !g.ids.empty())
            shownGroups_.push_back(g);
    }
    std::stable_sort(shownGroups_.begin(), shownGroups_.end(), [](const auto &a, const auto &b) {
        return double(a.right) / a.answers < double(b.right) / b.answers;
    });
    if (shownGroups_.size() > size_t(ShownGroups))
        shownGroups_.resize(size_t(ShownGroups));
    // Horizontal bars are drawn bottom-up: the weakest goes last so it stands on top.
    auto *set = new QBarSet(QStringLiteral("正确率"));
    QStringList labels;
    for (auto it = shownGroups_.rbegin(); it != shownGroups_.rend(); ++it) {
        *set << 100.0 * it->right / it->answers;
        labels << (it->isChapter() ? QStringLiteral("第%1章").arg(it->chapter) : it->name);
    }
    if (labels.isEmpty()) {
        // No answers yet: one labelled zero bar says so instead of an empty frame.
        *set << 0;
        labels << QStringLiteral("尚无作答");
    }
    auto *series = new QHorizontalBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto *categories = new QBarCategoryAxis;
    categories->append(labels);
    addAxis(chart, categories, Qt::AlignLeft);
    series->attachAxis(categories);
    QValueAxis *percent = valueAxis(100, QStringLiteral("%d%%"));
    addAxis(chart, percent, Qt::AlignBottom);
    series->attachAxis(percent);
    if (colours_.bars)
        set->setColor(*colours_.bars);
    applyColours(chart);
}

int StatsPanel::accuracyRowAt(const QPoint &viewPos) const
{
    QChart *chart = accuracyView->chart();
    if (!chart || chart->series().isEmpty() || shownGroups_.empty())
        return -1;
    const QPointF at = chart->mapFromScene(accuracyView->mapToScene(viewPos));
    const QRectF plot = chart->plotArea();
    // The whole row counts, its label too: a 0 % bar has no width to click, and it is the weakest.
    if (at.y() < plot.top() || at.y() > plot.bottom() || at.x() > plot.right())
        return -1;
    const int row = int(std::lround(chart->mapToValue(at, chart->series().first()).y()));
    return row >= 0 && row < int(shownGroups_.size()) ? row : -1;
}

bool StatsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == accuracyView->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int row = mouse->button() == Qt::LeftButton ? accuracyRowAt(mouse->position().toPoint()) : -1;
        if (row >= 0) {
            // Drawn bottom-up: row 0 is the last group.
            const auto &group = shownGroups_[shownGroups_.size() - 1 - size_t(row)];
            emit startRequested(QList<int>(group.ids.begin(), group.ids.end()), group.name);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StatsPanel::fillExams(ProgressStore *store, const QString &bankName)
{
    QChart *chart = newChart(examView, QStringLiteral("考试成绩（红线为 90 分及格线）"));
    QList<ProgressStore::ExamResult> results = store ? store->examResults(bankName)
                                                     : QList<ProgressStore::ExamResult>();
    std::sort(results.begin(), results.end(), [](const auto &a, const auto &b) { return a.time < b.time; });
    auto *scores = new QLineSeries;
    auto *points = new QScatterSeries;
    points->setMarkerSize(7);
    for (int i = 0; i < results.size(); ++i) {
        scores->append(i + 1, results[i].score);
        points->append(i + 1, results[i].score);
    }
    const int count = std::max(int(results.size()), 1);
    auto *passLine = new QLineSeries;
    passLine->setColor(colours_.passLine.value_or(QColor(Qt::red)));
    passLine->append(0.5, 90);
    passLine->append(count + 0.5, 90);
    chart->addSeries(passLine);
    chart->addSeries(scores);
    chart->addSeries(points);
    // Each exam by its number and day, at most about eight of them labelled.
    auto *x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setRange(0.5, count + 0.5);
    x->setStartValue(0.5);
    const int step = std::max(1, count / 8);
    for (int i = 0; i < results.size(); i += step)
        x->append(QStringLiteral("%1\n%2").arg(i + 1).arg(
                      QDateTime::fromSecsSinceEpoch(results[i].time).toString(QStringLiteral("MM-dd"))),
                  i + 1);
    x->setTitleText(results.isEmpty() ? QStringLiteral("尚无考试记录") : QStringLiteral("第几次考试（日期）"));
    QValueAxis *y = valueAxis(100, QStringLiteral("%d"));
    addAxis(chart, x, Qt::AlignBottom);
    addAxis(chart, y, Qt::AlignLeft);
    for (QAbstractSeries *s : {static_cast<QAbstractSeries *>(passLine), static_cast<QAbstractSeries *>(scores),
                               static_cast<QAbstractSeries *>(points)}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    if (colours_.bars) {
        scores->setColor(*colours_.bars);
        points->setColor(*colours_.bars);
        points->setBorderColor(*colours_.bars);
    }
    applyColours(chart);
}

void StatsPanel::fillDays(ProgressStore *store, const QString &bankName)
{
    QChart *chart = newChart(dayView, QStringLiteral("近 30 天每日作答数"));
    const std::vector<int> perDay = store ? StudyRecord::answersPerDay(*store, bankName, Days)
                                          : std::vector<int>(Days, 0);
    auto *set = new QBarSet(QStringLiteral("作答数"));
    int most = 0;
    for (int d = 0; d < Days; ++d) {
        *set << perDay[size_t(d)];
        most = std::max(most, perDay[size_t(d)]);
    }
    auto *series = new QBarSeries;
    series->setBarWidth(0.8);
    series->append(set);
    chart->addSeries(series);
    // The bars stand at 0..Days-1 on a value axis that names only some days: a category axis
    // fits every name into one bar's width and cuts them.
    auto *days = new QCategoryAxis;
    days->setRange(-0.5, Days - 0.5);
    days->setStartValue(-0.5);
    days->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const QDate first = ProgressStore::today().addDays(1 - Days);
    for (int d = (Days - 1) % DayLabelEvery; d < Days; d += DayLabelEvery)
        days->append(first.addDays(d).toString(QStringLiteral("MM-dd")), d);
    days->setGridLineVisible(false);
    // Qt Charts would cut each name to its five days' width even where it fits between its
    // neighbours; today's name, centred on the last bar, reaches into the right margin.
    days->setTruncateLabels(false);
    chart->setMargins(QMargins(2, 2, 16, 2));
    addAxis(chart, days, Qt::AlignBottom);
    series->attachAxis(days);
    QValueAxis *count = countAxis(most);
    addAxis(chart, count, Qt::AlignLeft);
    series->attachAxis(count);
    if (colours_.bars)
        set->setColor(*colours_.bars);
    applyColours(chart);
}

void StatsPanel::exportCsv()
{
    if (!overview_ || !overview_->store())
        return;
    const QString path = FileDialog::getSaveFileName(
        this, QStringLiteral("导出作答记录"), QStringLiteral("作答记录.csv"), QStringLiteral("CSV 文件 (*.csv)"));
    if (path.isEmpty())
        return;
    const QString name = overview_->bankName();
    const TopicSummary::Inputs &in = overview_->inputs();
    const QFileInfo info(path);
    const QString summaryPath = info.path() + QLatin1Char('/') + info.completeBaseName()
                                + QStringLiteral("-每题汇总.csv");
    const bool ok = StudyRecord::exportAnswerLog(*overview_->store(), in.outline, name, path)
                    && StudyRecord::exportQuestionSummary(in, StudyRecord::answerHistory(in), summaryPath);
    MessageBox::information(ok ? QStringLiteral("已导出：\n%1\n%2").arg(path, summaryPath)
                               : QStringLiteral("无法写入 %1").arg(path),
                            QString(), this);
}
