// MainWindow: the trainer's main window, with the practice page, the modes and the top bar.
#pragma once

#include "core/ProgressStore.h"
#include "core/SkinTable.h"
#include "core/QuestionBank.h"
#include "core/SysRecord.h"
#include "session/AnswerRecorder.h"
#include "session/ExamSession.h"
#include "session/PracticeSession.h"
#include "trainer/GridPainter.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <future>
#include <memory>
#include <optional>

struct ExamSnapshot;

class BankBrowserPanel;
class BankOverview;
class ErrorCollectionPanel;
class GridView;
class ImageControl;
class TopicPracticePanel;
class StatsPanel;
class TextZoom;
class WelcomeBanner;
class WelcomePanel;
class QuestionView;
class ResultsPanel;
class QStackedWidget;

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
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
    // Whose answers the practice page takes.
    enum class AnswerMode { None = 0, MockExam = 1, Practice = 2 };

    // What the window holds, for its owner and tests (its controls are found by object name).
    SysRecord &record() { return *sysRecord; }
    QuestionBank &questionBank() { return bank; }
    ProgressStore *progressStore() { return progress.get(); }
    int bankSize() const { return bankTotal; }
    int currentQuestion() const { return current; }
    // Moves the position without drawing: the next draw of the page shows it.
    void setCurrentQuestion(int n) { current = n; }
    Mode mode() const { return lastMode; }
    AnswerMode answering() const { return answerMode; }
    int hoveredCell() const { return hoverCell; }
    bool hoverIsArmed() const { return hoverArmed; }

    // The list on the practice page: the practice session's, or the mock exam's paper.
    Paper &paper();
    bool nextPending() const; // an automatic move to the next question is armed
    PracticeSession &practice() { return *practice_; }
    ExamSession &mockExam() { return *mock_; }

    ErrorCollectionPanel *ensureErrorCollection();
    // Hides each of these that has been made.
    static void hideEach(std::initializer_list<QWidget *> widgets);
    BankBrowserPanel *ensureBankBrowser();
    WelcomePanel *ensureWelcomePanel();

    // --- window shell (MainWindow.cpp) ---
    void hideAllPanels();
    void applySettings(int kind); // the settings dialog's OK
    void openSettings();
    void closeClicked();
    void showHistory();
    void showAbout();
    void openBankLink();
    void reloadBankBadge();
    void armDrag(const QPoint &globalPos);
    void startDrag(const QPoint &globalPos);
    // Set once the program must end (no bank could be opened): main() ends with this code.
    std::optional<int> exitCode() const { return exitCode_; }
    void openSettingsDialog(QWidget *parent);
    // Work the start leaves until the first question is on the screen, done on worker threads:
    // the learner's store read through, the panels' summary read ahead.
    void firstQuestionShown();

    // --- practice (MainWindowPractice.cpp) ---
    void answer(int value);
    void confirmMultiChoice();
    void boxTicked(int index);
    void setBoxes();
    void nextQuestion();
    void previousQuestion();
    void autoNext();

    // --- question page (MainWindowPage.cpp) ---
    void loadPage();
    void questionPageLoaded();
    void showQuestion(int index);
    void renderQuestion(const QString &text, const QString &picture);

    // --- modes and grid (MainWindowModes.cpp) ---
    void startSequentialPractice();
    void startInitialPractice();
    void startDifficultPractice();
    void startMockExam();
    void restartMode();
    void clearLoadingText();
    void commandLineExamDue();
    void drawGrid(int n, GridPainter::How how);
    void gridMouseMove(const QPoint &pos);
    void gridClick();
    void hoverTimeout();

    // --- mock-exam hand-in, error collection, bank browser (MainWindowReview.cpp) ---
    void handIn();
    void examClockTick();
    void showScore(int score, bool failedEarly);
    // MainWindowMockExam.cpp: at start, offers to continue a mock exam a crash interrupted.
    void offerResume();
    bool mockOfficial() const { return mock_->official(); }
    void retryWrong();
    void showErrorCollection();
    void showBankBrowser();

    // --- learning: progress store, topic practice, favourites, review (MainWindowLearning.cpp) ---
    // S toggles the favourite: fixed, beside the configurable answer and move keys.
    static constexpr int FavouriteKey = 83;
    TopicPracticePanel *ensureTopicPanel();
    // A learning panel (topic practice, statistics), made when first shown: in the pages' place,
    // and a list it asks for starts as topic practice.
    template<typename Panel>
    Panel *ensureLearningPanel(Panel *&panel, const char *name)
    {
        if (!panel) {
            panel = new Panel(this);
            panel->setObjectName(QLatin1String(name));
            panel->setGeometry(8, 87, 950, 434);
            panel->hide();
            addPanel(panel);
            connect(panel, &Panel::startRequested, this,
                    [this](const QList<int> &ids, const QString &title) { startIdList(Mode::Topic, ids, title); });
        }
        return panel;
    }
    void buildBrowserLearningControls();
    // Puts a panel of the window's body on a page of its own in the stack of panels.
    void addPanel(QWidget *panel);
    QString progressBank() const; // the bank's name in the store

    void showTopicPractice();
    void startIdList(Mode mode, const QList<int> &ids, const QString &title);
    void startReview();
    void toggleFavourite();
    // The question on show: the practice list's current entry or the bank browser's selected
    // row; 0 when none, with its fingerprint.
    int shownQuestion(QString *fingerprint);
    void removeCurrentFromReview();
    void refreshLearning(); // the due count, the stars and the key hints

    // --- reading aloud and the question's text size (MainWindowReading.cpp) ---
    // R reads the question aloud: fixed like S, beside the configurable keys.
    static constexpr int ReadAloudKey = 82;
    void readAloud();              // the question on show, from its start
    QString readAloudHint() const; // the key hint, while a voice is there
    void buildReadingControls();
    // Called for every question shown: a new one stops the reading, or starts it with 自动朗读.
    void questionShownForReading(int index, const ListEntry &e);

    // --- skin (MainWindowSkin.cpp) ---
    void showModeBackground(int mode);
    // Starts decoding a mode's background on a worker thread, for showModeBackground to take.
    void decodeModeBackgroundAhead(int mode);
    void resetAnswerButtons(int answer);
    void answerFeedback();
    // Loads a picture file into an image; a failure is reported and the old picture stays.
    bool loadPicture(ImageControl *image, const QString &file);
    const QPixmap &modeBackground() const { return background_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();         // MainWindowLayout.cpp
    void buildLearningControls(); // MainWindowLearning.cpp
    // 学习统计: its top-bar tile and panel (MainWindowStats.cpp).
    void buildStatsControls();
    void showStats();
    ImageControl *statsTile = nullptr;
    StatsPanel *statsPanel = nullptr; // made when first shown
    StatsPanel *ensureStatsPanel();
    ImageControl *learningTile(const char *name, int row, const QString &caption);
    void learningTileState(ImageControl *tile, int state);
    std::vector<int> learningIds_; // the list of topic practice or review, for 重新出题
    QString learningTitle_;
    void connectControls(); // MainWindowLayout.cpp
    void initialise();
    // Opens the bank of the settings and tells its failures; a third failure ends the program.
    bool openBank();
    // The bank changed under the window: the fallback, its message, and the mode afresh on it.
    void fallBackAfterChange();
    void endProgram(int code);
    std::optional<int> exitCode_;
    void keyReleased(int vk);
    void setModeTitle(const QString &prefix);
    void startPracticeMode(Mode mode, int listKind, int size, const QString &title, int background);
    ListEntry *entry(int i); // item(i), or null when the list has no such slot
    GridPainter::MarkOf gridMarks();
    void showVerdict(const ListEntry &e);
    void showAnswerPanel(const ListEntry &e);
    void armNextMove();
    void cancelNextMove(); // a manual move or a new list drops a pending automatic move
    void resetTally();     // counters and their labels, for a new list
    void keepCurrentInView();
    bool dragTo(QEvent *event); // moves the window while a drag without the window manager runs

    // Skin helpers.
    struct SkinImage
    {
        ImageControl *image;
        QString normal, hover, pressed;
        int answer; // answer value of an answer button, 0 for the top bar
    };
    void bindSkinImages();
    void showDesignPictures();
    void decodeStartPicturesAhead();
    void answerImageMove(const SkinImage &s);
    void answerImageLeave(const SkinImage &s);
    void barImageMove(const SkinImage &s);
    void barImageLeave(const SkinImage &s);
    void barImageDown(const SkinImage &s);
    const SkinImage *answerImageFor(int answer) const;
    bool loadSkinPicture(ImageControl *image, const QString &key);
    bool readPicture(const QString &file, QPixmap *out);

    std::vector<SkinImage> answerImages_;
    std::vector<SkinImage> barImages_;
    QHash<QString, QPixmap> pictures_;
    bool backgroundsChecked_ = false;
    bool backgroundUsable_[4] = {false, false, false, false};
    bool backgroundFailureReported_ = false;
    std::future<QImage> backgroundsDecoding_[4]; // decoded ahead on a worker thread
    // Read on worker threads while the web engine starts: see the constructor.
    std::future<QHash<QString, QImage>> picturesAhead_;
    std::future<std::unique_ptr<SysRecord>> sysAhead_;
    QElapsedTimer madeAt_;   // from the start of the constructor
    QPixmap background_;     // the mode's background, tiled behind the controls
    int backgroundMode_ = 0; // whose background_ is, 0 for none
        // The sessions of the practice page: answers are recorded through recorder_.
    std::unique_ptr<AnswerRecorder> recorder_;
    std::unique_ptr<PracticeSession> practice_;
    std::unique_ptr<ExamSession> mock_;
    bool mockMovePending_ = false;

    // MainWindowMockExam.cpp: the mock exam under 官方考试规则, and its saved state.
    void drawMockPaper();
    bool mockAnswerLocked();
    void mockAnswer(int value);
    void showMockProgress();
    void discardMockExam();
    void restoreMockExam(const ExamSnapshot &snapshot);
    const ExamSnapshot *resuming_ = nullptr;
    bool dragging_ = false;
    QPoint dragOffset_;
    // A press on the background arms a drag; it starts once the pointer has moved a little.
    bool dragArmed_ = false;
    QPoint pressPos_;

    // --- state and controls (objectName = the member's name); tests find the controls by name ---
    // --- state (all zero or false until construction sets it) ---
    std::unique_ptr<SysRecord> sysRecord;
    QuestionBank bank;
    SkinTable skin;
    int bankTotal = 0;
    int current = 0;
    AnswerMode answerMode = AnswerMode::None;
    Mode lastMode = Mode::None;
    int hoverCell = 0;
    bool boxesReady = false;
    bool hoverArmed = true;
    // --- controls (objectName = the member's name) ---
    QWidget *topBar = nullptr;
    ImageControl *sequentialTile = nullptr, *initialTile = nullptr, *difficultTile = nullptr, *mockExamTile = nullptr,
                 *errorCollectionTile = nullptr, *bankBrowserTile = nullptr, *historyTile = nullptr,
                 *settingsTile = nullptr, *aboutTile = nullptr, *closeTile = nullptr;
    QLabel *titleLabel = nullptr;
    QWidget *practicePage = nullptr;
    ResultsPanel *resultsPanel = nullptr;
    QStackedWidget *panels_ = nullptr; // one page for each panel of the body
    // Panels hidden at the start are made when first shown: null until then.
    ErrorCollectionPanel *errorCollection = nullptr;
    BankBrowserPanel *bankBrowser = nullptr;
    WelcomePanel *welcomePanel = nullptr;
    WelcomeBanner *banner = nullptr;
    QScrollArea *questionScroll = nullptr;
    QuestionView *questionView = nullptr;
    QWidget *choicePanel = nullptr, *trueFalsePanel = nullptr, *multiChoicePanel = nullptr;
    ImageControl *answerA = nullptr, *answerB = nullptr, *answerC = nullptr, *answerD = nullptr, *answerTrue = nullptr,
                 *answerFalse = nullptr;
    QCheckBox *optionBoxes[8] = {}; // chkA .. chkH
    QPushButton *confirmMultiButton = nullptr;
    QCheckBox *autoNextBox = nullptr, *showAnswerBox = nullptr;
    QPushButton *previousButton = nullptr, *nextButton = nullptr, *restartButton = nullptr, *handInButton = nullptr;
    QLabel *countdownLabel = nullptr, *remarkLabel = nullptr, *accuracyLabel = nullptr, *loadingLabel = nullptr,
           *scoreLabel = nullptr, *questionIdLabel = nullptr, *positionLabel = nullptr, *bankAuthorLabel = nullptr;
    QPlainTextEdit *answerMemo = nullptr;
    ImageControl *verdictImage = nullptr, *bankLogo = nullptr;
    QScrollArea *gridScroll = nullptr;
    GridView *grid = nullptr;
    QTimer *nextTimer = nullptr, *examClock = nullptr, *loadingTimer = nullptr, *hoverTimer = nullptr,
           *commandLineExamTimer = nullptr, *firstModeTimer = nullptr, *repaintTimer = nullptr;
    QLabel *mockProgressLabel = nullptr; // answered and unanswered, under official rules
    std::unique_ptr<ProgressStore> progress;
    std::unique_ptr<BankOverview> overview_; // what topic practice and the statistics show
    ImageControl *topicTile = nullptr, *reviewTile = nullptr;
    TopicPracticePanel *topicPanel = nullptr; // made when first shown
    QPushButton *favouriteButton = nullptr, *browserFavouriteButton = nullptr, *removeReviewButton = nullptr;
    QLabel *keyHintLabel = nullptr;
    QPushButton *readAloudButton = nullptr;
    TextZoom *textZoom = nullptr;
    int readIndex_ = 0, readId_ = 0; // the question the voice belongs to
};
