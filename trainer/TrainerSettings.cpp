// TrainerSettings: reading the record, opening its bank and applying the dialog's choice.
#include "trainer/TrainerSettings.h"

#include "core/QuestionBank.h"
#include "gui/MessageBox.h"
#include "trainer/SettingsDialog.h"

TrainerSettings::TrainerSettings(std::unique_ptr<SysRecord> readAhead, QuestionBank &bank, QObject *parent)
    : QObject(parent)
    , bank_(bank)
{
    Failures failures;
    record_ = loadSys(std::move(readAhead), &failures);
    MessageBox::show(failures);
}

TrainerSettings::~TrainerSettings() = default;

bool TrainerSettings::openBank()
{
    const QuestionBank::Opening opening = bank_.open(record_->bankPath());
    MessageBox::show(opening.failures);
    if (opening.gaveUp)
        emit bankGaveUp();
    return bool(opening);
}

bool TrainerSettings::fallBackAfterChange(bool *opened)
{
    const QuestionBank::Opening opening = bank_.openFallbackAfterChange();
    MessageBox::show(opening.failures);
    *opened = bool(opening);
    if (opening.gaveUp)
        emit bankGaveUp();
    return !opening.gaveUp;
}

void TrainerSettings::runDialog(QWidget *parent)
{
    SettingsDialog dialog(
        record_.get(), [this](int kind) { apply(kind); }, parent);
    dialog.openSettings(record_->bankChoice());
}

void TrainerSettings::apply(int kind)
{
    const bool opened = openBank();
    record_->setBankChoice(kind);
    emit applied(opened);
}
