// The image control, and what a screen reader is told of it.
#include "trainer/ImageControl.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A button, or a picture, named by its accessible name or else by the text it shows without
// its picture; a button can be pressed from the screen reader.
class ImageControlAccessible : public QAccessibleWidget
{
public:
    explicit ImageControlAccessible(ImageControl *control)
        : QAccessibleWidget(control, control->isButton() ? QAccessible::Button : QAccessible::Graphic)
    {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && control()->accessibleName().isEmpty())
            return control()->fallbackText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (control()->isButton())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString &name) override
    {
        // After the call returns, as Qt's own buttons do: a press that opens a modal dialog
        // must not hold the screen reader's call until the dialog closes.
        if (name == pressAction() && control()->isButton())
            QMetaObject::invokeMethod(control(), &ImageControl::click, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(name);
    }

private:
    ImageControl *control() const { return static_cast<ImageControl *>(object()); }
};

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (className == QLatin1String("ImageControl") && object && object->isWidgetType())
        return new ImageControlAccessible(static_cast<ImageControl *>(object));
    return nullptr;
}

} // namespace

ImageControl::ImageControl(QWidget *parent, Scaling scaling)
    : QWidget(parent)
    , scaling_(scaling)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setMouseTracking(true);
}

void ImageControl::makeButton(const QString &name)
{
    button_ = true;
    setAccessibleName(name);
    setFocusPolicy(Qt::TabFocus);
}

void ImageControl::click()
{
    emit clicked();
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
    } else if (scaling_ == Natural) {
        p.drawPixmap(0, 0, picture_);
    } else {
        QSize s = picture_.deviceIndependentSize().toSize();
        if (s.width() > width() || s.height() > height())
            s.scale(size(), Qt::KeepAspectRatio);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), picture_);
    }
    // As Qt's styles do: only once the focus has moved by keyboard, not where the window's
    // activation put it.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange))
        paintFocusRing(p);
}

void ImageControl::paintFocusRing(QPainter &p) const
{
    // Over the picture, in two tones, so it shows on the skin's light and dark pictures alike.
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(Qt::white, 3));
    p.drawRoundedRect(ring, 4, 4);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
    p.drawRoundedRect(ring, 4, 4);
}

void ImageControl::keyPressEvent(QKeyEvent *event)
{
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (!button_ || !press || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat())
        click();
}

void ImageControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void ImageControl::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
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
