// Application with the standard error box.
#include "platform/application.h"

#include "platform/messagebox.h"
#include "platform/processexit.h"

#include <exception>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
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
