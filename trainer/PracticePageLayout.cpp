// PracticePage: where the page's controls sit, their captions and start states, and which of
// them tell which of the page's signals.
#include "trainer/PracticePage.h"

#include "gui/MessageBox.h"
#include "gui/SkinLook.h"
#include "gui/TextZoom.h"
#include "platform/ReadingOptions.h"
#include "trainer/Controls.h"
#include "trainer/QuestionGrid.h"
#include "trainer/QuestionView.h"
#include "trainer/WelcomePanel.h"
#include "trainer/WindowSkin.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace Controls;

PracticePage::PracticePage(QuestionBank *bank, WindowSkin *skin, QWidget *parent)
    : QWidget(parent)
    , bank_(bank)
    , skin_(skin)
{
    setObjectName(QStringLiteral("practicePage"));
    buildQuestionArea();
    buildAnswerControls();
    buildSideControls();
    showSkinColours();
    setFocusOrder();
    boxesReady_ = true;
}

PracticePage::~PracticePage() = default;

void PracticePage::buildQuestionArea()
{
    questionScroll_ = named(new QScrollArea(this), "questionScroll", QRect(-1, 3, 760, 265));
    questionScroll_->setFrameShape(QFrame::NoFrame);
    questionScroll_->setAccessibleName(QStringLiteral("题目"));
    questionScroll_->setFocusPolicy(Qt::NoFocus); // its arrows are the list's
    questionView_ = new QuestionView;
    questionView_->setObjectName(QStringLiteral("questionView"));
    questionView_->setAccessibleName(QStringLiteral("题目"));
    questionView_->setFixedSize(759, 260);
    questionScroll_->setWidget(questionView_);
    // The page loads in the web engine's own process while the rest of the window is built.
    loadPage();
    connect(questionView_, &QuestionView::documentComplete, this, [this] {
        emit pageLoaded();
        // A page loaded again starts at its own size: the kept one goes back on.
        questionView_->setZoomFactor(ReadingOptions::textZoom() * SkinLook::appliedTextScale());
    });
    connect(questionView_, &QuestionView::renderFailed, this,
            [] { MessageBox::information(QStringLiteral("ie控件出现错误")); });
}

void PracticePage::buildAnswerControls()
{
    choicePanel_ = panel(this, "choicePanel", QRect(7, 270, 337, 42));
    answerA_ = image(choicePanel_, "answerA", QRect(8, 0, 59, 45), QStringLiteral("A"));
    answerB_ = image(choicePanel_, "answerB", QRect(92, 0, 59, 45), QStringLiteral("B"));
    answerC_ = image(choicePanel_, "answerC", QRect(176, 0, 59, 45), QStringLiteral("C"));
    answerD_ = image(choicePanel_, "answerD", QRect(260, 0, 59, 45), QStringLiteral("D"));
    trueFalsePanel_ = panel(this, "trueFalsePanel", QRect(79, 270, 177, 44));
    answerTrue_ = image(trueFalsePanel_, "answerTrue", QRect(10, 0, 59, 45), QStringLiteral("√"));
    answerFalse_ = image(trueFalsePanel_, "answerFalse", QRect(104, 0, 59, 45), QStringLiteral("×"));
    choicePanel_->setAccessibleName(QStringLiteral("选择题答案"));
    trueFalsePanel_->setAccessibleName(QStringLiteral("判断题答案"));
    const std::array<ImageControl *, 6> answers = answerImages();
    static const char *const answerNames[6] = {"选项A", "选项B", "选项C", "选项D", "错误", "正确"};
    for (int i = 0; i < 6; ++i) {
        answers[i]->makeButton(QString::fromUtf8(answerNames[i]));
        answers[i]->setCursor(Qt::PointingHandCursor);
        connect(answers[i], &ImageControl::clicked, this, [this, i] { emit answerChosen(i + 1); });
    }
    // Until a question shows, no answer panel: the page tells which one it needs.
    choicePanel_->hide();
    trueFalsePanel_->hide();

    multiChoicePanel_ = panel(this, "multiChoicePanel", QRect(3, 271, 462, 42));
    multiChoicePanel_->setAccessibleName(QStringLiteral("多选题答案"));
    static const char *const boxNames[8] = {"chkA", "chkB", "chkC", "chkD", "chkE", "chkF", "chkG", "chkH"};
    for (int i = 0; i < 8; ++i) {
        optionBoxes_[i] = check(multiChoicePanel_, boxNames[i], QPoint(8 + 44 * i, 11),
                                QString(QLatin1Char(char('A' + i))), false);
        optionBoxes_[i]->setAccessibleName(QStringLiteral("选项") + QLatin1Char(char('A' + i)));
        connect(optionBoxes_[i], &QCheckBox::clicked, this, [this, i](bool ticked) {
            if (ticked && boxesReady_)
                emit optionTicked(i);
        });
    }
    confirmMultiButton_ = button(multiChoicePanel_, "confirmMultiButton", QRect(372, 5, 80, 32),
                                 QStringLiteral("完成"));
    connect(confirmMultiButton_, &QPushButton::clicked, this, &PracticePage::multipleConfirmed);
    multiChoicePanel_->hide();

    autoNextBox_ = check(this, "autoNextBox", QPoint(5, 320), QStringLiteral("自动进入下一题"), true);
    connect(autoNextBox_, &QCheckBox::toggled, this, &PracticePage::autoNextToggled);
    showAnswerBox_ = check(this, "showAnswerBox", QPoint(123, 321), QStringLiteral("是否显示答案"), true);
    previousButton_ = button(this, "previousButton", QRect(238, 320, 73, 33), QStringLiteral("上一题"));
    nextButton_ = button(this, "nextButton", QRect(317, 320, 73, 33), QStringLiteral("下一题"));
    restartButton_ = button(this, "restartButton", QRect(396, 323, 73, 33), QStringLiteral("重新出题"));
    connect(previousButton_, &QPushButton::clicked, this, &PracticePage::previousClicked);
    connect(nextButton_, &QPushButton::clicked, this, &PracticePage::nextClicked);
    connect(restartButton_, &QPushButton::clicked, this, &PracticePage::restartClicked);
}

void PracticePage::buildSideControls()
{
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    // Right of the answer memo, where nothing else shows during a mock exam.
    countdownLabel_ = label(this, "countdownLabel", QPoint(689, 296), 268, red, QStringLiteral("还有:"));
    countdownLabel_->hide();
    answerMemo_ = named(new QPlainTextEdit(this), "answerMemo", QRect(475, 274, 208, 43));
    answerMemo_->setReadOnly(true);
    answerMemo_->setFocusPolicy(Qt::NoFocus);
    answerMemo_->setAccessibleName(QStringLiteral("答案"));
    remarkLabel_ = label(this, "remarkLabel", QPoint(689, 273), 260, red);
    accuracyLabel_ = label(this, "accuracyLabel", QPoint(493, 323), 210, blue);
    accuracyLabel_->hide();
    loadingLabel_ = label(this, "loadingLabel", QPoint(716, 225), 150, red);
    scoreLabel_ = label(this, "scoreLabel", QPoint(765, 242), 190, blue);
    scoreLabel_->hide();
    questionIdLabel_ = label(this, "questionIdLabel", QPoint(791, 216), 165, Qt::black, QStringLiteral("本题ID："));
    verdictImage_ = image(this, "verdictImage", QRect(791, 40, 137, 131), QString(), ImageControl::Fit);
    verdictImage_->setAccessibleName(QStringLiteral("判定"));
    handInButton_ = button(this, "handInButton", QRect(805, 177, 81, 33), QStringLiteral("交卷"));
    handInButton_->hide();
    connect(handInButton_, &QPushButton::clicked, this, &PracticePage::handInClicked);
    positionLabel_ = label(this, "positionLabel", QPoint(847, 9), 110, red);

    grid_ = new QuestionGrid(this);
    grid_->setGeometry(1, 358, 816, 132);
    grid_->setAccessibleName(QStringLiteral("题号表"));
    // Wide enough for every column of the grid, the scroll bar beside it.
    grid_->resize(GridPainter::Width + 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width(),
                  grid_->height());

    bankLogo_ = image(this, "bankLogo", QRect(819, 358, 142, 132), QString(), ImageControl::Fit);
    bankLogo_->setCursor(Qt::PointingHandCursor);
    bankLogo_->makeButton(QStringLiteral("题库主页"));
    connect(bankLogo_, &ImageControl::clicked, this, &PracticePage::bankLinkClicked);
    bankAuthorLabel_ = label(this, "bankAuthorLabel", QPoint(704, 333), 10, blue);
    bankAuthorLabel_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    bankAuthorLabel_->setCursor(Qt::PointingHandCursor);
    bankAuthorLabel_->installEventFilter(this);
    banner_ = new WelcomeBanner(this);
    banner_->setObjectName(QStringLiteral("banner"));
    banner_->move(22, 488);
    banner_->setAccessibleName(QStringLiteral("欢迎"));

    // Right of the question, under the verdict picture; the mock exam's 交卷 sits left of it.
    favouriteButton_ = button(this, "favouriteButton", QRect(890, 178, 66, 30), QStringLiteral("☆ 收藏 S"));
    favouriteButton_->setToolTip(QStringLiteral("收藏这道题（S 键）"));
    connect(favouriteButton_, &QPushButton::clicked, this, &PracticePage::favouriteClicked);
    // In 交卷's place, which only the mock exam shows: 本题ID below stays clear.
    removeReviewButton_ = button(this, "removeReviewButton", QRect(790, 178, 82, 30),
                                 QStringLiteral("移出错题复习"));
    removeReviewButton_->hide();
    connect(removeReviewButton_, &QPushButton::clicked, this, &PracticePage::removeFromReviewClicked);
    keyHintLabel_ = new QLabel(this);
    keyHintLabel_->setObjectName(QStringLiteral("keyHintLabel"));
    keyHintLabel_->setTextFormat(Qt::PlainText);
    keyHintLabel_->setGeometry(5, 341, 232, 16);
    keyHintLabel_->setStyleSheet(QStringLiteral("color: #7a8491; font-size: 11px;"));
    keyHintLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Top left of the column right of the question, beside the position.
    readAloudButton_ = button(this, "readAloudButton", QRect(775, 6, 62, 26), QStringLiteral("朗读 R"));
    readAloudButton_->setToolTip(QStringLiteral("朗读这道题（R 键）"));
    readAloudButton_->setAccessibleName(QStringLiteral("朗读"));
    connect(readAloudButton_, &QPushButton::clicked, this, &PracticePage::readAloudClicked);
    // A skin of large text (高对比度) enlarges the learner's own size.
    textZoom_ = new TextZoom(questionScroll_, [this](double factor) {
        questionView_->setZoomFactor(factor * SkinLook::appliedTextScale());
    });
    questionView_->setZoomFactor(ReadingOptions::textZoom() * SkinLook::appliedTextScale());

    // Over the remark, in the countdown's colour: shown only during an exam under official rules.
    mockProgressLabel_ = new QLabel(this);
    mockProgressLabel_->setObjectName(QStringLiteral("mockProgressLabel"));
    mockProgressLabel_->setTextFormat(Qt::PlainText);
    mockProgressLabel_->setGeometry(countdownLabel_->x(), countdownLabel_->y() - 22, countdownLabel_->width(), 20);
    mockProgressLabel_->setPalette(countdownLabel_->palette());
    mockProgressLabel_->hide();

    loadingTimer_ = timer(this, "loadingTimer", 1000, true);
    connect(loadingTimer_, &QTimer::timeout, this, &PracticePage::clearLoading);
}

void PracticePage::setFocusOrder()
{
    // Along the page as it reads: the answers, the boxes and buttons under them, the column
    // right of the question top down, then the bank's logo. Hidden ones are passed over.
    const QList<QWidget *> order = focusOrder();
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QList<QWidget *> PracticePage::focusOrder() const
{
    QList<QWidget *> order{answerA_, answerB_, answerC_, answerD_, answerTrue_, answerFalse_};
    for (QCheckBox *box : optionBoxes_)
        order << box;
    order << confirmMultiButton_ << autoNextBox_ << showAnswerBox_ << previousButton_ << nextButton_ << restartButton_
          << readAloudButton_ << handInButton_ << favouriteButton_ << removeReviewButton_ << bankLogo_;
    return order;
}

std::array<ImageControl *, 6> PracticePage::answerImages() const
{
    return {answerA_, answerB_, answerC_, answerD_, answerFalse_, answerTrue_};
}

void PracticePage::showSkinColours()
{
    const SkinTable &skin = skin_->table();
    questionView_->setPageStyle(SkinLook::pageStyle(skin), SkinLook::colour(skin, "page_background", Qt::white));
    grid_->setPlainColours(SkinLook::colour(skin, "pal_window", GridPainter::Face),
                           SkinLook::colour(skin, "pal_text", GridPainter::Black));
}

void PracticePage::showSkin()
{
    showSkinColours();
    questionView_->setZoomFactor(ReadingOptions::textZoom() * SkinLook::appliedTextScale());
}
