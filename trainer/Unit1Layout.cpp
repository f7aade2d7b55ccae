// TForm1's controls: where they sit, their captions and start states, and their handlers.
#include "trainer/Unit1.h"

#include "appearance/Welcome.h"
#include "platform/messagebox.h"
#include "trainer/errorpanel.h"
#include "trainer/searchpanel.h"
#include "trainer/GridView.h"
#include "trainer/ImageControl.h"
#include "trainer/QuestionView.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

template <typename T>
T *named(T *w, const char *name, QRect geometry)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

QWidget *panel(QWidget *parent, const char *name, QRect geometry)
{
    return named(new QWidget(parent), name, geometry);
}

ImageControl *image(QWidget *parent, const char *name, QRect geometry, const QString &fallback,
                    ImageControl::Scaling scaling = ImageControl::Natural)
{
    auto *img = named(new ImageControl(parent, scaling), name, geometry);
    img->setFallbackText(fallback);
    return img;
}

// Labels are transparent to the mouse and wide enough for their longest text, so code
// may change their text without resizing them.
QLabel *label(QWidget *parent, const char *name, QPoint at, int width, const QColor &color,
              const QString &text = QString())
{
    auto *l = named(new QLabel(text, parent), name, QRect(at, QSize(width, 20)));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, QRect geometry, const QString &text)
{
    auto *b = named(new QPushButton(text, parent), name, geometry);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QCheckBox *check(QWidget *parent, const char *name, QPoint at, const QString &text, bool checked)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->move(at);
    c->adjustSize();
    c->setChecked(checked);
    c->setFocusPolicy(Qt::TabFocus);
    return c;
}

QTimer *timer(QObject *parent, const char *name, int interval, bool running)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setInterval(interval);
    if (running)
        t->start();
    return t;
}

} // namespace

void TForm1::BuildControls()
{
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);

    lblguanyu = label(this, "lblguanyu", QPoint(0, 0), 10, Qt::black, QString());
    lblguanyu->hide();

    // Content panels, all hidden but the practice page.
    pnl2 = panel(this, "pnl2", QRect(2, 82, 958, 513));
    Panel2 = panel(this, "Panel2", QRect(8, 90, 964, 434));
    pnl1 = named(new ErrorCollectionPanel(&bank, this), "pnl1", QRect(8, 90, 569, 430));
    souPNL = named(new BankBrowserPanel(&bank, this), "souPNL", QRect(8, 87, 865, 434));
    pnlIE = named(new WelcomePanel(this), "pnlIE",
                  QRect(-1, 86, WelcomePanel::Width, WelcomePanel::Height));
    for (QWidget *p : std::initializer_list<QWidget *>{Panel2, pnl1, souPNL, pnlIE})
        p->hide();

    // Results panel of a mock exam. The score message sits below the buttons: at their
    // height its lines would run underneath them.
    lbl5 = label(Panel2, "lbl5", QPoint(76, 34), 300, blue, QStringLiteral("错题已经记录在《错误集中》"));
    lbl5->setStyleSheet(QStringLiteral("font-size: 21px;"));
    lbl5->resize(300, 28);
    LabelMessage = named(new QLabel(Panel2), "LabelMessage", QRect(85, 110, 820, 300));
    LabelMessage->setStyleSheet(QStringLiteral("color: red; font-size: 27px;"));
    LabelMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelMessage->setWordWrap(true);
    LabelMessage->setAttribute(Qt::WA_TransparentForMouseEvents);
    btn3 = button(Panel2, "btn3", QRect(376, 63, 119, 31), QStringLiteral("再次挑战刚刚错题"));
    btn3->hide();
    Button1 = button(Panel2, "Button1", QRect(521, 61, 73, 31), QStringLiteral("错误集"));
    btn1 = button(Panel2, "btn1", QRect(619, 62, 81, 33), QStringLiteral("返回"));

    // Top bar.
    pnl3 = panel(this, "pnl3", QRect(0, -1, 1146, 85));
    ima_sunxu = image(pnl3, "ima_sunxu", QRect(5, 2, 77, 77), QStringLiteral("顺序练习"));
    Imchuji = image(pnl3, "Imchuji", QRect(101, 0, 82, 80), QStringLiteral("初步练习"));
    Ima_nanti = image(pnl3, "Ima_nanti", QRect(206, 3, 77, 77), QStringLiteral("难题练习"));
    Ima_kaoshi = image(pnl3, "Ima_kaoshi", QRect(299, 3, 77, 77), QStringLiteral("模拟考试"));
    Ima_cuowuji = image(pnl3, "Ima_cuowuji", QRect(391, 3, 77, 77), QStringLiteral("错误集"));
    Ima_tiku = image(pnl3, "Ima_tiku", QRect(483, 3, 77, 77), QStringLiteral("题库"));
    img_lishi = image(pnl3, "img_lishi", QRect(577, 5, 77, 77), QStringLiteral("考试历史"));
    img_shezhi = image(pnl3, "img_shezhi", QRect(674, 4, 77, 77), QStringLiteral("设置"));
    imgzhuozhe = image(pnl3, "imgzhuozhe", QRect(767, 3, 77, 77), QStringLiteral("关于"));
    img5 = image(pnl3, "img5", QRect(918, 0, 43, 43), QStringLiteral("×"));
    for (ImageControl *i : {ima_sunxu, Imchuji, Ima_nanti, Ima_kaoshi, Ima_cuowuji, Ima_tiku,
                            img_lishi, img_shezhi, imgzhuozhe, img5})
        i->setCursor(Qt::PointingHandCursor);

    // Practice page.
    ScrollBox2 = named(new QScrollArea(pnl2), "ScrollBox2", QRect(-1, 3, 760, 265));
    ScrollBox2->setFrameShape(QFrame::NoFrame);
    ImagIE = new QuestionView;
    ImagIE->setObjectName(QStringLiteral("ImagIE"));
    ImagIE->setFixedSize(759, 260);
    ScrollBox2->setWidget(ImagIE);

    PaSuanZe = panel(pnl2, "PaSuanZe", QRect(7, 270, 337, 42));
    Image1 = image(PaSuanZe, "Image1", QRect(8, 0, 59, 45), QStringLiteral("A"));
    Image3 = image(PaSuanZe, "Image3", QRect(92, 0, 59, 45), QStringLiteral("B"));
    img3 = image(PaSuanZe, "img3", QRect(176, 0, 59, 45), QStringLiteral("C"));
    img4 = image(PaSuanZe, "img4", QRect(260, 0, 59, 45), QStringLiteral("D"));
    PaPanDuan = panel(pnl2, "PaPanDuan", QRect(79, 270, 177, 44));
    Image4 = image(PaPanDuan, "Image4", QRect(10, 0, 59, 45), QStringLiteral("√"));
    Image5 = image(PaPanDuan, "Image5", QRect(104, 0, 59, 45), QStringLiteral("×"));
    for (ImageControl *i : {Image1, Image3, img3, img4, Image4, Image5})
        i->setCursor(Qt::PointingHandCursor);

    pnlduanxuan = panel(pnl2, "pnlduanxuan", QRect(3, 271, 462, 42));
    static const char *const boxNames[8] = {"chkA", "chkB", "chkC", "chkD",
                                            "chkE", "chkF", "chkG", "chkH"};
    for (int i = 0; i < 8; ++i)
        chk[i] = check(pnlduanxuan, boxNames[i], QPoint(8 + 44 * i, 11),
                       QString(QLatin1Char(char('A' + i))), false);
    btnduoxuan = button(pnlduanxuan, "btnduoxuan", QRect(372, 5, 80, 32), QStringLiteral("完成"));
    pnlduanxuan->hide();

    CheckBox2 = check(pnl2, "CheckBox2", QPoint(5, 320), QStringLiteral("自动进入下一题"), true);
    CheckBox1 = check(pnl2, "CheckBox1", QPoint(123, 321), QStringLiteral("是否显示答案"), true);
    UP = button(pnl2, "UP", QRect(238, 320, 73, 33), QStringLiteral("上一题"));
    DO = button(pnl2, "DO", QRect(317, 320, 73, 33), QStringLiteral("下一题"));
    Button2 = button(pnl2, "Button2", QRect(396, 323, 73, 33), QStringLiteral("重新出题"));

    lbl1 = label(pnl2, "lbl1", QPoint(465, 270), 320, red, QStringLiteral("还有:"));
    lbl1->hide();
    Label4 = named(new QPlainTextEdit(pnl2), "Label4", QRect(475, 274, 208, 43));
    Label4->setReadOnly(true);
    Label4->setFocusPolicy(Qt::NoFocus);
    Label7 = label(pnl2, "Label7", QPoint(689, 273), 260, red);
    Label6 = label(pnl2, "Label6", QPoint(493, 323), 210, blue);
    Label6->hide();
    lbljiazai = label(pnl2, "lbljiazai", QPoint(716, 225), 150, red);
    Label5 = label(pnl2, "Label5", QPoint(765, 242), 190, blue);
    Label5->hide();
    Label2 = label(pnl2, "Label2", QPoint(791, 216), 165, Qt::black, QStringLiteral("本题ID："));
    Image2 = image(pnl2, "Image2", QRect(791, 40, 137, 131), QString(), ImageControl::Fit);
    JIAOJUAN = button(pnl2, "JIAOJUAN", QRect(805, 177, 81, 33), QStringLiteral("交卷"));
    JIAOJUAN->hide();
    Label3 = label(pnl2, "Label3", QPoint(847, 9), 110, red);

    ScrollBox1 = named(new QScrollArea(pnl2), "ScrollBox1", QRect(1, 358, 816, 132));
    mage1 = new GridView;
    mage1->setObjectName(QStringLiteral("mage1"));
    ScrollBox1->setWidget(mage1);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->verticalScrollBar()->setSingleStep(GridPainter::CellHeight);
    ScrollBox1->setFocusPolicy(Qt::ClickFocus);
    ScrollBox1->viewport()->installEventFilter(this);
    mage1->installEventFilter(this);

    img2 = image(pnl2, "img2", QRect(819, 358, 142, 132), QString(), ImageControl::Fit);
    img2->setCursor(Qt::PointingHandCursor);
    lbltikuzhuozhe = label(pnl2, "lbltikuzhuozhe", QPoint(704, 333), 10, blue);
    lbltikuzhuozhe->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    lbltikuzhuozhe->setCursor(Qt::PointingHandCursor);
    lbltikuzhuozhe->installEventFilter(this);
    mage = new WelcomeBanner(pnl2);
    mage->setObjectName(QStringLiteral("mage"));
    mage->move(22, 488);

    // Timers.
    TimerNext = timer(this, "TimerNext", 1000, false);
    tmruptime = timer(this, "tmruptime", 1000, false);
    tmrjiange = timer(this, "tmrjiange", 1000, true);
    tmrmouse = timer(this, "tmrmouse", 5000, false);
    tmrKAOSHI = timer(this, "tmrKAOSHI", 1300, false);
    tmr_run = timer(this, "tmr_run", 15, false);
    INIT2 = pnlIE->INIT2; // the welcome panel loads its page on its own timer
    tmrtimpifu = timer(this, "tmrtimpifu", 2, true);

    // The window background and the top bar and pages take mouse presses for dragging.
    for (QWidget *w : std::initializer_list<QWidget *>{pnl3, pnl2, pnlIE})
        w->installEventFilter(this);
}

void TForm1::ConnectControls()
{
    connect(ima_sunxu, &ImageControl::clicked, this, &TForm1::SunXuClick);
    connect(Imchuji, &ImageControl::clicked, this, &TForm1::chujiClick);
    connect(Ima_nanti, &ImageControl::clicked, this, &TForm1::LianXKSClick);
    connect(Ima_kaoshi, &ImageControl::clicked, this, &TForm1::KaoShiClick);
    connect(Ima_cuowuji, &ImageControl::clicked, this, &TForm1::btnErrorLianXClick);
    connect(Ima_tiku, &ImageControl::clicked, this, &TForm1::btn2Click);
    connect(img_lishi, &ImageControl::clicked, this, &TForm1::btn6Click);
    connect(img_shezhi, &ImageControl::clicked, this, &TForm1::SETClick);
    connect(imgzhuozhe, &ImageControl::clicked, this, &TForm1::imgzhuozheClick);
    connect(imgzhuozhe, &ImageControl::doubleClicked, this, &TForm1::imgzhuozheClick);
    connect(img5, &ImageControl::clicked, this, &TForm1::Button6Click);
    connect(img2, &ImageControl::clicked, this, &TForm1::img2Click);

    connect(Image1, &ImageControl::clicked, this, [this] { Answer(1); }); // BuAClick
    connect(Image3, &ImageControl::clicked, this, [this] { Answer(2); }); // BuBClick
    connect(img3, &ImageControl::clicked, this, [this] { Answer(3); });   // BuCClick
    connect(img4, &ImageControl::clicked, this, [this] { Answer(4); });   // BuDClick
    connect(Image4, &ImageControl::clicked, this, [this] { Answer(6); }); // Bu_dClick
    connect(Image5, &ImageControl::clicked, this, [this] { Answer(5); }); // Bu_cClick
    for (int i = 0; i < 8; ++i) {
        connect(chk[i], &QCheckBox::clicked, this, [this, i](bool ticked) {
            if (ticked)
                BoxTicked(i);
        });
    }
    connect(btnduoxuan, &QPushButton::clicked, this, &TForm1::btnduoxuanClick);
    connect(UP, &QPushButton::clicked, this, &TForm1::UPClick);
    connect(DO, &QPushButton::clicked, this, &TForm1::DOClick);
    connect(Button2, &QPushButton::clicked, this, &TForm1::RestartMode);
    connect(JIAOJUAN, &QPushButton::clicked, this, &TForm1::JIAOJUANClick);
    connect(btn3, &QPushButton::clicked, this, &TForm1::btn3Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::btnErrorLianXClick);
    connect(btn1, &QPushButton::clicked, this, &TForm1::KaoShiClick);

    connect(ImagIE, &QuestionView::documentComplete, this, &TForm1::ImagIEDocumentComplete);
    connect(ImagIE, &QuestionView::renderFailed, this, [] {
        MessageBox::information(QStringLiteral("ie控件出现错误"));
    });
    connect(mage1, &GridView::mouseMoved, this, &TForm1::mage1MouseMove);
    connect(mage1, &GridView::clicked, this, &TForm1::mage1Click);

    connect(TimerNext, &QTimer::timeout, this, &TForm1::TimerNextTimer);
    connect(tmruptime, &QTimer::timeout, this, &TForm1::tmruptimeTimer);
    connect(tmrjiange, &QTimer::timeout, this, &TForm1::tmrjiangeTimer);
    connect(tmrmouse, &QTimer::timeout, this, &TForm1::tmrmouseTimer);
    connect(tmrKAOSHI, &QTimer::timeout, this, &TForm1::tmrKAOSHITimer);
    connect(tmr_run, &QTimer::timeout, this, [this] {
        tmr_run->stop();
        chujiClick();
    });
    connect(tmrtimpifu, &QTimer::timeout, this, [this] {
        tmrtimpifu->stop();
        update();
    });

    BindSkinImages();
}
