// The full-screen exam as the whole program.
#include "trainer/CommandLineExam.h"

#include "core/ProgressStore.h"
#include "core/SkinTable.h"
#include "core/SysRecord.h"
#include "exam/ExamTerminal.h"
#include "gui/MessageBox.h"
#include "trainer/SettingsDialog.h"

namespace CommandLineExam {

std::optional<int> run(const QStringList &arguments)
{
    if (arguments.value(1) != QLatin1String("KAOSHI"))
        return std::nullopt;
    SkinTable skin;
    skin.load();
    Failures failures;
    const std::unique_ptr<SysRecord> sys = loadSys(readWholeSys(), &failures);
    MessageBox::show(failures);
    ProgressStore store;
    store.setFailureReporter(MessageBox::reporter());

    ExamTerminal exam(nullptr, sys.get(), &skin, &store);
    // "设置……(&C)": the trainer's settings dialog; they are saved when confirmed and take
    // effect at the next exam or in the trainer.
    QObject::connect(&exam, &ExamTerminal::settingsRequested, &exam, [&sys, &exam] {
        SettingsDialog dialog(sys.get(), {}, &exam);
        dialog.openSettings(sys->bankChoice());
    });
    exam.exec();
    if (exam.stayInExam())
        return 0;
    return std::nullopt;
}

} // namespace CommandLineExam
