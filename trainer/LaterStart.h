// LaterStart: what the running trainer does with a later start in its data folder, which
// SingleInstance hands over.
#pragma once

#include <QStringList>

class MainWindow;

namespace LaterStart {

// The program's window comes forward. When the trainer is the window and no dialog or exam is
// open over it: with KAOSHI it opens the full-screen exam over itself, on its own settings record
// and store; with a bank file it brings the bank in and practises it as the extra bank, as a
// first start with that file would. trainer is null while there is no main window (明途学驾 KAOSHI).
void take(MainWindow *trainer, const QStringList &arguments);

} // namespace LaterStart
