// TForm1: the trainer's main window, with the practice page, the modes and the top bar.
#pragma once

#include "appearance/Strfile.h"
#include "bank/Tikusql.h"
#include "records/File.h"
#include "trainer/GridPainter.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>

#include <memory>

class BankBrowserPanel;
class ErrorCollectionPanel;
class GridView;
class ImageControl;
class WelcomeBanner;
class WelcomePanel;
class QuestionView;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;

class TForm1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // --- state (all zero or false until construction sets it) ---
    std::unique_ptr<STRUCT_SYS> sysRecord;
    m_sql bank;
    Strfile skin;
    int bankTotal = 0;
    int current = 0;
    int answerMode = 0; // 2 practice, 1 mock exam
    int lastMode = 0;   // 0..3 the modes, 4 error collection, 5 bank browser, 100 none yet
    int answeredCount = 0;
    int rightCount = 0;
    bool nextPending = false;
    int hoverCell = 0;
    bool boxesReady = false;
    qint64 examStart = 0;
    bool hoverArmed = true;

    // --- controls (objectName = the member's name) ---
    QWidget *pnl3 = nullptr;
    ImageControl *ima_sunxu = nullptr, *Imchuji = nullptr, *Ima_nanti = nullptr,
                 *Ima_kaoshi = nullptr, *Ima_cuowuji = nullptr, *Ima_tiku = nullptr,
                 *img_lishi = nullptr, *img_shezhi = nullptr, *imgzhuozhe = nullptr,
                 *img5 = nullptr;
    QLabel *lblguanyu = nullptr;

    QWidget *pnl2 = nullptr, *Panel2 = nullptr;
    ErrorCollectionPanel *pnl1 = nullptr;
    BankBrowserPanel *souPNL = nullptr;
    WelcomePanel *pnlIE = nullptr;
    WelcomeBanner *mage = nullptr;

    // Results panel of a handed-in mock exam.
    QLabel *LabelMessage = nullptr, *lbl5 = nullptr;
    QPushButton *btn3 = nullptr, *Button1 = nullptr, *btn1 = nullptr;

    QScrollArea *ScrollBox2 = nullptr;
    QuestionView *ImagIE = nullptr;
    QWidget *PaSuanZe = nullptr, *PaPanDuan = nullptr, *pnlduanxuan = nullptr;
    ImageControl *Image1 = nullptr, *Image3 = nullptr, *img3 = nullptr, *img4 = nullptr,
                 *Image4 = nullptr, *Image5 = nullptr;
    QCheckBox *chk[8] = {}; // chkA .. chkH
    QPushButton *btnduoxuan = nullptr;
    QCheckBox *CheckBox2 = nullptr, *CheckBox1 = nullptr;
    QPushButton *UP = nullptr, *DO = nullptr, *Button2 = nullptr, *JIAOJUAN = nullptr;
    QLabel *lbl1 = nullptr, *Label7 = nullptr, *Label6 = nullptr, *lbljiazai = nullptr,
           *Label5 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *lbltikuzhuozhe = nullptr;
    QPlainTextEdit *Label4 = nullptr;
    ImageControl *Image2 = nullptr, *img2 = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    GridView *mage1 = nullptr;

    QTimer *TimerNext = nullptr, *tmruptime = nullptr, *tmrjiange = nullptr, *tmrmouse = nullptr,
           *tmrKAOSHI = nullptr, *tmr_run = nullptr, *INIT2 = nullptr, *tmrtimpifu = nullptr;

    // --- window shell (Unit1.cpp) ---
    void HideAllPanels();
    void ApplySettings(int kind); // the settings dialog's OK
    void SETClick();
    void Button6Click();
    void btn6Click();
    void imgzhuozheClick();
    void img2Click();
    void ReloadBankBadge();
    void StartDrag(const QPoint &globalPos);
    // Started with the argument KAOSHI (exactly): only the full-simulation exam, modally;
    // the process ends with code 0 when it closes, unless its menu asked for the trainer.
    void RunCommandLineExam(const QStringList &arguments);
    void OpenSettingsDialog(QWidget *parent);

    // --- practice (Unit1Practice.cpp) ---
    void Answer(int value);
    void RecordResult(int id, bool right);
    void btnduoxuanClick();
    void BoxTicked(int index);
    void SetBoxes();
    void DOClick();
    void UPClick();
    void TimerNextTimer();

    // --- question page (Unit1Page.cpp) ---
    void LoadPage();
    void ImagIEDocumentComplete();
    void ShowQuestion(int index);
    void RenderQuestion(const QString &text, const QString &picture);

    // --- modes and grid (Unit1Modes.cpp) ---
    void SunXuClick();
    void chujiClick();
    void LianXKSClick();
    void KaoShiClick();
    void RestartMode();
    void tmrjiangeTimer();
    void tmrKAOSHITimer();
    void DrawGrid(int n, GridPainter::How how);
    void mage1MouseMove(const QPoint &pos);
    void mage1Click();
    void tmrmouseTimer();

    // --- mock-exam hand-in, error collection, bank browser (Unit1Review.cpp) ---
    void JIAOJUANClick();
    void tmruptimeTimer();
    void ShowScore(int score);
    void btn3Click();
    void btnErrorLianXClick();
    void btn2Click();

    // --- skin (Unit1Skin.cpp) ---
    void ShowModeBackground(int mode);
    void ResetAnswerButtons(int answer);
    void AnswerFeedback();
    // Loads a picture file into an image; a failure is reported and the old picture stays.
    bool LoadPicture(ImageControl *image, const QString &file);
    const QPixmap &ModeBackground() const { return background_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void BuildControls();    // Unit1Layout.cpp
    void ConnectControls();  // Unit1Layout.cpp
    void FormCreate();
    void FormKeyUp(int vk);
    void SetModeTitle(const QString &prefix);
    void StartPracticeMode(int mode, int listKind, int size, const QString &title, int background);
    STR_TK *Entry(int i); // Item(i), or null when the list has no such slot
    GridPainter::MarkOf GridMarks();
    void ShowVerdict(const STR_TK &e);
    void ShowAnswerPanel(const STR_TK &e);
    void ArmNextMove();
    bool DragTo(QEvent *event); // moves the window while a drag without the window manager runs

    // Skin helpers.
    struct SkinImage
    {
        ImageControl *image;
        QString normal, hover, pressed;
        int answer; // answer value of an answer button, 0 for the top bar
    };
    void BindSkinImages();
    void ShowDesignPictures();
    void AnswerImageMove(const SkinImage &s);
    void AnswerImageLeave(const SkinImage &s);
    void BarImageMove(const SkinImage &s);
    void BarImageLeave(const SkinImage &s);
    void BarImageDown(const SkinImage &s);
    const SkinImage *AnswerImageFor(int answer) const;
    bool LoadSkinPicture(ImageControl *image, const QString &key);
    bool ReadPicture(const QString &file, QPixmap *out);

    std::vector<SkinImage> answerImages_;
    std::vector<SkinImage> barImages_;
    QHash<QString, QPixmap> pictures_;
    bool backgroundsLoaded_ = false;
    QPixmap backgrounds_[4];
    QPixmap background_; // the mode's background, tiled behind the controls
    bool dragging_ = false;
    QPoint dragOffset_;
};
