// Tests of the statistics' reading of the progress store and the CSV export.
#include "core/QuestionBank.h"
#include "core/StudyRecord.h"
#include "core/TopicSummary.h"
#include "tests/support/Fixture.h"
#include "tests/support/StoreClock.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <numeric>

namespace {
const QString bankFile = QStringLiteral("小车.stk");
using StoreClock::goToDay;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestStudyRecord : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        StoreClock::install();
    }
    void cleanup()
    {
        StoreClock::remove();
    }

    // Answers come back per question, oldest first; those given to an older text are dropped.
    void historyInTimeOrderForCurrentTextOnly()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(bankFile, Fixture::sampleQuestions(6));
        QuestionBank bank;
        bank.open(bankFile);
        ProgressStore store;
        const QHash<int, QString> fps = StudyRecord::fingerprints(bank.outline());
        store.recordAnswer(bankFile, 1, fps.value(1), 1, false, ProgressStore::Mode::Practice);
        goToDay(1);
        store.recordAnswer(bankFile, 1, fps.value(1), 1, true, ProgressStore::Mode::Review);
        store.recordAnswer(bankFile, 2, QStringLiteral("old text"), 1, true, ProgressStore::Mode::Practice);
        store.recordAnswer(QStringLiteral("客车.stk"), 3, fps.value(3), 1, true, ProgressStore::Mode::Practice);
        const auto history = StudyRecord::answerHistory(store.questionStats(bankFile), fps);
        QCOMPARE(history.value(1), (std::vector<bool>{false, true}));
        QVERIFY(!history.contains(2));
        QVERIFY(!history.contains(3));
        QCOMPARE(history.size(), 1);
    }

    void answersPerDayOverTheWindow()
    {
        Fixture::ProgramFolder pf;
        ProgressStore store;
        goToDay(-40); // outside the window
        store.recordAnswer(bankFile, 1, QStringLiteral("f"), 1, true, ProgressStore::Mode::Practice);
        goToDay(0);
        store.recordAnswer(bankFile, 2, QStringLiteral("f"), 1, true, ProgressStore::Mode::Practice);
        goToDay(29);
        store.recordAnswer(bankFile, 3, QStringLiteral("f"), 1, true, ProgressStore::Mode::Practice);
        store.recordAnswer(bankFile, 4, QStringLiteral("f"), 1, false, ProgressStore::Mode::Practice);
        const std::vector<int> days = StudyRecord::answersPerDay(store, bankFile, 30);
        QCOMPARE(int(days.size()), 30);
        QCOMPARE(days.front(), 1);
        QCOMPARE(days.back(), 2);
        QCOMPARE(std::accumulate(days.begin(), days.end(), 0), 3);
    }

    // Both files start with the byte-order mark and read back as UTF-8 Chinese.
    void exportsWithBom()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(bankFile, Fixture::sampleQuestions(4));
        Fixture::exec(bankFile,
                      QStringLiteral("INSERT OR REPLACE INTO fenlei(ID, zhangjie, zhuanti) VALUES(1, 2, '标志,标线')"));
        QuestionBank bank;
        bank.open(bankFile);
        ProgressStore store;
        const QHash<int, QString> fps = StudyRecord::fingerprints(bank.outline());
        store.recordAnswer(bankFile, 1, fps.value(1), 1, true, ProgressStore::Mode::Practice);
        store.recordAnswer(bankFile, 1, fps.value(1), 2, false, ProgressStore::Mode::Mock);

        const QString log = pf.file(QStringLiteral("log.csv"));
        QVERIFY(StudyRecord::exportAnswerLog(store, TopicSummary::readOutline(bankFile), bankFile, log));
        const QByteArray logBytes = readAll(log);
        QVERIFY(logBytes.startsWith("\xEF\xBB\xBF"));
        const QStringList logLines =
            QString::fromUtf8(logBytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(logLines.size(), 3);
        QCOMPARE(logLines[0], QStringLiteral("时间,题库,题号,所选答案,对错,方式"));
        QVERIFY(logLines[1].endsWith(QStringLiteral(",小车.stk,1,A,对,练习")));
        QVERIFY(logLines[2].endsWith(QStringLiteral(",1,B,错,模拟考试")));

        const TopicSummary::Inputs in = TopicSummary::read(bank, &store);
        const QString summary = pf.file(QStringLiteral("summary.csv"));
        QVERIFY(StudyRecord::exportQuestionSummary(in, StudyRecord::answerHistory(store.questionStats(bankFile), fps),
                                                   summary));
        const QByteArray bytes = readAll(summary);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[1].startsWith(QStringLiteral("1,道路交通信号,标志、标线,2,1,50%,")));
        QCOMPARE(lines[2], QStringLiteral("2,未分类,,0,0,,"));
    }

    // The log writes what the learner chose as the page showed it, the mode in Chinese, and no
    // cell a spreadsheet would run as a formula (a bank's file name can begin with "=").
    void answerLogReadsAsThePageShowed_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rightAnswer");
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("mode"); // ProgressStore::Mode
        QTest::addColumn<QString>("cells"); // 题库 to 方式
        QTest::newRow("single choice") << 1 << 3 << 2 << int(ProgressStore::Mode::Practice) << "=1+2.stk,1,B,错,练习";
        QTest::newRow("true/false") << 2 << 6 << 6 << int(ProgressStore::Mode::Topic) << "=1+2.stk,1,√,对,专项练习";
        QTest::newRow("true/false in a single-choice row") << 1 << 5 << 6 << int(ProgressStore::Mode::Review) << "=1+2.stk,1,√,错,错题复习";
        QTest::newRow("multiple choice") << 3 << 30 << 30 << int(ProgressStore::Mode::Mock) << "=1+2.stk,1,ABCD,对,模拟考试";
        QTest::newRow("multiple choice, the full-screen exam") << 3 << 30 << 26 << int(ProgressStore::Mode::Exam) << "=1+2.stk,1,ACD,错,全真模拟考试";
        // clang-format on
    }
    void answerLogReadsAsThePageShowed()
    {
        QFETCH(int, kind);
        QFETCH(int, rightAnswer);
        QFETCH(int, given);
        QFETCH(int, mode);
        QFETCH(QString, cells);
        Fixture::ProgramFolder pf;
        const QString name = QStringLiteral("=1+2.stk");
        Fixture::makeBank(name, {Fixture::question(kind, rightAnswer, QStringLiteral("一题"))});
        QuestionBank bank;
        bank.open(name);
        ProgressStore store;
        store.recordAnswer(name, 1, StudyRecord::fingerprints(bank.outline()).value(1), given, given == rightAnswer,
                           ProgressStore::Mode(mode));
        const QString log = pf.file(QStringLiteral("log.csv"));
        QVERIFY(StudyRecord::exportAnswerLog(store, TopicSummary::readOutline(name), name, log));
        const QStringList lines = QString::fromUtf8(readAll(log).mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1].section(QLatin1Char(','), 1), QLatin1Char('\'') + cells);
    }

    void unwritableExportKeepsNothingHalfWritten()
    {
        Fixture::ProgramFolder pf;
        ProgressStore store;
        QVERIFY(!StudyRecord::exportAnswerLog(store, {}, bankFile, pf.file(QStringLiteral("no/such/folder/log.csv"))));
    }
};

QTEST_GUILESS_MAIN(TestStudyRecord)
#include "test_studyrecord.moc"
