// The grid's widget: paints only the exposed part of the big image.
#include "trainer/GridView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

GridView::GridView(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(GridPainter::Width, GridPainter::Height);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GridView::flush()
{
    const QRect r = painter_.takeDirty();
    if (!r.isEmpty())
        update(r);
}

void GridView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect r = event->rect();
    p.drawImage(r.topLeft(), painter_.image(), r);
}

void GridView::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->position().toPoint());
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}
