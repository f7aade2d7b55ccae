// ExamTerminal: the full-simulation exam, a full-screen window laid out like the exam terminal.
#pragma once

#include "core/QuestionBank.h"
#include "exam/ExamGrid.h"
#include "exam/ExamSkin.h"
#include "session/AnswerRecorder.h"
#include "session/ExamSession.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;
class ProgressStore;
class SkinTable;
struct ExamSnapshot;
struct SysRecord;

class ExamTerminal : public QDialog
{
    Q_OBJECT
public:
    // The settings record, the skin table and the learner's store stay the owner's; the window
    // reads the first two, and a handed-in paper goes into the store (none: nowhere).
    ExamTerminal(QWidget *owner, SysRecord *sys, const SkinTable *skin, ProgressStore *store = nullptr);
    ~ExamTerminal() override;

    // Still true when the window closes: the program ends. Only "切换完整版……(&Q)" clears it.
    bool stayInExam() const { return stayInExam_; }

    QuestionBank &bank() { return bank_; }
    Paper &paper() { return session_.paper(); }
    int currentQuestion() const { return current_; }
    int phase() const { return phase_; }
    int cellState(int i) const { return cellStates_[i]; }
    int hoverCell() const { return hover_; }
    // Shows question n of the paper, as a click on its grid cell does.
    void goToQuestion(int n) { showQuestion(n); }
    // 官方考试规则 as it was when the paper was drawn.
    bool officialRules() const { return session_.official(); }

signals:
    // "设置……(&C)": the owner opens its settings dialog, modally, before this returns.
    void settingsRequested();
    // After every hand-in (the paper is already recorded): the paper as answered, its score and
    // the seconds used.
    void handedIn(const Paper &paper, int score, int seconds);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void placeOnScreen();

    void firstShow();
    void startExam();
    void loginAndStart(); // the login card, then the countdown and a fresh exam
    void showQuestion(int n);
    void fitQuestionText();
    void readAloud(); // the question on show, from its start (button and R key)
    void layoutAnswerButtons(int letters);
    void answer(int code);
    void pressLetter(int index);
    // A letter or Enter on the keyboard: the answer button it stands for. False for another key.
    bool pressAnswerKey(int key, Qt::KeyboardModifiers modifiers);
    void recordAnswer(int value, bool armAutoNext);
    void confirmMultiple();
    void updateProgress();
    // The running exam's saved state, so a crash loses at most the last 10 s.
    void saveExam();
    void discardSavedExam();
    void showResumedExam();
    bool offerResume(); // true when the candidate continues the saved exam
    void resumeExam();
    void handIn(bool timedOut);
    void drawGrid();
    void drawCell(int i, const ExamGrid::CellColors &colors);
    void commitCanvas();
    QString pictureFolder();

    void loginDue();
    void clockTick();
    void autoNext();
    void previousQuestion();
    void nextQuestion();
    void handInClicked();
    void retake();
    void gridMouseMove(QPoint at);
    void gridClick();
    void menuClicked(QPoint globalAt);
    void logoClicked();
    void setupClick();
    void switchClick();
    void shutdownClick();
    void exitClick();
    void setStayOnTop(bool on);

    // Controls: tests find them by their object names, the members' names without the _.
    QWidget *terminalPanel_ = nullptr;
    QLabel *backgroundImage_ = nullptr;
    QLabel *menuButton_ = nullptr;
    QLabel *questionNumberLabel_ = nullptr;
    QLabel *questionLabel_ = nullptr;
    QScrollArea *questionScroll_ = nullptr; // scrolls a question too long even in the smallest type
    QLabel *pictureLabel_ = nullptr;
    QLabel *candidateNameLabel_ = nullptr;
    QLabel *candidateSexLabel_ = nullptr;
    QLabel *candidateClassLabel_ = nullptr;
    QLabel *candidateReasonLabel_ = nullptr;
    QPushButton *retakeButton_ = nullptr;
    std::array<QPushButton *, 8> letterButtons_{}; // A..H: btnA .. btnH
    QPushButton *confirmButton_ = nullptr;         // ends a multiple-choice answer
    QPushButton *trueButton_ = nullptr;
    QPushButton *falseButton_ = nullptr;
    QLabel *chosenAnswerLabel_ = nullptr;
    QPushButton *readAloudButton_ = nullptr; // hidden without a speech service
    QPushButton *previousButton_ = nullptr;
    QPushButton *nextButton_ = nullptr;
    QPushButton *handInButton_ = nullptr;
    QLabel *countdownLabel_ = nullptr;
    QLabel *progressLabel_ = nullptr; // answered and unanswered, under official rules
    QLabel *promptLabel_ = nullptr;
    QCheckBox *autoNextBox_ = nullptr;
    QLabel *gridLabel_ = nullptr;
    QLabel *logoLabel_ = nullptr;
    QMenu *controlMenu_ = nullptr;
    QTimer *loginTimer_ = nullptr;
    QTimer *clockTimer_ = nullptr;
    QTimer *autoNextTimer_ = nullptr;

    SysRecord *sys_;
    ExamSkin skin_;
    QuestionBank bank_;
    AnswerRecorder recorder_; // the paper into the learner's store at hand-in
    ExamSession session_;
    int current_ = -1;
    int hover_ = 0;
    int cellStates_[ExamGrid::Columns * 5 + 1] = {};
    int phase_ = 1;
    bool stayInExam_ = true;
    std::unique_ptr<ExamSnapshot> resume_; // the saved exam the next login continues
    bool resumeOffered_ = false;
    bool shown_ = false;
    int readQuestion_ = 0; // the question the voice belongs to
    QString folder_;
    bool folderRead_ = false;
    QImage canvas_;
};
