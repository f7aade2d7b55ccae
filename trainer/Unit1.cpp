// TForm1: construction, the window shell (panels, shape, dragging, closing), keys, settings.
#include "trainer/Unit1.h"

#include "appearance/Unit6.h"
#include "appearance/Welcome.h"
#include "platform/processexit.h"
#include "records/Lishi.h"
#include "records/Wanquanmoni.h"
#include "trainer/errorpanel.h"
#include "trainer/searchpanel.h"
#include "trainer/GridView.h"
#include "trainer/ImageControl.h"
#include "trainer/KeyDispatch.h"
#include "trainer/KeyPreview.h"
#include "trainer/QuestionView.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , sysRecord(std::make_unique<STRUCT_SYS>())
{
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(960, 594);
    QFont f = font();
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), f.family()});
    f.setPixelSize(12);
    setFont(f);
    BuildControls();
    ConnectControls();

    InitFreshSys(sysRecord.get());
    LoadSys(sysRecord.get());
    // Without a bank the window still opens, with an empty list, so the settings stay reachable.
    if (bank.Open(sysRecord->bankPath()))
        bankTotal = bank.CountRows();
    TimerNext->setInterval(sysRecord->xiayiti_jiange);
    ReloadBankBadge();

    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormCreate();
    new KeyPreview(this, [this](int vk) { FormKeyUp(vk); });
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    LoadPage();
    skin.Load();
    ShowDesignPictures();
    lastMode = 100;
    rightCount = 0;
    nextPending = false;
    lblguanyu->setText(QStringLiteral("青岚——明途学驾"));
    setWindowTitle(lblguanyu->text());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 7.5, 7.5);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
    boxesReady = true;
}

void TForm1::ReloadBankBadge()
{
    if (!bank.connected) {
        img2->clearPicture();
        lbltikuzhuozhe->clear();
        return;
    }
    // A missing logo is reported and the window goes on without it.
    LoadPicture(img2, bank.GetFolder() + QLatin1Char('/') + bank.GetLogo());
    lbltikuzhuozhe->setText(bank.GetAuthor());
    lbltikuzhuozhe->adjustSize();
}

void TForm1::SetModeTitle(const QString &prefix)
{
    setWindowTitle(prefix + lblguanyu->text());
}

void TForm1::HideAllPanels()
{
    for (QWidget *p : std::initializer_list<QWidget *>{souPNL, Panel2, pnl1, pnl2, pnlIE})
        p->hide();
}

// --- top-bar commands of other windows ------------------------------------------------

void TForm1::OpenSettingsDialog(QWidget *parent)
{
    TForm6 dialog(sysRecord.get(), [this](int kind) { ApplySettings(kind); }, parent);
    dialog.OpenSettings(sysRecord->tiku_xuanze);
}

void TForm1::SETClick()
{
    OpenSettingsDialog(this);
    ReloadBankBadge();
    RestartMode(); // whether the dialog was confirmed or cancelled
}

void TForm1::ApplySettings(int kind)
{
    bankTotal = bank.Open(sysRecord->bankPath()) ? bank.CountRows() : 0;
    sysRecord->tiku_xuanze = kind;
    TimerNext->setInterval(sysRecord->xiayiti_jiange);
}

void TForm1::btn6Click()
{
    Tlishidlg dialog(sysRecord.get(), this);
    dialog.Open();
}

void TForm1::imgzhuozheClick()
{
    HideAllPanels();
    pnlIE->show();
}

void TForm1::img2Click()
{
    if (bank.connected)
        WelcomePanel::img2Click(bank.GetLink());
}

void TForm1::RunCommandLineExam(const QStringList &arguments)
{
    if (arguments.value(1) != QLatin1String("KAOSHI"))
        return;
    TForm_moni exam(this, sysRecord.get(), &skin);
    exam.openSettings = [this, &exam] { OpenSettingsDialog(&exam); };
    exam.exec();
    if (exam.stayInExam)
        ProcessExit::exit(0);
}

// --- closing and dragging -------------------------------------------------------------

void TForm1::Button6Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    bank.Close();
    event->accept();
}

void TForm1::StartDrag(const QPoint &globalPos)
{
    QWindow *w = windowHandle();
    if (w && w->startSystemMove())
        return;
    // Without a window manager that moves windows, the window follows the mouse itself.
    dragOffset_ = globalPos - pos();
    dragging_ = true;
}

bool TForm1::DragTo(QEvent *event)
{
    if (!dragging_)
        return false;
    auto *m = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseMove && (m->buttons() != Qt::NoButton))
        move(m->globalPosition().toPoint() - dragOffset_);
    else
        dragging_ = false;
    return true;
}

void TForm1::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    StartDrag(event->globalPosition().toPoint());
}

void TForm1::mouseMoveEvent(QMouseEvent *event)
{
    DragTo(event);
}

void TForm1::mouseReleaseEvent(QMouseEvent *event)
{
    DragTo(event);
}

void TForm1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (background_.isNull())
        p.fillRect(rect(), GridPainter::Face);
    else
        p.drawTiledPixmap(rect(), background_);
}

// --- keys and the watched mouse events ------------------------------------------------

void TForm1::FormKeyUp(int vk)
{
    const KeyDispatch::Action a = KeyDispatch::forKey(vk, *sysRecord, !PaPanDuan->isHidden());
    switch (a.command) {
    case KeyDispatch::Command::Answer: Answer(a.value); break;
    case KeyDispatch::Command::Previous: UPClick(); break;
    case KeyDispatch::Command::Next: DOClick(); break;
    case KeyDispatch::Command::None: break;
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == pnl3 || watched == pnl2 || watched == pnlIE) {
            StartDrag(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (watched == pnl3 || watched == pnl2 || watched == pnlIE)
            return DragTo(event);
        break;
    case QEvent::MouseButtonRelease:
        if (watched == pnl3 || watched == pnl2 || watched == pnlIE)
            return DragTo(event);
        if (watched == lbltikuzhuozhe) {
            img2Click();
            return true;
        }
        break;
    case QEvent::Wheel:
        if (watched == ScrollBox1->viewport() || watched == mage1) {
            // One line per turn of the wheel.
            QScrollBar *bar = ScrollBox1->verticalScrollBar();
            const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
            bar->setValue(bar->value() + (delta < 0 ? bar->singleStep() : -bar->singleStep()));
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
