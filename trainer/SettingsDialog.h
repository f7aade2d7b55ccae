// SettingsDialog: the settings dialog (bank choice, question counts, keys, times, sound, the exam date).
#pragma once

#include "core/SysRecord.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // The dialog edits the owner's record in place and asks the owner to apply the new
    // bank and timer through applySettings(kind) after 确定.
    SettingsDialog(SysRecord *sys, std::function<void(int)> applySettings, QWidget *owner = nullptr);

    // Fills the controls for the current bank kind and shows the dialog modally.
    void openSettings(int kind);
    // The filling part of openSettings, without showing.
    void prepareSettings(int kind);
    // The stock banks' buttons with the question counts of the files installed.
    void showBankCounts();

    // The built-in banks, which the extra-bank list leaves out.
    static const QStringList &stockBanks();
    // The lines of the about text.
    static QString aboutText();

    QRadioButton *carBankButton = nullptr;
    QRadioButton *truckBankButton = nullptr;
    QRadioButton *busBankButton = nullptr;
    QRadioButton *extraBankButton = nullptr;
    QComboBox *extraBankCombo = nullptr;
    QComboBox *skinCombo = nullptr;
    QLineEdit *initialCountEdit = nullptr;
    QLineEdit *difficultCountEdit = nullptr;
    QLineEdit *sensitivityEdit = nullptr;
    QLineEdit *paperSizeEdit = nullptr;
    QLineEdit *previousKeyEdit = nullptr;
    QLineEdit *nextKeyEdit = nullptr;
    QLineEdit *keyAEdit = nullptr;
    QLineEdit *keyBEdit = nullptr;
    QLineEdit *keyCEdit = nullptr;
    QLineEdit *keyDEdit = nullptr;
    QLineEdit *pauseEdit = nullptr;
    QLineEdit *examTimeEdit = nullptr;
    QCheckBox *soundBox = nullptr;
    QCheckBox *officialRulesBox = nullptr; // 官方考试规则, kept outside sys.dat
    QCheckBox *autoReadBox = nullptr;      // 自动朗读, kept outside sys.dat
    QCheckBox *examDateBox = nullptr;      // 考试日期 set or not, kept outside sys.dat
    QDateEdit *examDateEdit = nullptr;
    QSpinBox *targetRecallSpin = nullptr; // the recall to reach by the exam day, percent
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *restoreProgressButton = nullptr; // the progress store's backups
    QLabel *aboutLabel = nullptr;
    QLabel *makerImage = nullptr;
    QLabel *contactLabel = nullptr;
    QLabel *weiboLink = nullptr;

public slots:
    void okClicked();
    void cancelClicked();
    void extraBankChanged();
    void openMakerPage();
    void contactClicked();
    void weiboClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void initialise();
    void loadControls();
    void checkKind(int kind);
    bool keyBoxKeyDown(QLineEdit *box, class QKeyEvent *event);
    std::optional<SysRecord::Key> keyOf(QLineEdit *box) const;

    SysRecord *sys_;
    // The settings as the dialog found them: 确定 saves only what changed since.
    SysSettings asOpened_;
    std::function<void(int)> applySettings_;
    QButtonGroup *bankGroup_ = nullptr;
};
