// MainWindow: construction, the window shell (panels, shape, dragging, closing), keys, settings.
#include "trainer/MainWindow.h"

#include "trainer/ResultsPanel.h"

#include "trainer/SettingsDialog.h"
#include "core/BankFolder.h"
#include "core/BankOverview.h"
#include "trainer/WelcomePanel.h"

#include "trainer/HistoryDialog.h"
#include "trainer/ErrorCollectionPanel.h"
#include "trainer/BankBrowserPanel.h"
#include "trainer/GridView.h"
#include "trainer/ImageControl.h"
#include "trainer/KeyDispatch.h"
#include "trainer/KeyPreview.h"
#include "trainer/QuestionView.h"
#include "trainer/StatsPanel.h"
#include "trainer/TopicPracticePanel.h"

#include "gui/MessageBox.h"

#include <QApplication>

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

#include <QWheelEvent>
#include <QWindow>

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    madeAt_.start();
    // The files the start reads are read on worker threads while the web engine starts on this
    // one, in the question view below (about 45 ms): the settings record, the pictures the
    // window opens with and the first mode's background.
    skin.load();
    sysAhead_ = std::async(std::launch::async, readWholeSys);
    decodeStartPicturesAhead();
    decodeModeBackgroundAhead(2);

    setObjectName(QStringLiteral("mainWindow"));
    setFixedSize(960, 594);
    QFont f = font();
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), f.family()});
    f.setPixelSize(12);
    setFont(f);
    buildControls();
    connectControls();
    buildLearningControls();
    buildStatsControls();
    buildReadingControls();

    Failures startFailures;
    sysRecord = loadSys(sysAhead_.get(), &startFailures);
    MessageBox::show(startFailures);
    mock_ = std::make_unique<ExamSession>(ExamSession::Kind::Mock, recorder_.get(), sysRecord.get());
    bank.setFailureReporter(MessageBox::reporter());
    // Told from inside the statement that met the change: the fallback waits until it unwinds.
    bank.setChangeHandler([this] { QTimer::singleShot(0, this, &MainWindow::fallBackAfterChange); });
    // Without a bank the window still opens, with an empty list, so the settings stay reachable.
    if (openBank())
        bankTotal = bank.countRows();
    nextTimer->setInterval(sysRecord->nextDelayMs());
    reloadBankBadge();

    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    initialise();
    new KeyPreview(this, [this](int vk) { keyReleased(vk); });
}

MainWindow::~MainWindow() = default;

void MainWindow::initialise()
{
    showDesignPictures();
    lastMode = Mode::None;
    titleLabel->setText(QStringLiteral("青岚——明途学驾"));
    setWindowTitle(titleLabel->text());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 7.5, 7.5);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
    boxesReady = true;
}

void MainWindow::reloadBankBadge()
{
    if (!bank.connected) {
        bankLogo->clearPicture();
        bankAuthorLabel->clear();
        return;
    }
    // A missing logo is reported and the window goes on without it; a logo the bank names
    // outside its picture folder is refused, by its name.
    const QString folder = bank.getFolder(), logo = bank.getLogo();
    const QString logoPath = BankFolder::picturePath(folder, logo);
    if (!logoPath.isEmpty()) {
        loadPicture(bankLogo, logoPath);
    } else {
        bankLogo->clearPicture(); // and without a name there is nothing to say
        if (!logo.isEmpty() && BankFolder::folderOf(folder).isEmpty())
            MessageBox::information(
                QStringLiteral("题库的图片文件夹“%1”不在程序文件夹里，题库图标“%2”没有显示。").arg(folder, logo));
        else if (!logo.isEmpty())
            MessageBox::information(QStringLiteral("题库图标“%1”不在题库的图片文件夹里，没有显示。").arg(logo));
    }
    bankAuthorLabel->setText(bank.getAuthor());
    refreshLearning();
    bankAuthorLabel->adjustSize();
}

void MainWindow::setModeTitle(const QString &prefix)
{
    setWindowTitle(prefix + titleLabel->text());
}

void MainWindow::hideAllPanels()
{
    cancelNextMove(); // whatever shows next, the list on show is no longer the one answered
    hideEach({bankBrowser, resultsPanel, errorCollection, practicePage, welcomePanel, topicPanel, statsPanel});
}

void MainWindow::hideEach(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets) {
        if (w) // a panel not made yet has nothing to hide
            w->hide();
    }
}

// --- top-bar commands of other windows ------------------------------------------------

void MainWindow::openSettingsDialog(QWidget *parent)
{
    SettingsDialog dialog(
        sysRecord.get(), [this](int kind) { applySettings(kind); }, parent);
    dialog.openSettings(sysRecord->bankChoice());
}

void MainWindow::openSettings()
{
    openSettingsDialog(this);
    reloadBankBadge();
    restartMode(); // whether the dialog was confirmed or cancelled
}

bool MainWindow::openBank()
{
    const QuestionBank::Opening opening = bank.open(sysRecord->bankPath());
    MessageBox::show(opening.failures);
    if (opening.gaveUp)
        endProgram(0);
    return bool(opening);
}

void MainWindow::fallBackAfterChange()
{
    const QuestionBank::Opening opening = bank.openFallbackAfterChange();
    MessageBox::show(opening.failures);
    if (opening.gaveUp) {
        endProgram(0);
        return;
    }
    bankTotal = opening ? bank.countRows() : 0;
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

void MainWindow::applySettings(int kind)
{
    bankTotal = openBank() ? bank.countRows() : 0;
    sysRecord->setBankChoice(kind);
    nextTimer->setInterval(sysRecord->nextDelayMs());
}

void MainWindow::firstQuestionShown()
{
    progress->checkInBackground();
    overview_->readAhead();
}

void MainWindow::showHistory()
{
    HistoryDialog dialog(sysRecord.get(), this);
    dialog.open();
}

void MainWindow::showAbout()
{
    ensureWelcomePanel();
    hideAllPanels();
    welcomePanel->show();
    showModeBackground(0); // no mode in use
}

void MainWindow::openBankLink()
{
    if (bank.connected)
        WelcomePanel::openBankLink(bank.getLink());
}

// --- closing and dragging -------------------------------------------------------------

void MainWindow::closeClicked()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    discardMockExam(); // a deliberate quit leaves nothing to resume
    bank.close();
    event->accept();
}

void MainWindow::armDrag(const QPoint &globalPos)
{
    // A short click must not start a move: some window managers then follow the pointer
    // until the next click.
    dragArmed_ = true;
    pressPos_ = globalPos;
}

void MainWindow::startDrag(const QPoint &globalPos)
{
    QWindow *w = windowHandle();
    if (w && w->startSystemMove())
        return;
    // Without a window manager that moves windows, the window follows the mouse itself.
    dragOffset_ = globalPos - pos();
    dragging_ = true;
}

bool MainWindow::dragTo(QEvent *event)
{
    auto *m = static_cast<QMouseEvent *>(event);
    const QPoint at = m->globalPosition().toPoint();
    const bool held = event->type() == QEvent::MouseMove && m->buttons() != Qt::NoButton;
    if (dragArmed_) {
        if (held && (at - pressPos_).manhattanLength() < QApplication::startDragDistance())
            return true;
        dragArmed_ = false;
        if (!held)
            return true; // released where it was pressed: a click, no move
        startDrag(pressPos_);
    }
    if (!dragging_)
        return false;
    if (held)
        move(at - dragOffset_);
    else
        dragging_ = false;
    return true;
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    armDrag(event->globalPosition().toPoint());
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    dragTo(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    dragTo(event);
}

void MainWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (background_.isNull())
        p.fillRect(rect(), GridPainter::Face);
    else
        p.drawTiledPixmap(rect(), background_);
}

// --- keys and the watched mouse events ------------------------------------------------

void MainWindow::keyReleased(int vk)
{
    const KeyDispatch::Action a = KeyDispatch::forKey(vk, *sysRecord, !trueFalsePanel->isHidden());
    if (a.command == KeyDispatch::Command::None && vk == FavouriteKey)
        toggleFavourite();
    if (a.command == KeyDispatch::Command::None && vk == ReadAloudKey)
        readAloud();
    switch (a.command) {
    case KeyDispatch::Command::Answer: answer(a.value); break;
    // The arrows move the practice list only while it shows; over the bank browser or the
    // error collection they belong to that panel's list.
    case KeyDispatch::Command::Previous:
        if (!practicePage->isHidden())
            previousQuestion();
        break;
    case KeyDispatch::Command::Next:
        if (!practicePage->isHidden())
            nextQuestion();
        break;
    case KeyDispatch::Command::None: break;
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShowToParent:
        // A panel shown: its page comes to the front of the stack.
        if (auto *panel = qobject_cast<QWidget *>(watched);
            panel && panel->parentWidget() && panel->parentWidget()->parentWidget() == panels_) {
            // A focus left on a panel hidden before stays where hiding it left it: the stack must
            // not hand it to the new page's first box (as separate panels, none took it).
            if (QWidget *focus = focusWidget(); focus && !focus->isVisibleTo(this))
                focus->clearFocus();
            panels_->setCurrentWidget(panel->parentWidget());
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == topBar || watched == practicePage || watched == welcomePanel) {
            armDrag(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (watched == topBar || watched == practicePage || watched == welcomePanel)
            return dragTo(event);
        break;
    case QEvent::MouseButtonRelease:
        if (watched == topBar || watched == practicePage || watched == welcomePanel)
            return dragTo(event);
        if (watched == bankAuthorLabel) {
            openBankLink();
            return true;
        }
        break;
    case QEvent::Wheel:
        if (watched == gridScroll->viewport() || watched == grid) {
            // One line per turn of the wheel.
            QScrollBar *bar = gridScroll->verticalScrollBar();
            const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
            bar->setValue(bar->value() + (delta < 0 ? bar->singleStep() : -bar->singleStep()));
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
