// Controls: the factories of the trainer window's named controls.
#include "trainer/Controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace Controls {

QWidget *panel(QWidget *parent, const char *name, QRect geometry)
{
    return named(new QWidget(parent), name, geometry);
}

ImageControl *image(QWidget *parent, const char *name, QRect geometry, const QString &fallback,
                    ImageControl::Scaling scaling)
{
    auto *img = named(new ImageControl(parent, scaling), name, geometry);
    img->setFallbackText(fallback);
    return img;
}

QLabel *label(QWidget *parent, const char *name, QPoint at, int width, const QColor &color, const QString &text)
{
    auto *l = named(new QLabel(text, parent), name, QRect(at, QSize(width, 20)));
    l->setTextFormat(Qt::PlainText);
    // Black is the skin's text colour, which a dark skin makes light; the red of warnings and the
    // blue of notes are the skin's too, so they stay readable on its background.
    if (color == QColor(Qt::red)) {
        l->setForegroundRole(QPalette::BrightText);
    } else if (color == QColor(Qt::blue)) {
        l->setForegroundRole(QPalette::Link);
    } else if (color != QColor(Qt::black)) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
    }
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

} // namespace Controls
