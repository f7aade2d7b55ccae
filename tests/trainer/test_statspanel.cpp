// Tests of the 学习统计 panel on an empty and a seeded progress store.
#include "tests/support/GlyphFaces.h"
#include "core/BankOverview.h"
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "core/SkinTable.h"
#include "core/StudyRecord.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "tests/support/Fixture.h"
#include "platform/LearnerOptions.h"
#include "trainer/ScoreDistributionView.h"
#include "trainer/StatsPanel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTextLayout>

namespace {
// Drives the study statistics panel against a real question bank and progress store, and checks
// what a learner would see and start from it. A test builds its own bank and store, writes answers
// or exams when it needs them, then calls refresh, since the assertions read the labels and charts
// that refresh filled in. Widgets are found by object name, so renaming one in the panel breaks
// these tests. Clicks go through chart coordinates to real mouse events, and their results are
// read from the panel's signals.
const QString bankFile = QStringLiteral("小车.stk");

QChart *chartOf(StatsPanel &panel, const char *name)
{
    // The lookup goes by object name and gives null when there is no such view. Only the
    // empty-store test checks for that null; the other callers use the result at once.
    auto *view = panel.findChild<QChartView *>(QString::fromLatin1(name));
    return view ? view->chart() : nullptr;
}

QString labelText(StatsPanel &panel, const char *name)
{
    // A missing label reads as empty text, so a check that expects some words fails cleanly
    // instead of crashing on a null pointer.
    auto *label = panel.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

QChartView *accuracyView(StatsPanel &panel)
{
    return panel.findChild<QChartView *>(QStringLiteral("accuracyChart"));
}

// The point of the accuracy chart's view at value percent of row (0 at the bottom).
QPoint rowPoint(StatsPanel &panel, int row, double percent)
{
    // The bars lie on their side, so the percentage is the x value and the row's index among the
    // categories is the y value. The first series supplies the axes for the conversion.
    QChart *chart = accuracyView(panel)->chart();
    const QPointF inChart = chart->mapToPosition(QPointF(percent, row), chart->series().first());
    // The point goes from chart to scene to view. The result is in viewport coordinates, which is
    // why the tests click the view's viewport and not the view itself.
    return accuracyView(panel)->mapFromScene(chart->mapToScene(inChart));
}

// A program folder with 120 tagged questions (IDs 1-60 标志, 61-120 记分), the bank open, and
// an empty progress store.
struct TaggedBank
{
    // The store starts without answers; only the bank is filled here. The tags are written before
    // the bank is opened, so the open bank cannot have read the file without them.
    TaggedBank()
    {
        Fixture::makeBank(bankFile, Fixture::sampleQuestions(120));
        // The chapter cycles through 1 to 4 independently of the topic: ID 7 gives 1 + 3 = 4, ID
        // 120 gives 1 + 0 = 1. Each chapter therefore gets 30 questions, 15 from each topic, which
        // keeps chapter results between those of the two topics when the topics are answered
        // differently.
        Fixture::exec(bankFile,
                      QStringLiteral("INSERT OR REPLACE INTO fenlei(ID, zhangjie, zhuanti) SELECT ID, 1 + ID % 4,"
                                     " CASE WHEN ID <= 60 THEN '标志' ELSE '记分' END FROM tiku"));
        bank.open(bankFile);
    }
    // The order of these members matters. The folder is made first and destroyed last, so it is
    // there for as long as the bank and the store, and the overview comes after both because it is
    // built from them.
    Fixture::ProgramFolder pf;
    QuestionBank bank;
    ProgressStore store;
    BankOverview overview{bank, &store};
};
} // namespace

// Each test makes its own bank, store and panel, so they can run in any order. The message box
// capture is the one thing set up around them all.
class TestStatsPanel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each of its data rows, so a message box is
    // captured instead of waiting for someone to close it.
    void init() { MessageBox::startCapture(); }
    void cleanup() { MessageBox::stopCapture(); }

    // Zeros, the not-enough-data text and charts with axes and a labelled zero bar.
    void emptyStoreShowsZeros()
    {
        TaggedBank t;
        QuestionBank &bank = t.bank;
        ProgressStore &store = t.store;
        StatsPanel panel;
        panel.resize(950, 434);
        panel.refresh(t.overview, 100, false);
        QVERIFY(labelText(panel, "overviewLabel").contains(QStringLiteral("已做题目：0 / 120")));
        QVERIFY(labelText(panel, "explanationLabel").contains(QStringLiteral("数据还不够")));
        QVERIFY(!panel.estimate().enoughData);
        // Even without data a chart must have a series and both of its axes; the name is passed on
        // so that a failure tells which chart it was.
        for (const char *name : {"accuracyChart", "examChart", "dayChart"}) {
            QChart *chart = chartOf(panel, name);
            QVERIFY2(chart && !chart->series().isEmpty() && chart->axes().size() == 2, name);
        }
        // The categories sit on the vertical axis because the accuracy bars are horizontal.
        auto *categories = qobject_cast<QBarCategoryAxis *>(
            chartOf(panel, "accuracyChart")->axes(Qt::Vertical).first());
        QCOMPARE(categories->categories(), QStringList{QStringLiteral("尚无作答")});
    }

    // The whole row of a topic starts it: a 0 % bar has no width, yet it is the weakest.
    void accuracyRowsAreClickable_data()
    {
        // clang-format off
        QTest::addColumn<int>("fromTop");      // the row, 0 the weakest on top; -1 under the rows
        QTest::addColumn<double>("percent");   // where along it; negative: on its label
        QTest::addColumn<QString>("started");  // empty: nothing starts
        // At 0 % the bar has no width, so a click at 60 % hits no bar at all and must be resolved
        // by the row alone.
        QTest::newRow("0 % bar, its empty row") << 0 << 60.0 << "标志";
        QTest::newRow("0 % bar, its label") << 0 << -5.0 << "标志";
        // The star accepts whatever category stands in that row, as the order of the rows between
        // the two topics is not fixed by this test.
        QTest::newRow("a bar's own body") << 1 << 20.0 << "*";
        QTest::newRow("under the rows") << -1 << 50.0 << "";
        // clang-format on
    }
    void accuracyRowsAreClickable()
    {
        QFETCH(int, fromTop);
        QFETCH(double, percent);
        QFETCH(QString, started);
        TaggedBank t;
        // Each answer is stored with the fingerprint of its question, so the fingerprints are
        // taken from the bank's outline first.
        const QHash<int, QString> fps = StudyRecord::fingerprints(t.bank.outline());
        // This puts 标志 at 0 of 60 and 记分 at 60 of 60, while every chapter has 15 right out of 30.
        // The weakest row is thus beyond doubt.
        for (int id = 1; id <= 120; ++id) // 标志 never right, 记分 always
            t.store.recordAnswer(bankFile, id, fps.value(id), 1, id > 60, ProgressStore::Mode::Practice);
        StatsPanel panel;
        panel.resize(950, 434);
        panel.refresh(t.overview, 100, false);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto *categories = qobject_cast<QBarCategoryAxis *>(
            chartOf(panel, "accuracyChart")->axes(Qt::Vertical).first());
        const int rows = int(categories->count());
        QCOMPARE(categories->categories().last(), QStringLiteral("标志"));
        // Rows count upwards from the bottom, so the last category is the top one. With 6 rows,
        // fromTop 0 gives row 5 and fromTop 1 gives row 4; row -1 lies just below the lowest bar.
        const int row = fromTop < 0 ? -1 : rows - 1 - fromTop;
        // A negative percentage only marks the label case. The height is taken at 0 % of the row,
        // then x is replaced by a point 10 pixels left of the plot area, where the label stands.
        QPoint at = rowPoint(panel, row, std::max(percent, 0.0));
        if (percent < 0)
            at.rx() =
                int(accuracyView(panel)->chart()->mapToScene(accuracyView(panel)->chart()->plotArea().topLeft()).x())
                - 10;
        QSignalSpy spy(&panel, &StatsPanel::startRequested);
        QTest::mouseClick(accuracyView(panel)->viewport(), Qt::LeftButton, {}, at);
        if (started.isEmpty()) {
            QCOMPARE(spy.size(), 0);
            // Without a signal there are no arguments to look at, so the checks below must not
            // run.
            return;
        }
        QCOMPARE(spy.size(), 1);
        const QString expected = started == QLatin1String("*") ? categories->categories().at(row) : started;
        // Chapter rows, whose names begin with 第, are not compared by title; for them it is enough
        // that one signal came and that it carries questions.
        if (!expected.startsWith(QStringLiteral("第")))
            QCOMPARE(spy.first().at(1).toString(), expected);
        // The signal's first argument holds the question IDs to start, the second the title.
        QVERIFY(!spy.first().at(0).value<QList<int>>().isEmpty());
    }

    // A seeded store: the readiness figure, the weakest topic on top (a click starts it), the
    // exam scores and the export of both CSV files.
    void seededStore()
    {
        TaggedBank t;
        QuestionBank &bank = t.bank;
        ProgressStore &store = t.store;
        const QHash<int, QString> fps = StudyRecord::fingerprints(bank.outline());
        // Of the IDs 61 to 120, 20 are multiples of 3, so 记分 ends at 20 of 60, about 33 %. Each
        // chapter has 15 + 5 = 20 right of 30, about 67 %, and 标志 has all, which leaves 记分 as the
        // single weakest.
        for (int round = 0; round < 2; ++round) {
            for (int id = 1; id <= 120; ++id) // 标志 always right, 记分 right one time in three
                store.recordAnswer(bankFile, id, fps.value(id), 1, id <= 60 || id % 3 == 0,
                                   ProgressStore::Mode::Practice);
        }
        // The two scores differ so that the chart's points can be told apart, and 84 comes first
        // because the line is expected in the order of recording.
        store.recordExam(bankFile, 100, 84, 1500, ProgressStore::ExamKind::Mock);
        store.recordExam(bankFile, 100, 93, 1400, ProgressStore::ExamKind::FullScreen);

        StatsPanel panel;
        panel.resize(950, 434);
        panel.refresh(t.overview, 100, false);
        QVERIFY(panel.estimate().enoughData);
        QVERIFY(labelText(panel, "readinessLabel").endsWith(QStringLiteral("分")));
        QVERIFY(labelText(panel, "explanationLabel").contains(QStringLiteral("「记分」")));
        // The 240 answers of the two rounds still count as 120 questions done: the label counts
        // questions, not answers.
        QVERIFY(labelText(panel, "overviewLabel").contains(QStringLiteral("已做题目：120 / 120")));

        QChart *accuracy = chartOf(panel, "accuracyChart");
        auto *categories = qobject_cast<QBarCategoryAxis *>(accuracy->axes(Qt::Vertical).first());
        QCOMPARE(categories->categories().last(), QStringLiteral("记分")); // drawn on top
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy started(&panel, &StatsPanel::startRequested);
        // At 50 % the click lands beyond the end of a bar of about 33 %, so this too relies on the
        // whole row being clickable.
        QTest::mouseClick(accuracyView(panel)->viewport(), Qt::LeftButton, {},
                          rowPoint(panel, int(categories->count()) - 1, 50));
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().at(1).toString(), QStringLiteral("记分"));
        // The whole topic is started, IDs 61 to 120, including the questions answered right.
        QCOMPARE(started.first().at(0).value<QList<int>>().size(), 60);

        // The exam chart also holds the pass line, so the score line is picked by its content: two
        // points, the first at 84.
        QLineSeries *scores = nullptr;
        for (QAbstractSeries *s : chartOf(panel, "examChart")->series()) {
            auto *line = qobject_cast<QLineSeries *>(s);
            if (line && line->count() == 2 && line->at(0).y() == 84)
                scores = line;
        }
        QVERIFY(scores);
        QCOMPARE(scores->at(1).y(), 93.0);
        // Each exam is labelled with its day.
        auto *examAxis = qobject_cast<QCategoryAxis *>(chartOf(panel, "examChart")->axes(Qt::Horizontal).first());
        QVERIFY(examAxis);
        const QString day = QDateTime::fromSecsSinceEpoch(ProgressStore::now()).toString(QStringLiteral("MM-dd"));
        // The running number in front keeps the labels distinct when both exams fall on one day;
        // QCategoryAxis needs unique labels.
        QCOMPARE(examAxis->categoriesLabels(), (QStringList{QStringLiteral("1\n") + day, QStringLiteral("2\n") + day}));

        const QString log = t.pf.file(QStringLiteral("log.csv"));
        // The file name must be set before the click, because click() runs the export before it
        // returns and the dialog is answered from this name.
        FileDialog::setNextFileName(log);
        panel.findChild<QPushButton *>(QStringLiteral("exportButton"))->click();
        // The second file takes its name from the chosen one: log.csv gives log-每题汇总.csv in the
        // same folder.
        QFile logFile(log), summary(t.pf.file(QStringLiteral("log-每题汇总.csv")));
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        // Both files must open with the UTF-8 byte order mark, followed directly by the first
        // column's heading.
        QVERIFY(logFile.readAll().startsWith("\xEF\xBB\xBF时间"));
        QVERIFY(summary.open(QIODevice::ReadOnly));
        QVERIFY(summary.readAll().startsWith("\xEF\xBB\xBF题号"));
        // One export of two files shows one message, not one for each.
        QCOMPARE(MessageBox::takeCaptured().size(), 1);
    }

    // With an exam date: today's task (its button starts it), the readiness today and on the exam day
    // from the same memory, the exam day's no higher with nothing more studied; the learner's work
    // moves them all. Without the date the panel is as it was.
    void examDateShowsTodaysTaskAndTheExamDay()
    {
        TaggedBank t;
        StatsPanel panel;
        panel.resize(950, 434);
        // The panel is never shown in this test, so isVisible() would be false for everything.
        // isVisibleTo asks whether the widget would show together with the panel; a widget that
        // does not exist counts as hidden.
        const auto visible = [&panel](const char *name) {
            auto *w = panel.findChild<QWidget *>(QString::fromLatin1(name));
            return w && w->isVisibleTo(&panel);
        };
        panel.refresh(t.overview, 100, false);
        QVERIFY(!visible("planBox") && !visible("examDayLabel") && !visible("distributionView"));
        QVERIFY(!panel.examDayReadiness());
        QVERIFY(labelText(panel, "overviewLabel").contains(QStringLiteral("待复习：0")));

        const QDate today = ProgressStore::today();
        QVERIFY(LearnerOptions::setExamDate(today.addDays(4)));
        const QHash<int, QString> fps = StudyRecord::fingerprints(t.bank.outline());
        // Every fifth answer is wrong: IDs 1 to 40 give 32 right and 8 wrong, so there is memory
        // of both kinds to estimate from.
        const auto answerFirst = [&](int from, int to) {
            for (int id = from; id <= to; ++id)
                t.store.recordAnswer(bankFile, id, fps.value(id), 1, id % 5 != 0, ProgressStore::Mode::Practice);
        };
        answerFirst(1, 40);
        panel.refresh(t.overview, 100, false);
        QVERIFY(visible("planBox") && visible("examDayLabel") && visible("distributionView"));
        QVERIFY(!visible("fittedLabel"));
        // The same plan is worked out here apart from the panel, so the label is compared with the
        // plan's own numbers and not with fixed ones.
        const LearnerPlan::Task task = LearnerPlan::task(LearnerPlan::read(t.bank, t.store), LearnerPlan::savedGoal(),
                                                         today);
        QCOMPARE(labelText(panel, "todayTaskLabel"),
                 QStringLiteral("复习 %1 题，新题 %2 题").arg(task.today.due.size()).arg(task.newQuestions.size()));
        // 40 of the 120 questions have been seen, which leaves 80. With 4 days left and 3 kept for
        // review, today is the only day for new ones.
        QCOMPARE(task.newQuestions.size(), size_t(80)); // the last 3 days are for review: all unseen are today's
        QCOMPARE(labelText(panel, "planTitleLabel"), QStringLiteral("今日任务（距考试还有 4 天）"));
        // A copy is kept, because the panel is refreshed again below and the old figures are
        // compared with the new.
        const LearnerPlan::Readiness before = *panel.examDayReadiness();
        QCOMPARE(before.daysLeft, 4);
        // With no further study, memory can only fade until the exam day, so its mean may equal
        // today's but not exceed it.
        QVERIFY(before.examDay.mean <= before.today.mean);
        // The label shows whole points, rounded to the nearest: a mean of 87.6 would read 88 分.
        QCOMPARE(labelText(panel, "examDayLabel"), QStringLiteral("%1 分").arg(int(std::lround(before.examDay.mean))));
        QCOMPARE(labelText(panel, "readinessLabel"), QStringLiteral("%1 分").arg(int(std::lround(before.today.mean))));
        QVERIFY(labelText(panel, "passChanceLabel").startsWith(QStringLiteral("90 分以上的可能：今天 ")));
        QVERIFY(labelText(panel, "explanationLabel").contains(QStringLiteral("考试那天预计")));
        QVERIFY(!labelText(panel, "overviewLabel").contains(QStringLiteral("待复习")));
        QSignalSpy started(&panel, &StatsPanel::todayRequested);
        panel.findChild<QPushButton *>(QStringLiteral("todayTaskButton"))->click();
        QCOMPARE(started.size(), 1);

        answerFirst(41, 120);
        // Marking the parameters as fitted straight in the store's database brings the panel into
        // its fitted state without running a fit. It uses the store's own connection, and the
        // refresh below picks the change up.
        QSqlQuery(QSqlDatabase::database(t.store.connectionName()))
            .exec(QStringLiteral("UPDATE memory_learner SET fitted = 1, parameters = '%1'")
                      .arg(QStringLiteral("0.212 1.2931 2.3065 8.2956 6.4133 0.8334 3.0194 0.001 1.8722 0.1666 0.796 "
                                          "1.4835 0.0614 0.2629 1.6483 0.6014 1.8729 0.5425 0.0912 0.0658 0.1542")));
        panel.refresh(t.overview, 100, false);
        QVERIFY(!panel.findChild<QPushButton *>(QStringLiteral("todayTaskButton"))->isEnabled()); // all done
        QVERIFY(visible("fittedLabel"));
        QCOMPARE(labelText(panel, "fittedLabel"), QStringLiteral("已根据你的作答习惯调整复习间隔"));
        const LearnerPlan::Readiness after = *panel.examDayReadiness();
        // Work on the remaining 80 questions must raise both means, so the panel is shown to read
        // the store anew and not to keep its earlier estimate.
        QVERIFY2(after.examDay.mean > before.examDay.mean && after.today.mean > before.today.mean,
                 qPrintable(QStringLiteral("%1 → %2").arg(before.examDay.mean).arg(after.examDay.mean)));
        // The drawn curve must be the very distribution the estimate holds, so picture and figures
        // cannot disagree.
        QVERIFY(panel.findChild<ScoreDistributionView *>()->examDay() == after.examDay.distribution);

        // A null date clears the saved exam date, and the next refresh must take the exam parts
        // away again.
        QVERIFY(LearnerOptions::setExamDate(QDate()));
        panel.refresh(t.overview, 100, false);
        QVERIFY(!visible("planBox") && !visible("examDayLabel"));
        QVERIFY(labelText(panel, "overviewLabel").contains(QStringLiteral("待复习：")));
    }

    // Thirty bars, and under them only today and every fifth day before it, as MM-dd at their
    // own bar: names squeezed into one bar's width came out cut.
    void dayAxisNamesEveryFifthDay()
    {
        TaggedBank t;
        QuestionBank &bank = t.bank;
        ProgressStore &store = t.store;
        StatsPanel panel;
        panel.refresh(t.overview, 100, false);
        QChart *days = chartOf(panel, "dayChart");
        QCOMPARE(qobject_cast<QBarSeries *>(days->series().first())->barSets().first()->count(), 30);
        auto *axis = qobject_cast<QCategoryAxis *>(days->axes(Qt::Horizontal).first());
        QVERIFY(axis);
        const QDate today = ProgressStore::today();
        QStringList expected;
        // Counts back from 25 to 0 in fives, oldest first, which gives six names with today's
        // last.
        for (int back = 25; back >= 0; back -= 5)
            expected << today.addDays(-back).toString(QStringLiteral("MM-dd"));
        QCOMPARE(axis->categoriesLabels(), expected);
        // The 30 bars are numbered 0 to 29 with today at 29. The oldest name is 25 days back, so
        // it must end at 29 - 25 = 4.
        QCOMPARE(axis->endValue(expected.last()), 29.0);
        QCOMPARE(axis->endValue(expected.first()), 4.0);

        // At the panel's size in the window each name fits in the five days between names.
        panel.resize(950, 434);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The chart gets its plot area from a layout that may come only after the window is
        // exposed, so the width is waited for.
        QTRY_VERIFY(days->plotArea().width() > 0);
        const QFontMetricsF metrics(axis->labelsFont());
        // Five of thirty bars take a sixth of the plot: at 600 pixels that is 100, and a name must
        // stay under 96 to leave a gap of 4 to its neighbour.
        const double fiveDays = days->plotArea().width() * 5 / 30;
        for (const QString &name : expected)
            QVERIFY2(metrics.horizontalAdvance(name) < fiveDays - 4, qPrintable(name));
    }

    // The charts' Chinese texts come in the window's Chinese face (left to the system, they came
    // in the Japanese one), at the chart's own sizes: titles as the chart's, axis titles bold.
    void chartTextsInTheChineseFace_data()
    {
        // clang-format off
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("text"); // title, labels or axis title
        QTest::newRow("accuracy chart's title") << "accuracyChart" << "title";
        QTest::newRow("chapter names") << "accuracyChart" << "labels";
        QTest::newRow("exam chart's axis title") << "examChart" << "axis title";
        QTest::newRow("day chart's title") << "dayChart" << "title";
        // clang-format on
    }
    void chartTextsInTheChineseFace()
    {
        QFETCH(QString, chart);
        QFETCH(QString, text);
        TaggedBank t;
        StatsPanel panel;
        panel.refresh(t.overview, 100, false);
        QChart *c = chartOf(panel, chart.toLatin1().constData());
        // An untouched chart supplies the sizes to expect, so the test follows Qt's defaults
        // instead of fixed numbers.
        QChart plain;
        QFont font, own;
        QString words;
        if (text == QLatin1String("title")) {
            font = c->titleFont();
            own = plain.titleFont();
            words = c->title();
        } else if (text == QLatin1String("labels")) {
            // With an empty store the only label here is the placeholder 尚无作答; its characters are
            // enough to tell the face.
            auto *axis = qobject_cast<QBarCategoryAxis *>(c->axes(Qt::Vertical).first());
            font = axis->labelsFont();
            own = plain.legend()->font();
            words = axis->categories().join(QString());
        } else {
            QAbstractAxis *axis = c->axes(Qt::Horizontal).first();
            font = axis->titleFont();
            // Axis labels and titles are measured against the legend's font of the plain chart;
            // the axis title differs from it only by being bold.
            own = plain.legend()->font();
            own.setBold(true);
            words = axis->titleText();
        }
        words.remove(QRegularExpression(QStringLiteral("[\\x00-\\x7f]"))); // Latin text keeps the chart's face
        QVERIFY(!words.isEmpty());
        QCOMPARE(facesOf(font, words), QStringList{QStringLiteral("Noto Sans CJK SC")});
        // Only the face may change: size and weight must still be those of the plain chart.
        QCOMPARE(font.pointSizeF(), own.pointSizeF());
        QCOMPARE(font.bold(), own.bold());
    }

    // The skin's exam-grid colours colour the charts; a skin without them leaves the charts'
    // own colours (and the red pass line).
    void chartsTakeSkinColours_data()
    {
        // clang-format off
        QTest::addColumn<bool>("skinHasColours");
        QTest::newRow("skin with the grid colours") << true;
        QTest::newRow("skin without them") << false;
        // clang-format on
    }
    void chartsTakeSkinColours()
    {
        QFETCH(bool, skinHasColours);
        TaggedBank t;
        QuestionBank &bank = t.bank;
        ProgressStore &store = t.store;
        SkinTable skin;
        // Both rows load this unrelated entry, so the skin without colours is still a filled table
        // that merely lacks the grid's keys.
        skin.addLine(QByteArrayLiteral("str_xuanze=\"x\""));
        if (skinHasColours) {
            // The values are decimal with red in the lowest byte: 255 is 0x0000FF, red, and
            // 16711680 is 0xFF0000, blue. 32768 is 0x008000, green at 128, and 8421504 is
            // 0x808080, grey. Reading them as RGB would swap the red and the blue expected below.
            skin.addLine(QByteArrayLiteral("moni_d1_br=\"255\""));      // red
            skin.addLine(QByteArrayLiteral("moni_d2_br=\"16711680\"")); // blue
            skin.addLine(QByteArrayLiteral("moni_d3_fon=\"32768\""));   // green
            skin.addLine(QByteArrayLiteral("moni_d3_pen=\"8421504\"")); // grey
        }
        // This panel never gets a skin and so shows the charts' own colours, against which the
        // skin without grid colours is compared.
        StatsPanel plain;
        plain.refresh(t.overview, 100, false);
        StatsPanel panel;
        // The skin is set before the refresh that draws the charts. It is passed by pointer and
        // declared before the panel, so it outlives it.
        panel.setSkin(&skin);
        panel.refresh(t.overview, 100, false);

        const auto barColour = [](StatsPanel &p, const char *chart) {
            // The accuracy chart's bars are horizontal and the day chart's vertical; the cast to
            // their common base class serves both.
            auto *bars = qobject_cast<QAbstractBarSeries *>(chartOf(p, chart)->series().first());
            return bars->barSets().first()->color();
        };
        const auto passLine = [](StatsPanel &p) {
            // The pass line is expected as the first series of the exam chart, ahead of any
            // scores.
            return qobject_cast<QLineSeries *>(chartOf(p, "examChart")->series().first())->color();
        };
        QChart *days = chartOf(panel, "dayChart");
        if (skinHasColours) {
            QCOMPARE(barColour(panel, "accuracyChart"), QColor(0, 0, 255));
            QCOMPARE(barColour(panel, "dayChart"), QColor(0, 0, 255));
            QCOMPARE(passLine(panel), QColor(255, 0, 0));
            QCOMPARE(days->titleBrush().color(), QColor(0, 128, 0));
            QCOMPARE(days->axes(Qt::Vertical).first()->labelsColor(), QColor(0, 128, 0));
            QCOMPARE(days->axes(Qt::Vertical).first()->gridLineColor(), QColor(128, 128, 128));
        } else {
            QCOMPARE(barColour(panel, "accuracyChart"), barColour(plain, "accuracyChart"));
            QCOMPARE(barColour(panel, "dayChart"), barColour(plain, "dayChart"));
            QCOMPARE(passLine(panel), QColor(Qt::red));
            QCOMPARE(days->titleBrush().color(), chartOf(plain, "dayChart")->titleBrush().color());
        }
    }
};

// Supplies main() with the application object that the widgets need and runs each private slot as
// a test.
QTEST_MAIN(TestStatsPanel)
#include "test_statspanel.moc"
