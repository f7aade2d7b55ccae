// The bank information window.
#include "editor/BankInfoDialog.h"

#include "core/BankFolder.h"
#include "core/PictureFiles.h"
#include "core/QuestionBank.h"
#include "editor/Password.h"
#include "editor/Named.h"
#include "editor/Pictures.h"
#include "gui/Application.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace {
const QSize logoSize(144, 129);
}

const QString BankInfoDialog::FolderRule = QStringLiteral(
    "目录只能是题库旁边的一个文件夹的名字：不能为空，不能含有“/”或“\\”，也不能是“.”或“..”。");

BankInfoDialog::BankInfoDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("bankInfoDialog"));
    setWindowTitle(QStringLiteral("题库信息"));
    setFixedSize(472, 509);

    authorLabel = named<QLabel>("authorLabel", QStringLiteral("题库作者："), this);
    authorLabel->setGeometry(24, 24, 90, 26);
    authorEdit = named<QLineEdit>("authorEdit", this);
    authorEdit->setGeometry(114, 24, 330, 26);
    linkLabel = named<QLabel>("linkLabel", QStringLiteral("作者网址："), this);
    linkLabel->setGeometry(24, 62, 90, 26);
    linkEdit = named<QLineEdit>("linkEdit", this);
    linkEdit->setGeometry(114, 62, 330, 26);

    lockBox = named<QCheckBox>("lockBox", QStringLiteral("加密"), this);
    lockBox->setGeometry(24, 100, 100, 26);
    passwordPanel = named<QFrame>("passwordPanel", this);
    passwordPanel->setFrameShape(QFrame::StyledPanel);
    passwordPanel->setGeometry(24, 130, 420, 100);
    passwordLabel = named<QLabel>("passwordLabel", QStringLiteral("密码："), passwordPanel);
    passwordLabel->setGeometry(12, 12, 60, 26);
    passwordEdit = named<QLineEdit>("passwordEdit", passwordPanel);
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordEdit->setGeometry(72, 12, 200, 26);
    lockHint = named<QLabel>(
        "lockHint", QStringLiteral("加密可以保证你的题库不被别的用户修改；\n比如把答案A修改为答案B"), passwordPanel);
    lockHint->setGeometry(12, 46, 400, 46);
    passwordPanel->hide();

    logoView = named<QLabel>("logoView", this);
    logoView->setGeometry(QRect(QPoint(24, 246), logoSize));
    logoView->setAlignment(Qt::AlignCenter);
    browseLogoButton = named<QPushButton>("browseLogoButton", QStringLiteral("浏览……"), this);
    browseLogoButton->setGeometry(186, 246, 100, 30);
    logoHint = named<QLabel>("logoHint", QStringLiteral("点击“浏览”设置LOGO"), this);
    logoHint->setGeometry(186, 284, 200, 26);
    logoHint->setCursor(Qt::PointingHandCursor);
    logoHint->installEventFilter(this);
    logoEdit = named<QLineEdit>("logoEdit", this);
    logoEdit->setGeometry(186, 318, 258, 26);

    folderLabel = named<QLabel>("folderLabel", QStringLiteral("目录："), this);
    folderLabel->setGeometry(24, 396, 90, 26);
    folderEdit = named<QLineEdit>("folderEdit", this);
    folderEdit->setGeometry(114, 396, 330, 26);
    // Each box is told by the label before it.
    authorLabel->setBuddy(authorEdit);
    linkLabel->setBuddy(linkEdit);
    passwordLabel->setBuddy(passwordEdit);
    folderLabel->setBuddy(folderEdit);
    logoEdit->setAccessibleName(QStringLiteral("LOGO"));
    logoView->setAccessibleName(QStringLiteral("LOGO预览"));

    okButton = named<QPushButton>("okButton", QStringLiteral("确定"), this);
    okButton->setGeometry(186, 456, 100, 34);
    browseLogoButton->setAutoDefault(false);
    okButton->setAutoDefault(false);

    connect(lockBox, &QCheckBox::toggled, this, &BankInfoDialog::lockToggled);
    connect(okButton, &QPushButton::clicked, this, &BankInfoDialog::okClicked);
    connect(browseLogoButton, &QPushButton::clicked, this, &BankInfoDialog::browseLogo);
    showDefaultLogo();
}

bool BankInfoDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == logoHint && event->type() == QEvent::MouseButtonRelease) {
        browseLogo();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void BankInfoDialog::showDefaultLogo()
{
    logoView->setPixmap(Pictures::placeholder(logoSize, QStringLiteral("LOGO")));
}

bool BankInfoDialog::loadLogo(const QString &path)
{
    const QImage image = Pictures::readScaled(path, logoSize, false);
    if (image.isNull())
        return false;
    logoView->setPixmap(QPixmap::fromImage(image.scaled(logoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return true;
}

void BankInfoDialog::load(QuestionBank &bank)
{
    bank_ = &bank;
    authorEdit->setText(bank.getAuthor());
    linkEdit->setText(bank.getLink());
    const QString logo = bank.getLogo();
    logoEdit->setText(logo);
    const QString folder = bank.getFolder();
    folderEdit->setText(folder);
    lockBox->setChecked(bank.isLocked());
    lockToggled();
    passwordEdit->clear();
    showDefaultLogo();
    const QString logoPath = Pictures::pathIn(folder, logo);
    if (!logo.isEmpty() && QFileInfo::exists(logoPath))
        loadLogo(logoPath);
}

void BankInfoDialog::showFor(QuestionBank &bank)
{
    try {
        load(bank);
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    show();
}

void BankInfoDialog::lockToggled()
{
    passwordPanel->setVisible(lockBox->isChecked());
}

void BankInfoDialog::browseLogo()
{
    if (!bank_)
        return;
    const QString file = FileDialog::getOpenFileName(this, QString(), QString(),
                                                     QStringLiteral("图片文件(*.jpg,*.bmp,*.png) (*.jpg *.bmp *.png)"));
    if (file.isEmpty())
        return;
    QString error;
    const Pictures::Taken logo = Pictures::takeFile(file, &error);
    if (logo.isNull()) {
        MessageBox::information(error);
        return;
    }
    QString folder;
    QString stored;
    try {
        // The file first: a logo key must never name a picture that is not there.
        folder = BankFolder::folderOf(bank_->getFolder());
        if (folder.isEmpty()) {
            MessageBox::information(FolderRule);
            return;
        }
        if (!PictureFiles::store(folder, logo.name, logo.bytes, &error)) {
            MessageBox::information(error);
            return;
        }
        bank_->runTransaction([&] {
            bank_->setLogo(logo.name);
            stored = bank_->getLogo();
        });
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return;
    }
    logoEdit->setText(stored);
    if (!loadLogo(Pictures::pathIn(folder, stored)))
        MessageBox::information(QStringLiteral("无法加载图片：") + Pictures::pathIn(folder, stored));
}

void BankInfoDialog::okClicked()
{
    if (!write())
        return;
    passwordEdit->clear();
    accept();
}

bool BankInfoDialog::write()
{
    if (!bank_)
        return false;
    // The editor writes pictures into this folder and the trainer reads them from it.
    if (!BankFolder::isSingleFolderName(folderEdit->text())) {
        MessageBox::information(FolderRule);
        folderEdit->setFocus();
        return false;
    }
    try {
        // The verifier is made before the bank is locked: it takes a while.
        QString verifier;
        if (!passwordEdit->text().isEmpty()) {
            verifier = Password::makeVerifier(passwordEdit->text());
        } else {
            // The typed password is stored only as its verifier; an older plain one is converted.
            const QString stored = bank_->getPassword();
            if (!Password::isVerifier(stored))
                verifier = Password::makeVerifier(stored);
        }
        // A new 目录 gets a copy of every picture of the bank first (the old folder stays: another
        // bank may use it), so no question and no logo loses its picture.
        const QString oldFolder = bank_->getFolder();
        if (BankFolder::folderOf(oldFolder) != folderEdit->text()) {
            QStringList names{logoEdit->text()};
            for (const Question &q : bank_->outline())
                names << q.picture;
            const QStringList failed = PictureFiles::copyInto(oldFolder, folderEdit->text(), names);
            if (!failed.isEmpty()) {
                MessageBox::information(QStringLiteral("目录没有修改：图片没能全部复制到新目录。\n")
                                        + failed.join(QLatin1Char('\n')));
                return false;
            }
        }
        // All keys or none: a failure half-way must not leave a lock without its password.
        bank_->runTransaction([&] {
            bank_->setAuthor(authorEdit->text());
            bank_->setLink(linkEdit->text());
            if (!verifier.isEmpty())
                bank_->setPassword(verifier);
            bank_->setLocked(lockBox->isChecked());
            bank_->setLogo(logoEdit->text());
            bank_->setFolder(folderEdit->text());
        });
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return false;
    } catch (const std::exception &e) {
        MessageBox::information(Application::failureText(e));
        return false;
    }
    return true;
}
