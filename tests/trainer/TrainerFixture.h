// Fixture of the trainer's window tests: a program folder with a small bank, sys.dat, a skin
// of tiny pictures, the verdict pictures and the page template; and the main window on it.
#pragma once

#include "core/SysRecord.h"
#include "tests/support/Fixture.h"
#include "trainer/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

class QTimer;

namespace TrainerFixture {

using Settings = std::function<void(SysRecord &)>;

class Folder : public Fixture::ProgramFolder
{
public:
    // The bank "test.stk" holds the questions; sys.dat names it, with the defaults changed
    // by settings. Without the page template the question page cannot load.
    explicit Folder(const QList<Fixture::SampleQuestion> &questions, const Settings &settings = {},
                    bool withTemplate = true);
    static QString bank() { return QStringLiteral("test.stk"); }
    // Counters of a question in the bank file.
    int counter(int id, const char *column) const;
};

using Fixture::singles;
// Message boxes captured, no process exit and no sound for the whole test program.
void silenceSeams();

// Writes 皮肤.ini naming pictures "skin/<key>.png" (and the sound "skin/click.wav"),
// leaving out the keys in missing; makes every named picture.
void writeSkin(const QStringList &missing = {});
void writeSys(const QString &bankPath, const Settings &settings);

// The main window, shown, once its first mode has started and the page shows entry 1.
std::unique_ptr<MainWindow> openForm();
// Runs the event loop until done() holds (the test macros' waits would slow the web view down).
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 30000);
// What a running program timer does when it is due, done now: the test moves time on itself
// instead of waiting the timer's interval. False when the timer is not running.
bool fire(QTimer *timer);
// Waits until the question page has taken the entry on show.
bool waitRendered(MainWindow &form, int timeoutMs = 30000);
// Runs a script in the program's world of the question page and waits for its result.
QVariant pageValue(MainWindow &form, const QString &script);

// A control of the window by its object name (the name of its member in the window's code);
// null when the window has none of that name and type (a panel not made yet).
template<typename T = QWidget>
T *child(const QObject &window, const char *name)
{
    return window.findChild<T *>(QLatin1String(name));
}
// The box of option index (0 = A … 7 = H) of a multiple-choice question.
QCheckBox *optionBox(const QObject &window, int index);

// The skin file name of a picture shown by an image control, e.g. "a0.png".
QString shownKey(const QWidget *image);

// For windows a handler shows with exec(): polls the modal window on top until act takes
// it (returns true).
void whenModal(const std::function<bool(QWidget *)> &act);
// Stops every waiting whenModal: a wait whose window never came must not act in a later test.
void stopWaitingForModals();
// Cancels the settings dialog when it comes up.
void cancelSettingsDialog();

// Answers with the answer image of value (1..6) by a mouse click.
void clickAnswer(MainWindow &form, int value);

} // namespace TrainerFixture

// A test main that sets up what the web view needs before the application exists.
#define TRAINER_TEST_MAIN(TestObject)                                                                                  \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                                    \
        QApplication app(argc, argv);                                                                                  \
        TestObject tc;                                                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
