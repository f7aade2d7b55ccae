// The bank information window.
#include "editor/Tikuxinxi.h"

#include "bank/Tikusql.h"
#include "editor/Password.h"
#include "editor/named.h"
#include "editor/pictures.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"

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

TFormTikuxinxisezhi::TFormTikuxinxisezhi(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormTikuxinxisezhi"));
    setWindowTitle(QStringLiteral("FormTikuxinxisezhi"));
    setFixedSize(472, 509);

    lblzuozhe = named<QLabel>("lblzuozhe", QStringLiteral("题库作者："), this);
    lblzuozhe->setGeometry(24, 24, 90, 26);
    edtzuozhe = named<QLineEdit>("edtzuozhe", this);
    edtzuozhe->setGeometry(114, 24, 330, 26);
    lblrul = named<QLabel>("lblrul", QStringLiteral("作者网址："), this);
    lblrul->setGeometry(24, 62, 90, 26);
    edtrul = named<QLineEdit>("edtrul", this);
    edtrul->setGeometry(114, 62, 330, 26);

    chk1 = named<QCheckBox>("chk1", QStringLiteral("加密"), this);
    chk1->setGeometry(24, 100, 100, 26);
    pnl1 = named<QFrame>("pnl1", this);
    pnl1->setFrameShape(QFrame::StyledPanel);
    pnl1->setGeometry(24, 130, 420, 100);
    lblmima = named<QLabel>("lblmima", QStringLiteral("密码："), pnl1);
    lblmima->setGeometry(12, 12, 60, 26);
    edtmima = named<QLineEdit>("edtmima", pnl1);
    edtmima->setEchoMode(QLineEdit::Password);
    edtmima->setGeometry(72, 12, 200, 26);
    lbl3 = named<QLabel>("lbl3", QStringLiteral("加密可以保证你的题库不被别的用户修改；\n比如把答案A修改为答案B"), pnl1);
    lbl3->setGeometry(12, 46, 400, 46);
    pnl1->hide();

    img1 = named<QLabel>("img1", this);
    img1->setGeometry(QRect(QPoint(24, 246), logoSize));
    img1->setAlignment(Qt::AlignCenter);
    btn2 = named<QPushButton>("btn2", QStringLiteral("浏览……"), this);
    btn2->setGeometry(186, 246, 100, 30);
    lbl4 = named<QLabel>("lbl4", QStringLiteral("点击“浏览”设置LOGO"), this);
    lbl4->setGeometry(186, 284, 200, 26);
    lbl4->setCursor(Qt::PointingHandCursor);
    lbl4->installEventFilter(this);
    edt1 = named<QLineEdit>("edt1", this);
    edt1->setGeometry(186, 318, 258, 26);

    lblmulu = named<QLabel>("lblmulu", QStringLiteral("目录："), this);
    lblmulu->setGeometry(24, 396, 90, 26);
    edtmulu = named<QLineEdit>("edtmulu", this);
    edtmulu->setGeometry(114, 396, 330, 26);

    btn1 = named<QPushButton>("btn1", QStringLiteral("确定"), this);
    btn1->setGeometry(186, 456, 100, 34);
    btn2->setAutoDefault(false);
    btn1->setAutoDefault(false);

    connect(chk1, &QCheckBox::toggled, this, &TFormTikuxinxisezhi::chk1Click);
    connect(btn1, &QPushButton::clicked, this, &TFormTikuxinxisezhi::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TFormTikuxinxisezhi::btn2Click);
    showDefaultLogo();
}

bool TFormTikuxinxisezhi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbl4 && event->type() == QEvent::MouseButtonRelease) {
        btn2Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormTikuxinxisezhi::showDefaultLogo()
{
    img1->setPixmap(Pictures::placeholder(logoSize, QStringLiteral("LOGO")));
}

bool TFormTikuxinxisezhi::loadLogo(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    img1->setPixmap(QPixmap::fromImage(image.scaled(logoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return true;
}

void TFormTikuxinxisezhi::Load(m_sql &bank)
{
    bank_ = &bank;
    edtzuozhe->setText(bank.GetAuthor());
    edtrul->setText(bank.GetLink());
    const QString logo = bank.GetLogo();
    edt1->setText(logo);
    const QString folder = bank.GetFolder();
    edtmulu->setText(folder);
    chk1->setChecked(bank.IsLocked());
    chk1Click();
    edtmima->clear();
    showDefaultLogo();
    const QString logoPath = Pictures::pathIn(folder, logo);
    if (!logo.isEmpty() && QFileInfo::exists(logoPath))
        loadLogo(logoPath);
}

void TFormTikuxinxisezhi::ShowFor(m_sql &bank)
{
    try {
        Load(bank);
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    show();
}

void TFormTikuxinxisezhi::chk1Click()
{
    pnl1->setVisible(chk1->isChecked());
}

void TFormTikuxinxisezhi::btn2Click()
{
    if (!bank_)
        return;
    const QString file = FileDialog::getOpenFileName(this, QString(), QString(),
                                                     QStringLiteral("图片文件(*.jpg,*.bmp,*.png) (*.jpg *.bmp *.png)"));
    if (file.isEmpty())
        return;
    const QString name = Pictures::tickName(file);
    QString folder;
    QString stored;
    try {
        bank_->SetLogo(name);
        folder = bank_->GetFolder();
        stored = bank_->GetLogo();
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return;
    }
    Pictures::copyNoOverwrite(file, Pictures::pathIn(folder, name));
    edt1->setText(stored);
    if (!loadLogo(Pictures::pathIn(folder, stored)))
        MessageBox::information(QStringLiteral("无法加载图片：") + Pictures::pathIn(folder, stored));
}

void TFormTikuxinxisezhi::btn1Click()
{
    if (!write())
        return;
    edtmima->clear();
    accept();
}

bool TFormTikuxinxisezhi::write()
{
    if (!bank_)
        return false;
    try {
        bank_->SetAuthor(edtzuozhe->text());
        bank_->SetLink(edtrul->text());
        // The typed password is stored only as its verifier; an older plain one is converted.
        if (!edtmima->text().isEmpty()) {
            bank_->SetPassword(Password::makeVerifier(edtmima->text()));
        } else {
            const QString stored = bank_->GetPassword();
            if (!Password::isVerifier(stored))
                bank_->SetPassword(Password::makeVerifier(stored));
        }
        bank_->SetLocked(chk1->isChecked());
        bank_->SetLogo(edt1->text());
        bank_->SetFolder(edtmulu->text());
    } catch (const BankError &e) {
        MessageBox::information(e.message());
        return false;
    } catch (const std::exception &e) {
        MessageBox::information(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}
