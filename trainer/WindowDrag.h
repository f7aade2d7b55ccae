// WindowDrag: moves a window without a frame by a press and a move on its background and on
// the parts of it watched (the top bar, the pages): by the window manager where it can, else
// by following the pointer.
#pragma once

#include <QObject>
#include <QPoint>

class QMouseEvent;
class QWidget;

class WindowDrag : public QObject
{
    Q_OBJECT
public:
    explicit WindowDrag(QWidget *window);

    // Presses, moves and releases on part itself (not on its controls) drag the window.
    void watch(QWidget *part);
    // The window's own mouse events.
    void press(const QPoint &globalPos);
    bool follow(QMouseEvent *event); // true when the event was the drag's

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start(const QPoint &globalPos);

    QWidget *window_;
    bool armed_ = false; // pressed; a drag starts once the pointer has moved a little
    QPoint pressPos_;
    bool dragging_ = false;
    QPoint offset_;
};
