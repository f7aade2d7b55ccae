// Modal message boxes, with a seam that lets tests answer them without a screen.
#pragma once

#include "core/Failure.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

class MessageBox
{
public:
    enum Answer { Ok, Yes, No };

    // The caption of boxes that name none: the application's display name unless set here (the
    // editor's boxes carry its title, not its application name).
    static void setDefaultCaption(const QString &caption);

    // One OK button; the caption defaults to the default caption above.
    static void information(const QString &text, const QString &caption = QString(), QWidget *parent = nullptr);
    // Each failure in a box of its own, in their order; nothing for none.
    static void show(const Failures &failures, QWidget *parent = nullptr);
    static void show(const std::optional<Failure> &failure, QWidget *parent = nullptr);
    // A reporter that shows each failure it is told of.
    static FailureReporter reporter(QWidget *parent = nullptr);

    // Yes / No; true for Yes.
    static bool question(const QString &text, const QString &caption = QString(), QWidget *parent = nullptr);
    // One button per text, in order: the index of the one pressed. Escape and the close box
    // press the button at escape.
    static int choose(const QString &text, const QStringList &buttons, int escape, QWidget *parent = nullptr);

    // Test seam: while capturing, boxes are not shown; their texts are recorded and
    // questions take the answer set with setNextAnswer (Yes when none was set), and a choice
    // the button set with setNextChoice (its escape button when none was set).
    static void startCapture();
    static void stopCapture();
    static bool capturing();
    static QStringList captured();
    static QStringList takeCaptured();
    static void setNextAnswer(Answer answer);
    static void setNextChoice(int button);

    // The least width at which a window manager shows `window`'s title whole: the title's text
    // and room for the title bar's icon, buttons and margins.
    static int widthForTitle(const QWidget &window);

private:
    static QString captionOr(const QString &caption);
};
