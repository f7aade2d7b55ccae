// 题库编辑: the bank editor's program entry.
#include "core/OpenedBank.h"
#include "editor/BankChooser.h"
#include "editor/QuestionListWindow.h"
#include "gui/Application.h"
#include "gui/SkinLook.h"
#include "gui/DesktopIdentity.h"
#include "gui/MessageBox.h"
#include "gui/SceneGraph.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    // The insert page's web view shares the GUI's GL context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Application app(argc, argv);
    // The program's name to the desktop; its boxes keep the editor's title as their caption.
    QCoreApplication::setApplicationName(QStringLiteral("题库编辑"));
    MessageBox::setDefaultCaption(QStringLiteral("添加程序"));
    // A bank opened from the file manager; its path is read before the working folder changes.
    const QString argument = QCoreApplication::arguments().value(1);
    const QString openedBank = OpenedBank::isBankFile(argument) ? QFileInfo(argument).absoluteFilePath() : QString();
    // Banks, pictures and data are in the working folder, whoever started it from where.
    Failure why;
    if (!ProgramFolder::enter(QCoreApplication::applicationDirPath(), &why, MessageBox::reporter())) {
        MessageBox::show(why.message.isEmpty() ? std::nullopt : std::optional<Failure>(why));
        return 1;
    }
    SceneGraph::apply(); // before the insert page's web view
    DesktopIdentity::apply(DesktopIdentity::Program::Editor);
    SkinLook::apply(); // the trainer's skin's colours, not the desktop theme's

    QString preselected;
    if (!openedBank.isEmpty()) {
        // Banks are edited where their pictures are: in the working folder.
        Failure notBrought;
        preselected = OpenedBank::bringIn(openedBank, &notBrought);
        if (preselected.isEmpty())
            MessageBox::show(notBrought);
    }
    // Chooses and opens the bank before it is shown.
    QuestionListWindow form([&preselected](QWidget *parent, std::optional<int> *exitCode) {
        return BankChooser::choose(parent, exitCode, preselected);
    });
    if (form.exitCode())
        return *form.exitCode();
    form.show();
    return app.exec();
}
