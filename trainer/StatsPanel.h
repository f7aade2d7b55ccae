// StatsPanel (学习统计): the learner's overview, readiness, accuracy per chapter and topic, exam
// scores over time and answers per day for the open bank, drawn with Qt Charts; with an exam date,
// today's task (今日任务) and the readiness on the exam day beside today's.
#pragma once

#include "core/LearnerPlan.h"
#include "core/Readiness.h"
#include "core/TopicSummary.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

class BankOverview;
class ProgressStore;
class SkinTable;
class QLabel;
class QPushButton;
class QChartView;
class QChart;
class ScoreDistributionView;

class StatsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit StatsPanel(QWidget *parent = nullptr);

    // Shows the bank's record as the summary has it now; paperSize and officialRules are the
    // mock exam's settings.
    void refresh(BankOverview &overview, int paperSize, bool officialRules);
    const Readiness::Estimate &estimate() const { return estimate_; }
    // With an exam date in force: the plan's figures as last shown (none without a date).
    const std::optional<LearnerPlan::Readiness> &examDayReadiness() const { return examDay_; }

    // The charts take the skin's exam-grid colours (answered cells for the bars and scores,
    // wrong ones for the pass line, unanswered ones for text and grid) where it has them, and
    // keep their own otherwise. Applies from the next refresh.
    void setSkin(const SkinTable *skin);

    // The accuracy chart's row (0 at the bottom) under a point of its view, bar or not; -1 off the rows.
    int accuracyRowAt(const QPoint &viewPos) const;

signals:
    // A click on a bar's row: practise that chapter's or topic's questions.
    void startRequested(const QList<int> &ids, const QString &title);
    // 开始今日任务: the task's list, as 错题复习 starts it.
    void todayRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPlanControls(const QFont &bigFont);
    void fillAccuracy(const std::vector<TopicSummary::Group> &groups);
    void fillExams(ProgressStore *store, const QString &bankName);
    void fillDays(ProgressStore *store, const QString &bankName);
    // Today's task and the two days' readiness; false without an exam date in force.
    bool fillPlan(QuestionBank &bank, ProgressStore &store, const TopicSummary::Inputs &in,
                  const QHash<int, std::vector<bool>> &history);
    void exportCsv();
    void applyColours(QChart *chart) const;

    QLabel *overviewLabel = nullptr;
    QLabel *readinessLabel = nullptr;
    QLabel *explanationLabel = nullptr;
    QWidget *planBox = nullptr; // 今日任务
    QLabel *planTitleLabel = nullptr;
    QLabel *todayTaskLabel = nullptr;
    QPushButton *todayTaskButton = nullptr;
    QLabel *fittedLabel = nullptr;
    QLabel *todayCaption = nullptr; // over readinessLabel with an exam date
    QWidget *examDayColumn = nullptr;
    QLabel *examDayCaption = nullptr;
    QLabel *examDayLabel = nullptr;
    QLabel *passChanceLabel = nullptr;
    ScoreDistributionView *distributionView = nullptr;
    QPushButton *exportButton = nullptr;
    QChartView *accuracyView = nullptr;
    QChartView *examView = nullptr;
    QChartView *dayView = nullptr;

    BankOverview *overview_ = nullptr;
    std::vector<TopicSummary::Group> shownGroups_;
    Readiness::Estimate estimate_;
    std::optional<LearnerPlan::Readiness> examDay_;
    struct Colours
    {
        std::optional<QColor> bars, passLine, text, grid;
    };
    Colours colours_;
};
