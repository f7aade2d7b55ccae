// StatsPanel (学习统计): the learner's overview, readiness, accuracy per chapter and topic, exam
// scores over time and answers per day for the open bank, drawn with Qt Charts.
#pragma once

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

class StatsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit StatsPanel(QWidget *parent = nullptr);

    // Shows the bank's record as the summary has it now; paperSize and officialRules are the
    // mock exam's settings.
    void refresh(BankOverview &overview, int paperSize, bool officialRules);
    const Readiness::Estimate &estimate() const { return estimate_; }

    // The charts take the skin's exam-grid colours (answered cells for the bars and scores,
    // wrong ones for the pass line, unanswered ones for text and grid) where it has them, and
    // keep their own otherwise. Applies from the next refresh.
    void setSkin(const SkinTable *skin);

signals:
    // A click on a bar: practise that chapter's or topic's questions.
    void startRequested(const QList<int> &ids, const QString &title);

private:
    void fillAccuracy(const std::vector<TopicSummary::Group> &groups);
    void fillExams(ProgressStore *store, const QString &bankName);
    void fillDays(ProgressStore *store, const QString &bankName);
    void exportCsv();
    void applyColours(QChart *chart) const;

    QLabel *overviewLabel = nullptr;
    QLabel *readinessLabel = nullptr;
    QLabel *explanationLabel = nullptr;
    QPushButton *exportButton = nullptr;
    QChartView *accuracyView = nullptr;
    QChartView *examView = nullptr;
    QChartView *dayView = nullptr;

    BankOverview *overview_ = nullptr;
    std::vector<TopicSummary::Group> shownGroups_;
    Readiness::Estimate estimate_;
    struct Colours
    {
        std::optional<QColor> bars, passLine, text, grid;
    };
    Colours colours_;
};
