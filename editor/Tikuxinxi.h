// TFormTikuxinxisezhi: the bank information window (author, link, lock, logo, picture folder).
#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class m_sql;

class TFormTikuxinxisezhi : public QDialog
{
    Q_OBJECT
public:
    explicit TFormTikuxinxisezhi(QWidget *parent = nullptr);

    // Fills the controls from the bank; the window then works on it until it closes.
    void Load(m_sql &bank);
    // Load, then show modally.
    void ShowFor(m_sql &bank);

    QLabel *lblzuozhe;
    QLineEdit *edtzuozhe;
    QLabel *lblrul;
    QLineEdit *edtrul;
    QCheckBox *chk1;
    QFrame *pnl1;
    QLabel *lblmima;
    QLineEdit *edtmima;
    QLabel *lbl3;
    QLabel *img1;
    QPushButton *btn2;
    QLabel *lbl4;
    QLineEdit *edt1;
    QLabel *lblmulu;
    QLineEdit *edtmulu;
    QPushButton *btn1;

    void chk1Click();
    void btn1Click();
    void btn2Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showDefaultLogo();
    bool loadLogo(const QString &path);
    bool write();

    m_sql *bank_ = nullptr;
};
