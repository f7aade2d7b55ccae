// MainWindow: construction, the window shell (panels, shape, dragging, closing), keys, settings.
#include "trainer/MainWindow.h"

#include "core/Backups.h"
#include "core/BackgroundWork.h"
#include "core/BankOverview.h"
#include "gui/MessageBox.h"
#include "gui/ScreenFit.h"
#include "gui/SkinLook.h"
#include "platform/LearnerOptions.h"
#include "platform/Speech.h"
#include "session/ExamClock.h"
#include "trainer/BankBrowserPanel.h"
#include "trainer/Controls.h"
#include "trainer/ErrorCollectionPanel.h"
#include "trainer/HistoryDialog.h"
#include "trainer/ImageControl.h"
#include "trainer/KeyDispatch.h"
#include "trainer/KeyList.h"
#include "trainer/KeyPreview.h"
#include "trainer/LearningController.h"
#include "trainer/PanelStack.h"
#include "trainer/PracticeController.h"
#include "trainer/PracticePage.h"
#include "trainer/QuestionGrid.h"
#include "trainer/ReadAloudController.h"
#include "trainer/ResultsPanel.h"
#include "trainer/StatsPanel.h"
#include "trainer/TopBar.h"
#include "trainer/TopicPracticePanel.h"
#include "trainer/TrainerSettings.h"
#include "trainer/WelcomePanel.h"
#include "trainer/WindowDrag.h"
#include "trainer/WindowSkin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QShortcut>
#include <QThread>
#include <QTimer>

#include <algorithm>

using Controls::named;

namespace {
QElapsedTimer startedNow()
{
    QElapsedTimer t;
    t.start();
    return t;
}
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , madeAt_(startedNow())
    , skin_(std::make_unique<WindowSkin>())
    , backgrounds_(&skin_->table())
{
    // The files the start reads are read on worker threads while the web engine starts on this
    // one, in the question view (about 45 ms): the pictures the window opens with (the skin's
    // own), the settings record and the first mode's background.
    sysAhead_ = std::async(std::launch::async, readWholeSys);
    backgrounds_.decodeAhead(2);

    setObjectName(QStringLiteral("mainWindow"));
    // The design's size, and no smaller; a larger window (maximised, a tiling manager's tile)
    // keeps the design in its middle.
    setMinimumSize(ScreenFit::Design);
    resize(ScreenFit::Design);
    QFont f = font();
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), f.family()});
    // The design's size even in a skin of large text: its controls are placed for it. That skin
    // enlarges the question page instead, and the dialogs and messages.
    f.setPixelSize(12);
    setFont(f);
    buildWidgets();
    connectWidgets();
    openStores();

    settings_ = std::make_unique<TrainerSettings>(sysAhead_.get(), bank_);
    connect(settings_.get(), &TrainerSettings::bankGaveUp, this, [this] { endProgram(0); });
    connect(settings_.get(), &TrainerSettings::applied, this, [this](bool opened) {
        if (opened)
            catchUpStores();
        bankTotal_ = opened ? bank_.countRows() : 0;
        answers_->setNextDelay(settings_->record().nextDelayMs());
    });
    mock_ = std::make_unique<ExamSession>(ExamSession::Kind::Mock, recorder_.get(), &settings_->record());
    answers_->setMockExam(mock_.get());
    bank_.setFailureReporter(MessageBox::reporter());
    // Told from inside the statement that met the change: the fallback waits until it unwinds.
    bank_.setChangeHandler([this] { QTimer::singleShot(0, this, &MainWindow::fallBackAfterChange); });
    // Without a bank the window still opens, with an empty list, so the settings stay reachable.
    if (settings_->openBank()) {
        catchUpStores();
        bankTotal_ = bank_.countRows();
    }
    answers_->setNextDelay(settings_->record().nextDelayMs());
    reloadBankBadge();

    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    finishStart();
    new KeyPreview(this, [this](int vk) { keyReleased(vk); });
    // On the press, in this window only: the Esc that closes a dialog must not close a panel
    // as well when its release comes back here.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &MainWindow::closePanel);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &MainWindow::showKeyList);
}

MainWindow::~MainWindow() = default;

void MainWindow::catchUpStores()
{
    // What a crash left in the learner's store and not yet in this bank or sys.dat.
    MessageBox::show(recorder_->catchUp(&settings_->record()));
}

SysRecord &MainWindow::record()
{
    return settings_->record();
}

int MainWindow::hoveredCell() const
{
    return page_->grid()->hoveredCell();
}

bool MainWindow::hoverIsArmed() const
{
    return skin_->hoverArmed();
}

void MainWindow::buildWidgets()
{
    titleLabel_ = Controls::label(this, "titleLabel", QPoint(0, 0), 10, Qt::black, QString());
    titleLabel_->hide();
    // Every panel of the window's body sits on a page of its own in one stack under the top bar.
    panels_ = new PanelStack(this);
    page_ = new PracticePage(&bank_, skin_.get(), this);
    page_->setGeometry(2, 82, 958, 513);
    panels_->addPanel(page_, QStringLiteral("答题"));
    resultsPanel_ = new ResultsPanel(this);
    resultsPanel_->setGeometry(8, 90, 964, 434);
    resultsPanel_->hide();
    panels_->addPanel(resultsPanel_, QStringLiteral("考试成绩"));
    // The error collection, the bank browser, the welcome panel and the learning panels are
    // made when first shown.
    topBar_ = new TopBar(&skin_->table(), this);
    topBar_->setGeometry(0, -1, 1146, 85);

    examClock_ = Controls::timer(this, "examClock", ExamClock::secondMs(), false);
    commandLineExamTimer_ = Controls::timer(this, "commandLineExamTimer", 1300, false);
    // The first mode starts once the page-loaded handler has returned: at the next turn of the
    // event loop, with no wait (15 ms was the shortest timer of the old system, not a pause).
    firstModeTimer_ = Controls::timer(this, "firstModeTimer", 0, false);
    repaintTimer_ = Controls::timer(this, "repaintTimer", 2, true);

    // The window background and the top bar and pages take mouse presses for dragging.
    drag_ = new WindowDrag(this);
    drag_->watch(topBar_);
    drag_->watch(page_);
}

void MainWindow::connectWidgets()
{
    connect(topBar_, &TopBar::sequentialClicked, this, &MainWindow::continueSequentialPractice);
    connect(topBar_, &TopBar::initialClicked, this, &MainWindow::startInitialPractice);
    connect(topBar_, &TopBar::difficultClicked, this, &MainWindow::startDifficultPractice);
    connect(topBar_, &TopBar::mockExamClicked, this, &MainWindow::startMockExam);
    connect(topBar_, &TopBar::errorCollectionClicked, this, &MainWindow::showErrorCollection);
    connect(topBar_, &TopBar::bankBrowserClicked, this, &MainWindow::showBankBrowser);
    connect(topBar_, &TopBar::historyClicked, this, &MainWindow::showHistory);
    connect(topBar_, &TopBar::settingsClicked, this, &MainWindow::openSettings);
    connect(topBar_, &TopBar::aboutClicked, this, &MainWindow::showAbout);
    connect(topBar_, &TopBar::closeClicked, this, &MainWindow::close);
    connect(topBar_, &TopBar::minimiseClicked, this, &MainWindow::showMinimized);
    connect(topBar_, &TopBar::barDoubleClicked, this, &MainWindow::toggleMaximised);
    connect(topBar_, &TopBar::topicClicked, this, &MainWindow::showTopicPractice);
    connect(topBar_, &TopBar::reviewClicked, this, &MainWindow::startReview);
    connect(topBar_, &TopBar::statsClicked, this, &MainWindow::showStats);

    connect(page_, &PracticePage::restartClicked, this, &MainWindow::restartMode);
    connect(page_, &PracticePage::handInClicked, this, &MainWindow::handIn);
    connect(page_, &PracticePage::autoNextToggled, this, [this](bool on) {
        if (answers_->answering() != AnswerMode::MockExam || !mock_->running())
            return;
        mock_->setAutoNext(on);
        mock_->save(); // a resume gives the box back as the learner left it
    });
    connect(page_, &PracticePage::bankLinkClicked, this, &MainWindow::openBankLink);
    connect(page_, &PracticePage::pageLoaded, this, &MainWindow::questionPageLoaded);
    connect(resultsPanel_, &ResultsPanel::retryWrongRequested, this, &MainWindow::retryWrong);
    connect(resultsPanel_, &ResultsPanel::errorsRequested, this, &MainWindow::showErrorCollection);
    connect(resultsPanel_, &ResultsPanel::newExamRequested, this, &MainWindow::startMockExam);

    connect(examClock_, &QTimer::timeout, this, &MainWindow::examClockTick);
    connect(commandLineExamTimer_, &QTimer::timeout, this, &MainWindow::commandLineExamDue);
    connect(firstModeTimer_, &QTimer::timeout, this, [this] {
        firstModeTimer_->stop();
        startInitialPractice();
    });
    connect(repaintTimer_, &QTimer::timeout, this, [this] {
        repaintTimer_->stop();
        update();
    });

    skin_->bindAnswerImages(
        page_->answerImages(),
        [this] {
            const ListEntry *e = paper().count() == 0 ? nullptr : answers_->entry(answers_->current());
            return e ? e->given : 0;
        },
        [this] { return settings_->record().soundOn(); });
    skin_->bindBarImages(*topBar_);
}

void MainWindow::openStores()
{
    progress_ = std::make_unique<ProgressStore>();
    progress_->setFailureReporter(MessageBox::reporter());
    // Today's copy of the learner's progress is of the state before this run writes anything: held
    // here and made on a worker once the first question shows. Before an open that changes the
    // file's layout, or where the state cannot be held, it is made here.
    if (ProgressStore::openWouldMigrate(progress_->path())) {
        Backups::daily(progress_->path());
    } else {
        heldDaily_ = std::make_unique<Backups::HeldDaily>(progress_->path());
        if (!heldDaily_->held())
            Backups::daily(progress_->path());
    }
    overview_ = std::make_unique<BankOverview>(bank_, progress_.get());
    recorder_ = std::make_unique<AnswerRecorder>(bank_, progress_.get());
    recorder_->setFailureReporter(MessageBox::reporter());
    practice_ = std::make_unique<PracticeSession>(recorder_.get());

    reading_ = new ReadAloudController(page_, [this](int *index) {
        *index = answers_->current();
        return answers_->entry(*index);
    });
    LearningController::Window window;
    window.practiceEntry = [this] { return answers_->entryOnShow(); };
    window.reviewing = [this] { return lastMode_ == Mode::Review; };
    window.keyHint = [this] { return reading_->keyHint(); };
    learning_ = new LearningController(bank_, progress_.get(), topBar_, page_, window, this);
    connect(reading_, &ReadAloudController::keyHintChanged, learning_, &LearningController::refresh);
    PracticeController::Window shell;
    shell.examListShown = [this] { return lastMode_ == Mode::MockExam; };
    shell.gridHeld = [this] { return commandLineExamTimer_->isActive(); };
    answers_ = new PracticeController(page_, bank_, *practice_, learning_, reading_, shell, this);
    connect(answers_, &PracticeController::listDone, this, &MainWindow::restartMode);
    connect(answers_, &PracticeController::questionShown, this, [this](int, int id) {
        if (lastMode_ == Mode::Sequential && bank_.connected)
            LearnerOptions::setSequentialPlace(ProgressStore::bankName(bank_.path()), id);
    });
    connect(answers_, &PracticeController::examEndedEarly, this, &MainWindow::handIn);
}

void MainWindow::finishStart()
{
    skin_->showDesignPictures();
    lastMode_ = Mode::None;
    titleLabel_->setText(QStringLiteral("青岚——明途学驾"));
    setWindowTitle(titleLabel_->text());
    shapeWindow();
}

void MainWindow::shapeWindow()
{
    // Rounded corners at the window's own size; a maximised window fills its area to the corners.
    if (isMaximized() || isFullScreen()) {
        clearMask();
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 7.5, 7.5);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void MainWindow::reloadBankBadge()
{
    page_->showBankBadge(bank_.connected);
    if (bank_.connected)
        learning_->refresh();
}

void MainWindow::setModeTitle(const QString &prefix)
{
    setWindowTitle(prefix + titleLabel_->text());
}

void MainWindow::showModeBackground(int mode)
{
    // Every list comes on show through here: what Esc on a panel over it brings back.
    if (!page_->isHidden())
        pageLook_ = {lastMode_, windowTitle(), mode};
    backgrounds_.show(mode);
    update();
}

// --- the panels -----------------------------------------------------------------------

void MainWindow::hideAllPanels()
{
    answers_->cancelNextMove(); // whatever shows next, the list on show is no longer the one answered
    panels_->hidePanels();
}

void MainWindow::hideEach(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets) {
        if (w) // a panel not made yet has nothing to hide
            w->hide();
    }
}

ErrorCollectionPanel *MainWindow::ensureErrorCollection()
{
    if (!errorCollection_) {
        errorCollection_ = named(new ErrorCollectionPanel(
                                     &bank_, [this]() -> const Paper & { return paper(); }, this),
                                 "errorCollection", QRect(8, 90, 569, 430));
        panels_->addPanel(errorCollection_, QStringLiteral("错误集"));
    }
    return errorCollection_;
}

BankBrowserPanel *MainWindow::ensureBankBrowser()
{
    if (!bankBrowser_) {
        bankBrowser_ = named(new BankBrowserPanel(&bank_, this), "bankBrowser", QRect(8, 87, 865, 434));
        panels_->addPanel(bankBrowser_, QStringLiteral("题库"));
        learning_->attachBrowser(bankBrowser_);
    }
    return bankBrowser_;
}

WelcomePanel *MainWindow::ensureWelcomePanel()
{
    if (!welcomePanel_) {
        // Its page still loads a second after the start, not a second after the panel is made.
        const int wait = int(std::max<qint64>(0, WelcomePanel::LoadAfterMs - madeAt_.elapsed()));
        welcomePanel_ = named(new WelcomePanel(this, wait), "welcomePanel",
                              QRect(-1, 86, WelcomePanel::Width, WelcomePanel::Height));
        welcomePanel_->hide();
        panels_->addPanel(welcomePanel_, QStringLiteral("关于"));
        drag_->watch(welcomePanel_);
    }
    return welcomePanel_;
}

template<typename Panel>
Panel *MainWindow::ensureLearningPanel(Panel *&panel, const char *name, const QString &caption)
{
    if (!panel) {
        panel = named(new Panel(this), name, QRect(8, 87, 950, 434));
        panel->hide();
        panels_->addPanel(panel, caption);
        connect(panel, &Panel::startRequested, this,
                [this](const QList<int> &ids, const QString &title) { startIdList(Mode::Topic, ids, title); });
    }
    return panel;
}

TopicPracticePanel *MainWindow::ensureTopicPanel()
{
    return ensureLearningPanel(topicPanel_, "topicPanel", QStringLiteral("专项练习"));
}

void MainWindow::refreshLearning()
{
    learning_->refresh();
}

StatsPanel *MainWindow::ensureStatsPanel()
{
    if (!statsPanel_) // 开始今日任务 starts what the 错题复习 tile starts
        connect(ensureLearningPanel(statsPanel_, "statsPanel", QStringLiteral("学习统计")), &StatsPanel::todayRequested,
                this, &MainWindow::startReview);
    return statsPanel_;
}

// --- settings, the bank and the other windows of the top bar --------------------------

void MainWindow::openSettings()
{
    settings_->runDialog(this);
    reloadBankBadge();
    restartIfListChanged();
}

void MainWindow::applySettings(int kind)
{
    settings_->apply(kind);
}

void MainWindow::fallBackAfterChange()
{
    bool opened = false;
    if (!settings_->fallBackAfterChange(&opened))
        return; // the program ends
    if (opened)
        catchUpStores();
    bankTotal_ = opened ? bank_.countRows() : 0;
    reloadBankBadge();
    restartMode();
}

void MainWindow::endProgram(int code)
{
    exitCode_ = code;
    hide();
    // Ends the event loops that run (a dialog's among them); outside them main() asks. Never
    // with none running: the next loop of the thread would then end at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(code);
}

void MainWindow::firstQuestionShown()
{
    overview_->readAhead();
    if (heldDaily_ && heldDaily_->held() && !dailyCopy_.valid())
        dailyCopy_ = BackgroundWork::run([held = heldDaily_.get()] { return held->make(); });
}

void MainWindow::openBankLink()
{
    if (bank_.connected)
        WelcomePanel::openBankLink(bank_.getLink());
}

void MainWindow::showHistory()
{
    HistoryDialog dialog(&settings_->record(), this);
    dialog.open();
}

void MainWindow::showAbout()
{
    ensureWelcomePanel();
    hideAllPanels();
    welcomePanel_->show();
    showModeBackground(0); // no mode in use
}

// --- closing, dragging, painting and keys ---------------------------------------------

void MainWindow::closePanel()
{
    if (!page_->isHidden())
        return;
    // The practice list the panel covers comes back as it was; a handed-in or left exam, or no
    // list at all, gives way to 初步练习 as at the start.
    if (pageLook_.mode == Mode::None || answering() != AnswerMode::Practice || paper().count() == 0) {
        startInitialPractice();
        return;
    }
    hideAllPanels();
    page_->show();
    lastMode_ = pageLook_.mode;
    setWindowTitle(pageLook_.title);
    showModeBackground(pageLook_.background);
}

void MainWindow::showKeyList()
{
    MessageBox::information(KeyList::text(settings_->record(), Speech::voice().available()), QStringLiteral("键盘操作"),
                            this);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!mayLeaveMockExam()) {
        event->ignore();
        return;
    }
    mock_->discard(); // a deliberate quit leaves nothing to resume
    bank_.close();
    event->accept();
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    drag_->press(event->globalPosition().toPoint());
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    drag_->follow(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    drag_->follow(event);
}

bool MainWindow::event(QEvent *event)
{
    // A skin picked in 设置 sets the application's palette; the window's pictures follow it.
    if (event->type() == SkinLook::skinChangeEvent())
        showSkin();
    return QWidget::event(event);
}

void MainWindow::showSkin()
{
    skin_->reload();
    backgrounds_.reload();
    topBar_->showSkin();
    page_->showSkin();
    update();
}

void MainWindow::toggleMaximised()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void MainWindow::resizeEvent(QResizeEvent *)
{
    shapeWindow();
    const QPoint offset(std::max(0, (width() - ScreenFit::Design.width()) / 2),
                        std::max(0, (height() - ScreenFit::Design.height()) / 2));
    const QPoint by = offset - designOffset_;
    if (by.isNull())
        return;
    designOffset_ = offset;
    // Every part is placed in the design's coordinates; the parts move with it as one.
    for (QObject *child : children()) {
        auto *part = qobject_cast<QWidget *>(child);
        if (part && !part->isWindow())
            part->move(part->pos() + by);
    }
}

void MainWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap &background = backgrounds_.current();
    if (background.isNull()) {
        p.fillRect(rect(), GridPainter::Face);
    } else if (size() == ScreenFit::Design) {
        p.drawPixmap(rect(), background);
    } else {
        // Around the design in a larger window: the colour of the background's body, so the
        // design shows whole, as at its own size, in the middle.
        if (background.cacheKey() != surroundOf_) {
            surroundOf_ = background.cacheKey();
            const QRect pixel(background.width() / 2, background.height() * 2 / 3, 1, 1);
            surround_ = background.copy(pixel).toImage().pixelColor(0, 0);
        }
        p.fillRect(rect(), surround_);
        p.drawPixmap(QRect(designOffset_, ScreenFit::Design), background);
    }
}

void MainWindow::keyReleased(int vk)
{
    using Panel = KeyDispatch::Panel;
    const Panel panel = page_->multipleShown()    ? Panel::Multiple
                        : page_->trueFalseShown() ? Panel::TrueFalse
                                                  : Panel::Choice;
    const KeyDispatch::Action a = KeyDispatch::forKey(vk, settings_->record(), panel);
    if (a.command == KeyDispatch::Command::None && vk == LearningController::FavouriteKey)
        learning_->toggleFavourite();
    if (a.command == KeyDispatch::Command::None && vk == ReadAloudController::Key)
        reading_->read();
    switch (a.command) {
    case KeyDispatch::Command::Answer: answers_->answer(a.value); break;
    // The boxes and 完成 belong to the practice page on show.
    case KeyDispatch::Command::Tick:
        if (!page_->isHidden())
            page_->pressOption(a.value);
        break;
    case KeyDispatch::Command::Confirm:
        // An Enter that pressed the focused tile or answer button was that button's.
        if (auto *focused = qobject_cast<ImageControl *>(QApplication::focusWidget()); focused && focused->isButton())
            break;
        if (!page_->isHidden())
            answers_->confirmMultiChoice();
        break;
    // The arrows move the practice list only while it shows; over the bank browser or the
    // error collection they belong to that panel's list.
    case KeyDispatch::Command::Previous:
        if (!page_->isHidden())
            answers_->previous();
        break;
    case KeyDispatch::Command::Next:
        if (!page_->isHidden())
            answers_->next();
        break;
    case KeyDispatch::Command::None: break;
    }
}
