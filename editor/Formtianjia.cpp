// The question edit window.
#include "editor/Formtianjia.h"

#include "bank/Tikusql.h"
#include "bank/answer.h"
#include "editor/Unit1.h"
#include "editor/insertpage.h"
#include "editor/named.h"
#include "editor/pictures.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWebEngineView>

namespace {

const QString memoStyle = QStringLiteral("background-color: rgb(204, 232, 207);");
const QSize pictureSize(337, 180);

// The bank keeps CR LF line breaks; the text boxes work with LF.
QString toMemo(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString toStored(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

} // namespace

TTianjia::TTianjia(TForm1 *owner, Mode mode, const QString &id)
    : QDialog(owner, Qt::Window)
    , owner_(owner)
    , mode_(mode)
    , id_(mode == Edit ? id : QString())
{
    FormCreate();
}

TTianjia::~TTianjia() = default;

m_sql &TTianjia::bank()
{
    return owner_->bank();
}

void TTianjia::FormCreate()
{
    setObjectName(QStringLiteral("Tianjia"));
    setWindowTitle(QStringLiteral("添加"));
    resize(719, 430);
    setAcceptDrops(true);

    // Left: the question, its type and answer, the explanation.
    lblID = named<QLabel>("lblID", QStringLiteral("本题ID:"), this);
    lblID->setGeometry(16, 6, 200, 22);
    lbl1 = named<QLabel>("lbl1", QStringLiteral("题内容："), this);
    lbl1->setGeometry(16, 30, 80, 22);
    mmo_ti = named<QPlainTextEdit>("mmo_ti", this);
    mmo_ti->setGeometry(16, 52, 340, 150);
    mmo_ti->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmo_ti->setStyleSheet(memoStyle);

    lbl2 = named<QLabel>("lbl2", QStringLiteral("答案："), this);
    lbl2->setGeometry(16, 212, 44, 26);
    cbb1 = named<QComboBox>("cbb1", this);
    cbb1->addItems({QStringLiteral("选择题"), QStringLiteral("判断题"), QStringLiteral("多选题")});
    cbb1->setEditable(false);
    cbb1->setGeometry(60, 212, 100, 26);
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("插入HTML元素"), this);
    BitBtn1->setGeometry(206, 211, 150, 28);

    const QRect answerPlace(16, 244, 340, 30);
    pnlxuanze = named<QFrame>("pnlxuanze", this);
    pnlxuanze->setGeometry(answerPlace);
    const auto radio = [](const char *name, const QString &text, QWidget *parent, int x) {
        auto *b = named<QRadioButton>(name, text, parent);
        b->setGeometry(x, 3, 56, 24);
        return b;
    };
    rb1 = radio("rb1", QStringLiteral("A"), pnlxuanze, 4);
    rb2 = radio("rb2", QStringLiteral("B"), pnlxuanze, 64);
    rb3 = radio("rb3", QStringLiteral("C"), pnlxuanze, 124);
    rb4 = radio("rb4", QStringLiteral("D"), pnlxuanze, 184);
    rb1->setChecked(true);
    pnlpnpanduan = named<QFrame>("pnlpnpanduan", this);
    pnlpnpanduan->setGeometry(answerPlace);
    rb5 = radio("rb5", QStringLiteral("对"), pnlpnpanduan, 4);
    rb6 = radio("rb6", QStringLiteral("错"), pnlpnpanduan, 64);
    rb5->setChecked(true);
    pnlduoxuan = named<QFrame>("pnlduoxuan", this);
    pnlduoxuan->setGeometry(answerPlace);
    QCheckBox **boxes[] = {&chkA, &chkB, &chkC, &chkD, &chkE, &chkF, &chkG, &chkH};
    for (int i = 0; i < 8; ++i) {
        const QString letter(QChar(u'A' + i));
        *boxes[i] = named<QCheckBox>(qPrintable(QStringLiteral("chk") + letter), letter, pnlduoxuan);
        (*boxes[i])->setGeometry(4 + i * 42, 3, 40, 24);
    }
    pnlpnpanduan->hide();
    pnlduoxuan->hide();

    Label1 = named<QLabel>("Label1", QStringLiteral("可以使用这个办法插入上下标，各种公式等"), this);
    Label1->setGeometry(16, 278, 340, 20);
    Label1->setStyleSheet(QStringLiteral("color: purple;"));
    lbl3 = named<QLabel>("lbl3", QStringLiteral("解析:"), this);
    lbl3->setGeometry(16, 300, 80, 20);
    mmojiexi = named<QPlainTextEdit>("mmojiexi", this);
    mmojiexi->setGeometry(16, 320, 340, 100);
    mmojiexi->setStyleSheet(memoStyle);

    // Right: the clipboard box, the picture, stepping and saving.
    chkjiantieban = named<QCheckBox>("chkjiantieban", QStringLiteral("是否监视剪贴板，提高添加题库的效率"), this);
    chkjiantieban->setGeometry(366, 6, 337, 24);
    Label2 = named<QLabel>("Label2", QStringLiteral("图片："), this);
    Label2->setGeometry(366, 38, 44, 26);
    edtTupian_Edit = named<QLineEdit>("edtTupian_Edit", this);
    edtTupian_Edit->setGeometry(410, 38, 200, 26);
    edtTupian_Edit->setStyleSheet(memoStyle);
    Button3 = named<QPushButton>("Button3", QStringLiteral("浏览……"), this);
    Button3->setGeometry(616, 37, 87, 28);
    mage1tufangimg = named<QLabel>("mage1tufangimg", this);
    mage1tufangimg->setGeometry(QRect(QPoint(366, 72), pictureSize));
    mage1tufangimg->setPixmap(Pictures::placeholder(pictureSize, QStringLiteral("暂无图片")));
    Image1 = named<QLabel>("Image1", this);
    Image1->setGeometry(QRect(QPoint(366, 72), pictureSize));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(QStringLiteral("background-color: white;"));
    Image1->hide();

    btnUp = named<QPushButton>("btnUp", QStringLiteral("上一条"), this);
    btnUp->setGeometry(366, 262, 90, 30);
    btnNe = named<QPushButton>("btnNe", QStringLiteral("下一条"), this);
    btnNe->setGeometry(464, 262, 90, 30);
    lbl4 = named<QLabel>("lbl4", QStringLiteral("保存成功！"), this);
    lbl4->setGeometry(366, 306, 337, 50);
    lbl4->setStyleSheet(QStringLiteral("color: red; font-size: 28px; font-weight: bold;"));
    lbl4->hide();
    tmr1 = named<QTimer>("tmr1", this);
    tmr1->setInterval(1000);
    btn1 = named<QPushButton>("btn1", QStringLiteral("保存"), this);
    btn1->setGeometry(366, 380, 120, 36);
    btn1->setStyleSheet(QStringLiteral("color: blue;"));
    btnsave = named<QPushButton>("btnsave", QStringLiteral("保存并退出"), this);
    btnsave->setGeometry(496, 380, 140, 36);

    // The HTML insert panel covers the window while it is open.
    Panel1 = named<QFrame>("Panel1", this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setAutoFillBackground(true);
    Button1 = named<QPushButton>("Button1", QStringLiteral("确定"), Panel1);
    Button2 = named<QPushButton>("Button2", QStringLiteral("取消"), Panel1);
    Panel1->hide();

    for (QPushButton *b : {BitBtn1, Button3, btnUp, btnNe, btn1, btnsave, Button1, Button2})
        b->setAutoDefault(false);

    connect(cbb1, &QComboBox::activated, this, &TTianjia::cbb1Change);
    connect(btn1, &QPushButton::clicked, this, &TTianjia::btn1Click);
    connect(btnsave, &QPushButton::clicked, this, &TTianjia::btnsaveClick);
    connect(btnUp, &QPushButton::clicked, this, &TTianjia::btnUpClick);
    connect(btnNe, &QPushButton::clicked, this, &TTianjia::btnNeClick);
    connect(Button3, &QPushButton::clicked, this, &TTianjia::edtTupian_EditClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TTianjia::BitBtn1Click);
    connect(Button1, &QPushButton::clicked, this, &TTianjia::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TTianjia::Button2Click);
    connect(tmr1, &QTimer::timeout, this, &TTianjia::tmr1Timer);
    connect(chkjiantieban, &QCheckBox::clicked, this, &TTianjia::chkjiantiebanClick);
    FormResize();
}

// --- showing and refreshing ------------------------------------------------------------

void TTianjia::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TTianjia::FormShow()
{
    if (owner_->lastEditPosition.x() != 0)
        move(owner_->lastEditPosition);
    Refresh();
}

void TTianjia::Refresh()
{
    chkjiantieban->setChecked(owner_->chkjiantieban->isChecked());
    lblID->setText(QStringLiteral("本题ID:") + id_);
    owner_->clipboardTextAllowed = false;
    if (mode_ == Edit) {
        try {
            bank().SelectById(id_);
        } catch (const BankError &e) {
            MessageBox::information(e.message());
            return;
        }
        const STRUCT_TK_CHAR2 &r = bank().row;
        mmo_ti->setPlainText(toMemo(r.ti_neirong));
        mmojiexi->setPlainText(toMemo(r.jiexi));
        edtTupian_Edit->setText(r.img);
        pictureName_ = r.img;
        setAnswerControls(r.daanleixing, r.ti_daan);
        showPicture();
    } else {
        mmojiexi->clear();
        cbb1->setCurrentIndex(qBound(0, owner_->lastQuestionType, 2));
    }
    mmo_ti->setPlainText(toMemo(bank().row.ti_neirong));
    cbb1Change();
}

void TTianjia::setAnswerControls(int kind, int answer)
{
    if (kind == Answer::MultipleChoice) {
        cbb1->setCurrentIndex(2);
        QCheckBox *const boxes[] = {chkA, chkB, chkC, chkD, chkE, chkF, chkG, chkH};
        for (int i = 0; i < 8; ++i)
            boxes[i]->setChecked(answer & Answer::optionBit(i));
    } else if (kind == Answer::SingleChoice) {
        QRadioButton *const choices[] = {rb1, rb2, rb3, rb4};
        if (answer >= Answer::A && answer <= Answer::D) {
            cbb1->setCurrentIndex(0);
            choices[answer - 1]->setChecked(true);
        } else if (answer == Answer::True || answer == Answer::False) {
            cbb1->setCurrentIndex(1);
            (answer == Answer::True ? rb5 : rb6)->setChecked(true);
        }
    } else if (kind == Answer::TrueFalse) {
        cbb1->setCurrentIndex(1);
        if (answer == Answer::True)
            rb5->setChecked(true);
        else if (answer == Answer::False)
            rb6->setChecked(true);
    }
}

void TTianjia::cbb1Change()
{
    pnlxuanze->hide();
    pnlpnpanduan->hide();
    pnlduoxuan->hide();
    const int index = cbb1->currentIndex();
    switch (index) {
    case 0: pnlxuanze->show(); type_ = Answer::SingleChoice; break;
    case 1: pnlpnpanduan->show(); type_ = Answer::TrueFalse; break;
    case 2: pnlduoxuan->show(); type_ = Answer::MultipleChoice; break;
    default: return;
    }
    owner_->lastQuestionType = index;
}

// --- pictures -------------------------------------------------------------------------

QString TTianjia::pictureFolder()
{
    // Never empty when the bank answered (an empty mulu reads as "mingtudata").
    try {
        return bank().GetFolder();
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return QString();
    }
}

void TTianjia::SetPicture(const QString &name)
{
    pictureName_ = name;
    showPicture();
}

void TTianjia::showPicture()
{
    if (pictureName_.trimmed().isEmpty()) {
        Image1->hide();
        return;
    }
    const QString folder = pictureFolder();
    if (folder.isEmpty())
        return;
    const QString path = Pictures::pathIn(folder, pictureName_);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        MessageBox::information(QStringLiteral("error404"));
        Image1->hide();
        return;
    }
    Image1->clear();
    delete movie_;
    movie_ = nullptr;
    const QSize shown = image.size().scaled(pictureSize, Qt::KeepAspectRatio).boundedTo(image.size());
    if (Pictures::isAnimated(pictureName_)) {
        movie_ = new QMovie(path, QByteArray(), this);
        movie_->setScaledSize(shown);
        Image1->setMovie(movie_);
        movie_->start();
    } else {
        Image1->setPixmap(QPixmap::fromImage(image.scaled(shown, Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation)));
    }
    Image1->show();
    Image1->raise();
    edtTupian_Edit->setText(pictureName_);
    // A picture copied in another program is seen at once.
    raise();
    activateWindow();
}

void TTianjia::edtTupian_EditClick()
{
    const QString file = FileDialog::getOpenFileName(
        this, QString(), QString(),
        QStringLiteral("图片文件(*.jpg,*.bmp,*.png) (*.jpg *.bmp *.png *.gif)"));
    if (file.isEmpty())
        return;
    const QString folder = pictureFolder();
    if (folder.isEmpty())
        return;
    const QString name = Pictures::tickName(file);
    pictureName_ = name;
    edtTupian_Edit->setText(name);
    Pictures::copyNoOverwrite(file, Pictures::pathIn(folder, name));
    showPicture();
}

void TTianjia::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TTianjia::dropEvent(QDropEvent *event)
{
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    DropFiles(files);
}

void TTianjia::DropFiles(const QStringList &files)
{
    const QString folder = pictureFolder();
    if (folder.isEmpty())
        return;
    for (const QString &file : files) {
        const QString name = Pictures::tickName(file);
        Pictures::copyNoOverwrite(file, Pictures::pathIn(folder, name));
        SetPicture(name);
        btn1Click();
    }
}

// --- saving and stepping --------------------------------------------------------------

int TTianjia::EncodedAnswer() const
{
    switch (type_) {
    case Answer::SingleChoice: {
        const QRadioButton *const choices[] = {rb1, rb2, rb3, rb4};
        for (int i = 0; i < 4; ++i) {
            if (choices[i]->isChecked())
                return Answer::A + i;
        }
        return 0;
    }
    case Answer::TrueFalse:
        return rb5->isChecked() ? Answer::True : Answer::False;
    case Answer::MultipleChoice: {
        const QCheckBox *const boxes[] = {chkA, chkB, chkC, chkD, chkE, chkF, chkG, chkH};
        int sum = 0;
        for (int i = 0; i < 8; ++i) {
            if (boxes[i]->isChecked())
                sum += Answer::optionBit(i);
        }
        return sum;
    }
    default:
        return 0;
    }
}

bool TTianjia::Save()
{
    const int answer = EncodedAnswer();
    const QString text = toStored(mmo_ti->toPlainText());
    const QString explanation = toStored(mmojiexi->toPlainText());
    try {
        if (mode_ == Edit)
            owner_->SaveChanged(id_, type_, text, answer, edtTupian_Edit->text(), explanation);
        else
            owner_->SaveNew(type_, text, answer, edtTupian_Edit->text(), explanation);
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return false;
    }
    return true;
}

void TTianjia::btn1Click()
{
    if (!Save())
        return;
    lbl4->show();
    lbl4->raise();
    tmr1->start();
}

void TTianjia::tmr1Timer()
{
    lbl4->hide();
    tmr1->stop();
}

void TTianjia::btnsaveClick()
{
    if (Save())
        close();
}

void TTianjia::step(int delta)
{
    bool ok = false;
    const int id = id_.trimmed().toInt(&ok);
    if (!ok) {
        MessageBox::information(QStringLiteral("'%1' 不是有效的整数值").arg(id_));
        return;
    }
    id_ = QString::number(id + delta);
    Refresh();
}

void TTianjia::btnUpClick()
{
    step(-1);
}

void TTianjia::btnNeClick()
{
    step(+1);
}

void TTianjia::chkjiantiebanClick()
{
    owner_->chkjiantieban->setChecked(chkjiantieban->isChecked());
}

// --- the HTML insert panel ------------------------------------------------------------

void TTianjia::BitBtn1Click()
{
    const QUrl page = QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("mingtudata/h.html")));
    if (!WebBrowser1) {
        WebBrowser1 = named<QWebEngineView>("WebBrowser1", Panel1);
        WebBrowser1->setPage(new InsertPage(page, WebBrowser1));
        FormResize();
    }
    Panel1->show();
    Panel1->raise();
    waitingForPage_ = false;
    WebBrowser1->setUrl(page);
}

void TTianjia::Button1Click()
{
    if (!WebBrowser1)
        return;
    waitingForPage_ = true;
    QPointer<TTianjia> self(this);
    WebBrowser1->page()->runJavaScript(QString::fromLatin1(InsertPage::CollectScript),
                                       [self](const QVariant &value) {
                                           if (self)
                                               self->WebBrowser1ProgressChange(value);
                                       });
}

void TTianjia::WebBrowser1ProgressChange(const QVariant &fragment)
{
    if (!waitingForPage_)
        return;
    waitingForPage_ = false;
    const QString text = fragment.toString();
    QTextCursor end = mmo_ti->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(toMemo(text));
    mmo_ti->setTextCursor(end);
    Panel1->hide();
}

void TTianjia::Button2Click()
{
    waitingForPage_ = false;
    Panel1->hide();
}

// --- layout and closing ---------------------------------------------------------------

void TTianjia::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TTianjia::FormResize()
{
    // Sized like the outer window less 63 (the outer height being the client's plus a
    // standard 39-pixel frame), so the panel leaves a strip of the window below it.
    const int windowHeight = height() + 39;
    int panelHeight = Panel1->height();
    if (windowHeight > 404)
        panelHeight = windowHeight - 63;
    panelHeight = qBound(120, panelHeight, height());
    Panel1->setGeometry(0, 0, width(), panelHeight);
    Button1->setGeometry(width() - 220, panelHeight - 40, 100, 32);
    Button2->setGeometry(width() - 112, panelHeight - 40, 100, 32);
    if (WebBrowser1)
        WebBrowser1->setGeometry(4, 4, width() - 8, panelHeight - 52);
}

void TTianjia::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TTianjia::FormClose()
{
    owner_->clipboardTextAllowed = true;
    owner_->lastEditPosition = pos();
}
