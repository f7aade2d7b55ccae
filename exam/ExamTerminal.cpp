// The full-simulation exam window.
#include "exam/ExamTerminal.h"

#include "core/SkinTable.h"
#include "core/BankFolder.h"
#include "core/Answer.h"
#include "core/ExamSnapshot.h"
#include "session/ExamClock.h"
#include "platform/LearnerOptions.h"
#include "platform/ReadingOptions.h"
#include "platform/Speech.h"
#include "gui/SkinPicture.h"
#include "gui/SpokenText.h"
#include "gui/TextZoom.h"
#include "platform/AppConfig.h"
#include "gui/Desktop.h"
#include "gui/MessageBox.h"
#include "gui/Power.h"
#include "core/SysRecord.h"
#include "exam/ExamLoginCard.h"
#include "exam/ExamArt.h"
#include "exam/ExamRules.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace {

constexpr quint32 FormColor = 14215660; // red 236, green 233, blue 216
const QString StartCountdown = QStringLiteral("45:00");

// Type sizes the question text may take, largest first; below the last it scrolls.
constexpr int QuestionPixels = 16;
constexpr int SmallestQuestionPixels = 12;

// Where the answer buttons sit inside the 答题 box, right of the "请选择答案：" caption.
constexpr int ButtonsLeft = 406;
constexpr int ButtonsRight = 780;
constexpr int ButtonsTop = 292;
constexpr int ButtonHeight = 40;
constexpr int ButtonGap = 6;

QLabel *label(QWidget *parent, const char *name, QRect geometry, int pixels, const QString &color)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPixelSize(pixels);
    l->setFont(f);
    if (!color.isEmpty())
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, QRect geometry, int pixels = 0)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    // Enter must never press a button the candidate did not choose (hand-in above all): Tab
    // stops on each button, and only Space presses the one the focus shows.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    if (pixels) {
        QFont f = b->font();
        f.setPixelSize(pixels);
        f.setBold(true);
        b->setFont(f);
    }
    return b;
}

QTimer *timer(QObject *parent, const char *name, bool singleShot)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setInterval(ExamClock::secondMs());
    t->setSingleShot(singleShot);
    return t;
}

} // namespace

ExamTerminal::ExamTerminal(QWidget *owner, SysRecord *sys, const SkinTable *skin, ProgressStore *store)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , sys_(sys)
    , skin_(ExamSkin::read(skin))
    , recorder_(bank_, store)
    , session_(ExamSession::Kind::FullScreen, &recorder_)
    , canvas_(ExamGrid::CanvasSize, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("Form_moni"));
    setWindowTitle(QStringLiteral("明途学驾模拟考试"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ExamGrid::fromWindowsColor(FormColor));
    setPalette(pal);
    setAutoFillBackground(true);
    canvas_.fill(Qt::white);
    for (int &s : cellStates_)
        s = ExamGrid::Unanswered;

    buildControls();
    placeOnScreen();

    loginTimer_ = timer(this, "loginTimer", true);
    clockTimer_ = timer(this, "clockTimer", false);
    autoNextTimer_ = timer(this, "autoNextTimer", true);
    connect(loginTimer_, &QTimer::timeout, this, &ExamTerminal::loginDue);
    connect(clockTimer_, &QTimer::timeout, this, &ExamTerminal::clockTick);
    connect(autoNextTimer_, &QTimer::timeout, this, &ExamTerminal::autoNext);
    loginTimer_->start();
}

ExamTerminal::~ExamTerminal()
{
    Speech::voice().stop(); // the exam's question is not read on after it closes
}

void ExamTerminal::buildControls()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("terminalPanel"));
    panel->setAccessibleName(QStringLiteral("考试终端"));
    panel->setFixedSize(825, 595);
    panel->setFrameShape(QFrame::NoFrame);
    // The terminal's casing behind the drawn screen and the grid.
    panel->setStyleSheet(
        QStringLiteral("#terminalPanel { background: #c8d8ee; border: 1px solid #3a6ea5; border-radius: 4px; }"));
    terminalPanel_ = panel;

    backgroundImage_ = label(terminalPanel_, "backgroundImage", QRect(ExamArt::BackgroundOffset, QSize(784, 419)), 12,
                             {});
    backgroundImage_->setPixmap(ExamArt::terminalBackground());

    questionNumberLabel_ = label(terminalPanel_, "questionNumberLabel", QRect(146, 31, 35, 22), 16,
                                 QStringLiteral("blue"));
    questionNumberLabel_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    questionScroll_ = new QScrollArea(terminalPanel_);
    questionScroll_->setObjectName(QStringLiteral("questionScroll"));
    questionScroll_->setAccessibleName(QStringLiteral("题目"));
    questionScroll_->setGeometry(181, 36, 325, 208);
    questionScroll_->setFrameShape(QFrame::NoFrame);
    questionScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    questionScroll_->setWidgetResizable(true);
    questionScroll_->setFocusPolicy(Qt::NoFocus);
    questionScroll_->viewport()->setAutoFillBackground(false);
    questionScroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    questionLabel_ = label(nullptr, "questionLabel", QRect(0, 0, 325, 208), QuestionPixels, QStringLiteral("black"));
    questionLabel_->setWordWrap(true);
    questionLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    questionScroll_->setWidget(questionLabel_);
    pictureLabel_ = label(terminalPanel_, "pictureLabel", QRect(512, 27, 274, 217), 12, {});
    pictureLabel_->setAlignment(Qt::AlignCenter);
    pictureLabel_->hide();

    const QString navy = QStringLiteral("navy");
    candidateNameLabel_ = label(terminalPanel_, "candidateNameLabel", QRect(72, 269, 100, 20), 14, navy);
    candidateSexLabel_ = label(terminalPanel_, "candidateSexLabel", QRect(72, 295, 100, 20), 14, navy);
    candidateClassLabel_ = label(terminalPanel_, "candidateClassLabel", QRect(72, 318, 100, 20), 14, navy);
    candidateReasonLabel_ = label(terminalPanel_, "candidateReasonLabel", QRect(72, 344, 100, 20), 14, navy);
    candidateNameLabel_->setText(skin_.name);
    candidateSexLabel_->setText(skin_.sex);
    candidateReasonLabel_->setText(skin_.reason);
    candidateClassLabel_->setText(skin_.vehicle);

    retakeButton_ = button(terminalPanel_, "retakeButton", QStringLiteral("重新考试（正式考试时没有重来的机会）"),
                           QRect(547, 338, 233, 30));
    retakeButton_->hide();
    for (int i = 0; i < ExamRules::MaxLetters; ++i) {
        const QString letter(QChar('A' + i));
        const QByteArray name = "btn" + letter.toLatin1();
        letterButtons_[size_t(i)] = button(terminalPanel_, name.constData(), letter,
                                           QRect(ButtonsLeft, ButtonsTop, 68, ButtonHeight), 24);
        letterButtons_[size_t(i)]->setAccessibleName(QStringLiteral("选项") + letter);
        letterButtons_[size_t(i)]->setToolTip(QStringLiteral("%1 键").arg(letter));
    }
    trueButton_ = button(terminalPanel_, "trueButton", QStringLiteral("√"),
                         QRect(ButtonsLeft, ButtonsTop, 95, ButtonHeight), 24);
    falseButton_ = button(terminalPanel_, "falseButton", QStringLiteral("X"),
                          QRect(ButtonsLeft + 95 + ButtonGap, ButtonsTop, 95, ButtonHeight), 24);
    // A screen reader would read the signs as letters.
    trueButton_->setAccessibleName(QStringLiteral("正确"));
    falseButton_->setAccessibleName(QStringLiteral("错误"));
    confirmButton_ = button(terminalPanel_, "confirmButton", QStringLiteral("确认答案"),
                            QRect(ButtonsLeft, 338, 100, 30), 14);
    confirmButton_->hide();
    trueButton_->setToolTip(QStringLiteral("√（A 键）"));
    falseButton_->setToolTip(QStringLiteral("×（B 键）"));
    confirmButton_->setToolTip(QStringLiteral("确认答案（Enter 键）"));
    chosenAnswerLabel_ = label(terminalPanel_, "chosenAnswerLabel", QRect(286, 336, 110, 32), 24,
                               QStringLiteral("red"));
    // In the 考台 box beside 考生照片, clear of the question; only while a speech service answers.
    readAloudButton_ = button(terminalPanel_, "readAloudButton", QStringLiteral("朗读"), QRect(101, 179, 38, 22));
    readAloudButton_->setToolTip(QStringLiteral("朗读这道题（R 键）"));
    readAloudButton_->setVisible(Speech::voice().available());
    connect(&Speech::voice(), &Voice::availabilityChanged, readAloudButton_, &QWidget::setVisible);
    connect(readAloudButton_, &QPushButton::clicked, this, &ExamTerminal::readAloud);
    // The question's text size as the learner set it on the practice page, changed here too.
    new TextZoom(questionScroll_, [this](double) { fitQuestionText(); });

    previousButton_ = button(terminalPanel_, "previousButton", QStringLiteral("上一题"), QRect(537, 384, 75, 28));
    nextButton_ = button(terminalPanel_, "nextButton", QStringLiteral("下一题"), QRect(616, 384, 75, 28));
    handInButton_ = button(terminalPanel_, "handInButton", QStringLiteral("交卷"), QRect(711, 384, 72, 28));

    countdownLabel_ = label(terminalPanel_, "countdownLabel", QRect(31, 392, 140, 30), 21, QStringLiteral("red"));
    countdownLabel_->setText(StartCountdown);
    progressLabel_ = label(terminalPanel_, "progressLabel", QRect(14, 411, 160, 17), 12, QStringLiteral("#103c78"));
    progressLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    progressLabel_->hide();
    // Two lines high: the stock prompts with the official rules' note take two.
    promptLabel_ = label(terminalPanel_, "promptLabel", QRect(184, 394, 342, 36), 12, QStringLiteral("#103c78"));
    promptLabel_->setWordWrap(true);
    promptLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    autoNextBox_ = new QCheckBox(QStringLiteral("自动下一题"), terminalPanel_);
    autoNextBox_->setObjectName(QStringLiteral("autoNextBox"));
    autoNextBox_->setGeometry(542, 413, 120, 17);
    autoNextBox_->setFocusPolicy(Qt::TabFocus);
    connect(autoNextBox_, &QCheckBox::toggled, this, [this](bool on) {
        session_.setAutoNext(on);
        saveExam(); // a resume gives the box back as the candidate left it
    });
    // No style sheet: one would take away the unticked box's frame.

    gridLabel_ = label(terminalPanel_, "gridLabel", QRect(QPoint(6, 431), ExamGrid::CanvasSize), 12, {});
    gridLabel_->setMouseTracking(true);
    gridLabel_->installEventFilter(this);
    gridLabel_->setAccessibleName(QStringLiteral("题号表"));

    menuButton_ = label(terminalPanel_, "menuButton", QRect(734, 0, 91, 65), 12, {});
    // The skin's twice-size twin on a screen of 1.5 or 2 device pixels a pixel.
    QPixmap close = QPixmap::fromImage(SkinPicture::read(skin_.closePicture, SkinPicture::screenRatio()));
    if (close.isNull())
        close = ExamArt::closeButton();
    menuButton_->setPixmap(close);
    menuButton_->setCursor(Qt::PointingHandCursor);
    menuButton_->installEventFilter(this);
    menuButton_->setAccessibleName(QStringLiteral("菜单"));

    logoLabel_ = label(this, "logoLabel", QRect(0, 0, 361, 121), 12, {});
    logoLabel_->setPixmap(ExamArt::logo());
    logoLabel_->setCursor(Qt::PointingHandCursor);
    logoLabel_->installEventFilter(this);
    terminalPanel_->raise(); // on small screens the panel stays usable above the logo

    controlMenu_ = new QMenu(this);
    controlMenu_->setObjectName(QStringLiteral("controlMenu"));
    controlMenu_->addAction(QStringLiteral("设置……(&C)"), this, &ExamTerminal::setupClick);
    controlMenu_->addAction(QStringLiteral("切换完整版……(&Q)"), this, &ExamTerminal::switchClick);
    controlMenu_->addAction(QStringLiteral("关机(&S)"), this, &ExamTerminal::shutdownClick);
    controlMenu_->addAction(QStringLiteral("退出(&E)"), this, &ExamTerminal::exitClick);

    for (int i = 0; i < ExamRules::MaxLetters; ++i)
        connect(letterButtons_[size_t(i)], &QPushButton::clicked, this, [this, i] { pressLetter(i); });
    connect(trueButton_, &QPushButton::clicked, this, [this] { answer(Answer::True); });
    connect(falseButton_, &QPushButton::clicked, this, [this] { answer(Answer::False); });
    connect(confirmButton_, &QPushButton::clicked, this, &ExamTerminal::confirmMultiple);
    connect(previousButton_, &QPushButton::clicked, this, &ExamTerminal::previousQuestion);
    connect(nextButton_, &QPushButton::clicked, this, &ExamTerminal::nextQuestion);
    connect(handInButton_, &QPushButton::clicked, this, &ExamTerminal::handInClicked);
    connect(retakeButton_, &QPushButton::clicked, this, &ExamTerminal::retake);
}

void ExamTerminal::placeOnScreen()
{
    const QScreen *screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen()
                                                                       : QGuiApplication::primaryScreen();
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(s);
    terminalPanel_->move((s.width() - terminalPanel_->width()) / 2, (s.height() - terminalPanel_->height()) / 2);
    logoLabel_->move(s.width() - logoLabel_->width() - 20, s.height() - logoLabel_->height() - 20);
}

// --- showing and starting ------------------------------------------------------------------

void ExamTerminal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        firstShow();
    }
}

void ExamTerminal::firstShow()
{
    bank_.setFailureReporter(MessageBox::reporter(this));
    bank_.setChangeHandler([this] {
        QTimer::singleShot(0, this, [this] {
            const QuestionBank::Opening opening = bank_.openFallbackAfterChange();
            MessageBox::show(opening.failures, this);
            if (opening.gaveUp)
                done(QDialog::Rejected);
            else if (clockTimer_->isActive())
                startExam(); // the exam being sat goes on, on the other bank
            else
                loginAndStart(); // met at the hand-in or 重考: the card and the clock, as a retake has
        });
    });
    const QuestionBank::Opening opening = bank_.open(sys_ ? sys_->bankPath() : QString());
    if (opening.gaveUp)
        loginTimer_->stop(); // no login over the messages of an exam that cannot start
    MessageBox::show(opening.failures, this);
    if (opening.gaveUp) {
        // The program ends: the window closes once its event loop runs.
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
        return;
    }
    startExam();
}

void ExamTerminal::startExam()
{
    // Without an open bank (its failure was reported by Open) the paper stays empty.
    const bool official = LearnerOptions::officialRules();
    Paper paper;
    if (bank_.connected && official)
        paper = Paper::official(bank_, ExamRules::Questions);
    else if (bank_.connected)
        paper = Paper::build(bank_, QuestionBank::RandomPaper, ExamRules::Questions);
    session_.setSaving(clockTimer_->isActive()); // from the login on
    session_.setAutoNext(autoNextBox_->isChecked());
    session_.start(std::move(paper), official, ExamRules::Seconds);
    // Under official rules the time sits higher, above the counts.
    countdownLabel_->setGeometry(official ? QRect(31, 384, 140, 28) : QRect(31, 392, 140, 30));
    progressLabel_->setVisible(official);
    updateProgress();
    current_ = 1;
    phase_ = 1;
    for (int &s : cellStates_)
        s = ExamGrid::Unanswered;
    retakeButton_->hide();
    candidateClassLabel_->setText(ExamRules::vehicleClass(bank_.path(), skin_.vehicle));
    drawGrid();
    showQuestion(1);
}

void ExamTerminal::loginAndStart()
{
    loginTimer_->stop();
    // The card stands over the paper to be sat, so its question 1 is the exam's; the clock
    // waits for the login.
    if (!resume_) {
        clockTimer_->stop();
        startExam();
    }
    QPointer<ExamTerminal> self(this);
    QPointer<ExamLoginCard> card = new ExamLoginCard(this);
    card->setCandidate(ExamRules::cardText(AppConfig::instance().candidateNumber, skin_.name, skin_.sex, skin_.reason,
                                           ExamRules::vehicleClass(bank_.path(), skin_.vehicle)));
    card->exec();
    if (!self)
        return;
    delete card;
    clockTimer_->start();
    session_.setSaving(true);
    if (resume_) {
        resumeExam();
        return;
    }
    countdownLabel_->setText(StartCountdown);
    saveExam();
}

void ExamTerminal::loginDue()
{
    if (!resumeOffered_) {
        resumeOffered_ = true;
        if (!offerResume())
            discardSavedExam();
    }
    loginAndStart();
}

// --- the saved exam -----------------------------------------------------------------------

void ExamTerminal::saveExam()
{
    // Saved only while the candidate sits it: after the login, before the hand-in.
    if (phase_ != 1 || !clockTimer_->isActive())
        return;
    session_.setCurrent(current_);
    session_.save();
}

void ExamTerminal::discardSavedExam()
{
    resume_.reset();
    ExamSession::discardSaved(ExamSession::Kind::FullScreen);
}

bool ExamTerminal::offerResume()
{
    QString why;
    std::optional<ExamSnapshot> s = ExamSession::resumable(ExamSession::Kind::FullScreen, bank_, &why);
    if (!s) {
        if (!why.isEmpty())
            MessageBox::information(why, QString(), this);
        return false;
    }
    if (!MessageBox::question(QStringLiteral("上次的考试没有完成，是否继续？"), QString(), this))
        return false;
    resume_ = std::make_unique<ExamSnapshot>(*s);
    return true;
}

void ExamTerminal::resumeExam()
{
    const ExamSnapshot s = *resume_;
    resume_.reset();
    phase_ = 1;
    session_.resume(Paper::ofIds(bank_, s.ids), s, ExamRules::Seconds);
    {
        const QSignalBlocker quiet(autoNextBox_); // the session has the box already
        autoNextBox_->setChecked(session_.autoNext());
    }
    showResumedExam();
}

void ExamTerminal::showResumedExam()
{
    for (int &state : cellStates_)
        state = ExamGrid::Unanswered;
    for (int i = 1; i <= paper().count(); ++i) {
        if (paper().item(i).given != 0)
            cellStates_[i] = ExamGrid::Answered;
    }
    const bool official = session_.official();
    retakeButton_->hide();
    countdownLabel_->setGeometry(official ? QRect(31, 384, 140, 28) : QRect(31, 392, 140, 30));
    progressLabel_->setVisible(official);
    updateProgress();
    candidateClassLabel_->setText(ExamRules::vehicleClass(bank_.path(), skin_.vehicle));
    drawGrid();
    showQuestion(session_.current());
    clockTick();
    saveExam();
}

void ExamTerminal::retake()
{
    loginAndStart();
}

// --- questions and answers ----------------------------------------------------------------

QString ExamTerminal::pictureFolder()
{
    // Read once per opening: an empty folder key is reported once, not at every picture.
    if (!folderRead_) {
        folder_ = bank_.getFolder();
        folderRead_ = true;
    }
    return folder_;
}

void ExamTerminal::showQuestion(int n)
{
    if (n != 0)
        current_ = n;
    session_.setCurrent(current_);
    if (current_ < 1 || current_ > paper().count()) {
        questionLabel_->clear();
        pictureLabel_->hide();
        chosenAnswerLabel_->clear();
        questionNumberLabel_->clear();
        return;
    }
    const ListEntry &e = paper().item(current_);
    questionLabel_->setText(ExamRules::plainQuestion(e.text));
    fitQuestionText();

    if (!e.picture.trimmed().isEmpty()) {
        // Empty for a picture outside the bank's folder, which is never read.
        const QString path = BankFolder::picturePath(pictureFolder(), e.picture);
        QPixmap picture;
        if (!path.isEmpty() && picture.load(path)) {
            if (picture.width() > pictureLabel_->width() || picture.height() > pictureLabel_->height())
                picture = picture.scaled(pictureLabel_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            pictureLabel_->setPixmap(picture);
            pictureLabel_->show();
        } else {
            pictureLabel_->hide();
            MessageBox::information(QStringLiteral("无法加载图片：") + (path.isEmpty() ? e.picture : path), QString(),
                                    this);
        }
    } else {
        pictureLabel_->hide();
    }

    const ExamRules::Panel panel = ExamRules::panelOf(e);
    const bool choice = panel != ExamRules::Panel::TrueFalse;
    layoutAnswerButtons(choice ? ExamRules::optionLetters(e) : 0);
    trueButton_->setVisible(!choice);
    falseButton_->setVisible(!choice);
    confirmButton_->setVisible(panel == ExamRules::Panel::Multiple);
    const QString prompt = panel == ExamRules::Panel::Multiple ? ExamRules::multiplePrompt()
                           : choice                            ? skin_.choicePrompt
                                                               : skin_.trueFalsePrompt;
    promptLabel_->setText(session_.official() ? ExamRules::lockedPrompt(prompt) : prompt);

    chosenAnswerLabel_->setText(ExamRules::answerText(e, e.given));
    if (phase_ == 2)
        promptLabel_->setText(ExamRules::verdictText(e));
    questionNumberLabel_->setText(QString::number(current_) + QLatin1Char(','));
    if (current_ != readQuestion_) {
        readQuestion_ = current_;
        Speech::voice().stop();
        if (ReadingOptions::autoRead())
            readAloud();
    }

    drawGrid();
    drawCell(current_, skin_.palette.state[ExamGrid::Current]);
    commitCanvas();
}

void ExamTerminal::fitQuestionText()
{
    // The largest type in which the whole question shows without scrolling, in the learner's
    // text size; what still does not fit scrolls.
    const int width = questionScroll_->width();
    const int height = questionScroll_->height();
    const double zoom = ReadingOptions::textZoom();
    int pixels = qRound(QuestionPixels * zoom);
    for (; pixels > qRound(SmallestQuestionPixels * zoom); --pixels) {
        QFont f = questionLabel_->font();
        f.setPixelSize(pixels);
        questionLabel_->setFont(f);
        if (questionLabel_->heightForWidth(width) <= height)
            break;
    }
    QFont f = questionLabel_->font();
    f.setPixelSize(pixels);
    questionLabel_->setFont(f);
    questionScroll_->verticalScrollBar()->setValue(0);
}

void ExamTerminal::readAloud()
{
    if (!Speech::voice().available()) {
        if (const QString notice = Speech::missingVoiceNotice(); !notice.isEmpty())
            QTimer::singleShot(0, this, [this, notice] { MessageBox::information(notice, QString(), this); });
        return;
    }
    if (current_ < 1 || current_ > paper().count())
        return;
    const ListEntry &e = paper().item(current_);
    if (e.id != 0)
        Speech::voice().say(SpokenText::ofQuestion(e.text, e.kind, e.rightAnswer));
}

void ExamTerminal::layoutAnswerButtons(int letters)
{
    // A row of equal buttons inside the 答题 box; narrower when a question has E..H.
    const int room = ButtonsRight - ButtonsLeft;
    const int width = letters > 0 ? std::min(68, (room - (letters - 1) * ButtonGap) / letters) : 0;
    for (int i = 0; i < ExamRules::MaxLetters; ++i) {
        QPushButton *b = letterButtons_[size_t(i)];
        b->setGeometry(ButtonsLeft + i * (width + ButtonGap), ButtonsTop, width, ButtonHeight);
        b->setVisible(i < letters);
    }
}

void ExamTerminal::pressLetter(int index)
{
    if (current_ < 1 || current_ > paper().count())
        return;
    const ListEntry &e = paper().item(current_);
    // A multiple-choice answer is complete only when confirmed, so a click never moves on.
    recordAnswer(ExamRules::pressedLetter(e, index), ExamRules::panelOf(e) != ExamRules::Panel::Multiple);
}

void ExamTerminal::confirmMultiple()
{
    if (current_ < 1 || current_ > paper().count() || paper().item(current_).given == 0)
        return;
    if (autoNextBox_->isChecked())
        autoNextTimer_->start();
}

void ExamTerminal::answer(int code)
{
    if (current_ < 1 || current_ > paper().count())
        return;
    const ListEntry &e = paper().item(current_);
    recordAnswer(ExamRules::pressed(e, code), ExamRules::panelOf(e) != ExamRules::Panel::Multiple);
}

void ExamTerminal::recordAnswer(int value, bool armAutoNext)
{
    // Under official rules an answer is final, and nothing is answered after the hand-in.
    // Nothing is saved before the login has started the clock.
    session_.setCurrent(current_);
    session_.setSaving(clockTimer_->isActive());
    const ExamSession::Answered a = session_.answer(current_, value);
    if (!a.accepted)
        return;
    const ListEntry &e = paper().item(current_);
    chosenAnswerLabel_->setText(ExamRules::answerText(e, e.given));
    if (armAutoNext && autoNextBox_->isChecked())
        autoNextTimer_->start();
    // A multiple-choice answer toggled back to nothing is unanswered again.
    cellStates_[current_] = e.given ? ExamGrid::Answered : ExamGrid::Unanswered;
    drawCell(current_, skin_.palette.state[cellStates_[current_]]);
    commitCanvas();
    updateProgress();
    if (a.endedEarly) {
        // A pass is out of reach: the real terminal ends the exam here.
        autoNextTimer_->stop();
        handIn(false);
    }
}

void ExamTerminal::updateProgress()
{
    const int answered = paper().answered();
    progressLabel_->setText(ExamRules::progressText(answered, paper().count() - answered));
}

void ExamTerminal::autoNext()
{
    autoNextTimer_->stop();
    nextQuestion();
}

void ExamTerminal::previousQuestion()
{
    showQuestion(ExamRules::previous(current_, paper().count()));
}

void ExamTerminal::nextQuestion()
{
    showQuestion(ExamRules::next(current_, paper().count()));
}

// --- time and hand-in ---------------------------------------------------------------------

void ExamTerminal::clockTick()
{
    session_.setCurrent(current_);
    const int remaining = session_.secondsLeft();
    if (remaining > 0) {
        // 45:00 stays until a whole second of the exam has gone.
        if (remaining < ExamRules::Seconds)
            countdownLabel_->setText(ExamRules::countdownText(remaining));
        if (phase_ == 1 && clockTimer_->isActive())
            session_.tick();
    } else {
        handIn(true);
    }
}

void ExamTerminal::handInClicked()
{
    handIn(false);
}

void ExamTerminal::handIn(bool timedOut)
{
    clockTimer_->stop();
    resume_.reset();
    // Handed in, timed out or failed: nothing to resume; the paper goes into the store.
    const ExamSession::HandedIn h = session_.handIn(timedOut);
    for (int i = 1; i <= paper().count(); ++i) {
        if (!ExamRules::isRight(paper().item(i))) {
            cellStates_[i] = ExamGrid::Wrong;
            drawCell(i, skin_.palette.state[ExamGrid::Wrong]);
        }
    }
    commitCanvas();
    phase_ = 2;
    retakeButton_->show();
    emit handedIn(paper(), h.score, h.seconds);
    const int score = h.score;
    const QString result = h.failedEarly ? ExamRules::failedText(ExamRules::wrongAllowed(paper().count()), score)
                           : timedOut    ? ExamRules::timeoutText(score)
                                         : ExamRules::resultText(score);
    MessageBox::information(result, QString(), this);
}

// --- grid ---------------------------------------------------------------------------------

void ExamTerminal::drawGrid()
{
    canvas_.fill(palette().color(QPalette::Window));
    QPainter p(&canvas_);
    const int cells = std::min(paper().count(), ExamRules::Questions);
    for (int i = 1; i <= cells; ++i) {
        const int state = cellStates_[i];
        ExamGrid::drawCell(p, i, skin_.palette.state[state]);
    }
    ExamGrid::drawLines(p, canvas_.size());
}

void ExamTerminal::drawCell(int i, const ExamGrid::CellColors &colors)
{
    if (i < 1 || i > ExamRules::Questions)
        return;
    QPainter p(&canvas_);
    ExamGrid::drawCell(p, i, colors);
}

void ExamTerminal::commitCanvas()
{
    gridLabel_->setPixmap(QPixmap::fromImage(canvas_));
}

void ExamTerminal::gridMouseMove(QPoint at)
{
    const int cell = ExamGrid::cellAt(at.x(), at.y(), paper().count());
    if (cell > 0)
        hover_ = cell;
}

void ExamTerminal::gridClick()
{
    if (hover_ > 0 && hover_ <= paper().count())
        showQuestion(hover_);
}

// --- events -------------------------------------------------------------------------------

bool ExamTerminal::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool release = type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton;
    if (watched == gridLabel_) {
        if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress)
            gridMouseMove(mouse->position().toPoint());
        else if (release)
            gridClick();
        return true;
    }
    if (watched == menuButton_ && type != QEvent::MouseMove) {
        if (release)
            menuClicked(mouse->globalPosition().toPoint());
        return true;
    }
    if (watched == logoLabel_ && type != QEvent::MouseMove) {
        if (release)
            logoClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ExamTerminal::keyPressEvent(QKeyEvent *event)
{
    // The terminal is left through its menu only; Escape must not end the exam.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        MessageBox::information(QStringLiteral("A B C D：选择答案（判断题 A 为 √，B 为 X）\n"
                                               "A–H，Enter：多选题选择选项，确认答案\n"
                                               "Tab / Shift+Tab：在按钮之间移动\n"
                                               "空格：按下有焦点的按钮\n"
                                               "R：朗读这道题\n"
                                               "F10：打开菜单（设置、切换完整版、关机、退出）\n"
                                               "F1：显示这张按键表"),
                                QStringLiteral("键盘操作"), this);
        event->accept();
        return;
    }
    // The menu without a mouse: under its drawn tile, as a click there opens it.
    if ((event->key() == Qt::Key_F10 || event->key() == Qt::Key_Menu) && event->modifiers() == Qt::NoModifier) {
        menuClicked(menuButton_->mapToGlobal(menuButton_->rect().bottomLeft()));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_R && event->modifiers() == Qt::NoModifier) {
        readAloud();
        event->accept();
        return;
    }
    if (pressAnswerKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ExamTerminal::pressAnswerKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Enter is 确认答案 of a multiple-choice question, and nothing else: never a button that has
    // the focus (交卷 among them).
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (confirmButton_->isVisibleTo(this))
            confirmButton_->click();
        return true;
    }
    if (key < Qt::Key_A || key > Qt::Key_H)
        return false;
    const int index = key - Qt::Key_A;
    // A and B are √ and × of a true/false question; the letters press their buttons, shown ones only.
    QPushButton *pressed = trueButton_->isVisibleTo(this) ? (index == 0   ? trueButton_
                                                             : index == 1 ? falseButton_
                                                                          : nullptr)
                                                          : letterButtons_[size_t(index)];
    if (pressed && pressed->isVisibleTo(this) && pressed->isEnabled())
        pressed->click();
    return true;
}

void ExamTerminal::menuClicked(QPoint globalAt)
{
    controlMenu_->popup(globalAt);
}

void ExamTerminal::logoClicked()
{
    const QUrl url(AppConfig::instance().examLogoUrl);
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        Desktop::openUrl(url);
}

// --- control menu -------------------------------------------------------------------------

void ExamTerminal::setStayOnTop(bool on)
{
    // On the native window only: changing the widget's flags would hide it and end exec().
    if (QWindow *w = windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, on);
}

void ExamTerminal::setupClick()
{
    QPointer<ExamTerminal> self(this);
    setStayOnTop(false);
    emit settingsRequested();
    if (!self)
        return;
    setStayOnTop(true);
    loginAndStart();
}

void ExamTerminal::switchClick()
{
    discardSavedExam(); // a deliberate quit
    stayInExam_ = false;
    close();
}

void ExamTerminal::shutdownClick()
{
    // Beside 退出 in the menu: a slip must not power the computer off.
    if (!MessageBox::question(QStringLiteral("确定要关闭计算机吗？"), QString(), this))
        return;
    // Refused or not available: the exam simply goes on.
    Power::powerOff();
}

void ExamTerminal::exitClick()
{
    discardSavedExam(); // a deliberate quit
    close();
}
