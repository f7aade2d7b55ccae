// MainWindow: the trainer's window shell: it builds the top bar, the practice page and the
// panels, connects them to the sessions and the stores, and switches between the modes.
#pragma once

#include "core/Backups.h"
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "core/SysRecord.h"
#include "session/AnswerRecorder.h"
#include "session/ExamSession.h"
#include "session/PracticeSession.h"
#include "trainer/ModeBackgrounds.h"
#include "trainer/PracticeController.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPoint>
#include <QWidget>

#include <future>
#include <memory>
#include <optional>
#include <vector>

struct ExamSnapshot;
class BankBrowserPanel;
class BankOverview;
class ErrorCollectionPanel;
class LearningController;
class PanelStack;
class PracticePage;
class ReadAloudController;
class ResultsPanel;
class StatsPanel;
class TopBar;
class TopicPracticePanel;
class TrainerSettings;
class WelcomePanel;
class WindowDrag;
class WindowSkin;
class QLabel;
class QTimer;

class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // What the window shows last: a list's mode, a panel, or nothing yet (the values are the
    // old numbers, 0..3 the four modes of the top bar).
    enum class Mode {
        Sequential = 0,
        Initial = 1,
        Difficult = 2,
        MockExam = 3,
        ErrorCollection = 4,
        BankBrowser = 5,
        Topic = 6,
        Review = 7,
        Panel = 8, // topic practice's chooser or the statistics: 重新出题 and the settings leave it
        None = 100
    };
    using AnswerMode = PracticeController::AnswerMode;

    // What the window holds, for its owner and tests (its controls are found by object name).
    SysRecord &record();
    QuestionBank &questionBank() { return bank_; }
    ProgressStore *progressStore() { return progress_.get(); }
    int bankSize() const { return bankTotal_; }
    Mode mode() const { return lastMode_; }
    const QPixmap &modeBackground() const { return backgrounds_.current(); }
    int hoveredCell() const;
    bool hoverIsArmed() const;
    // Set once the program must end (no bank could be opened): main() ends with this code.
    std::optional<int> exitCode() const { return exitCode_; }
    // Work left until the first question is on the screen, done on workers: the summary 专项练习 and
    // 学习统计 show read ahead, today's copy of the learner's progress made.
    void firstQuestionShown();

    // The list on the practice page (the practice session's, or the mock exam's paper) and where
    // in it the page is; a position set without drawing shows at the next draw.
    Paper &paper() { return answers_->paper(); }
    int currentQuestion() const { return answers_->current(); }
    void setCurrentQuestion(int n) { answers_->setCurrent(n); }
    AnswerMode answering() const { return answers_->answering(); }
    bool nextPending() const { return answers_->nextPending(); }
    PracticeSession &practice() { return *practice_; }
    ExamSession &mockExam() { return *mock_; }
    bool mockOfficial() const { return mock_->official(); }

    // The learner's commands: the top bar's tiles and the practice page's buttons and keys.
    void startSequentialPractice();
    // 顺序练习 from its tile: offers to go on where the learner stopped in this bank.
    void continueSequentialPractice();
    void startInitialPractice();
    void startDifficultPractice();
    void startMockExam();
    void restartMode(); // 重新出题
    // After the settings: the list starts again only when what it was drawn from changed.
    void restartIfListChanged();
    void showErrorCollection();
    void showBankBrowser();
    void showTopicPractice();
    void startReview();
    void showHistory();
    void openSettings();
    void applySettings(int kind); // the settings dialog's OK
    void showAbout();
    void answer(int value) { answers_->answer(value); }
    void confirmMultiChoice() { answers_->confirmMultiChoice(); }
    void nextQuestion() { answers_->next(); }
    void showQuestion(int index) { answers_->show(index); } // 0: the current one again
    void handIn();
    void examClockTick();
    // At start, offers to continue a mock exam a crash interrupted.
    void offerResume();
    void refreshLearning(); // the tiles' counts and marks, after the store changed behind the window
    void reloadBankBadge();

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void showSkin();        // the skin chosen now, on every picture and the question page
    void toggleMaximised(); // a double click on the top bar
    void shapeWindow();
    // MainWindow.cpp: the shell.
    void buildWidgets();
    void connectWidgets();
    void openStores();
    void finishStart();
    // The bank changed under the window: the fallback, its message, and the mode afresh on it.
    void fallBackAfterChange();
    void catchUpStores();
    void endProgram(int code);
    void openBankLink();
    void keyReleased(int vk);
    void closePanel();  // Esc
    void showKeyList(); // F1
    void hideAllPanels();
    static void hideEach(std::initializer_list<QWidget *> widgets); // each of these that has been made
    void showModeBackground(int mode);
    void setModeTitle(const QString &prefix);
    ErrorCollectionPanel *ensureErrorCollection();
    BankBrowserPanel *ensureBankBrowser();
    WelcomePanel *ensureWelcomePanel();
    // A learning panel (topic practice, statistics), made when first shown: in the pages' place,
    // and a list it asks for starts as topic practice.
    template<typename Panel>
    Panel *ensureLearningPanel(Panel *&panel, const char *name, const QString &caption);
    TopicPracticePanel *ensureTopicPanel();
    StatsPanel *ensureStatsPanel();

    // MainWindowModes.cpp: starting the lists and showing the panels.
    void startPracticeMode(Mode mode, int listKind, int size, const QString &title, int background);
    void startIdList(Mode mode, const QList<int> &ids, const QString &title);
    void leaveExam(); // a panel instead of the mock exam: its clock and controls go
    // Before a tile or the close button takes the page from a running mock exam: asks whether to
    // hand it in (the score shows; false), go on with it (false) or give it up (true).
    bool mayLeaveMockExam();
    void showStats();
    void questionPageLoaded();
    void commandLineExamDue();
    // What a mode's list is drawn from: the bank and the settings that size it.
    struct ListShape
    {
        QString bank;
        int rows = 0;
        int size = 0;
        bool official = false;
        bool operator==(const ListShape &o) const
        {
            return bank == o.bank && rows == o.rows && size == o.size && official == o.official;
        }
    };
    ListShape listShape(Mode mode) const;
    void noteListShape() { startedShape_ = listShape(lastMode_); }

    // MainWindowMockExam.cpp: the mock exam's paper, its saved state and its hand-in.
    void drawMockPaper();
    void restoreMockExam(const ExamSnapshot &snapshot);
    void showScore(int score, bool failedEarly);
    void retryWrong();

    // Read on a worker thread while the web engine starts: see the constructor.
    std::future<std::unique_ptr<SysRecord>> sysAhead_;
    QElapsedTimer madeAt_; // from the start of the constructor
    std::unique_ptr<WindowSkin> skin_;
    ModeBackgrounds backgrounds_;

    QuestionBank bank_;
    std::unique_ptr<TrainerSettings> settings_;
    std::unique_ptr<ProgressStore> progress_;
    std::unique_ptr<Backups::HeldDaily> heldDaily_; // today's copy, until it is made
    std::future<Backups::Outcome> dailyCopy_;       // its worker (waited for before heldDaily_ goes)
    std::unique_ptr<BankOverview> overview_; // what topic practice and the statistics show
    // The sessions of the practice page: answers are recorded through recorder_.
    std::unique_ptr<AnswerRecorder> recorder_;
    std::unique_ptr<PracticeSession> practice_;
    std::unique_ptr<ExamSession> mock_;
    std::optional<int> exitCode_;

    int bankTotal_ = 0;
    Mode lastMode_ = Mode::None;
    ListShape startedShape_; // of the list in use, when it started
    // The list on the page as it last showed: its mode, window title and background.
    struct PageLook
    {
        Mode mode = Mode::None;
        QString title;
        int background = 0;
    } pageLook_;
    const ExamSnapshot *resuming_ = nullptr;
    std::vector<int> learningIds_; // the list of topic practice or review, for 重新出题
    QString learningTitle_;

    QLabel *titleLabel_ = nullptr;
    TopBar *topBar_ = nullptr;
    PanelStack *panels_ = nullptr;
    PracticePage *page_ = nullptr;
    ResultsPanel *resultsPanel_ = nullptr;
    // Panels hidden at the start are made when first shown: null until then.
    ErrorCollectionPanel *errorCollection_ = nullptr;
    BankBrowserPanel *bankBrowser_ = nullptr;
    WelcomePanel *welcomePanel_ = nullptr;
    TopicPracticePanel *topicPanel_ = nullptr;
    StatsPanel *statsPanel_ = nullptr;
    WindowDrag *drag_ = nullptr;
    QPoint designOffset_; // where the design sits in a larger window
    QColor surround_;     // the colour around it, from the background
    qint64 surroundOf_ = 0;
    ReadAloudController *reading_ = nullptr;
    LearningController *learning_ = nullptr;
    PracticeController *answers_ = nullptr;
    QTimer *examClock_ = nullptr, *commandLineExamTimer_ = nullptr, *firstModeTimer_ = nullptr,
           *repaintTimer_ = nullptr;
};
