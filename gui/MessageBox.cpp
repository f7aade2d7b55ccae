// Message boxes and their test seam.
#include "gui/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

namespace {
struct CaptureState
{
    bool on = false;
    QStringList texts;
    MessageBox::Answer next = MessageBox::Yes;
    int nextChoice = -1; // none set
};
CaptureState &state()
{
    static CaptureState s;
    return s;
}

QString &defaultCaption()
{
    static QString caption;
    return caption;
}

// A short text makes a narrow box, and the window manager then elides its title ("明… 驾").
// Room for the caption, the title bar's icon and buttons keeps the title whole.
void fitCaption(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(MessageBox::widthForTitle(box), 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
} // namespace

void MessageBox::setDefaultCaption(const QString &caption)
{
    defaultCaption() = caption;
}

QString MessageBox::captionOr(const QString &caption)
{
    if (!caption.isEmpty())
        return caption;
    if (!defaultCaption().isEmpty())
        return defaultCaption();
    return QGuiApplication::applicationDisplayName();
}

void MessageBox::information(const QString &text, const QString &caption, QWidget *parent)
{
    if (state().on) {
        state().texts << text;
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, captionOr(caption), text, QMessageBox::Ok, parent);
    // Texts may quote a bank or a file (a picture's name, an error of the store): never markup.
    box.setTextFormat(Qt::PlainText);
    fitCaption(box);
    box.exec();
}

bool MessageBox::question(const QString &text, const QString &caption, QWidget *parent)
{
    if (state().on) {
        state().texts << text;
        const bool yes = state().next != No;
        state().next = Yes;
        return yes;
    }
    QMessageBox box(QMessageBox::Question, captionOr(caption), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    fitCaption(box);
    return box.exec() == QMessageBox::Yes;
}

int MessageBox::choose(const QString &text, const QStringList &buttons, int escape, QWidget *parent)
{
    if (state().on) {
        state().texts << text;
        const int chosen = state().nextChoice >= 0 && state().nextChoice < buttons.size() ? state().nextChoice : escape;
        state().nextChoice = -1;
        return chosen;
    }
    QMessageBox box(QMessageBox::Question, captionOr(QString()), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> pressed;
    for (const QString &caption : buttons)
        pressed << box.addButton(caption, QMessageBox::ActionRole);
    if (escape >= 0 && escape < pressed.size()) {
        box.setEscapeButton(pressed[escape]);
        box.setDefaultButton(qobject_cast<QPushButton *>(pressed[escape]));
    }
    fitCaption(box);
    box.exec();
    const int chosen = int(pressed.indexOf(box.clickedButton()));
    return chosen >= 0 ? chosen : escape;
}

int MessageBox::widthForTitle(const QWidget &window)
{
    // Title bars often use a larger or bold font than the window's own.
    return QFontMetrics(window.font()).horizontalAdvance(window.windowTitle()) * 3 / 2 + 160;
}

void MessageBox::startCapture()
{
    state().on = true;
    state().texts.clear();
    state().next = Yes;
    state().nextChoice = -1;
}

void MessageBox::stopCapture()
{
    state().on = false;
}

bool MessageBox::capturing()
{
    return state().on;
}

QStringList MessageBox::captured()
{
    return state().texts;
}

QStringList MessageBox::takeCaptured()
{
    QStringList t;
    t.swap(state().texts);
    return t;
}

void MessageBox::setNextAnswer(Answer answer)
{
    state().next = answer;
}

void MessageBox::setNextChoice(int button)
{
    state().nextChoice = button;
}

void MessageBox::show(const Failures &failures, QWidget *parent)
{
    for (const Failure &f : failures)
        information(f.message, QString(), parent);
}

void MessageBox::show(const std::optional<Failure> &failure, QWidget *parent)
{
    if (failure)
        information(failure->message, QString(), parent);
}

FailureReporter MessageBox::reporter(QWidget *parent)
{
    QPointer<QWidget> owner(parent);
    return [owner, parent](const Failure &f) { information(f.message, QString(), parent ? owner.data() : nullptr); };
}
