// 明途学驾: the trainer's program entry.
#include "core/MemoryRefit.h"
#include "core/OpenedBank.h"
#include "gui/Application.h"
#include "gui/DesktopIdentity.h"
#include "gui/MessageBox.h"
#include "gui/SceneGraph.h"
#include "gui/ScreenFit.h"
#include "gui/SingleInstance.h"
#include "gui/SkinLook.h"
#include "platform/ProgramFolder.h"
#include "platform/Speech.h"
#include "trainer/CommandLineExam.h"
#include "trainer/LaterStart.h"
#include "trainer/MainWindow.h"
#include "trainer/QuestionView.h"
#include "trainer/SystemVoice.h"
#include "trainer/WelcomePanel.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);    // the embedded web views need it
    const std::vector<char *> originalArgv(argv, argv + argc + 1); // Qt takes its own options out
    Application app(argc, argv);
    // The window's design is fixed; a scale it does not fit at (QT_SCALE_FACTOR=2 on 1920 x 1080)
    // would put its top bar off the screen.
    ScreenFit::restartIfTooLarge(const_cast<char **>(originalArgv.data()));
    // The name captions message boxes. Not a display name: Qt would append that to every title.
    QCoreApplication::setApplicationName(QStringLiteral("明途学驾"));
    const QStringList arguments = QCoreApplication::arguments();
    const bool exam = arguments.value(1) == QLatin1String("KAOSHI");
    // A bank opened from the file manager; its path is read before the working folder changes.
    const QString openedBank = OpenedBank::isBankFile(arguments.value(1))
                                   ? QFileInfo(arguments.value(1)).absoluteFilePath()
                                   : QString();
    // Every data path is relative to the working folder, wherever the program was started from.
    Failure why;
    if (!ProgramFolder::enter(QCoreApplication::applicationDirPath(), &why, MessageBox::reporter())) {
        if (!why.message.isEmpty())
            MessageBox::information(why.message);
        return 1;
    }
    // One trainer per data folder: a later start (the exam's, KAOSHI, or a bank file's among them)
    // is handed to the one running before it changes anything, and ends; the running one comes
    // forward, opening the exam over itself or practising the bank.
    SingleInstance instance(QStringLiteral("mingtudata/trainer.lock"));
    QStringList handedOver = arguments;
    if (!openedBank.isEmpty())
        handedOver[1] = openedBank; // the first has another working folder
    if (instance.start(handedOver) == SingleInstance::Start::Later)
        return 0;
    MainWindow *trainer = nullptr;
    QObject::connect(&instance, &SingleInstance::laterStart, &app,
                     [&trainer](const QStringList &later) { LaterStart::take(trainer, later); });
    SceneGraph::apply(); // before the first web view
    SkinLook::apply();   // the skin's colours, not the desktop theme's, before the first window
    DesktopIdentity::apply(exam ? DesktopIdentity::Program::Exam : DesktopIdentity::Program::Trainer);
    if (const auto note = ProgramFolder::takeUpgradeNote())
        WelcomePanel::setUpgradeNote(ProgramFolder::upgradeNoteText(*note));
    if (!openedBank.isEmpty()) {
        // Practised as the extra bank, as if chosen in the settings.
        Failure notBrought;
        const QString name = OpenedBank::bringIn(openedBank, &notBrought);
        Failures failures;
        if (name.isEmpty())
            failures << notBrought;
        else
            OpenedBank::chooseAsExtraBank(name, &failures);
        MessageBox::show(failures);
    }
    try {
        // The system's voice, opened in the background; the window shows at once without it.
        SystemVoice voice;
        Speech::setVoice(&voice);
        // With KAOSHI the exam may be all there is; no main window is made for it.
        if (const std::optional<int> code = CommandLineExam::run(arguments))
            return *code;
        MainWindow form;
        trainer = &form;
        if (form.exitCode())
            return *form.exitCode(); // no bank could be opened
        form.show();
        // The learner's store is read through once the first question is on the screen, the panels'
        // summary read ahead and today's copy of the store made; then the memory
        // model takes what the log holds beyond it and is fitted to the day's answers, all off the
        // window's thread, and the 错题复习 count follows.
        if (auto *page = form.findChild<QuestionView *>(QStringLiteral("questionView"))) {
            QObject::connect(
                page, &QuestionView::rendered, &form,
                [&form] {
                    form.firstQuestionShown();
                    form.progressStore()->checkInBackground([&form](bool damaged) {
                        if (damaged)
                            return;
                        auto *refit = new MemoryRefit(form.progressStore()->path(),
                                                      ProgressStore::today().toJulianDay(), &form);
                        QObject::connect(refit, &MemoryRefit::finished, &form, &MainWindow::refreshLearning);
                    });
                },
                Qt::SingleShotConnection);
        }
        form.offerResume();
        const int code = app.exec();
        trainer = nullptr;
        return form.exitCode().value_or(code);
    } catch (const std::exception &e) {
        const QString text = Application::failureText(e);
        if (!text.isEmpty())
            MessageBox::information(text);
    } catch (...) {
        MessageBox::information(Application::UnexpectedFailure);
    }
    return 1;
}
