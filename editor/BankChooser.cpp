// The bank chooser.
#include "editor/BankChooser.h"

#include "core/BankFolder.h"
#include "editor/Password.h"
#include "editor/Named.h"
#include "editor/NewBank.h"
#include "gui/MessageBox.h"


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

BankChooser::BankChooser(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("bankChooser"));
    setWindowTitle(QStringLiteral("选择题库"));
    setFixedSize(525, 225);

    chooseLabel = named<QLabel>("chooseLabel", QStringLiteral("选择题库："), this);
    chooseLabel->setGeometry(24, 24, 100, 24);
    bankCombo = named<QComboBox>("bankCombo", this);
    bankCombo->setEditable(false);
    bankCombo->setGeometry(124, 22, 250, 28);
    openButton = named<QPushButton>("openButton", QStringLiteral("打开"), this);
    openButton->setGeometry(394, 21, 100, 30);

    passwordPanel = named<QFrame>("passwordPanel", this);
    passwordPanel->setFrameShape(QFrame::StyledPanel);
    passwordPanel->setGeometry(16, 62, 493, 62);
    passwordLabel = named<QLabel>("passwordLabel", QStringLiteral("该题库加密了，请输入密码："), passwordPanel);
    passwordLabel->setGeometry(8, 17, 200, 28);
    passwordEdit = named<QLineEdit>("passwordEdit", passwordPanel);
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordEdit->setGeometry(208, 17, 150, 28);
    unlockButton = named<QPushButton>("unlockButton", QStringLiteral("打开"), passwordPanel);
    unlockButton->setGeometry(377, 16, 100, 30);
    passwordPanel->hide();

    createLabel = named<QLabel>("createLabel", QStringLiteral("创建新题库："), this);
    createLabel->setGeometry(24, 140, 100, 24);
    newNameEdit = named<QLineEdit>("newNameEdit", this);
    newNameEdit->setGeometry(124, 138, 250, 28);
    createButton = named<QPushButton>("createButton", QStringLiteral("创建题库"), this);
    createButton->setGeometry(394, 137, 100, 30);
    quitButton = named<QPushButton>("quitButton", QStringLiteral("退出"), this);
    quitButton->setGeometry(394, 182, 100, 30);
    // Each box is told by the label before it.
    chooseLabel->setBuddy(bankCombo);
    bankCombo->setAccessibleName(QStringLiteral("题库")); // else it is told by the bank it shows
    passwordLabel->setBuddy(passwordEdit);
    createLabel->setBuddy(newNameEdit);

    // Enter must not press a button the user did not mean.
    for (QPushButton *b : {openButton, createButton, quitButton, unlockButton})
        b->setAutoDefault(false);

    connect(openButton, &QPushButton::clicked, this, &BankChooser::openClicked);
    connect(unlockButton, &QPushButton::clicked, this, &BankChooser::unlockClicked);
    connect(passwordEdit, &QLineEdit::returnPressed, this, &BankChooser::unlockClicked);
    connect(createButton, &QPushButton::clicked, this, &BankChooser::createClicked);
    connect(quitButton, &QPushButton::clicked, this, &BankChooser::quitClicked);

    initialise();
    connect(bankCombo, &QComboBox::currentIndexChanged, this, &BankChooser::bankChanged);
}

QString BankChooser::choose(QWidget *parent, std::optional<int> *exitCode, const QString &preselected)
{
    BankChooser form(parent);
    if (!preselected.isEmpty() && !form.exitCode()) {
        form.preselect(preselected);
        if (!form.exitCode() && form.bankCombo->currentText() == preselected && !form.openButton->isHidden()) {
            *exitCode = std::nullopt;
            return preselected;
        }
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    if (!form.exitCode()) // reading a bank's lock may already have ended it
        form.exec();
    *exitCode = form.exitCode();
    return form.bankPath();
}

void BankChooser::initialise()
{
    const QStringList banks = QDir::current().entryList({QStringLiteral("*.stk")}, QDir::Files,
                                                        QDir::Name | QDir::LocaleAware);
    bankCombo->addItems(banks);
    if (!banks.isEmpty())
        bankCombo->setCurrentIndex(0);
    readLockState();
}

void BankChooser::preselect(const QString &name)
{
    const int index = bankCombo->findText(name);
    if (index >= 0)
        bankCombo->setCurrentIndex(index); // reads its lock state
}

void BankChooser::bankChanged()
{
    readLockState();
}

void BankChooser::readLockState()
{
        const QString name = bankCombo->currentText();
    const QuestionBank::Opening opening = bank_.open(name);
    MessageBox::show(opening.failures);
    if (opening.gaveUp) {
        endProgram(0);
        return;
    }
    if (!opening)
        return;
    bool locked = false;
    bool readable = bank_.path() == name;
    if (readable) {
        try {
            locked = bank_.isLocked();
            storedPassword_ = bank_.getPassword();
        } catch (const BankError &e) {
            MessageBox::information(e.message());
            readable = false;
        }
    }
    bank_.close();
    // A bank whose lock cannot be read (Open fell back to another bank) is not offered.
    passwordPanel->setVisible(readable && locked);
    openButton->setVisible(readable && !locked);
    if (!readable)
        storedPassword_.clear();
}

void BankChooser::finish(const QString &path)
{
    bankPath_ = path;
    finished_ = true;
    accept();
}

void BankChooser::endProgram(int code)
{
    exitCode_ = code;
    finished_ = true;
    QDialog::reject();
}

void BankChooser::openClicked()
{
    // Hidden while the selected bank is locked or unreadable.
    if (openButton->isHidden())
        return;
    finish(bankCombo->currentText());
}

void BankChooser::unlockClicked()
{
    if (passwordPanel->isHidden())
        return;
    if (!Password::check(passwordEdit->text(), storedPassword_)) {
        MessageBox::information(QStringLiteral("密码错误"));
        return;
    }
    finish(bankCombo->currentText());
}

void BankChooser::createClicked()
{
    const QString name = newNameEdit->text();
    switch (NewBank::createFiles(name)) {
    case NewBank::EmptyName: MessageBox::information(QStringLiteral("请输入新建的单元名")); return;
    case NewBank::FolderFailed: MessageBox::information(name + QStringLiteral("文件夹创建失败,修改单元名重试")); return;
    case NewBank::Unstorable: MessageBox::information(BankFolder::storeProblem(name + QStringLiteral(".stk"))); return;
    case NewBank::BankExists: MessageBox::information(QStringLiteral("单元名已经存在，请输入新建的单元名")); return;
    case NewBank::TemplateFailed:
    case NewBank::Created: break;
    }

    const QString path = name + QStringLiteral(".stk");
    QuestionBank bank;
    // Open may fall back to another bank; mulu is only ever written into the new file.
        QuestionBank::Opening opening;
    if (QFileInfo::exists(path))
        opening = bank.open(path);
    MessageBox::show(opening.failures);
    if (!opening || bank.path() != path) {
        bank.close();
        if (!opening.gaveUp)
            MessageBox::information(path);
        endProgram(0);
        return;
    }
    try {
        bank.setFolder(name);
    } catch (const BankError &e) {
        bank.close();
        MessageBox::information(e.message());
        return;
    }
    bank.close();
    finish(path);
}

void BankChooser::quitClicked()
{
    endProgram(0);
}

void BankChooser::closeEvent(QCloseEvent *event)
{
    // No way out but the window's own buttons.
    if (!finished_)
        event->ignore();
}

void BankChooser::reject()
{
    if (finished_)
        QDialog::reject();
}
