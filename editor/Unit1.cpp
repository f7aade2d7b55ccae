// The editor's question list window.
#include "editor/Unit1.h"

#include "editor/Formtianjia.h"
#include "editor/Tikuxinxi.h"
#include "editor/Unit2.h"
#include "editor/answertext.h"
#include "editor/named.h"
#include "editor/pictures.h"
#include "platform/messagebox.h"
#include "platform/processexit.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>

namespace {
constexpr int clientWidth = 584;
constexpr int clientHeight = 548;

// The table shows one line per question; the full text is in the tooltip.
QString oneLine(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return t;
}
} // namespace

TForm1::TForm1(const BankChooser &chooser, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    resize(clientWidth, clientHeight);
    setFixedHeight(clientHeight);
    setMinimumWidth(420);

    lv1 = named<QTableWidget>("lv1", 0, 5, this);
    lv1->setHorizontalHeaderLabels({QStringLiteral("id"), QStringLiteral("内容"), QStringLiteral("答案"),
                                    QStringLiteral("解析"), QStringLiteral("图片")});
    lv1->verticalHeader()->hide();
    lv1->verticalHeader()->setDefaultSectionSize(24);
    lv1->setShowGrid(true);
    lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv1->setWordWrap(false);
    lv1->setSortingEnabled(false);
    lv1->horizontalHeader()->setSectionsClickable(false);
    lv1->setStyleSheet(QStringLiteral("QTableWidget { background-color: rgb(204, 232, 207); }"));
    lv1->setColumnWidth(ColId, 60);
    lv1->setColumnWidth(ColText, 300);
    lv1->setColumnWidth(ColAnswer, 50);
    lv1->setColumnWidth(ColExplanation, 100);
    lv1->horizontalHeader()->setStretchLastSection(true);
    lv1->setContextMenuPolicy(Qt::CustomContextMenu);

    pm2 = named<QMenu>("pm2", this);
    N3 = pm2->addAction(QStringLiteral("修改"));
    N3->setObjectName(QStringLiteral("N3"));
    N4 = pm2->addAction(QStringLiteral("删除"));
    N4->setObjectName(QStringLiteral("N4"));

    btnButttikuxinxi = named<QPushButton>("btnButttikuxinxi", QStringLiteral("题库信息"), this);
    btntianjia = named<QPushButton>("btntianjia", QStringLiteral("添加"), this);
    dele_butt = named<QPushButton>("dele_butt", QStringLiteral("删除"), this);
    chkjiantieban = named<QCheckBox>("chkjiantieban", QStringLiteral("是否监视剪贴板，提高添加题库的效率"), this);
    chkjiantieban->setChecked(true);

    connect(lv1, &QTableWidget::itemSelectionChanged, this, &TForm1::lv1SelectItem);
    connect(lv1, &QTableWidget::cellDoubleClicked, this, &TForm1::lv1DblClick);
    connect(lv1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pm2->popup(lv1->viewport()->mapToGlobal(pos)); });
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(btntianjia, &QPushButton::clicked, this, &TForm1::btntianjiaClick);
    connect(dele_butt, &QPushButton::clicked, this, &TForm1::dele_buttClick);
    connect(btnButttikuxinxi, &QPushButton::clicked, this, &TForm1::btnButttikuxinxiClick);

    FormCreate(chooser);
    FormResize();
}

TForm1::~TForm1()
{
    bank_.Close();
}

void TForm1::FormCreate(const BankChooser &chooser)
{
    // Changes before the bank is open (what the clipboard holds at start) are ignored.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TForm1::ClipboardChanged);
    clipboardTextAllowed = false;

    bankPath_ = chooser ? chooser(this) : TForm2::choose(this);
    openBank();
    info_ = new TFormTikuxinxisezhi(this);
}

void TForm1::openBank()
{
    if (!bank_.Open(bankPath_)) {
        MessageBox::information(bankPath_);
        ProcessExit::exit(0);
    }
    try {
        bank_.SelectAll();
        while (!bank_.AtEnd()) {
            const STRUCT_TK_CHAR2 &r = bank_.row;
            const int n = lv1->rowCount();
            lv1->insertRow(n);
            fillRow(n, QString::number(r.ID), r.daanleixing, r.ti_neirong, r.ti_daan, r.jiexi, r.img);
            bank_.NextRow();
        }
        selectedRow_ = -1;
        setWindowTitle(bank_.GetFolder() + QStringLiteral("题库作者是：") + bank_.GetAuthor()
                       + QStringLiteral("----") + bank_.GetLink());
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        ProcessExit::exit(0);
    }
    bankOpen_ = true;
    clipboardTextAllowed = true;
}

TTianjia *TForm1::editWindow() const
{
    return editWindow_;
}

void TForm1::fillRow(int r, const QString &id, int kind, const QString &text, int answer,
                     const QString &explanation, const QString &picture)
{
    const auto set = [this, r](int column, const QString &shown, const QString &tip = QString()) {
        auto *item = new QTableWidgetItem(shown);
        if (!tip.isEmpty())
            item->setToolTip(tip);
        lv1->setItem(r, column, item);
    };
    set(ColId, id);
    set(ColText, oneLine(text), text);
    set(ColAnswer, EditorAnswerText(kind, answer));
    set(ColExplanation, oneLine(explanation), explanation);
    set(ColPicture, picture);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm1::FormResize()
{
    const int w = width();
    lv1->setGeometry(7, 8, w - 15, clientHeight - 8 - 52);
    lv1->setColumnWidth(ColText, qMax(60, w - 300));
    const int y = clientHeight - 40;
    btnButttikuxinxi->setGeometry(7, y, 90, 30);
    btntianjia->setGeometry(105, y, 90, 30);
    dele_butt->setGeometry(203, y, 90, 30);
    chkjiantieban->setGeometry(305, y, qMax(100, w - 310), 30);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    bank_.Close();
    bankOpen_ = false;
    QWidget::closeEvent(event);
}

// --- table ----------------------------------------------------------------------------

void TForm1::lv1SelectItem()
{
    // Clearing the selection keeps the row chosen last.
    const QList<QTableWidgetItem *> items = lv1->selectedItems();
    if (!items.isEmpty())
        selectedRow_ = items.first()->row();
}

void TForm1::lv1DblClick()
{
    N3Click();
}

void TForm1::N3Click()
{
    if (selectedRow_ < 0 || selectedRow_ >= lv1->rowCount())
        return;
    openEditWindow(true, lv1->item(selectedRow_, ColId)->text(), QString());
}

void TForm1::N4Click()
{
    dele_buttClick();
}

void TForm1::dele_buttClick()
{
    if (selectedRow_ < 0 || selectedRow_ >= lv1->rowCount()) {
        MessageBox::information(QStringLiteral("请选择一道题"));
        selectedRow_ = -1;
        return;
    }
    const int r = selectedRow_;
    selectedRow_ = -1;
    // The row goes only when the bank let the question go.
    try {
        bank_.DeleteRow(lv1->item(r, ColId)->text());
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return;
    }
    lv1->removeRow(r);
    lv1->clearSelection();
    selectedRow_ = -1;
}

void TForm1::btntianjiaClick()
{
    openEditWindow(false, QString(), QString());
}

void TForm1::btnButttikuxinxiClick()
{
    info_->ShowFor(bank_);
}

TTianjia *TForm1::openEditWindow(bool editMode, const QString &id, const QString &picture)
{
    auto *w = new TTianjia(this, editMode ? TTianjia::Edit : TTianjia::Add, id);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    if (!picture.isEmpty())
        w->SetPicture(picture);
    editWindow_ = w;
    editWindowOpen_ = true;
    connect(w, &QDialog::finished, this, [this, w] {
        if (editWindow_ == w || !editWindow_) {
            editWindowOpen_ = false;
            editWindow_ = nullptr;
        }
    });
    w->show();
    return w;
}

// --- writes on behalf of the edit window ----------------------------------------------

QString TForm1::SaveNew(int kind, const QString &text, int answer, const QString &picture,
                        const QString &explanation)
{
    const QString id = bank_.AddQuestion(kind, text, answer, picture, explanation);
    const int n = lv1->rowCount();
    lv1->insertRow(n);
    fillRow(n, id, kind, text, answer, explanation, picture);
    return id;
}

void TForm1::SaveChanged(const QString &idText, int kind, const QString &text, int answer,
                         const QString &picture, const QString &explanation)
{
    bank_.ChangeQuestion(idText, kind, text, answer, picture, explanation);
    for (int r = 0; r < lv1->rowCount(); ++r) {
        if (lv1->item(r, ColId)->text() == idText) {
            fillRow(r, idText, kind, text, answer, explanation, picture);
            break;
        }
    }
}

void TForm1::HandOverText(const QString &text)
{
    bank_.SetTextField(QStringLiteral("ti_neirong"), text);
}

// --- clipboard watch ------------------------------------------------------------------

void TForm1::ClipboardChanged()
{
    if (!bankOpen_ || !chkjiantieban->isChecked())
        return;
    // Copying inside the bank information window must not start a question over it.
    if (info_ && info_->isVisible())
        return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull())
            clipboardPicture(image);
        return;
    }
    if (data->hasText() && clipboardTextAllowed && !editWindowOpen_) {
        HandOverText(data->text());
        openEditWindow(false, QString(), QString());
    }
}

void TForm1::clipboardPicture(const QImage &image)
{
    const QString name = Pictures::tickBmpName();
    QString path;
    try {
        path = Pictures::pathIn(bank_.GetFolder(), name);
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return;
    }
    if (QFileInfo::exists(path) || !image.save(path, "BMP")) {
        MessageBox::information(QStringLiteral("无法保存剪贴板图片：") + path);
        return;
    }
    if (editWindowOpen_ && editWindow_)
        editWindow_->SetPicture(name);
    else
        openEditWindow(false, QString(), name);
}
