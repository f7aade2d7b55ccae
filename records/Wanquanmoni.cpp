// The full-simulation exam window.
#include "records/Wanquanmoni.h"

#include "appearance/Strfile.h"
#include "bank/answer.h"
#include "platform/appconfig.h"
#include "platform/desktop.h"
#include "platform/messagebox.h"
#include "platform/power.h"
#include "records/File.h"
#include "records/Logo.h"
#include "records/moniart.h"
#include "records/monirules.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace {

constexpr quint32 FormColor = 14215660; // red 236, green 233, blue 216
const QString StartCountdown = QStringLiteral("45:00");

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

QPushButton *button(QWidget *parent, const char *name, const QString &text, QRect geometry,
                    int pixels = 0)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    // Enter must never press a button the candidate did not choose (hand-in above all).
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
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
    t->setInterval(1000);
    t->setSingleShot(singleShot);
    return t;
}

} // namespace

TForm_moni::TForm_moni(QWidget *owner, STRUCT_SYS *sys, const Strfile *skin)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , sys_(sys)
    , skin_(MoniSkin::read(skin))
    , canvas(MoniGrid::CanvasSize, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("Form_moni"));
    setWindowTitle(QStringLiteral("明途学驾模拟考试"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, MoniGrid::fromWindowsColor(FormColor));
    setPalette(pal);
    setAutoFillBackground(true);
    canvas.fill(Qt::white);
    for (int &s : cellStates)
        s = MoniGrid::Unanswered;

    buildControls();
    placeOnScreen();

    tmr1 = timer(this, "tmr1", true);
    tmrjishu = timer(this, "tmrjishu", false);
    tmrTime_Next = timer(this, "tmrTime_Next", true);
    connect(tmr1, &QTimer::timeout, this, &TForm_moni::tmr1Timer);
    connect(tmrjishu, &QTimer::timeout, this, &TForm_moni::tmrjishuTimer);
    connect(tmrTime_Next, &QTimer::timeout, this, &TForm_moni::tmrTime_NextTimer);
    tmr1->start();
}

TForm_moni::~TForm_moni() = default;

void TForm_moni::buildControls()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlShow"));
    panel->setFixedSize(825, 595);
    panel->setFrameShape(QFrame::NoFrame);
    // The terminal's casing behind the drawn screen and the grid.
    panel->setStyleSheet(QStringLiteral("#pnlShow { background: #c8d8ee; border: 1px solid #3a6ea5; border-radius: 4px; }"));
    pnlShow = panel;

    mage1img1 = label(pnlShow, "mage1img1", QRect(MoniArt::BackgroundOffset, QSize(784, 419)), 12, {});
    mage1img1->setPixmap(MoniArt::terminalBackground());

    Label_id = label(pnlShow, "Label_id", QRect(146, 31, 35, 22), 16, QStringLiteral("blue"));
    Label_id->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lbl2 = label(pnlShow, "lbl2", QRect(181, 36, 325, 208), 16, QStringLiteral("black"));
    lbl2->setWordWrap(true);
    lbl2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    img = label(pnlShow, "img", QRect(512, 27, 274, 217), 12, {});
    img->setAlignment(Qt::AlignCenter);
    img->hide();

    const QString navy = QStringLiteral("navy");
    lblS_name = label(pnlShow, "lblS_name", QRect(72, 269, 100, 20), 14, navy);
    lblS_xingbie = label(pnlShow, "lblS_xingbie", QRect(72, 295, 100, 20), 14, navy);
    lblS_chexing = label(pnlShow, "lblS_chexing", QRect(72, 318, 100, 20), 14, navy);
    lblS_yuanyin = label(pnlShow, "lblS_yuanyin", QRect(72, 344, 100, 20), 14, navy);
    lblS_name->setText(skin_.name);
    lblS_xingbie->setText(skin_.sex);
    lblS_yuanyin->setText(skin_.reason);
    lblS_chexing->setText(skin_.vehicle);

    btn1 = button(pnlShow, "btn1", QStringLiteral("重新考试（正式考试时没有从来的机会）"), QRect(406, 298, 233, 32));
    btn1->hide();
    btnA = button(pnlShow, "btnA", QStringLiteral("A"), QRect(406, 336, 68, 40), 24);
    btnB = button(pnlShow, "btnB", QStringLiteral("B"), QRect(484, 336, 68, 40), 24);
    btnC = button(pnlShow, "btnC", QStringLiteral("C"), QRect(559, 336, 68, 40), 24);
    btnD = button(pnlShow, "btnD", QStringLiteral("D"), QRect(638, 336, 68, 40), 24);
    btnDui = button(pnlShow, "btnDui", QStringLiteral("√"), QRect(407, 336, 95, 40), 24);
    btnCuo = button(pnlShow, "btnCuo", QStringLiteral("X"), QRect(512, 336, 95, 40), 24);
    lbluser = label(pnlShow, "lbluser", QRect(286, 336, 110, 32), 24, QStringLiteral("red"));

    OnUP = button(pnlShow, "OnUP", QStringLiteral("上一题"), QRect(537, 384, 75, 28));
    OnDo = button(pnlShow, "OnDo", QStringLiteral("下一题"), QRect(616, 384, 75, 28));
    jiaojuan = button(pnlShow, "jiaojuan", QStringLiteral("交卷"), QRect(711, 384, 72, 28));

    lbl1 = label(pnlShow, "lbl1", QRect(31, 392, 140, 30), 21, QStringLiteral("red"));
    lbl1->setText(StartCountdown);
    lbltishixinxi = label(pnlShow, "lbltishixinxi", QRect(184, 402, 342, 27), 12, QStringLiteral("#103c78"));
    lbltishixinxi->setWordWrap(true);
    lbltishixinxi->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    chkNEXT = new QCheckBox(QStringLiteral("自动下一题"), pnlShow);
    chkNEXT->setObjectName(QStringLiteral("chkNEXT"));
    chkNEXT->setGeometry(542, 413, 120, 17);
    chkNEXT->setFocusPolicy(Qt::NoFocus);
    chkNEXT->setStyleSheet(QStringLiteral("background: transparent;"));

    mage1 = label(pnlShow, "mage1", QRect(QPoint(6, 431), MoniGrid::CanvasSize), 12, {});
    mage1->setMouseTracking(true);
    mage1->installEventFilter(this);

    Im_clos = label(pnlShow, "Im_clos", QRect(734, 0, 91, 65), 12, {});
    QPixmap close;
    if (skin_.closePicture.isEmpty() || !close.load(skin_.closePicture))
        close = MoniArt::closeButton();
    Im_clos->setPixmap(close);
    Im_clos->setCursor(Qt::PointingHandCursor);
    Im_clos->installEventFilter(this);

    mage1logo = label(this, "mage1logo", QRect(0, 0, 361, 121), 12, {});
    mage1logo->setPixmap(MoniArt::logo());
    mage1logo->setCursor(Qt::PointingHandCursor);
    mage1logo->installEventFilter(this);
    pnlShow->raise(); // on small screens the panel stays usable above the logo

    pmkongzhi = new QMenu(this);
    pmkongzhi->setObjectName(QStringLiteral("pmkongzhi"));
    pmkongzhi->addAction(QStringLiteral("设置……(&C)"), this, &TForm_moni::SetupClick);
    pmkongzhi->addAction(QStringLiteral("切换完整版……(&Q)"), this, &TForm_moni::SwitchClick);
    pmkongzhi->addAction(QStringLiteral("关机(&S)"), this, &TForm_moni::ShutdownClick);
    pmkongzhi->addAction(QStringLiteral("退出(&E)"), this, &TForm_moni::ExitClick);

    const struct { QPushButton *b; int code; } answers[] = {
        {btnA, Answer::A}, {btnB, Answer::B}, {btnC, Answer::C}, {btnD, Answer::D},
        {btnDui, Answer::True}, {btnCuo, Answer::False},
    };
    for (const auto &a : answers) {
        const int code = a.code;
        connect(a.b, &QPushButton::clicked, this, [this, code] { Answer(code); });
    }
    connect(OnUP, &QPushButton::clicked, this, &TForm_moni::OnUPClick);
    connect(OnDo, &QPushButton::clicked, this, &TForm_moni::OnDoClick);
    connect(jiaojuan, &QPushButton::clicked, this, &TForm_moni::jiaojuanClick);
    connect(btn1, &QPushButton::clicked, this, &TForm_moni::btn1Click);
}

void TForm_moni::placeOnScreen()
{
    const QScreen *screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen()
                                                                       : QGuiApplication::primaryScreen();
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(s);
    pnlShow->move((s.width() - pnlShow->width()) / 2, (s.height() - pnlShow->height()) / 2);
    mage1logo->move(s.width() - mage1logo->width() - 20, s.height() - mage1logo->height() - 20);
}

// --- showing and starting ------------------------------------------------------------------

void TForm_moni::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm_moni::FormShow()
{
    sql.Open(sys_ ? sys_->bankPath() : QString());
    StartExam();
}

void TForm_moni::StartExam()
{
    // Without an open bank (its failure was reported by Open) the paper stays empty.
    if (sql.connected)
        sql.BuildList(m_sql::RandomPaper, MoniRules::Questions);
    current = 1;
    phase_ = 1;
    startTime = MoniRules::now();
    for (int &s : cellStates)
        s = MoniGrid::Unanswered;
    btn1->hide();
    DrawGrid();
    ShowTi(1);
}

void TForm_moni::LoginAndStart()
{
    tmr1->stop();
    QPointer<TForm_moni> self(this);
    QPointer<TFormlogo> card = new TFormlogo(this);
    card->setCandidate(MoniRules::cardText(AppConfig::instance().candidateNumber, skin_.name,
                                           skin_.sex, skin_.reason, skin_.vehicle));
    card->exec();
    if (!self)
        return;
    delete card;
    tmrjishu->start();
    StartExam();
    lbl1->setText(StartCountdown);
}

void TForm_moni::tmr1Timer()
{
    LoginAndStart();
}

void TForm_moni::btn1Click()
{
    LoginAndStart();
}

// --- questions and answers ----------------------------------------------------------------

QString TForm_moni::PictureFolder()
{
    // Read once per opening: an empty folder key is reported once, not at every picture.
    if (!folderRead_) {
        folder_ = sql.GetFolder();
        folderRead_ = true;
    }
    return folder_;
}

void TForm_moni::ShowTi(int n)
{
    if (n != 0)
        current = n;
    if (current < 1 || current > sql.Count()) {
        lbl2->clear();
        img->hide();
        lbluser->clear();
        Label_id->clear();
        return;
    }
    const STR_TK &e = sql.Item(current);
    lbl2->setText(MoniRules::plainQuestion(e.ti_neirong));

    if (!e.img.trimmed().isEmpty()) {
        const QString path = PictureFolder() + QLatin1Char('/') + e.img;
        QPixmap picture;
        if (picture.load(path)) {
            if (picture.width() > img->width() || picture.height() > img->height())
                picture = picture.scaled(img->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            img->setPixmap(picture);
            img->show();
        } else {
            img->hide();
            MessageBox::information(QStringLiteral("无法加载图片：") + path, QString(), this);
        }
    } else {
        img->hide();
    }

    const bool choice = MoniRules::panelOf(e) != MoniRules::Panel::TrueFalse;
    for (QPushButton *b : {btnA, btnB, btnC, btnD})
        b->setVisible(choice);
    btnDui->setVisible(!choice);
    btnCuo->setVisible(!choice);
    lbltishixinxi->setText(choice ? skin_.choicePrompt : skin_.trueFalsePrompt);

    lbluser->setText(MoniRules::answerText(e, e.answer));
    if (phase_ == 2)
        lbltishixinxi->setText(MoniRules::verdictText(e));
    Label_id->setText(QString::number(current) + QLatin1Char(','));

    DrawGrid();
    DrawCell(current, skin_.palette.state[MoniGrid::Current]);
    CommitCanvas();
}

void TForm_moni::Answer(int code)
{
    if (current < 1 || current > sql.Count())
        return;
    STR_TK &e = sql.Item(current);
    e.answer = MoniRules::pressed(e, code);
    lbluser->setText(MoniRules::answerText(e, e.answer));
    if (chkNEXT->isChecked())
        tmrTime_Next->start();
    // A multiple-choice answer toggled back to nothing is unanswered again.
    cellStates[current] = e.answer ? MoniGrid::Answered : MoniGrid::Unanswered;
    DrawCell(current, skin_.palette.state[cellStates[current]]);
    CommitCanvas();
}

void TForm_moni::tmrTime_NextTimer()
{
    tmrTime_Next->stop();
    OnDoClick();
}

void TForm_moni::OnUPClick()
{
    ShowTi(MoniRules::previous(current, sql.Count()));
}

void TForm_moni::OnDoClick()
{
    ShowTi(MoniRules::next(current, sql.Count()));
}

// --- time and hand-in ---------------------------------------------------------------------

void TForm_moni::tmrjishuTimer()
{
    const int remaining = MoniRules::remaining(startTime, MoniRules::now());
    if (remaining > 0)
        lbl1->setText(MoniRules::countdownText(remaining));
    else
        HandIn(true);
}

void TForm_moni::jiaojuanClick()
{
    HandIn(false);
}

void TForm_moni::HandIn(bool timedOut)
{
    tmrjishu->stop();
    int score = 0;
    for (int i = 1; i <= sql.Count(); ++i) {
        if (MoniRules::isRight(sql.Item(i))) {
            ++score;
        } else {
            cellStates[i] = MoniGrid::Wrong;
            DrawCell(i, skin_.palette.state[MoniGrid::Wrong]);
        }
    }
    CommitCanvas();
    phase_ = 2;
    btn1->show();
    MessageBox::information(timedOut ? MoniRules::timeoutText(score) : MoniRules::resultText(score),
                            QString(), this);
}

// --- grid ---------------------------------------------------------------------------------

void TForm_moni::DrawGrid()
{
    canvas.fill(palette().color(QPalette::Window));
    QPainter p(&canvas);
    const int cells = std::min(sql.Count(), MoniRules::Questions);
    for (int i = 1; i <= cells; ++i) {
        const int state = cellStates[i];
        MoniGrid::drawCell(p, i, skin_.palette.state[state]);
    }
    MoniGrid::drawLines(p, canvas.size());
}

void TForm_moni::DrawCell(int i, const MoniGrid::CellColors &colors)
{
    if (i < 1 || i > MoniRules::Questions)
        return;
    QPainter p(&canvas);
    MoniGrid::drawCell(p, i, colors);
}

void TForm_moni::CommitCanvas()
{
    mage1->setPixmap(QPixmap::fromImage(canvas));
}

void TForm_moni::mage1MouseMove(QPoint at)
{
    const int cell = MoniGrid::cellAt(at.x(), at.y(), sql.Count());
    if (cell > 0)
        hover = cell;
}

void TForm_moni::mage1Click()
{
    if (hover > 0 && hover <= sql.Count())
        ShowTi(hover);
}

// --- events -------------------------------------------------------------------------------

bool TForm_moni::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool release = type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton;
    if (watched == mage1) {
        if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress)
            mage1MouseMove(mouse->position().toPoint());
        else if (release)
            mage1Click();
        return true;
    }
    if (watched == Im_clos && type != QEvent::MouseMove) {
        if (release)
            Im_closClick(mouse->globalPosition().toPoint());
        return true;
    }
    if (watched == mage1logo && type != QEvent::MouseMove) {
        if (release)
            mage1logoClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_moni::keyPressEvent(QKeyEvent *event)
{
    // The terminal is left through its menu only; Escape must not end the exam.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm_moni::Im_closClick(QPoint globalAt)
{
    pmkongzhi->popup(globalAt);
}

void TForm_moni::mage1logoClick()
{
    const QUrl url(AppConfig::instance().examLogoUrl);
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        Desktop::openUrl(url);
}

// --- control menu -------------------------------------------------------------------------

void TForm_moni::setStayOnTop(bool on)
{
    // On the native window only: changing the widget's flags would hide it and end exec().
    if (QWindow *w = windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, on);
}

void TForm_moni::SetupClick()
{
    QPointer<TForm_moni> self(this);
    setStayOnTop(false);
    if (openSettings)
        openSettings();
    if (!self)
        return;
    setStayOnTop(true);
    LoginAndStart();
}

void TForm_moni::SwitchClick()
{
    stayInExam = false;
    close();
}

void TForm_moni::ShutdownClick()
{
    // Refused or not available: the exam simply goes on.
    Power::powerOff();
}

void TForm_moni::ExitClick()
{
    close();
}
