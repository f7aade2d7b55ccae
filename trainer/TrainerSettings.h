// TrainerSettings: the settings in effect: the record read at the start, the bank it names
// opened (its failures told), and the settings dialog's choices put into effect.
#pragma once

#include "core/SysRecord.h"

#include <QObject>

#include <memory>

class QuestionBank;
class QWidget;

class TrainerSettings : public QObject
{
    Q_OBJECT
public:
    // The record a start read ahead (readWholeSys); what it could not read is told here.
    TrainerSettings(std::unique_ptr<SysRecord> readAhead, QuestionBank &bank, QObject *parent = nullptr);
    ~TrainerSettings() override;

    SysRecord &record() { return *record_; }
    // Opens the record's bank; false when none opened. A third failure in a row gives up.
    bool openBank();
    // The bank changed under the window: the fallback opened in its place, its failures told.
    // False when that gave up; otherwise *opened says whether a bank is open.
    bool fallBackAfterChange(bool *opened);
    // The dialog, modal over parent; 确定 applies its choice at once.
    void runDialog(QWidget *parent);
    // Opens the chosen bank and keeps the choice (kind is the bank's number in the dialog).
    void apply(int kind);

signals:
    void bankGaveUp();             // no bank could be opened: the program ends
    void applied(bool bankOpened); // the bank and the timers of the record are in effect

private:
    std::unique_ptr<SysRecord> record_;
    QuestionBank &bank_;
};
