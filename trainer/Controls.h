// Controls: the trainer window's controls made the one way they all are: named (the object name
// is the member's name, for tests) and placed where the window's design puts them.
#pragma once

#include "trainer/ImageControl.h"

#include <QColor>
#include <QRect>
#include <QString>

class QCheckBox;
class QLabel;
class QObject;
class QPushButton;
class QTimer;
class QWidget;

namespace Controls {

template<typename T>
T *named(T *w, const char *name, QRect geometry)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

QWidget *panel(QWidget *parent, const char *name, QRect geometry);
ImageControl *image(QWidget *parent, const char *name, QRect geometry, const QString &fallback,
                    ImageControl::Scaling scaling = ImageControl::Natural);
// Transparent to the mouse and wide enough for its longest text, so its text may change without
// a resize; plain text, never markup (some show a bank's own text).
QLabel *label(QWidget *parent, const char *name, QPoint at, int width, const QColor &color,
              const QString &text = QString());
// Taken by Tab only: the keys of the practice page stay with the page.
QPushButton *button(QWidget *parent, const char *name, QRect geometry, const QString &text);
QCheckBox *check(QWidget *parent, const char *name, QPoint at, const QString &text, bool checked);
QTimer *timer(QObject *parent, const char *name, int interval, bool running);

} // namespace Controls
