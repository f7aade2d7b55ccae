// Tests of the mock exam under 官方考试规则, and of resuming a mock exam a killed process left.
#include "core/ExamSnapshot.h"
#include "core/SysRecord.h"
#include "exam/ExamRules.h"
#include "platform/LearnerOptions.h"
#include "gui/MessageBox.h"
#include "session/ExamClock.h"
#include "TrainerFixture.h"
#include "trainer/QuestionView.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

using TrainerFixture::Folder;

namespace {

// 70 single choice and 50 true/false questions.
QList<Fixture::SampleQuestion> mixedQuestions()
{
    // There are enough of both kinds for an official paper of 100, which takes 60 single choice
    // and 40 true/false questions.
    QList<Fixture::SampleQuestion> qs = TrainerFixture::singles(70);
    for (int i = 1; i <= 50; ++i) {
        Fixture::SampleQuestion q;
        q.kind = 2;
        q.text = QStringLiteral("判断%1").arg(i);
        // True/false answers are 5 and 6: odd numbers get 5 and even ones 6, so 判断1 has 5, 判断2 has
        // 6, and each occurs 25 times.
        q.answer = i % 2 ? 5 : 6;
        qs << q;
    }
    return qs;
}

int wrongValue(const ListEntry &e)
{
    // Stays within the question's kind: 5 and 6 are swapped, 1 becomes 2, and the other choices
    // become 1. The result therefore always differs from the right answer.
    return e.rightAnswer == 5 ? 6 : e.rightAnswer == 6 ? 5 : e.rightAnswer == 1 ? 2 : 1;
}

int secondsLeft(const MainWindow &form)
{
    // mockExam() cannot be called on a const window, so the const is cast away; the call only
    // reads the time.
    return const_cast<MainWindow &>(form).mockExam().secondsLeft();
}

// One line the parent reads: the paper, its answers, the question on show, the time left and the
// exam's whole time.
QByteArray describe(const MainWindow &form)
{
    // Gives, for example, paper=3,1,2;answers=1,0,2;current=3;left=1200;limit=1800, where 0 stands
    // for a question not answered. field() takes such a line apart again, and the newline at its
    // end tells the parent that the line is complete.
    QStringList ids, answers;
    MainWindow &f = const_cast<MainWindow &>(form);
    for (int i = 1; i <= f.paper().count(); ++i) {
        ids << QString::number(f.paper().item(i).id);
        answers << QString::number(f.paper().item(i).given);
    }
    return QStringLiteral("paper=%1;answers=%2;current=%3;left=%4;limit=%5\n")
        .arg(ids.join(QLatin1Char(',')), answers.join(QLatin1Char(',')))
        .arg(form.currentQuestion())
        .arg(secondsLeft(form))
        .arg(f.record().examSeconds())
        .toUtf8();
}

// From "current=3;left=1200" the name "left" gives "1200". The '=' belongs to the comparison, so a
// name never matches a longer one that begins the same way.
QByteArray field(const QByteArray &line, const char *name)
{
    // trimmed() removes the line end, which would otherwise stick to the last value, "limit".
    for (const QByteArray &part : line.trimmed().split(';')) {
        if (part.startsWith(QByteArray(name) + '='))
            return part.mid(int(qstrlen(name)) + 1);
    }
    // An absent field comes back empty, the same as one without a value.
    return {};
}

void mockSettings(SysRecord &s)
{
    // A short paper is enough where the official count of 100 questions does not matter.
    s.setPaperSize(20);
}

// (question, correct, mode) of every answer the progress store holds, in the order written.
QStringList answerRows(MainWindow &form)
{
    QStringList rows;
    QSqlQuery q(QSqlDatabase::database(form.progressStore()->connectionName()));
    // A store that cannot be read gives a row of its own and not an empty list. The tests expect
    // an empty list while an exam runs, and would otherwise pass on a store that had failed.
    if (!form.progressStore()->available()
        || !q.exec(QStringLiteral("SELECT question, correct, mode FROM answers ORDER BY id")))
        return {QStringLiteral("store not readable")};
    while (q.next())
        rows << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
    return rows;
}

} // namespace

// Each test builds a Folder, sets the rules, opens the window and then drives the exam by direct
// calls, clicks or a clock moved by hand. Two things are watched beside the window: the snapshot
// named "mock", which exists while an exam can be resumed, and the progress store, which gets the
// answers at the hand-in. The resume test starts this same program twice more as a child process,
// so the choice made in main() belongs to the test.
class TestMockExam : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TrainerFixture::silenceSeams(); }
    // Messages left by the test or data row before would otherwise be counted in this one.
    void init() { MessageBox::takeCaptured(); }

    void officialMockExamLocksAndEndsWithTheEleventhWrong()
    {
        Folder folder(mixedQuestions(), [](SysRecord &s) { s.setPaperSize(100); });
        // The rules are chosen before the exam starts; mockOfficial() below shows that the exam
        // took them over.
        QVERIFY(LearnerOptions::setOfficialRules(true));
        auto form = TrainerFixture::openForm();
        form->startMockExam();
        // With automatic advance off, the question on show changes only by showQuestion(), so each
        // answer lands on the number the loop names.
        TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->setChecked(false);
        QVERIFY(form->mockOfficial());
        QCOMPARE(form->paper().count(), 100);
        // Only true/false questions have right answers of 5 or more, so this counts them: 40,
        // which leaves 60 single choice.
        int trueFalse = 0;
        for (int i = 1; i <= 100; ++i)
            trueFalse += form->paper().item(i).rightAnswer >= 5;
        QCOMPARE(trueFalse, 40);
        QVERIFY(form->windowTitle().contains(QStringLiteral("答案一经选择不能修改")));
        QVERIFY(TrainerFixture::child<QLabel>(*form, "mockProgressLabel")->isVisible());
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "mockProgressLabel")->text(),
                 QStringLiteral("已答：0题  未答：100题"));

        form->showQuestion(1);
        // A copy, made before answering, so that the right answer is still at hand for the second
        // try.
        const ListEntry first = form->paper().item(1);
        form->answer(wrongValue(first));
        // The second answer is the right one and must be ignored: the paper keeps the wrong one,
        // and the label counts one question answered, not two.
        form->answer(first.rightAnswer); // final
        QCOMPARE(form->paper().item(1).given, wrongValue(first));
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "mockProgressLabel")->text(),
                 QStringLiteral("已答：1题  未答：99题"));
        // With the wrong answer to question 1 these nine make ten, the most that a pass still
        // allows.
        for (int n = 2; n <= 10; ++n) {
            form->showQuestion(n);
            form->answer(wrongValue(form->paper().item(n)));
            QVERIFY(
                !TrainerFixture::child<QWidget>(*form, "resultsPanel")->isVisible()); // ten wrong still allow a pass
        }
        // The eleventh wrong answer ends the exam at once. Nobody calls handIn(), and 89 questions
        // are still open.
        form->showQuestion(11);
        form->answer(wrongValue(form->paper().item(11)));
        QVERIFY(TrainerFixture::child<QWidget>(*form, "resultsPanel")->isVisible());
        QVERIFY(!TrainerFixture::child<QTimer>(*form, "examClock")->isActive());
        // The score is 0 because all eleven answers given were wrong.
        QVERIFY(TrainerFixture::child<QLabel>(*form, "scoreMessage")
                    ->text()
                    .startsWith(QStringLiteral("答错题数已超过10题，考试结束，成绩不合格。\n你的分数是:0")));
        QVERIFY(!ExamSnapshotStore().load(QStringLiteral("mock"))); // ended: nothing to resume
    }

    // Under 官方考试规则 the clock's tick at 0:00 hands the paper in; without them the exam goes on
    // and the countdown shows the negative time.
    void officialMockExamHandsInAtZero_data()
    {
        // clang-format off
        QTest::addColumn<bool>("official");
        QTest::addColumn<QString>("countdown");
        // Both rows sit through the same 1800 seconds; only the rules differ, and with them the
        // text and whether the exam goes on.
        QTest::newRow("official") << true << QStringLiteral("考试结束，你使用了1800秒");
        QTest::newRow("free") << false << QStringLiteral("你看看！时间都变成负数了！0秒");
        // clang-format on
    }
    void officialMockExamHandsInAtZero()
    {
        QFETCH(bool, official);
        QFETCH(QString, countdown);
        Folder folder(mixedQuestions(), [](SysRecord &s) {
            mockSettings(s);
            s.setExamSeconds(1800);
        });
        QVERIFY(LearnerOptions::setOfficialRules(official));
        qint64 clockNow = 1700000000;
        // The function reads the local variable by reference, so adding to clockNow moves the
        // exam's time at once.
        ExamClock::setClock([&clockNow] { return clockNow; });
        // Puts the real clock back even when a check ends the test early. It is declared after
        // clockNow and before the window, so the window goes first, then the clock function, then
        // the variable it refers to.
        const auto realClock = qScopeGuard([] { ExamClock::setClock({}); });
        auto form = TrainerFixture::openForm();
        form->startMockExam();
        QTimer *clock = TrainerFixture::child<QTimer>(*form, "examClock");
        // 1800 - 1799 leaves one second, so this tick must not end the exam yet.
        clockNow += 1799;
        // The timer's tick is set off by hand, which spares the test waiting for real seconds.
        QVERIFY(TrainerFixture::fire(clock));
        QVERIFY(form->mockExam().running());
        clockNow += 1;
        QVERIFY(TrainerFixture::fire(clock));
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "countdownLabel")->text(), countdown);
        // The five checks belong together: an exam handed in has stopped, shows its result, has no
        // ticking clock and leaves no snapshot, while a free one is the opposite in each point.
        QCOMPARE(form->mockExam().running(), !official);
        QCOMPARE(TrainerFixture::child<QWidget>(*form, "resultsPanel")->isVisible(), official);
        QCOMPARE(clock->isActive(), !official);
        QCOMPARE(bool(ExamSnapshotStore().load(QStringLiteral("mock"))), !official);
    }

    // The paper's record in the progress store takes its time from the exam's own clock.
    void handInRecordsTheTimeOnTheExamClock()
    {
        Folder folder(mixedQuestions(), mockSettings);
        qint64 clockNow = 1700000000;
        ExamClock::setClock([&clockNow] { return clockNow; });
        const auto realClock = qScopeGuard([] { ExamClock::setClock({}); });
        auto form = TrainerFixture::openForm();
        form->startMockExam();
        // The real time between start and hand-in is a moment. Only an exam timed by ExamClock can
        // report 600 seconds.
        clockNow += 600;
        form->handIn();
        const QList<ProgressStore::ExamResult> exams = form->progressStore()->examResults(
            ProgressStore::bankName(Folder::bank()));
        QCOMPARE(exams.size(), 1);
        QCOMPARE(exams.first().seconds, 600);
    }

    // A mock exam's answers go to the progress store once, with the paper: nothing while the
    // exam runs, one row per answered question at the hand-in, whether the learner hands in
    // or the eleventh wrong answer ends an official exam.
    void answersAreRecordedOnceAtHandIn_data()
    {
        QTest::addColumn<bool>("official");
        QTest::newRow("handed in") << false;
        QTest::newRow("ended by the eleventh wrong") << true;
    }
    void answersAreRecordedOnceAtHandIn()
    {
        QFETCH(bool, official);
        // The official exam needs its 100 questions. The free one is handed in by the learner, so
        // 20 will do.
        Folder folder(mixedQuestions(), [official](SysRecord &s) { s.setPaperSize(official ? 100 : 20); });
        QVERIFY(LearnerOptions::setOfficialRules(official));
        auto form = TrainerFixture::openForm();
        form->startMockExam();
        TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->setChecked(false);
        QCOMPARE(form->mockOfficial(), official);
        QStringList expected;
        // Eleven wrong answers end the official exam without a hand-in; three are enough for the
        // other case.
        const int answered = official ? 11 : 3;
        for (int n = 1; n <= answered; ++n) {
            // Checked before each answer, so a row written too early shows at the question that
            // caused it.
            QCOMPARE(answerRows(*form), QStringList());
            form->showQuestion(n);
            const ListEntry e = form->paper().item(n);
            // Only the second answer of the free exam is right, which gives the flags 0, 1, 0. In
            // the official exam all eleven have to be wrong for it to end by itself.
            const bool right = !official && n == 2;
            form->answer(right ? e.rightAnswer : wrongValue(e));
            // Built in the order of the paper; answerRows() sorts by the row's id, so the store
            // must have written them in that order too.
            expected << QStringLiteral("%1 %2 mock").arg(e.id).arg(right ? 1 : 0);
        }
        // The official exam has already ended inside the loop, so only the free one is handed in
        // here.
        if (!official) {
            QVERIFY(!TrainerFixture::child<QWidget>(*form, "resultsPanel")->isVisible());
            QCOMPARE(answerRows(*form), QStringList());
            form->handIn();
        }
        QVERIFY(TrainerFixture::child<QWidget>(*form, "resultsPanel")->isVisible());
        QCOMPARE(answerRows(*form), expected);
        // One paper in the store, so the exam that ended by itself was not recorded a second time.
        QCOMPARE(form->progressStore()->examResults(ProgressStore::bankName(Folder::bank())).size(), 1);
    }

    // The hand-in writes the paper into the exam history, or says why not, with the score shown.
    void handInRecordsTheHistoryOrSaysWhy_data()
    {
        // clang-format off
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message"); // the start of the one message, or none
        QTest::newRow("recorded") << "recorded" << QString();
        QTest::newRow("history full") << "full" << QStringLiteral("没法记录了，请删除一些历史记录。");
        // Only the start of the message is given; what follows the comma is left open.
        QTest::newRow("file cannot be written") << "unwritable" << QStringLiteral("错误代码:2,");
        // clang-format on
    }
    void handInRecordsTheHistoryOrSaysWhy()
    {
        QFETCH(QString, state);
        QFETCH(QString, message);
        Folder folder(mixedQuestions(), mockSettings);
        auto form = TrainerFixture::openForm();
        form->startMockExam();
        if (state == QLatin1String("full")) {
            // The history on the file decides: a write starts from the file as it is.
            form->record().lishi_shu = SysRecord::MaxPapers;
            // saveSys() returns 0 when it has written the file, hence the negation.
            QVERIFY(!saveSys(&form->record()));
        }
        if (state == QLatin1String("unwritable")) {
            // The file is replaced by a directory of the same name, which cannot be opened for
            // writing.
            QVERIFY(QFile::remove(QString::fromLatin1(SysFilePath)));
            QVERIFY(QDir().mkpath(QString::fromLatin1(SysFilePath)));
        }
        // Read after the preparation above, so in the full case it is already the raised count.
        const int before = form->record().paperCount();
        MessageBox::takeCaptured();
        form->handIn();
        QVERIFY(TrainerFixture::child<QWidget>(*form, "resultsPanel")->isVisible());
        QVERIFY(!TrainerFixture::child<QLabel>(*form, "scoreMessage")->text().isEmpty());
        const QStringList shown = MessageBox::takeCaptured();
        if (message.isEmpty()) {
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().startsWith(message), qPrintable(shown.first()));
        }
        // Only a full history refuses the paper. When the file cannot be written the paper still
        // counts in memory, so the number goes up by one there as well.
        QCOMPARE(form->record().paperCount(), state == QLatin1String("full") ? before : before + 1);
        if (state == QLatin1String("recorded")) {
            // A second record is filled from the file, so the comparison is with what was saved
            // and not with the window's own copy.
            auto saved = std::make_unique<SysRecord>();
            initFreshSys(saved.get());
            loadSys(saved.get());
            QCOMPARE(saved->paperCount(), before + 1);
            // The papers are counted from 1: with none before, the new one is in slot 1. The whole
            // entry is compared byte by byte.
            QCOMPARE(std::memcmp(&saved->lishi[before + 1], &form->record().lishi[before + 1], sizeof(ExamPaper)), 0);
        }
    }

    // Killed in the middle of a mock exam, started again, continued: the same paper, the
    // same answers, the same time left to the second (each child moves its own exam clock: the
    // first sits ten minutes before it is killed); a deliberate quit then leaves nothing.
    void resumeAfterKill()
    {
        // An exam time of the settings', not the official 45 minutes.
        Folder folder(mixedQuestions(), [](SysRecord &s) {
            mockSettings(s);
            s.setExamSeconds(1800);
        });
        QProcess first;
        // The child is this same program; main() sees the flag and runs mockChild() in the folder
        // given, instead of the tests.
        first.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--mock-child"), folder.path()});
        QByteArray line;
        QVERIFY(TrainerFixture::waitUntil(
            [&] {
                // Output of a process arrives in pieces, so it is added up until the line is there
                // down to its newline. The limit is two minutes.
                line += first.readAllStandardOutput();
                return line.contains("paper=") && line.endsWith('\n');
            },
            120000));
        // The child gets no chance to close its window or save anything now, so what the second
        // child finds was already on the disk.
        first.kill();
        QVERIFY(first.waitForFinished(30000));
        // Cuts off whatever was printed before the state line, so that "paper" is its first field.
        line = line.mid(line.indexOf("paper="));

        QProcess second;
        second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--resume-child"), folder.path()});
        // Unlike the first child this one ends by itself, and its whole output is read afterwards.
        QVERIFY(second.waitForFinished(120000));
        QCOMPARE(second.exitCode(), 0);
        const QByteArray out = second.readAllStandardOutput();
        QVERIFY2(out.contains("asked=上次的考试没有完成，是否继续？"), out.constData());
        const QByteArray resumed = out.mid(out.indexOf("paper="));
        QCOMPARE(field(resumed, "paper"), field(line, "paper"));
        QCOMPARE(field(resumed, "answers"), field(line, "answers"));
        QCOMPARE(field(resumed, "current"), field(line, "current"));
        // The ten minutes sat count, the time while killed does not.
        QCOMPARE(field(line, "limit"), QByteArray("1800"));
        // 1800 seconds less the 600 that the first child sat.
        QCOMPARE(field(line, "left"), QByteArray("1200"));
        QCOMPARE(field(resumed, "left"), field(line, "left"));
        // The second child quit with 放弃, so the snapshot is gone. The path is given in full
        // because the store lies in the children's folder.
        QVERIFY(!ExamSnapshotStore(folder.file(QStringLiteral("mingtudata/progress.db"))).load(QStringLiteral("mock")));
    }

    // A tile or the close button that would take the page from a running mock exam asks first:
    // 交卷 hands it in and shows the score, 继续考试 keeps it running as it was, 放弃 drops it and
    // goes where the learner clicked.
    void leavingARunningExamAsks_data()
    {
        // clang-format off
        QTest::addColumn<QString>("tile");
        QTest::addColumn<int>("choice"); // 0 交卷, 1 继续考试, 2 放弃
        QTest::addColumn<QString>("after"); // "exam", "score", "left" (the tile's mode), "closed"
        // The three columns are the thing clicked, the number of the button pressed in the
        // question box, and where that must lead.
        QTest::newRow("初步练习, 交卷") << "initialTile" << 0 << "score";
        QTest::newRow("初步练习, 继续考试") << "initialTile" << 1 << "exam";
        QTest::newRow("初步练习, 放弃") << "initialTile" << 2 << "left";
        QTest::newRow("模拟考试, 继续考试") << "mockExamTile" << 1 << "exam";
        QTest::newRow("错误集, 继续考试") << "errorCollectionTile" << 1 << "exam";
        QTest::newRow("错误集, 放弃") << "errorCollectionTile" << 2 << "left";
        QTest::newRow("close, 交卷") << "closeTile" << 0 << "score";
        QTest::newRow("close, 继续考试") << "closeTile" << 1 << "exam";
        QTest::newRow("close, 放弃") << "closeTile" << 2 << "closed";
        // clang-format on
    }
    void leavingARunningExamAsks()
    {
        QFETCH(QString, tile);
        QFETCH(int, choice);
        QFETCH(QString, after);
        Folder folder(mixedQuestions(), mockSettings);
        auto form = TrainerFixture::openForm();
        // Starts the exam by a click on its tile, as a learner does, so the click below meets an
        // exam begun the usual way.
        QTest::mouseClick(TrainerFixture::child<QWidget>(*form, "mockExamTile"), Qt::LeftButton);
        TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->setChecked(false);
        // Kept so that 继续考试 can be shown to leave the same questions in the same order.
        const std::vector<int> paper = form->paper().ids();
        // Question 4 is not the one an exam opens on, so a restarted exam would be told from one
        // that was kept.
        form->showQuestion(4);
        form->answer(form->paper().item(4).rightAnswer);
        MessageBox::takeCaptured();

        // The choice has to be set before the click, because the box is answered during it.
        MessageBox::setNextChoice(choice);
        QTest::mouseClick(form->findChild<QWidget *>(tile), Qt::LeftButton);
        QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("正在考试，是否交卷？")});
        // Only 继续考试 keeps the exam, and the running state and the snapshot must both follow that.
        const bool kept = after == QLatin1String("exam");
        // 交卷 on the close button shows the score and so leaves the window open; only 放弃 closes it.
        QCOMPARE(form->isVisible(), after != QLatin1String("closed"));
        QCOMPARE(form->mockExam().running(), kept);
        QCOMPARE(bool(ExamSnapshotStore().load(QStringLiteral("mock"))), kept);
        if (after == QLatin1String("left"))
            QVERIFY(form->mode() != MainWindow::Mode::MockExam);
        QCOMPARE(TrainerFixture::child<QWidget>(*form, "resultsPanel")->isVisible(), after == QLatin1String("score"));
        const int handedIn = int(form->progressStore()->examResults(ProgressStore::bankName(Folder::bank())).size());
        // An exam dropped with 放弃 leaves no result in the store; only one handed in does.
        QCOMPARE(handedIn, after == QLatin1String("score") ? 1 : 0);
        if (kept) {
            QCOMPARE(form->paper().ids(), paper);
            QCOMPARE(form->currentQuestion(), 4);
            QVERIFY(TrainerFixture::child<QTimer>(*form, "examClock")->isActive());
        }
    }

    // Resumed at start, as the program does it before its question page has loaded: the exam
    // comes back on its saved question with 自动进入下一题 as the learner left it.
    void resumeAtStartKeepsThePositionAndAutoNext()
    {
        Folder folder(mixedQuestions(), mockSettings);
        ExamSnapshot s;
        s.exam = QStringLiteral("mock");
        s.bank = Folder::bank();
        // ids and answers run in parallel: question 3 was answered 1, question 1 is open, question
        // 2 was answered 2 and question 5 is open.
        s.ids = {3, 1, 2, 5};
        s.answers = {1, 0, 2, 0};
        // Positions count from 1, so this is the third entry, question 2, and the label reads
        // "3/4".
        s.current = 3;
        s.autoNext = false;
        s.secondsUsed = 100;
        // Taken from the system's time, since a snapshot more than a day old would be dropped
        // without asking.
        s.savedAt = QDateTime::currentSecsSinceEpoch();
        QVERIFY(ExamSnapshotStore().save(s));
        // Built directly, and offerResume() follows before events are waited for, so the exam is
        // restored while the question page is still loading.
        auto form = std::make_unique<MainWindow>();
        // Connected before the window is shown, so that the first rendering cannot be missed.
        QSignalSpy rendered(TrainerFixture::child<QuestionView>(*form, "questionView"), &QuestionView::rendered);
        form->show();
        MessageBox::setNextAnswer(MessageBox::Yes);
        form->offerResume();
        QVERIFY(TrainerFixture::waitUntil([&] { return rendered.count() > 0; }, 60000));
        QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("上次的考试没有完成，是否继续？")});
        QCOMPARE(form->answering(), MainWindow::AnswerMode::MockExam);
        QCOMPARE(form->currentQuestion(), 3);
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text(), QStringLiteral("3/4"));
        QVERIFY(!TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->isChecked());
        // The resumed exam is still running, so its snapshot must still exist, and with the
        // learner's setting in it.
        QVERIFY(!ExamSnapshotStore().load(QStringLiteral("mock"))->autoNext);
    }

    void giveUpDiscardsAndRecordsNothing()
    {
        Folder folder(mixedQuestions(), mockSettings);
        ExamSnapshot s;
        s.exam = QStringLiteral("mock");
        s.bank = Folder::bank();
        s.ids = {3, 1, 2};
        // Two of the three questions carry answers, so there is something that could wrongly be
        // counted after giving up.
        s.answers = {1, 0, 2};
        s.secondsUsed = 100;
        s.savedAt = QDateTime::currentSecsSinceEpoch();
        QVERIFY(ExamSnapshotStore().save(s));
        auto form = TrainerFixture::openForm();
        MessageBox::setNextAnswer(MessageBox::No);
        form->offerResume();
        QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("上次的考试没有完成，是否继续？")});
        QVERIFY(!ExamSnapshotStore().load(QStringLiteral("mock")));
        QCOMPARE(form->answering(), MainWindow::AnswerMode::Practice); // the practice goes on
        // The counters in the bank stay at 0, including those of questions 2 and 3, which had been
        // answered.
        for (int id : {1, 2, 3})
            QCOMPARE(folder.counter(id, "gong"), 0);
    }

    void damagedSnapshotIsDiscardedWithOneLine_data()
    {
        // clang-format off
        QTest::addColumn<QString>("bank");
        QTest::addColumn<int>("id");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<QString>("message");
        // Apart from the bank's name this snapshot is in order, since questions 1 and 2 both
        // exist; only the name can be the reason to refuse it.
        QTest::newRow("another bank") << QStringLiteral("other.stk") << 1 << qint64(0)
                                      << QStringLiteral("上次的考试用的是另一个题库（other.stk），无法继续。");
        QTest::newRow("deleted question") << Folder::bank() << 999 << qint64(0)
                                          << QStringLiteral("上次考试的第999号题已不在题库中，无法继续。");
        // 25 hours is just over the limit of a day. Such a snapshot goes without a word, hence the
        // empty message.
        QTest::newRow("older than a day") << Folder::bank() << 1 << qint64(25 * 3600) << QString();
        // clang-format on
    }
    void damagedSnapshotIsDiscardedWithOneLine()
    {
        QFETCH(QString, bank);
        QFETCH(int, id);
        QFETCH(qint64, age);
        QFETCH(QString, message);
        Folder folder(mixedQuestions(), mockSettings);
        ExamSnapshot s;
        s.exam = QStringLiteral("mock");
        s.bank = bank;
        // Question 2 exists in each row; only the second ID varies, so one missing question is
        // enough to refuse the whole paper.
        s.ids = {2, id};
        s.answers = {0, 0};
        // The age is taken off the present time, so the test does not depend on the day it runs.
        s.savedAt = QDateTime::currentSecsSinceEpoch() - age;
        QVERIFY(ExamSnapshotStore().save(s));
        auto form = TrainerFixture::openForm();
        form->offerResume();
        // An empty text means that no message at all is expected, not one message without text.
        QCOMPARE(MessageBox::takeCaptured(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(!ExamSnapshotStore().load(QStringLiteral("mock")));
        QCOMPARE(form->answering(), MainWindow::AnswerMode::Practice);
    }

    void unreadableSnapshotIsDiscardedWithOneLine()
    {
        Folder folder(mixedQuestions(), mockSettings);
        ExamSnapshot s;
        s.exam = QStringLiteral("mock");
        s.bank = Folder::bank();
        s.ids = {1, 2};
        s.answers = {0, 0};
        s.savedAt = QDateTime::currentSecsSinceEpoch();
        QVERIFY(ExamSnapshotStore().save(s));
        // The snapshot is saved properly first and damaged afterwards, so only the paper column is
        // unreadable. This happens before the window opens.
        Fixture::exec(QStringLiteral("mingtudata/progress.db"),
                      QStringLiteral("UPDATE unfinished_exam SET paper = 'x,?'"));
        auto form = TrainerFixture::openForm();
        form->offerResume();
        QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("上次的考试记录已损坏，无法继续。")});
        QVERIFY(!ExamSnapshotStore().load(QStringLiteral("mock")));
    }
};

// The children's exam clock, moved by hand.
static qint64 childClock = 0;

// Child: starts a mock exam, sits ten minutes, answers three questions, says where it stands and
// waits to be killed.
static int mockChild(const QString &folder)
{
    // The stores and settings are reached by relative paths, so the folder is entered before the
    // window opens.
    QDir::setCurrent(folder);
    TrainerFixture::silenceSeams();
    ExamClock::setClock([] { return childClock; });
    auto form = TrainerFixture::openForm();
    form->startMockExam();
    // The time moves after the start, so it counts as time sat in this exam: 600 of the 1800
    // seconds.
    childClock += 600;
    TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->setChecked(false);
    for (int n = 1; n <= 3; ++n) {
        form->showQuestion(n);
        const ListEntry &e = form->paper().item(n);
        // Questions 1 and 3 are answered right and 2 wrong, so the list of answers holds values of
        // both sorts for the parent to compare.
        form->answer(n == 2 ? wrongValue(e) : e.rightAnswer);
    }
    std::fputs(describe(*form).constData(), stdout);
    // Output to a pipe is buffered, and a killed process does not flush it. Without this the
    // parent would wait for the line until its time ran out.
    std::fflush(stdout);
    // Keeps the exam running and the process alive until the parent kills it.
    return qApp->exec();
}

// Child: starts as the program does, continues the saved exam, says where it stands, quits.
static int resumeChild(const QString &folder)
{
    QDir::setCurrent(folder);
    TrainerFixture::silenceSeams();
    ExamClock::setClock([] { return childClock; }); // a new process: its clock starts afresh
    // Set before offerResume(), whose question is answered from here without being shown.
    MessageBox::setNextAnswer(MessageBox::Yes);
    auto form = TrainerFixture::openForm();
    form->offerResume();
    // The questions are printed ahead of the state line, because the parent takes all from
    // "paper=" on as that line.
    for (const QString &asked : MessageBox::takeCaptured())
        std::printf("asked=%s\n", asked.toUtf8().constData());
    // The state is printed while the exam still runs; closing the window below drops it.
    std::fputs(describe(*form).constData(), stdout);
    MessageBox::setNextChoice(2); // 放弃
    // Closing during an exam asks what to do, and the choice set above answers it. That removes
    // the snapshot, which the parent checks afterwards.
    form->close();
    std::fflush(stdout);
    return 0;
}

int main(int argc, char **argv)
{
    // This attribute has to be set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Three arguments are the program, the flag and the folder. Other command lines go on to Qt
    // Test below, so its own options keep working.
    if (argc == 3 && QByteArray(argv[1]) == "--mock-child")
        return mockChild(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "--resume-child")
        return resumeChild(QString::fromLocal8Bit(argv[2]));
    TestMockExam tc;
    // The result becomes the exit code; Qt Test returns 0 when no test failed.
    return QTest::qExec(&tc, argc, argv);
}

#include "test_mockexam.moc"
