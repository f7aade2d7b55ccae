// Application with the standard error box.
#include "platform/application.h"

#include "platform/messagebox.h"
#include "platform/processexit.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <exception>
#include <unistd.h>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Chromium refuses to start its sandbox for root; the web views would not open at all.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    addWebEngineSwitches();
    // Qt's own texts (the OK of message boxes, file dialogs) in Chinese like the rest.
    qtTexts_ = new QTranslator(this);
    if (qtTexts_->load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts_);
}

Application::~Application() = default;

void Application::addWebEngineSwitches()
{
    const QByteArray zygote("--no-unsandboxed-zygote");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed();
    if (flags.split(' ').contains(zygote))
        return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.isEmpty() ? zygote : flags + ' ' + zygote);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ProcessExitRequested &) {
        throw;
    } catch (const std::exception &e) {
        MessageBox::information(QString::fromUtf8(e.what()));
    } catch (...) {
        MessageBox::information(QString());
    }
    return false;
}
