// LaterStart: the exam or the bank a later start asked for, opened in the running trainer.
#include "trainer/LaterStart.h"

#include "core/OpenedBank.h"
#include "core/SkinTable.h"
#include "core/SysRecord.h"
#include "exam/ExamTerminal.h"
#include "gui/MessageBox.h"
#include "gui/SingleInstance.h"
#include "trainer/MainWindow.h"
#include "trainer/SettingsDialog.h"

#include <QApplication>

namespace LaterStart {

namespace {

void openExam(MainWindow *trainer)
{
    auto *skin = new SkinTable;
    skin->load();
    auto *exam = new ExamTerminal(trainer, &trainer->record(), skin, trainer->progressStore());
    exam->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(exam, &QObject::destroyed, [skin] { delete skin; });
    QObject::connect(exam, &ExamTerminal::settingsRequested, exam, [trainer, exam] {
        SettingsDialog dialog(&trainer->record(), {}, exam);
        dialog.openSettings(trainer->record().bankChoice());
    });
    // Closed by 退出 or 切换完整版 alike: the trainer is there behind it.
    exam->open();
}

void practiseBank(MainWindow *trainer, const QString &path)
{
    Failures failures;
    Failure notBrought;
    const QString name = OpenedBank::bringIn(path, &notBrought);
    if (name.isEmpty())
        failures << notBrought;
    if (!name.isEmpty() && OpenedBank::chooseAsExtraBank(name, &failures)) {
        // The file names the bank now; the trainer takes the choice as from the settings' 确定.
        if (const std::unique_ptr<SysRecord> onDisk = readWholeSys())
            SysSettings(*onDisk).carryChanged(SysSettings(trainer->record()), trainer->record());
        trainer->applySettings(trainer->record().bankChoice());
        trainer->reloadBankBadge();
        trainer->restartMode();
    }
    MessageBox::show(failures, trainer);
}

} // namespace

void take(MainWindow *trainer, const QStringList &arguments)
{
    SingleInstance::bringForward();
    // An exam or a dialog already open stays as it is, in front.
    if (!trainer || QApplication::activeModalWidget() || !trainer->isVisible())
        return;
    const QString asked = arguments.value(1);
    if (asked == QLatin1String("KAOSHI"))
        openExam(trainer);
    else if (OpenedBank::isBankFile(asked))
        practiseBank(trainer, asked);
}

} // namespace LaterStart
