// TForm6: the settings dialog (bank choice, question counts, keys, times, sound).
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct STRUCT_SYS;

class TForm6 : public QDialog
{
    Q_OBJECT
public:
    // The dialog edits the owner's record in place and asks the owner to apply the new
    // bank and timer through applySettings(kind) after 确定.
    TForm6(STRUCT_SYS *sys, std::function<void(int)> applySettings, QWidget *owner = nullptr);

    // Fills the controls for the current bank kind and shows the dialog modally.
    void OpenSettings(int kind);
    // The filling part of OpenSettings, without showing.
    void PrepareSettings(int kind);

    // The built-in banks, which the extra-bank list leaves out.
    static const QStringList &StockBanks();
    // The six lines of the about text.
    static QString AboutText();

    QRadioButton *rbXiao = nullptr;
    QRadioButton *rbHuo = nullptr;
    QRadioButton *rbKe = nullptr;
    QRadioButton *waijia = nullptr;
    QComboBox *tiku_te = nullptr;
    QLineEdit *chuji = nullptr;
    QLineEdit *nanti = nullptr;
    QLineEdit *nantixishu = nullptr;
    QLineEdit *edtkaoshitishu = nullptr;
    QLineEdit *edt1 = nullptr;
    QLineEdit *edt2 = nullptr;
    QLineEdit *edt3 = nullptr;
    QLineEdit *edt4 = nullptr;
    QLineEdit *edt5 = nullptr;
    QLineEdit *edt6 = nullptr;
    QLineEdit *edt7 = nullptr;
    QLineEdit *edt8 = nullptr;
    QCheckBox *chkshengyintexiao = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QLabel *lbl3 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lbl10 = nullptr;
    QLabel *Label4 = nullptr;

public slots:
    void Button1Click();
    void Button2Click();
    void tiku_teChange();
    void Image1Click();
    void lbl10Click();
    void Label4Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void FormCreate();
    void LoadControls();
    void checkKind(int kind);
    bool keyBoxKeyDown(QLineEdit *box, class QKeyEvent *event);
    int32_t *keyField(QLineEdit *box) const;

    STRUCT_SYS *sys_;
    std::function<void(int)> applySettings_;
    QButtonGroup *bankGroup_ = nullptr;
};
