// The application object of our programs: Chinese texts for Qt's own dialogs, the web
// view's sandbox switch when run as root, and an error that escapes a handler ends only
// that command, shown in a message box.
#pragma once

#include <QApplication>

class QTranslator;

class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;
    bool notify(QObject *receiver, QEvent *event) override;

private:
    QTranslator *qtTexts_ = nullptr;
};
