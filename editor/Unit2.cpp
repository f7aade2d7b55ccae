// The bank chooser.
#include "editor/Unit2.h"

#include "editor/Password.h"
#include "editor/named.h"
#include "editor/newbank.h"
#include "platform/messagebox.h"
#include "platform/processexit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm2::TForm2(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("选择题库"));
    setFixedSize(525, 225);

    lbl1 = named<QLabel>("lbl1", QStringLiteral("选择题库："), this);
    lbl1->setGeometry(24, 24, 100, 24);
    cbb1 = named<QComboBox>("cbb1", this);
    cbb1->setEditable(false);
    cbb1->setGeometry(124, 22, 250, 28);
    Button1 = named<QPushButton>("Button1", QStringLiteral("打开"), this);
    Button1->setGeometry(394, 21, 100, 30);

    pnl1 = named<QFrame>("pnl1", this);
    pnl1->setFrameShape(QFrame::StyledPanel);
    pnl1->setGeometry(16, 62, 493, 62);
    lbl3 = named<QLabel>("lbl3", QStringLiteral("该题库加密了，请输入密码："), pnl1);
    lbl3->setGeometry(8, 17, 200, 28);
    edtmima = named<QLineEdit>("edtmima", pnl1);
    edtmima->setEchoMode(QLineEdit::Password);
    edtmima->setGeometry(208, 17, 150, 28);
    btn1 = named<QPushButton>("btn1", QStringLiteral("打开"), pnl1);
    btn1->setGeometry(377, 16, 100, 30);
    pnl1->hide();

    lbl2 = named<QLabel>("lbl2", QStringLiteral("创建新题库："), this);
    lbl2->setGeometry(24, 140, 100, 24);
    edt1 = named<QLineEdit>("edt1", this);
    edt1->setGeometry(124, 138, 250, 28);
    Button2 = named<QPushButton>("Button2", QStringLiteral("创建题库"), this);
    Button2->setGeometry(394, 137, 100, 30);
    Button3 = named<QPushButton>("Button3", QStringLiteral("退出"), this);
    Button3->setGeometry(394, 182, 100, 30);

    // Enter must not press a button the user did not mean.
    for (QPushButton *b : {Button1, Button2, Button3, btn1})
        b->setAutoDefault(false);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(btn1, &QPushButton::clicked, this, &TForm2::btn1Click);
    connect(edtmima, &QLineEdit::returnPressed, this, &TForm2::btn1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);

    FormCreate();
    connect(cbb1, &QComboBox::currentIndexChanged, this, &TForm2::cbb1Change);
}

QString TForm2::choose(QWidget *parent)
{
    TForm2 form(parent);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.exec();
    return form.bankPath();
}

void TForm2::FormCreate()
{
    const QStringList banks = QDir::current().entryList({QStringLiteral("*.stk")}, QDir::Files,
                                                        QDir::Unsorted);
    cbb1->addItems(banks);
    if (!banks.isEmpty())
        cbb1->setCurrentIndex(0);
    readLockState();
}

void TForm2::cbb1Change()
{
    readLockState();
}

void TForm2::readLockState()
{
    const QString name = cbb1->currentText();
    if (!bank_.Open(name))
        return;
    bool locked = false;
    bool readable = bank_.Path() == name;
    if (readable) {
        try {
            locked = bank_.IsLocked();
            storedPassword_ = bank_.GetPassword();
        } catch (const BankError &e) {
            MessageBox::information(e.message());
            readable = false;
        }
    }
    bank_.Close();
    // A bank whose lock cannot be read (Open fell back to another bank) is not offered.
    pnl1->setVisible(readable && locked);
    Button1->setVisible(readable && !locked);
    if (!readable)
        storedPassword_.clear();
}

void TForm2::finish(const QString &path)
{
    bankPath_ = path;
    finished_ = true;
    accept();
}

void TForm2::Button1Click()
{
    // Hidden while the selected bank is locked or unreadable.
    if (Button1->isHidden())
        return;
    finish(cbb1->currentText());
}

void TForm2::btn1Click()
{
    if (pnl1->isHidden())
        return;
    if (!Password::check(edtmima->text(), storedPassword_)) {
        MessageBox::information(QStringLiteral("密码错误"));
        return;
    }
    finish(cbb1->currentText());
}

void TForm2::Button2Click()
{
    const QString name = edt1->text();
    switch (NewBank::createFiles(name)) {
    case NewBank::EmptyName:
        MessageBox::information(QStringLiteral("请输入新建的单元名"));
        return;
    case NewBank::FolderFailed:
        MessageBox::information(name + QStringLiteral("文件夹创建失败,修改单元名重试"));
        return;
    case NewBank::BankExists:
        MessageBox::information(QStringLiteral("单元名已经存在，请输入新建的单元名"));
        return;
    case NewBank::TemplateFailed:
    case NewBank::Created:
        break;
    }

    const QString path = name + QStringLiteral(".stk");
    m_sql bank;
    // Open may fall back to another bank; mulu is only ever written into the new file.
    if (!QFileInfo::exists(path) || !bank.Open(path) || bank.Path() != path) {
        bank.Close();
        MessageBox::information(path);
        ProcessExit::exit(0);
    }
    try {
        bank.SetFolder(name);
    } catch (const BankError &e) {
        bank.Close();
        MessageBox::information(e.message());
        return;
    }
    bank.Close();
    finish(path);
}

void TForm2::Button3Click()
{
    ProcessExit::exit(0);
}

void TForm2::closeEvent(QCloseEvent *event)
{
    // No way out but the window's own buttons.
    if (!finished_)
        event->ignore();
}

void TForm2::reject()
{
    if (finished_)
        QDialog::reject();
}
