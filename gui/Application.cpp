// Application with the standard error box.
#include "gui/Application.h"

#include "core/QuestionBank.h"
#include "gui/MessageBox.h"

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
    setFont(withChineseFace(font()));
    // Qt's own texts (the OK of message boxes, file dialogs) in Chinese like the rest.
    qtTexts_ = new QTranslator(this);
    if (qtTexts_->load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts_);
}

Application::~Application() = default;

const QString Application::UnexpectedFailure = QStringLiteral("程序出错，这一步没有完成。");

QFont Application::withChineseFace(QFont font)
{
    // A Han character takes the first face that has it; left to the locale, a non-Chinese one
    // (C.UTF-8, en_US) picks the first CJK face fontconfig lists, the Japanese forms.
    font.setFamilies({QString::fromLatin1(ChineseFace), font.family()});
    return font;
}

void Application::addWebEngineSwitches()
{
    const auto name = [](const QByteArray &flag) {
        const qsizetype equals = flag.indexOf('=');
        return equals < 0 ? flag : flag.left(equals);
    };
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed();
    QList<QByteArray> given;
    for (const QByteArray &flag : flags.split(' ')) {
        if (!flag.isEmpty())
            given.append(name(flag));
    }
    for (const char *ours : {"--no-unsandboxed-zygote", "--js-flags=--lite-mode"}) {
        const QByteArray flag(ours);
        if (given.contains(name(flag)))
            continue; // the caller's own value stands
        if (!flags.isEmpty())
            flags += ' ';
        flags += flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

QString Application::failureText(const std::exception &e)
{
    // A bank's words are the learner's; anything else is the library's English, kept for the log.
    if (const auto *bankError = dynamic_cast<const BankError *>(&e))
        return bankError->alreadyTold() ? QString() : bankError->message();
    qWarning("%s", e.what());
    return UnexpectedFailure;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        const QString text = failureText(e);
        if (!text.isEmpty())
            MessageBox::information(text);
    } catch (...) {
        MessageBox::information(UnexpectedFailure);
    }
    return false;
}
