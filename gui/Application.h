// The application object of our programs: the Simplified Chinese face and Chinese texts for
// every window and Qt's own dialogs, the web engine's switches (the sandbox's when run as root),
// and an error that escapes a handler ends only that command, shown in a message box.
#pragma once

#include <QApplication>
#include <QFont>

#include <exception>

class QTranslator;

class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;
    bool notify(QObject *receiver, QEvent *event) override;

    // The face every program's text is set in, whatever the locale.
    static constexpr char ChineseFace[] = "Noto Sans CJK SC";
    // `font` with the Simplified Chinese face first and its own family after it (for what the
    // Chinese face lacks). The constructor makes it the application's font.
    static QFont withChineseFace(QFont font);

    // Adds our switches of the web engine to QTWEBENGINE_CHROMIUM_FLAGS, after any the caller
    // set (a switch the caller gave keeps the caller's value), before the first web view starts
    // (the constructor calls it). Without its second, unsandboxed zygote the engine runs one
    // process fewer (about 8 MB): the network and drawing run in our process, so nothing is
    // launched from that zygote. Scripts run without the optimising compiler (about 2 MB): the
    // pages run a few lines of ours.
    static void addWebEngineSwitches();

    // What the learner is shown of an error no handler caught: a bank's own message (nothing when
    // the bank has told of it already), otherwise UnexpectedFailure; never a library's English.
    static QString failureText(const std::exception &e);
    static const QString UnexpectedFailure;

private:
    QTranslator *qtTexts_ = nullptr;
};
