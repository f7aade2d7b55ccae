// The main window together with its other windows: the mock exam's hand-in and results,
// the error collection and the bank browser, the settings dialog, the history dialog and
// the command-line exam.
#include "TrainerFixture.h"

#include "trainer/CommandLineExam.h"
#include "trainer/LaterStart.h"
#include "trainer/SettingsDialog.h"
#include "core/Answer.h"
#include "platform/AppConfig.h"
#include "platform/Gbk.h"
#include "gui/MessageBox.h"
#include "gui/SkinLook.h"
#include "platform/LearnerOptions.h"

#include "trainer/HistoryDialog.h"
#include "exam/ExamLoginCard.h"
#include "exam/ExamTerminal.h"
#include "trainer/ErrorCollectionPanel.h"
#include "trainer/BankBrowserPanel.h"
#include "trainer/ImageControl.h"
#include "session/ExamClock.h"
#include "trainer/QuestionView.h"
#include "trainer/WelcomePanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QWebEnginePage>
#include <QSignalSpy>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>

#include <algorithm>
#include <atomic>

#include <dlfcn.h>
#include <time.h>

using TrainerFixture::Folder;

namespace {
// Nanoseconds added to this process's monotonic clocks, which Qt's timers and elapsed timers
// read: a test moves the window's age on instead of waiting for it.
std::atomic<long long> monotonicAheadNs{0};

void moveClockOnMs(qint64 ms)
{
    monotonicAheadNs += ms * 1000000;
}
} // namespace

// Every clock_gettime of the process comes here first; only the monotonic clocks are moved, and
// only ever forward.
extern "C" int clock_gettime(clockid_t id, struct timespec *ts)
{
    using Real = int (*)(clockid_t, struct timespec *);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "clock_gettime"));
    const int r = real(id, ts);
    const long long ahead = monotonicAheadNs;
    if (r == 0 && ahead != 0
        && (id == CLOCK_MONOTONIC || id == CLOCK_MONOTONIC_COARSE || id == CLOCK_MONOTONIC_RAW
            || id == CLOCK_BOOTTIME)) {
        const long long ns = ts->tv_nsec + ahead % 1000000000;
        ts->tv_sec += time_t(ahead / 1000000000 + ns / 1000000000);
        ts->tv_nsec = long(ns % 1000000000);
    }
    return r;
}

namespace {

// Answers the modal windows as they come up: the exam's login card is confirmed, and then
// `onExam` runs on the exam window. Runs until the exam window has had its turn.
void whenExamShows(const std::function<void(ExamTerminal *)> &onExam)
{
    TrainerFixture::whenModal([onExam](QWidget *modal) {
        if (auto *card = qobject_cast<ExamLoginCard *>(modal)) {
            card->accept();
            return false;
        }
        auto *exam = qobject_cast<ExamTerminal *>(modal);
        if (exam)
            onExam(exam);
        return exam != nullptr;
    });
}

QAction *menuEntry(ExamTerminal *exam, const QString &text)
{
    for (QAction *a : exam->findChild<QMenu *>(QStringLiteral("controlMenu"))->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Runs `act` on the next modal dialog of type T once it is up.
template<typename T>
void whenDialogShows(const std::function<void(T *)> &act)
{
    TrainerFixture::whenModal([act](QWidget *w) {
        auto *dialog = qobject_cast<T *>(w);
        if (dialog)
            act(dialog);
        return dialog != nullptr;
    });
}

void answerEntry(MainWindow &form, int i, int value)
{
    form.showQuestion(i);
    form.answer(value);
}

int wrongFor(const ListEntry &e)
{
    if (Answer::isTrueFalse(e.kind, e.rightAnswer))
        return e.rightAnswer == 6 ? 5 : 6;
    if (e.kind == 3)
        return e.rightAnswer ^ 4; // B toggled
    return e.rightAnswer == 1 ? 2 : 1;
}

} // namespace

class TestWholeWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        MessageBox::startCapture();
        // The mock exam's clock stands still unless a test moves it: no second ticks between two reads.
        clockNow_ = 1700000000;
        ExamClock::setClock([this] { return clockNow_; });
    }
    void cleanup()
    {
        TrainerFixture::stopWaitingForModals();
        MessageBox::stopCapture();
        ExamClock::setClock({});
    }

private:
    qint64 clockNow_ = 0;

private slots:
    void handInScoresRecordsAndCounts()
    {
        Folder folder(Fixture::sampleQuestions(10), [](SysRecord &s) { s.setPaperSize(10); });
        auto form = TrainerFixture::openForm();
        form->startMockExam();
        QCOMPARE(form->paper().count(), 10);
        const ListEntry first = form->paper().item(1), second = form->paper().item(2), third = form->paper().item(3);

        answerEntry(*form, 1, first.rightAnswer);  // right
        answerEntry(*form, 2, second.rightAnswer); // right, then changed to wrong
        answerEntry(*form, 2, wrongFor(second));
        answerEntry(*form, 3, wrongFor(third)); // wrong; the rest stay unanswered
        clockNow_ += 600;
        form->handIn();

        QVERIFY(TrainerFixture::child<QWidget>(*form, "resultsPanel")->isVisible());
        QVERIFY(!TrainerFixture::child<QWidget>(*form, "practicePage")->isVisible());
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "countdownLabel")->text(),
                 QStringLiteral("考试结束，你使用了600秒"));
        QVERIFY(TrainerFixture::child<QLabel>(*form, "scoreMessage")
                    ->text()
                    .startsWith(QStringLiteral("你的分数是:1；\n刚开始")));
        QVERIFY(TrainerFixture::child<QPushButton>(*form, "retryWrongButton")->isVisible());

        // A right answer counts twice in a mock exam, a wrong one once, none nothing.
        QCOMPARE(folder.counter(first.id, "dui"), 2);
        QCOMPARE(folder.counter(first.id, "gong"), 2);
        QCOMPARE(folder.counter(third.id, "cuo"), 1);
        QCOMPARE(folder.counter(third.id, "gong"), 1);
        QCOMPARE(folder.counter(form->paper().item(4).id, "gong"), 0);

        const SysRecord &sys = form->record();
        QCOMPARE(sys.lishi_shu, 1);
        const ExamPaper &paper = sys.lishi[1];
        QCOMPARE(paper.fenshu, 1);
        QCOMPARE(paper.tishu, 10);
        QCOMPARE(paper.ti[1].ti_id, first.id);
        QCOMPARE(int(paper.ti[1].zhengque), 1);
        QCOMPARE(paper.ti[2].daan, wrongFor(second));
        QCOMPARE(int(paper.ti[2].zhengque), 1); // right at first: recorded so, scored nothing
        QCOMPARE(int(paper.ti[3].zhengque), 0);
        QCOMPARE(paper.ti[4].daan, 0);
        QCOMPARE(Gbk::readField(paper.leixing, 32), QStringLiteral("TKxiaoche"));

        // The questions just missed, in the error collection.
        TrainerFixture::child<QPushButton>(*form, "resultsErrorsButton")->click();
        QVERIFY(TrainerFixture::child<ErrorCollectionPanel>(*form, "errorCollection")->isVisible());
        QCOMPARE(form->mode(), MainWindow::Mode::ErrorCollection);
        QCOMPARE(TrainerFixture::child<ErrorCollectionPanel>(*form, "errorCollection")->list->topLevelItemCount(), 2);
        QCOMPARE(
            TrainerFixture::child<ErrorCollectionPanel>(*form, "errorCollection")->list->topLevelItem(0)->text(0).toInt(),
            second.id);
        QCOMPARE(
            TrainerFixture::child<ErrorCollectionPanel>(*form, "errorCollection")->list->topLevelItem(1)->text(0).toInt(),
            third.id);
    }

    void perfectPaperHidesTheRetry()
    {
        Folder folder(Fixture::sampleQuestions(100), [](SysRecord &s) { s.setPaperSize(100); });
        auto form = TrainerFixture::openForm();
        form->startMockExam();
        QCOMPARE(form->paper().count(), 100);
        for (int i = 1; i <= 100; ++i)
            answerEntry(*form, i, form->paper().item(i).rightAnswer);
        form->handIn();
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "scoreMessage")->text(),
                 QStringLiteral("呀！\n你的分数是:100分！\n可惜啊！在我这考试不算事。"));
        QVERIFY(!TrainerFixture::child<QPushButton>(*form, "retryWrongButton")->isVisible());
    }

    void retryGoesThroughThePaperAsPractice()
    {
        Folder folder(Fixture::sampleQuestions(6), [](SysRecord &s) { s.setPaperSize(6); });
        auto form = TrainerFixture::openForm();
        form->startMockExam();
        const int paperFirst = form->paper().item(1).id;
        answerEntry(*form, 1, wrongFor(form->paper().item(1)));
        form->handIn();
        TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->setChecked(false);
        TrainerFixture::child<QPushButton>(*form, "retryWrongButton")->click();
        QVERIFY(TrainerFixture::child<QWidget>(*form, "practicePage")->isVisible());
        QVERIFY(!TrainerFixture::child<QWidget>(*form, "resultsPanel")->isVisible());
        QVERIFY(!TrainerFixture::child<QPushButton>(*form, "handInButton")->isVisible());
        QCOMPARE(form->currentQuestion(), 1);
        QCOMPARE(form->answering(), MainWindow::AnswerMode::Practice);
        QCOMPARE(form->mode(), MainWindow::Mode::Initial);
        QVERIFY(TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->isChecked());
        QCOMPARE(form->paper().item(1).id, paperFirst); // the same paper, not a new list
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("初步练习     ")));
    }

    void countdownFollowsTheClock()
    {
        Folder folder(Fixture::sampleQuestions(5), [](SysRecord &s) { s.setPaperSize(5); });
        auto form = TrainerFixture::openForm();
        form->startMockExam();
        QVERIFY(TrainerFixture::child<QTimer>(*form, "examClock")->isActive());
        QCOMPARE(form->mockExam().secondsUsed(), 0);
        clockNow_ += 1;
        form->examClockTick();
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "countdownLabel")->text(),
                 QStringLiteral("据考试结束还有：44分钟59秒，时间充足"));
        clockNow_ += 2704;
        form->examClockTick();
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "countdownLabel")->text(),
                 QStringLiteral("你看看！时间都变成负数了！-5秒"));
        MessageBox::setNextChoice(2);
        form->showErrorCollection(); // leaving the exam (放弃) stops its clock
        QVERIFY(!TrainerFixture::child<QTimer>(*form, "examClock")->isActive());
        QVERIFY(!TrainerFixture::child<QLabel>(*form, "countdownLabel")->isVisible());
    }

    // Each web view costs memory and start time: the window starts with the question's alone,
    // 关于 adds the welcome page's while it shows, and it goes when the panel closes.
    void webViewsMadeWhenShown()
    {
        Folder folder(Fixture::sampleQuestions(5));
        auto form = TrainerFixture::openForm();
        QCOMPARE(form->findChildren<QWebEngineView *>(),
                 QList<QWebEngineView *>{TrainerFixture::child<QuestionView>(*form, "questionView")});
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "aboutTile"), Qt::LeftButton);
        QTRY_VERIFY(TrainerFixture::child<WelcomePanel>(*form, "welcomePanel")->isVisible());
        QCOMPARE(form->findChildren<QWebEngineView *>().size(), 2);
        form->startSequentialPractice();
        QTRY_COMPARE(form->findChildren<QWebEngineView *>().size(), 1);
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "aboutTile"), Qt::LeftButton);
        const QList<QWebEngineView *> views = TrainerFixture::child<WelcomePanel>(*form, "welcomePanel")
                                                  ->findChildren<QWebEngineView *>();
        QCOMPARE(views.size(), 1);
        // The home page again (our offline page where the network fails).
        QWebEnginePage *page = views.first()->page();
        QTRY_VERIFY_WITH_TIMEOUT(page->requestedUrl() == WelcomePanel::welcomeUrl()
                                     || page->requestedUrl() == WelcomePanel::offlinePage(),
                                 10000);
    }

    // The panels hidden at the start are made when first shown, once.
    void hiddenPanelsMadeWhenFirstShown_data()
    {
        // clang-format off
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("panel");
        QTest::newRow("错误集") << "errorCollectionTile" << "errorCollection";
        QTest::newRow("题库") << "bankBrowserTile" << "bankBrowser";
        QTest::newRow("关于") << "aboutTile" << "welcomePanel";
        QTest::newRow("专项练习") << "topicTile" << "topicPanel";
        QTest::newRow("学习统计") << "statsTile" << "statsPanel";
        // clang-format on
    }
    void hiddenPanelsMadeWhenFirstShown()
    {
        QFETCH(QString, tile);
        QFETCH(QString, panel);
        Folder folder(Fixture::sampleQuestions(5));
        auto form = TrainerFixture::openForm();
        for (const char *name : {"errorCollection", "bankBrowser", "welcomePanel", "topicPanel", "statsPanel"})
            QVERIFY2(!form->findChild<QWidget *>(QLatin1String(name)), name);
        auto *control = form->findChild<ImageControl *>(tile);
        QVERIFY(control);
        emit control->clicked();
        QWidget *made = form->findChild<QWidget *>(panel);
        QVERIFY(made && made->isVisible());
        QVERIFY(TrainerFixture::child<QWidget>(*form, "practicePage")->isHidden());
        // Made last, it still covers none of the top bar's tiles.
        for (ImageControl *t : TrainerFixture::child<QWidget>(*form, "topBar")->findChildren<ImageControl *>()) {
            if (t->isVisible())
                QCOMPARE(form->childAt(t->mapTo(form.get(), t->rect().center())), t);
        }
        form->startSequentialPractice();
        QVERIFY(made->isHidden());
        emit control->clicked();
        QCOMPARE(form->findChildren<QWidget *>(panel).size(), 1);
        QVERIFY(made->isVisible());
    }

    // A window larger than its design (maximised, a tiling manager's tile) keeps every part
    // where the design has it, in its middle; a panel made while it is larger lands there too.
    void largerWindowKeepsTheDesignCentred()
    {
        Folder folder(Fixture::sampleQuestions(5));
        auto form = TrainerFixture::openForm();
        QCOMPARE(form->size(), QSize(960, 594));
        QCOMPARE(form->minimumSize(), QSize(960, 594));
        const char *const parts[] = {"topBar", "closeTile", "minimiseTile", "practicePage", "questionView"};
        QList<QPoint> atDesign;
        for (const char *name : parts)
            atDesign << TrainerFixture::child<QWidget>(*form, name)->mapTo(form.get(), QPoint());
        const QPoint offset(120, 103);
        form->resize(1200, 800);
        for (int i = 0; i < int(std::size(parts)); ++i)
            QCOMPARE(TrainerFixture::child<QWidget>(*form, parts[i])->mapTo(form.get(), QPoint()),
                     atDesign[i] + offset);
        emit TrainerFixture::child<ImageControl>(*form, "bankBrowserTile")->clicked();
        auto *browser = TrainerFixture::child<QWidget>(*form, "bankBrowser");
        const QPoint browserAt = browser->mapTo(form.get(), QPoint());
        form->resize(960, 594);
        QCOMPARE(browser->mapTo(form.get(), QPoint()), browserAt - offset);
        QCOMPARE(TrainerFixture::child<QWidget>(*form, "topBar")->mapTo(form.get(), QPoint()), atDesign[0]);
    }

    // A skin picked in 设置 sets the palette; the open window takes its pictures at once: the
    // tiles, the answer buttons and the background, none left from the skin before.
    void chosenSkinRedrawsTheWindow()
    {
        Folder folder(Fixture::sampleQuestions(5));
        folder.copyData(QStringLiteral("皮肤_夜间.ini"));
        folder.copyData(QStringLiteral("pifu_yejian"));
        auto form = TrainerFixture::openForm();
        auto *tile = TrainerFixture::child<ImageControl>(*form, "sequentialTile");
        QCOMPARE(tile->pictureFile(), QStringLiteral("skin/ima_sunxu.png"));
        const QPalette before = QApplication::palette();
        QVERIFY(LearnerOptions::setSkin(QStringLiteral("夜间")));
        SkinLook::apply();
        QCOMPARE(tile->pictureFile(), QStringLiteral("pifu_yejian/sunxu.png"));
        QVERIFY(!tile->picture().isNull());
        for (ImageControl *image : form->findChildren<ImageControl *>())
            QVERIFY2(!image->pictureFile().startsWith(QLatin1String("skin/")), qPrintable(image->objectName()));
        // The question page takes the skin's colours, and keeps them on the next page loaded.
        const QString pageColour = QStringLiteral("getComputedStyle(document.body).backgroundColor");
        QCOMPARE(TrainerFixture::pageValue(*form, pageColour).toString(), QStringLiteral("rgb(18, 23, 29)"));
        form->startSequentialPractice();
        QVERIFY(TrainerFixture::waitUntil([&] {
            return TrainerFixture::pageValue(*form, pageColour).toString() == QLatin1String("rgb(18, 23, 29)");
        }));
        // Between two tiles of the top bar the night background shows.
        QVERIFY(form->grab().toImage().pixelColor(664, 40).lightness() < 80);
        // The page's red and blue notes take the skin's lighter ones, readable on the dark.
        for (const auto &[name, colour] : {std::pair{"remarkLabel", "#ff9a9a"}, std::pair{"positionLabel", "#ff9a9a"},
                                           std::pair{"accuracyLabel", "#7fb2ff"}, std::pair{"bankAuthorLabel", "#7fb2ff"}}) {
            auto *label = TrainerFixture::child<QLabel>(*form, name);
            QCOMPARE(label->palette().color(label->foregroundRole()), QColor::fromString(QLatin1String(colour)));
        }
        LearnerOptions::setSkin(QString());
        QApplication::setPalette(before);
    }

    // The welcome page loads a second after the start, as before, even when its panel is made
    // sooner; a panel made after that second loads it at once. The test moves the clock on
    // instead of waiting.
    void welcomePageWaitsForTheStartsSecond_data()
    {
        // clang-format off
        QTest::addColumn<int>("madeAfterMs"); // after the window is open
        QTest::newRow("panel made at once") << 0;
        QTest::newRow("panel made after the second") << 1100;
        // clang-format on
    }
    void welcomePageWaitsForTheStartsSecond()
    {
        QFETCH(int, madeAfterMs);
        Folder folder(Fixture::sampleQuestions(5));
        // A maker's host on this machine that refuses at once: the page fails to the offline one.
        folder.setMakerHost(QStringLiteral("http://127.0.0.1:9"));
        QElapsedTimer beforeOpen;
        beforeOpen.start();
        auto form = TrainerFixture::openForm();
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        moveClockOnMs(madeAfterMs);
        form->showAbout();
        QTimer *due = TrainerFixture::child<WelcomePanel>(*form, "welcomePanel")->loadTimer;
        // Its wait ends a second after the window was made: no later, and no sooner.
        QVERIFY(due->interval() <= std::max<qint64>(0, WelcomePanel::LoadAfterMs - sinceOpen.elapsed()));
        QVERIFY(due->interval() >= WelcomePanel::LoadAfterMs - beforeOpen.elapsed());
        QWebEngineView *browser =
            TrainerFixture::child<WelcomePanel>(*form, "welcomePanel")->findChild<QWebEngineView *>();
        QVERIFY(browser);
        QSignalSpy loads(browser->page(), &QWebEnginePage::loadStarted);
        // Not before the second: half a second short of it nothing has loaded.
        if (due->isActive() && due->remainingTime() > 500) {
            moveClockOnMs(due->remainingTime() - 500);
            QCoreApplication::processEvents();
            QVERIFY(loads.isEmpty());
            moveClockOnMs(500);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 30000);
        form.reset();
        AppConfig::reload();
    }

    void bankBrowserListsAndSearches()
    {
        Folder folder(Fixture::sampleQuestions(12));
        auto form = TrainerFixture::openForm();
        form->showBankBrowser();
        QVERIFY(TrainerFixture::child<BankBrowserPanel>(*form, "bankBrowser")->isVisible());
        QCOMPARE(form->mode(), MainWindow::Mode::BankBrowser);
        const QAbstractItemModel *rows =
            TrainerFixture::child<BankBrowserPanel>(*form, "bankBrowser")->resultList->model();
        QCOMPARE(rows->rowCount(), 12);
        TrainerFixture::child<BankBrowserPanel>(*form, "bankBrowser")->searchEdit->setText(QStringLiteral("第7题"));
        TrainerFixture::child<BankBrowserPanel>(*form, "bankBrowser")->searchButton->click();
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("7"));
    }

    // Keys act on the question list whatever has the focus, the search box included.
    void typingInTheSearchBoxAnswers()
    {
        Folder folder(TrainerFixture::singles(6), [](SysRecord &s) { s.setNextDelayMs(600000); });
        auto form = TrainerFixture::openForm();
        form->showBankBrowser();
        TrainerFixture::child<BankBrowserPanel>(*form, "bankBrowser")->searchEdit->setFocus();
        QTest::keyClick(TrainerFixture::child<BankBrowserPanel>(*form, "bankBrowser")->searchEdit, Qt::Key_C);
        QCOMPARE(TrainerFixture::child<BankBrowserPanel>(*form, "bankBrowser")->searchEdit->text(),
                 QStringLiteral("c"));
        QCOMPARE(form->paper().item(form->currentQuestion()).given, 3);
    }

    void settingsSwitchTheBankAtOnce()
    {
        Folder folder(Fixture::sampleQuestions(8));
        QList<Fixture::SampleQuestion> other = Fixture::sampleQuestions(3);
        for (auto &q : other)
            q.text.prepend(QStringLiteral("另一题库 "));
        Fixture::makeBank(QStringLiteral("other.stk"), other);
        auto form = TrainerFixture::openForm();
        QCOMPARE(form->bankSize(), 8);

        whenDialogShows<SettingsDialog>([](SettingsDialog *dialog) {
            dialog->extraBankButton->setChecked(true);
            dialog->extraBankCombo->setCurrentText(QStringLiteral("other.stk"));
            dialog->okButton->click();
        });
        form->openSettings();
        QCOMPARE(form->questionBank().path(), QStringLiteral("other.stk"));
        QCOMPARE(form->bankSize(), 3);
        QCOMPARE(form->record().bankChoice(), 4);
        QVERIFY(form->paper().item(1).text.startsWith(QStringLiteral("另一题库"))); // the mode restarted

        // Cancelling keeps the bank and the list as it stands.
        form->paper().item(1).given = 99;
        whenDialogShows<SettingsDialog>([](SettingsDialog *dialog) { dialog->cancelButton->click(); });
        form->openSettings();
        QCOMPARE(form->questionBank().path(), QStringLiteral("other.stk"));
        QCOMPARE(form->paper().item(1).given, 99);
    }

    void historyDialogOpensOnThePapers()
    {
        Folder folder(Fixture::sampleQuestions(3), [](SysRecord &s) { s.setPaperSize(3); });
        auto form = TrainerFixture::openForm();
        form->startMockExam();
        form->handIn();
        int rows = -1;
        whenDialogShows<HistoryDialog>([&rows](HistoryDialog *dialog) {
            rows = dialog->findChild<QTreeWidget *>()->topLevelItemCount();
            dialog->reject();
        });
        form->showHistory();
        QCOMPARE(rows, 1);
    }

    void commandLineExam_data()
    {
        // clang-format off
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("entry");   // menu entry chosen; empty: the window is closed
        QTest::addColumn<bool>("examShown");
        QTest::addColumn<bool>("processEnds");
        QTest::newRow("closed") << QStringLiteral("KAOSHI") << QString() << true << true;
        QTest::newRow("exit entry") << QStringLiteral("KAOSHI") << QStringLiteral("退出(&E)") << true << true;
        QTest::newRow("on to the trainer") << QStringLiteral("KAOSHI") << QStringLiteral("切换完整版……(&Q)") << true << false;
        QTest::newRow("other letter case") << QStringLiteral("kaoshi") << QString() << false << false;
        QTest::newRow("no argument") << QString() << QString() << false << false;
        // clang-format on
    }
    void commandLineExam()
    {
        QFETCH(QString, argument);
        QFETCH(QString, entry);
        QFETCH(bool, examShown);
        QFETCH(bool, processEnds);
        Folder folder(Fixture::sampleQuestions(5));
        bool shown = false;
        whenExamShows([&](ExamTerminal *exam) {
            shown = true;
            // No main window is made for the exam, shown or hidden.
            const QWidgetList windows = QApplication::topLevelWidgets();
            QVERIFY(std::none_of(windows.begin(), windows.end(),
                                 [](QWidget *w) { return qobject_cast<MainWindow *>(w) != nullptr; }));
            if (entry.isEmpty())
                exam->close();
            else
                menuEntry(exam, entry)->trigger();
        });
        QStringList arguments{QStringLiteral("明途学驾")};
        if (!argument.isEmpty())
            arguments << argument;
        const std::optional<int> code = CommandLineExam::run(arguments);
        QCOMPARE(shown, examShown);
        QCOMPARE(code, processEnds ? std::optional<int>(0) : std::nullopt);
        QApplication::processEvents();
    }

    // A later start in the folder while the trainer runs: the trainer comes forward; with KAOSHI
    // it opens the full-screen exam over itself, once, on its own settings and store; with a bank
    // file it practises that bank, as a first start with the file would.
    void laterStartWhileTheTrainerRuns_data()
    {
        // clang-format off
        QTest::addColumn<QString>("asked"); // the later start's argument; "bank": a bank file elsewhere
        QTest::addColumn<int>("exams");     // full-screen exams open after the start was handed over twice
        QTest::addColumn<QString>("bank");  // the bank practised then
        QTest::newRow("the trainer again") << QString() << 0 << Folder::bank();
        QTest::newRow("the exam") << "KAOSHI" << 1 << Folder::bank();
        QTest::newRow("a bank file") << "bank" << 0 << "下载的题库.stk";
        // clang-format on
    }
    void laterStartWhileTheTrainerRuns()
    {
        QFETCH(QString, asked);
        QFETCH(int, exams);
        QFETCH(QString, bank);
        Folder folder(Fixture::sampleQuestions(5));
        QTemporaryDir elsewhere;
        QStringList arguments{QStringLiteral("明途学驾")};
        if (asked == QLatin1String("bank")) {
            arguments << elsewhere.filePath(QStringLiteral("下载的题库.stk"));
            Fixture::makeBank(arguments.last(), Fixture::sampleQuestions(7));
        } else if (!asked.isEmpty()) {
            arguments << asked;
        }
        auto form = TrainerFixture::openForm();
        TrainerFixture::whenModal([](QWidget *modal) {
            if (auto *card = qobject_cast<ExamLoginCard *>(modal))
                card->accept();
            return qobject_cast<ExamLoginCard *>(modal) != nullptr;
        });
        LaterStart::take(form.get(), arguments);
        LaterStart::take(form.get(), arguments); // an exam open stays the one
        const auto open = [] {
            int n = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                n += qobject_cast<ExamTerminal *>(w) && w->isVisible() ? 1 : 0;
            return n;
        };
        QTRY_COMPARE(open(), exams);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *exam = qobject_cast<ExamTerminal *>(w)) {
                QCOMPARE(exam->parentWidget(), form.get());
                exam->close();
            }
        }
        QTRY_COMPARE(open(), 0);
        TrainerFixture::stopWaitingForModals();
        QCOMPARE(form->questionBank().path(), bank);
        QCOMPARE(form->record().bankPath(), bank);
        const std::unique_ptr<SysRecord> onDisk = readWholeSys();
        QVERIFY(onDisk);
        QCOMPARE(onDisk->bankPath(), bank);
    }

    // 设置 inside the exam saves the settings; going on into the trainer must still give a practice
    // that answers and moves, whether the settings were confirmed or cancelled.
    void settingsInsideTheExamThenTrainer_data()
    {
        // clang-format off
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
        // clang-format on
    }
    void settingsInsideTheExamThenTrainer()
    {
        QFETCH(bool, confirm);
        // The folder's bank is an extra bank: the stock banks the dialog would otherwise pick are not here.
        Folder folder(TrainerFixture::singles(5), [](SysRecord &s) {
            s.setNextDelayMs(600000);
            s.setBankChoice(4);
            s.setExtraBank(true);
        });
        int stage = 0; // 0: exam not yet seen, 1: settings asked for, 2: settings closed

        TrainerFixture::whenModal([&](QWidget *modal) {
            if (auto *card = qobject_cast<ExamLoginCard *>(modal)) {
                card->accept();
                return false;
            }
            if (auto *dialog = qobject_cast<SettingsDialog *>(modal)) {
                (confirm ? dialog->okButton : dialog->cancelButton)->click();
                stage = 2;
                return false;
            }
            auto *exam = qobject_cast<ExamTerminal *>(modal);
            if (!exam)
                return false;
            // Queued: the entries open modal windows of their own.
            const QString entry = stage == 0 ? QStringLiteral("设置……(&C)") : QStringLiteral("切换完整版……(&Q)");
            const bool last = stage == 2;
            stage = stage == 0 ? 1 : stage;
            QTimer::singleShot(0, exam, [exam, entry] { menuEntry(exam, entry)->trigger(); });
            return last;
        });
        QVERIFY(!CommandLineExam::run({QStringLiteral("明途学驾"), QStringLiteral("KAOSHI")})); // on into the trainer
        QCOMPARE(stage, 2);
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(TrainerFixture::waitRendered(form));

        QVERIFY(form.paper().count() > 0);
        QCOMPARE(form.currentQuestion(), 1);
        const int before = form.paper().item(1).given;
        QTest::mouseClick(TrainerFixture::child<ImageControl>(form, "answerA"), Qt::LeftButton, {},
                          TrainerFixture::child<ImageControl>(form, "answerA")->rect().center());
        QTRY_VERIFY(form.paper().item(1).given != before); // judged and recorded
        TrainerFixture::child<QPushButton>(form, "nextButton")->click();
        QCOMPARE(form.currentQuestion(), 2);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWholeWindow tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "test_wholewindow.moc"
