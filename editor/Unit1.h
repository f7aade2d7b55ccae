// TForm1: the editor's main window, the table of every question of the open bank.
#pragma once

#include "bank/Tikusql.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QTableWidget;
class TFormTikuxinxisezhi;
class TTianjia;

class TForm1 : public QWidget
{
    Q_OBJECT
public:
    // Returns the bank path to open; by default the modal bank chooser.
    using BankChooser = std::function<QString(QWidget *)>;
    explicit TForm1(const BankChooser &chooser = {}, QWidget *parent = nullptr);
    ~TForm1() override;

    QTableWidget *lv1;
    QMenu *pm2;
    QAction *N3;
    QAction *N4;
    QPushButton *btnButttikuxinxi;
    QPushButton *btntianjia;
    QPushButton *dele_butt;
    QCheckBox *chkjiantieban;

    // Table columns.
    enum Column { ColId, ColText, ColAnswer, ColExplanation, ColPicture };

    m_sql &bank() { return bank_; }
    QString bankPath() const { return bankPath_; }
    int selectedRow() const { return selectedRow_; }
    TFormTikuxinxisezhi *infoWindow() const { return info_; }
    // The question edit window showing now, if any.
    TTianjia *editWindow() const;

    // State the question edit window reads and writes.
    bool editWindowOpen() const { return editWindowOpen_; }
    bool clipboardTextAllowed = false;
    int lastQuestionType = 0;
    QPoint lastEditPosition;

    // Writes asked for by the question edit window. Both throw BankError when the bank
    // refuses the write; the table then stays as it was.
    QString SaveNew(int kind, const QString &text, int answer, const QString &picture,
                    const QString &explanation);
    void SaveChanged(const QString &idText, int kind, const QString &text, int answer,
                     const QString &picture, const QString &explanation);
    // Clipboard text becomes the question text of the accessor's current row.
    void HandOverText(const QString &text);

    void lv1SelectItem();
    void lv1DblClick();
    void btntianjiaClick();
    void dele_buttClick();
    void N3Click();
    void N4Click();
    void btnButttikuxinxiClick();
    void ClipboardChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate(const BankChooser &chooser);
    void FormResize();
    void openBank();
    void fillRow(int r, const QString &id, int kind, const QString &text, int answer,
                 const QString &explanation, const QString &picture);
    TTianjia *openEditWindow(bool editMode, const QString &id, const QString &picture);
    void clipboardPicture(const QImage &image);

    m_sql bank_;
    QString bankPath_;
    bool bankOpen_ = false;
    int selectedRow_ = -1;
    bool editWindowOpen_ = false;
    QPointer<TTianjia> editWindow_;
    TFormTikuxinxisezhi *info_ = nullptr;
};
