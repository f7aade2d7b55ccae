// PracticePage: the page a list is answered on: the question, the answer buttons and boxes, the
// grid, the verdict and explanation, the tally, the mock exam's countdown and the key hints. The
// window draws the entry on show into it; it tells the learner's actions by signals.
#pragma once

#include <QList>
#include <QWidget>

#include <array>

struct ListEntry;
class ImageControl;
class QuestionBank;
class QuestionGrid;
class QuestionView;
class TextZoom;
class WelcomeBanner;
class WindowSkin;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;

class PracticePage : public QWidget
{
    Q_OBJECT
public:
    // The page reads the bank's pictures and keys; the skin gives the answer buttons and the
    // verdict their pictures. Both stay the window's.
    PracticePage(QuestionBank *bank, WindowSkin *skin, QWidget *parent = nullptr);
    ~PracticePage() override;

    QuestionView *questionView() const { return questionView_; }
    // The skin's colours and text size on the question page, again after the skin changed.
    void showSkin();
    QuestionGrid *grid() const { return grid_; }
    // The controls Tab visits, in its order: along the page as it shows.
    QList<QWidget *> focusOrder() const;
    // A, B, C, D, × and √: the images of answers 1 … 6.
    std::array<ImageControl *, 6> answerImages() const;

    // Loads the page template again: a new list starts on a fresh page.
    void loadPage();
    // Entry e, the index-th of count: its boxes, verdict, position, question, explanation and
    // answer buttons. practice: answers are judged at once (no mock exam).
    void showEntry(const ListEntry &e, int index, int count, bool practice);
    // Only what the question page shows of e: its question and explanation (the page draws in its
    // own process; showing e again sends nothing new).
    void showOnPage(const ListEntry &e, bool practice);
    bool trueFalseShown() const; // the keys then mean √ and ×
    bool multipleShown() const;  // the keys then tick the boxes
    int tickedOptions() const;   // the ticked boxes as an answer's option bits
    int optionsShown() const;    // the boxes of the question on show: its options A …
    // A box ticked or unticked by its key, as a click on it does; nothing for a box not shown.
    void pressOption(int index);

    bool autoNext() const; // "自动进入下一题"
    void setAutoNext(bool on);

    // The practice tally: hidden as before any answer, or the right ones of those answered.
    void resetTally();
    void showTally(int right, int answered);
    void hideTally();
    // "题库加载中……" while a list is built; cleared now or a second later.
    void showLoading();
    void clearLoadingSoon();
    void clearLoading();

    // The mock exam's 交卷 and countdown, its text, and the answered count under official rules.
    void showExamControls(bool shown);
    void setCountdown(const QString &text);
    void showExamProgress(bool shown);
    void setExamProgress(const QString &text);

    // The bank's logo and author line, or none while no bank is open.
    void showBankBadge(bool open);
    // The favourite button's star, whether there is a question to star, 移出错题复习, the key hint.
    void showLearning(bool starred, bool canStar, bool removable, const QString &keyHint);
    void setReadAloudShown(bool shown);

signals:
    void answerChosen(int value);  // 1 … 4 for A … D, 5 ×, 6 √
    void optionTicked(int index);  // a box ticked (0 = A)
    void multipleConfirmed();      // 完成
    void autoNextToggled(bool on); // 自动进入下一题 ticked or unticked, by the learner or the program
    void previousClicked();
    void nextClicked();
    void restartClicked(); // 重新出题
    void handInClicked();  // 交卷
    void favouriteClicked();
    void removeFromReviewClicked();
    void readAloudClicked();
    void bankLinkClicked(); // the bank's logo or author line
    void pageLoaded();      // the template is there: entries can show

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSkinColours(); // the question page's and the grid's
    void buildQuestionArea();
    void buildAnswerControls();
    void buildSideControls();
    void setFocusOrder();
    void showVerdict(const ListEntry &e, bool practice);
    void showAnswerPanel(const ListEntry &e);
    void renderQuestion(const QString &text, const QString &picture);
    void setBoxes(const ListEntry &e);

    QuestionBank *bank_;
    WindowSkin *skin_;
    bool boxesReady_ = false;
    QScrollArea *questionScroll_ = nullptr;
    QuestionView *questionView_ = nullptr;
    TextZoom *textZoom_ = nullptr;
    QWidget *choicePanel_ = nullptr, *trueFalsePanel_ = nullptr, *multiChoicePanel_ = nullptr;
    ImageControl *answerA_ = nullptr, *answerB_ = nullptr, *answerC_ = nullptr, *answerD_ = nullptr,
                 *answerTrue_ = nullptr, *answerFalse_ = nullptr;
    std::array<QCheckBox *, 8> optionBoxes_{}; // chkA .. chkH
    QPushButton *confirmMultiButton_ = nullptr;
    QCheckBox *autoNextBox_ = nullptr, *showAnswerBox_ = nullptr;
    QPushButton *previousButton_ = nullptr, *nextButton_ = nullptr, *restartButton_ = nullptr, *handInButton_ = nullptr;
    QLabel *countdownLabel_ = nullptr, *remarkLabel_ = nullptr, *accuracyLabel_ = nullptr, *loadingLabel_ = nullptr,
           *scoreLabel_ = nullptr, *questionIdLabel_ = nullptr, *positionLabel_ = nullptr, *bankAuthorLabel_ = nullptr,
           *keyHintLabel_ = nullptr, *mockProgressLabel_ = nullptr;
    QPlainTextEdit *answerMemo_ = nullptr;
    ImageControl *verdictImage_ = nullptr, *bankLogo_ = nullptr;
    QuestionGrid *grid_ = nullptr;
    WelcomeBanner *banner_ = nullptr;
    QPushButton *favouriteButton_ = nullptr, *removeReviewButton_ = nullptr, *readAloudButton_ = nullptr;
    QTimer *loadingTimer_ = nullptr;
};
