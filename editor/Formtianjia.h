// TTianjia: the window that adds a question or changes one, with its answer and picture.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMovie;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QWebEngineView;
class TForm1;
class m_sql;

class TTianjia : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Add, Edit };
    TTianjia(TForm1 *owner, Mode mode, const QString &id = QString());
    ~TTianjia() override;

    Mode mode() const { return mode_; }
    QString currentId() const { return id_; }
    int questionType() const { return type_; }
    QString pictureName() const { return pictureName_; }

    QLabel *lblID;
    QLabel *lbl1;
    QPlainTextEdit *mmo_ti;
    QLabel *lbl2;
    QComboBox *cbb1;
    QFrame *pnlxuanze;
    QRadioButton *rb1, *rb2, *rb3, *rb4;
    QFrame *pnlpnpanduan;
    QRadioButton *rb5, *rb6;
    QFrame *pnlduoxuan;
    QCheckBox *chkA, *chkB, *chkC, *chkD, *chkE, *chkF, *chkG, *chkH;
    QPushButton *BitBtn1;
    QLabel *Label1;
    QLabel *lbl3;
    QPlainTextEdit *mmojiexi;
    QLabel *Label2;
    QLineEdit *edtTupian_Edit;
    QPushButton *Button3;
    QLabel *Image1;
    QLabel *mage1tufangimg;
    QPushButton *btnsave;
    QPushButton *btn1;
    QLabel *lbl4;
    QTimer *tmr1;
    QPushButton *btnUp;
    QPushButton *btnNe;
    QCheckBox *chkjiantieban;
    QFrame *Panel1;
    QWebEngineView *WebBrowser1 = nullptr; // made when the insert panel is first opened
    QPushButton *Button1;
    QPushButton *Button2;

    // The picture name becomes name and the picture is shown.
    void SetPicture(const QString &name);
    // The answer the controls of the current type stand for.
    int EncodedAnswer() const;
    // Writes the window's question through the owner; false (after a message) when the bank
    // refused it.
    bool Save();
    // Each file becomes the picture, then the question is saved (in add mode: one new
    // question per file).
    void DropFiles(const QStringList &files);

    void Refresh();
    void cbb1Change();
    void btn1Click();
    void btnsaveClick();
    void btnUpClick();
    void btnNeClick();
    void edtTupian_EditClick();
    void BitBtn1Click();
    void Button1Click();
    void Button2Click();
    void WebBrowser1ProgressChange(const QVariant &fragment);
    void tmr1Timer();
    void chkjiantiebanClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormResize();
    void setAnswerControls(int kind, int answer);
    void showPicture();
    void step(int delta);
    QString pictureFolder();
    m_sql &bank();

    TForm1 *owner_;
    Mode mode_;
    QString id_;
    int type_ = 1;
    QString pictureName_;
    bool waitingForPage_ = false;
    bool shownOnce_ = false;
    QMovie *movie_ = nullptr;
};
