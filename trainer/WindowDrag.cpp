// WindowDrag: when a press becomes a move of the window, and who moves it.
#include "trainer/WindowDrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

WindowDrag::WindowDrag(QWidget *window)
    : QObject(window)
    , window_(window)
{}

void WindowDrag::watch(QWidget *part)
{
    part->installEventFilter(this);
}

void WindowDrag::press(const QPoint &globalPos)
{
    // A short click must not start a move: some window managers then follow the pointer
    // until the next click.
    armed_ = true;
    pressPos_ = globalPos;
}

void WindowDrag::start(const QPoint &globalPos)
{
    QWindow *w = window_->windowHandle();
    if (w && w->startSystemMove())
        return;
    // Without a window manager that moves windows, the window follows the mouse itself.
    offset_ = globalPos - window_->pos();
    dragging_ = true;
}

bool WindowDrag::follow(QMouseEvent *event)
{
    const QPoint at = event->globalPosition().toPoint();
    const bool held = event->type() == QEvent::MouseMove && event->buttons() != Qt::NoButton;
    if (armed_) {
        if (held && (at - pressPos_).manhattanLength() < QApplication::startDragDistance())
            return true;
        armed_ = false;
        if (!held)
            return true; // released where it was pressed: a click, no move
        start(pressPos_);
    }
    if (!dragging_)
        return false;
    if (held)
        window_->move(at - offset_);
    else
        dragging_ = false;
    return true;
}

bool WindowDrag::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: press(static_cast<QMouseEvent *>(event)->globalPosition().toPoint()); return true;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: return follow(static_cast<QMouseEvent *>(event));
    default: return QObject::eventFilter(watched, event);
    }
}
