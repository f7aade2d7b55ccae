// The exam terminal's controls for its tests and harness, found by their object names.
#pragma once

#include <QByteArray>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace ExamControls {

// A control of the window by its object name; a missing one ends the test program.
template<typename T = QWidget>
T *control(const QObject &window, const char *name)
{
    T *c = window.findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("the exam window has no control %s", name);
    return c;
}

inline QPushButton *button(const QObject &window, const char *name)
{
    return control<QPushButton>(window, name);
}

inline QLabel *label(const QObject &window, const char *name)
{
    return control<QLabel>(window, name);
}

inline QTimer *timer(const QObject &window, const char *name)
{
    return control<QTimer>(window, name);
}

// The answer button of letter index (0 = A … 7 = H).
inline QPushButton *letterButton(const QObject &window, int index)
{
    return button(window, QByteArray("btn").append(char('A' + index)).constData());
}

} // namespace ExamControls
