// Benchmark of the trainer's window at bank sizes from 1 000 to 100 000 questions, a third of them
// answered: 专项练习 and 学习统计 opened (the first open after the start and later ones, an
// answer kept between them), 顺序练习's start and the mock exam's start, each beside the read
// the window did before in the same run; and the longest pause of the window's event loop while
// the first word search of a bank without a word index runs (answers written beside it), beside
// the same once the index is there.
// Run from the build folder: bench/bench_panels [sizes...] (it sets the offscreen platform itself).
#include "bench/BenchUtil.h"
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "core/StudyRecord.h"
#include "core/SysRecord.h"
#include "core/Topics.h"
#include "gui/Application.h"
#include "gui/MessageBox.h"
#include "gui/Sound.h"
#include "platform/LearnerOptions.h"
#include "session/Paper.h"
#include "tests/support/Fixture.h"
#include "trainer/BankBrowserPanel.h"
#include "trainer/ImageControl.h"
#include "trainer/MainWindow.h"
#include "trainer/QuestionView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// "median (min–max)" of milliseconds.
QByteArray spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return QStringLiteral("%1 ms (%2–%3)")
        .arg(median(v), 0, 'f', 1)
        .arg(v.front(), 0, 'f', 1)
        .arg(v.back(), 0, 'f', 1)
        .toUtf8();
}

double msOf(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e6;
}

// A program folder whose sys.dat chooses a tagged bank of n questions, a third of them answered
// once to three times and a few favourites in the learner's store.
void makeFolder(const Fixture::ProgramFolder &folder, int n)
{
    folder.copyAllData();
    QList<Fixture::SampleQuestion> qs = Fixture::sampleQuestions(n);
    for (int i = 0; i < qs.size(); ++i) {
        qs[i].text += QStringLiteral("\r\n驾驶机动车在道路上行驶，应当遵守交通信号。");
        qs[i].jiexi = QStringLiteral("《道路交通安全法》第%1条的规定。").arg(i % 120);
        if (i % 40 == 0)
            qs[i].img = QStringLiteral("imgnull.jpg");
    }
    Fixture::makeBank(QStringLiteral("large.stk"), qs, QStringLiteral("mingtudata"));
    Fixture::exec(QStringLiteral("large.stk"),
                  QStringLiteral("INSERT OR REPLACE INTO fenlei(ID, zhangjie, zhuanti) SELECT ID, 1 + ID % 4,"
                                 " CASE ID % 3 WHEN 0 THEN '标志,交警手势' WHEN 1 THEN '记分' ELSE '' END FROM tiku"));
    Fixture::exec(QStringLiteral("large.stk"),
                  QStringLiteral("UPDATE jiegou SET str_value='imgnull.jpg' WHERE str_name='tikuLOGO'"));
    {
        QuestionBank bank;
        bank.open(QStringLiteral("large.stk"));
        ProgressStore store;
        store.available();
        QSqlDatabase db = QSqlDatabase::database(store.connectionName());
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO question_totals(bank, question, fingerprint, answered, correct, last,"
                                 " history) VALUES('large.stk',?,?,?,?,?,?)"));
        const qint64 now = ProgressStore::now();
        for (const Question &r : bank.outline()) {
            if (r.id % 3 != 0)
                continue;
            const int answered = 1 + r.id % 3;
            const QString history = QStringLiteral("101").left(answered);
            q.addBindValue(r.id);
            q.addBindValue(ProgressStore::fingerprint(r.text, r.rightAnswer));
            q.addBindValue(answered);
            q.addBindValue(int(history.count(QLatin1Char('1'))));
            q.addBindValue(now - r.id);
            q.addBindValue(history);
            q.exec();
        }
        db.commit();
        for (int id = 1; id <= n; id += n / 20)
            store.setFavourite(QStringLiteral("large.stk"), id, QStringLiteral("0"), true);
    }
    auto sys = std::make_unique<SysRecord>();
    initFreshSys(sys.get());
    setSysDefaults(sys.get());
    sys->setBankPath(QStringLiteral("large.stk"));
    sys->setSoundOn(false);
    saveSys(sys.get());
}

bool waitRendered(MainWindow &form)
{
    QSignalSpy spy(form.findChild<QuestionView *>(QStringLiteral("questionView")), &QuestionView::rendered);
    return spy.wait(60000) || spy.count() > 0;
}

// The read each open of 专项练习 made before: every question's text hashed, the tags split, the
// learner's totals matched; 学习统计 hashed every text a second time for the answer history and
// split the tags again for the estimate.
void oldPanelRead(QuestionBank &bank, ProgressStore &store, bool statistics)
{
    const std::vector<Question> outline = bank.outline();
    const QHash<int, QuestionBank::Tags> tags = bank.readTags();
    const QHash<int, ProgressStore::QuestionStats> stats = store.questionStats(QStringLiteral("large.stk"));
    store.favourites(QStringLiteral("large.stk"));
    int counted = 0;
    for (const Question &q : outline) {
        const auto s = stats.constFind(q.id);
        if (s != stats.constEnd() && s->fingerprint == ProgressStore::fingerprint(q.text, q.rightAnswer))
            counted += s->answered;
        counted += int(Topics::splitTopics(tags.value(q.id).topics).size());
    }
    if (statistics) {
        const auto history = StudyRecord::answerHistory(stats, StudyRecord::fingerprints(outline));
        for (const Question &q : outline)
            counted += int(Topics::splitTopics(tags.value(q.id).topics).size() + history.value(q.id).size());
    }
    if (counted < 0)
        std::printf("?");
}

void openPanel(MainWindow &form, const char *tile)
{
    emit form.findChild<ImageControl *>(QLatin1String(tile))->clicked();
    QCoreApplication::processEvents(); // its layout and paint
}

// What the program does once the first question is on the screen.
void firstQuestionShown(MainWindow &form)
{
    form.firstQuestionShown();
    form.progressStore()->checkInBackground();
}

void panelsAndLists(int n)
{
    Fixture::ProgramFolder folder;
    makeFolder(folder, n);
    std::printf("bank of %d questions, %d answered\n", n, n / 3);

    // The first open of each panel, in a window of its own a second after its first question.
    std::vector<double> firstTopic, firstStats;
    for (int run = 0; run < 3; ++run) {
        for (const char *tile : {"topicTile", "statsTile"}) {
            MainWindow form;
            form.show();
            waitRendered(form);
            firstQuestionShown(form);
            QElapsedTimer idle;
            idle.start();
            while (idle.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            (QLatin1String(tile) == QLatin1String("topicTile") ? firstTopic : firstStats).push_back(msOf([&] {
                openPanel(form, tile);
            }));
        }
    }

    MainWindow form;
    form.show();
    waitRendered(form);
    firstQuestionShown(form);
    QuestionBank &bank = form.questionBank();
    ProgressStore &store = *form.progressStore();
    openPanel(form, "topicTile");
    openPanel(form, "statsTile");
    // Later opens, an answer kept before each; by turns with the read each open made before.
    std::vector<double> oldTopic, oldStats, topic, stats;
    for (int run = 0; run < 11; ++run) {
        const int id = 1 + (run * 7919) % n;
        const Question q = bank.fetchById(id).row;
        store.recordAnswer(QStringLiteral("large.stk"), id, ProgressStore::fingerprint(q.text, q.rightAnswer), 1,
                           run % 2 == 0, ProgressStore::Mode::Practice);
        oldTopic.push_back(msOf([&] { oldPanelRead(bank, store, false); }));
        topic.push_back(msOf([&] { openPanel(form, "topicTile"); }));
        oldStats.push_back(msOf([&] { oldPanelRead(bank, store, true); }));
        stats.push_back(msOf([&] { openPanel(form, "statsTile"); }));
    }
    std::printf("%-34s %6d  baseline %s (the read of each open before)  first %s  later %s\n", "专项练习 open", n,
                spread(oldTopic).constData(), spread(firstTopic).constData(), spread(topic).constData());
    std::printf("%-34s %6d  baseline %s (the read of each open before)  first %s  later %s\n", "学习统计 open", n,
                spread(oldStats).constData(), spread(firstStats).constData(), spread(stats).constData());

    // The lists' starts, by turns with the rows their papers read before: every row of the list,
    // every ID of the bank and each drawn question on its own, or the whole bank for the
    // official mix.
    std::vector<double> oldSequential, sequential, oldMock, mock, oldOfficial, official;
    const auto startMock = [&] {
        form.startMockExam();
        QCoreApplication::processEvents();
    };
    for (int run = 0; run < 7; ++run) {
        form.mockExam().discard(); // leaving a running mock exam asks first; this loop leaves it unasked
        oldSequential.push_back(msOf([&] { bank.rowsById(bank.orderedIds(QuestionBank::ById, -1)); }));
        sequential.push_back(msOf([&] {
            form.startSequentialPractice();
            QCoreApplication::processEvents();
        }));
        oldMock.push_back(msOf([&] {
            const std::vector<int> ids = bank.orderedIds(QuestionBank::ById, -1);
            for (int i = 0; i < 100; ++i)
                bank.fetchById(ids[size_t(i) * ids.size() / 100]);
        }));
        mock.push_back(msOf(startMock));
        form.mockExam().discard();
        oldOfficial.push_back(msOf([&] { Paper::official(bank, 100); }));
        LearnerOptions::setOfficialRules(true);
        official.push_back(msOf(startMock));
        form.mockExam().discard();
        LearnerOptions::setOfficialRules(false);
    }
    std::printf("%-34s %6d  baseline %s (every row read)  new %s\n", "顺序练习 start", n,
                spread(oldSequential).constData(), spread(sequential).constData());
    std::printf("%-34s %6d  baseline %s (every ID, then each question)  new %s\n", "mock exam start", n,
                spread(oldMock).constData(), spread(mock).constData());
    std::printf("%-34s %6d  baseline %s (the paper from the whole bank)  new %s\n", "mock exam start, official", n,
                spread(oldOfficial).constData(), spread(official).constData());
    std::fflush(stdout);
}

// The longest pause of the event loop while fn's work runs and for `ms` after, in ms: a timer
// due every millisecond, and the longest gap between its calls beyond that millisecond.
class StallMeter
{
public:
    StallMeter()
    {
        timer_.setInterval(1);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void start()
    {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        timer_.start();
    }
    double stop()
    {
        timer_.stop();
        return std::max(0.0, double(longest_) / 1e6 - 1);
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
};

// Runs the event loop for ms, the bank's counter of some question written every 100 ms (a
// learner answering beside the search).
void runAnswering(MainWindow &form, int ms)
{
    QElapsedTimer t;
    t.start();
    qint64 nextAnswer = 0;
    int id = 1;
    while (t.elapsed() < ms) {
        if (t.elapsed() >= nextAnswer) {
            form.questionBank().countAnswer(id++, QuestionBank::Counter::Right);
            nextAnswer += 100;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The bank browser opened and a word searched in a window a moment after its first question,
// with answers written beside it until the word index is in step, then a second more. Returns
// the longest pause of the window, the search's own time and the time until the index was in
// step (0 when it was from the start).
struct SearchRun
{
    double stall = 0, search = 0, ready = 0;
};
SearchRun firstSearch(bool indexFirst)
{
    SearchRun run;
    MainWindow form;
    form.show();
    waitRendered(form);
    firstQuestionShown(form);
    runAnswering(form, 300);
    StallMeter meter;
    QElapsedTimer sinceOpen;
    if (!indexFirst) {
        meter.start();
        sinceOpen.start();
    }
    emit form.findChild<ImageControl *>(QStringLiteral("bankBrowserTile"))->clicked();
    QCoreApplication::processEvents();
    if (indexFirst) {
        // The index looked at and found in step before the search starts.
        while (!form.questionBank().wordIndexInStep())
            runAnswering(form, 20);
        meter.start();
        sinceOpen.start();
    }
    auto *browser = form.findChild<BankBrowserPanel *>();
    browser->searchEdit->setText(QStringLiteral("第12345题"));
    run.search = msOf([&] {
        browser->search();
        QCoreApplication::processEvents();
    });
    while (!form.questionBank().wordIndexInStep() && sinceOpen.elapsed() < 60000)
        runAnswering(form, 20);
    run.ready = double(sinceOpen.elapsed());
    runAnswering(form, 1000);
    run.stall = meter.stop();
    return run;
}

void wordSearch(int n)
{
    Fixture::ProgramFolder folder;
    makeFolder(folder, n);
    QFile::copy(QStringLiteral("large.stk"), QStringLiteral("without-index.stk"));
    std::vector<double> indexedStall, indexedSearch, firstStall, firstSearchMs, ready;
    for (int i = 0; i < 3; ++i) {
        QFile::remove(QStringLiteral("large.stk"));
        QFile::copy(QStringLiteral("without-index.stk"), QStringLiteral("large.stk"));
        const SearchRun first = firstSearch(false);
        const SearchRun indexed = firstSearch(true); // the index the run before made
        firstStall.push_back(first.stall);
        firstSearchMs.push_back(first.search);
        ready.push_back(first.ready);
        indexedStall.push_back(indexed.stall);
        indexedSearch.push_back(indexed.search);
    }
    std::printf("%-34s %6d  baseline %s (a search through the index in step)  new %s\n",
                "first word search, longest pause", n, spread(indexedStall).constData(),
                spread(firstStall).constData());
    std::printf("%-34s %6d  baseline %s (through the index)  new %s (scanned while it is made, %s to make)\n",
                "first word search, its own time", n, spread(indexedSearch).constData(),
                spread(firstSearchMs).constData(), spread(ready).constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    Bench::headlessWebEngine();
    Application::addWebEngineSwitches();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Sound::setHandler([](const QString &) {});
    MessageBox::startCapture();
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QByteArray(argv[i]).toInt());
    if (sizes.empty())
        sizes = {1000, 5000, 20000, 100000};
    for (const int n : sizes) {
        if (!Bench::skipped("panels"))
            panelsAndLists(n);
        if (!Bench::skipped("word search"))
            wordSearch(n);
    }
    return 0;
}
