// The image control.
#include "trainer/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget *parent, Scaling scaling)
    : QWidget(parent)
    , scaling_(scaling)
{
    setMouseTracking(true);
}

void ImageControl::setPicture(const QPixmap &picture, const QString &file)
{
    picture_ = picture;
    file_ = file;
    update();
}

void ImageControl::clearPicture()
{
    picture_ = QPixmap();
    file_.clear();
    update();
}

void ImageControl::setFallbackText(const QString &text)
{
    fallback_ = text;
    update();
}

void ImageControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (picture_.isNull()) {
        if (!fallback_.isEmpty())
            p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, fallback_);
        return;
    }
    if (scaling_ == Natural) {
        p.drawPixmap(0, 0, picture_);
        return;
    }
    QSize s = picture_.deviceIndependentSize().toSize();
    if (s.width() > width() || s.height() > height())
        s.scale(size(), Qt::KeepAspectRatio);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), picture_);
}

void ImageControl::mouseMoveEvent(QMouseEvent *)
{
    emit mouseMoved();
}

void ImageControl::leaveEvent(QEvent *)
{
    emit mouseLeft();
}

void ImageControl::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
    emit mousePressed();
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

void ImageControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit doubleClicked();
}
