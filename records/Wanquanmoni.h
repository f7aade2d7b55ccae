// TForm_moni: the full-simulation exam, a full-screen window laid out like the exam terminal.
#pragma once

#include "bank/Tikusql.h"
#include "records/monigrid.h"
#include "records/moniskin.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class Strfile;
struct STRUCT_SYS;

class TForm_moni : public QDialog
{
    Q_OBJECT
public:
    // The settings record and the skin table stay the owner's; the window only reads them.
    TForm_moni(QWidget *owner, STRUCT_SYS *sys, const Strfile *skin);
    ~TForm_moni() override;

    // Still set when the window closes: the program ends. Only "切换完整版……(&Q)" clears it.
    bool stayInExam = true;
    // Opens the owner's settings dialog modally ("设置……(&C)").
    std::function<void()> openSettings;

    m_sql &bank() { return sql; }
    int currentQuestion() const { return current; }
    int phase() const { return phase_; }
    int cellState(int i) const { return cellStates[i]; }
    int hoverCell() const { return hover; }

    // Controls, named as in the form's design.
    QWidget *pnlShow = nullptr;
    QLabel *mage1img1 = nullptr;
    QLabel *Im_clos = nullptr;
    QLabel *Label_id = nullptr;
    QLabel *lbl2 = nullptr;
    QLabel *img = nullptr;
    QLabel *lblS_name = nullptr;
    QLabel *lblS_xingbie = nullptr;
    QLabel *lblS_chexing = nullptr;
    QLabel *lblS_yuanyin = nullptr;
    QPushButton *btn1 = nullptr;
    QPushButton *btnA = nullptr;
    QPushButton *btnB = nullptr;
    QPushButton *btnC = nullptr;
    QPushButton *btnD = nullptr;
    QPushButton *btnDui = nullptr;
    QPushButton *btnCuo = nullptr;
    QLabel *lbluser = nullptr;
    QPushButton *OnUP = nullptr;
    QPushButton *OnDo = nullptr;
    QPushButton *jiaojuan = nullptr;
    QLabel *lbl1 = nullptr;
    QLabel *lbltishixinxi = nullptr;
    QCheckBox *chkNEXT = nullptr;
    QLabel *mage1 = nullptr;
    QLabel *mage1logo = nullptr;
    QMenu *pmkongzhi = nullptr;
    QTimer *tmr1 = nullptr;
    QTimer *tmrjishu = nullptr;
    QTimer *tmrTime_Next = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void placeOnScreen();

    void FormShow();
    void StartExam();
    void LoginAndStart(); // the login card, then the countdown and a fresh exam
    void ShowTi(int n);
    void Answer(int code);
    void HandIn(bool timedOut);
    void DrawGrid();
    void DrawCell(int i, const MoniGrid::CellColors &colors);
    void CommitCanvas();
    QString PictureFolder();

    void tmr1Timer();
    void tmrjishuTimer();
    void tmrTime_NextTimer();
    void OnUPClick();
    void OnDoClick();
    void jiaojuanClick();
    void btn1Click();
    void mage1MouseMove(QPoint at);
    void mage1Click();
    void Im_closClick(QPoint globalAt);
    void mage1logoClick();
    void SetupClick();
    void SwitchClick();
    void ShutdownClick();
    void ExitClick();
    void setStayOnTop(bool on);

    STRUCT_SYS *sys_;
    MoniSkin skin_;
    m_sql sql;
    int current = -1;
    int hover = 0;
    qint64 startTime = 0;
    int cellStates[MoniGrid::Columns * 5 + 1] = {};
    int phase_ = 1;
    bool shown_ = false;
    QString folder_;
    bool folderRead_ = false;
    QImage canvas;
};
