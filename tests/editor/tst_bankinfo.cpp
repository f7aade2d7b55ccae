// The bank information window: filling, the logo, 确定's writes and the lock round trip.
#include "editor/Password.h"
#include "editor/Tikuxinxi.h"
#include "editor/Unit2.h"
#include "editorfixture.h"
#include "platform/filedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace EditorFixture;

class TestBankInfo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fillsFromBank();
    void confirmWritesEverything();
    void confirmWithoutPassword_data();
    void confirmWithoutPassword();
    void unlockKeepsPassword();
    void lockRoundTripWithChooser();
    void logoChoice();
    void logoCancelled();
    void failedWriteKeepsWindow();
    void openedFromList();

private:
    bool chooserOpens(const QString &typed);

    std::unique_ptr<Fixture::ProgramFolder> pf_;
    std::unique_ptr<m_sql> bank_;
    std::unique_ptr<TFormTikuxinxisezhi> info_;
};

static const QString path = QStringLiteral("库.stk");

void TestBankInfo::init()
{
    EditorFixture::init();
    pf_ = std::make_unique<Fixture::ProgramFolder>();
    QDir().mkdir(QStringLiteral("pics"));
    Fixture::makeBank(path, Fixture::sampleQuestions(2));
    bank_ = std::make_unique<m_sql>();
    QVERIFY(bank_->Open(path));
    info_ = std::make_unique<TFormTikuxinxisezhi>();
}

void TestBankInfo::cleanup()
{
    info_.reset();
    bank_.reset();
    pf_.reset();
}

// The chooser of the next start, with the typed password.
bool TestBankInfo::chooserOpens(const QString &typed)
{
    TForm2 chooser;
    if (chooser.pnl1->isHidden())
        return true;
    chooser.edtmima->setText(typed);
    QTest::mouseClick(chooser.btn1, Qt::LeftButton);
    MessageBox::takeCaptured();
    return chooser.bankPath() == path;
}

void TestBankInfo::fillsFromBank()
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::green);
    QVERIFY(logo.save(QStringLiteral("pics/logo.png")));
    setKey(path, QStringLiteral("tikuZuoZhe"), QStringLiteral("王老师"));
    setKey(path, QStringLiteral("tikuRUL"), QStringLiteral("http://example.com/"));
    setKey(path, QStringLiteral("tikuLOGO"), QStringLiteral("logo.png"));
    setKey(path, QStringLiteral("isJiaMi"), QStringLiteral("1"));
    setKey(path, QStringLiteral("CharMima"), QStringLiteral("明文"));
    info_->Load(*bank_);
    QCOMPARE(info_->windowTitle(), QStringLiteral("FormTikuxinxisezhi"));
    QCOMPARE(info_->edtzuozhe->text(), QStringLiteral("王老师"));
    QCOMPARE(info_->edtrul->text(), QStringLiteral("http://example.com/"));
    QCOMPARE(info_->edt1->text(), QStringLiteral("logo.png"));
    QCOMPARE(info_->edtmulu->text(), QStringLiteral("pics"));
    QVERIFY(info_->chk1->isChecked());
    QVERIFY(!info_->pnl1->isHidden());
    QCOMPARE(info_->edtmima->text(), QString()); // the stored password is never shown
    QCOMPARE(info_->edtmima->echoMode(), QLineEdit::Password);
    QCOMPARE(info_->img1->pixmap().size(), QSize(144, 72)); // the logo, not the 144×129 default
    info_->chk1->click();
    QVERIFY(info_->pnl1->isHidden());
}

void TestBankInfo::confirmWritesEverything()
{
    info_->Load(*bank_);
    info_->show();
    info_->edtzuozhe->setText(QStringLiteral("李老师"));
    info_->edtrul->setText(QStringLiteral("https://example.org/"));
    info_->chk1->click();
    info_->edtmima->setText(QStringLiteral("新密码"));
    info_->edt1->setText(QStringLiteral("别的.png"));
    info_->edtmulu->setText(QStringLiteral("图片"));
    QTest::mouseClick(info_->btn1, Qt::LeftButton);

    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    QVERIFY(!info_->isVisible());
    QCOMPARE(key(path, QStringLiteral("tikuZuoZhe")), QStringLiteral("李老师"));
    QCOMPARE(key(path, QStringLiteral("tikuRUL")), QStringLiteral("https://example.org/"));
    QCOMPARE(key(path, QStringLiteral("isJiaMi")), QStringLiteral("1"));
    QCOMPARE(key(path, QStringLiteral("tikuLOGO")), QStringLiteral("别的.png"));
    QCOMPARE(key(path, QStringLiteral("mulu")), QStringLiteral("图片"));
    const QString stored = key(path, QStringLiteral("CharMima"));
    QVERIFY(Password::isVerifier(stored));
    QVERIFY(!stored.contains(QStringLiteral("新密码")));
    QVERIFY(stored.startsWith(QStringLiteral("$pbkdf2-sha256$600000$")));
    QVERIFY(Password::check(QStringLiteral("新密码"), stored));
    QCOMPARE(info_->edtmima->text(), QString());
}

void TestBankInfo::confirmWithoutPassword_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password"); // what opens the bank afterwards
    QTest::newRow("plain") << "Secret" << "Secret";
    QTest::newRow("plain empty") << "" << "";
    QTest::newRow("verifier") << Password::makeVerifier(QStringLiteral("早就有"), 1000) << "早就有";
}

void TestBankInfo::confirmWithoutPassword()
{
    QFETCH(QString, stored);
    QFETCH(QString, password);
    setKey(path, QStringLiteral("CharMima"), stored);
    setKey(path, QStringLiteral("isJiaMi"), QStringLiteral("1"));
    info_->Load(*bank_);
    QTest::mouseClick(info_->btn1, Qt::LeftButton);
    const QString now = key(path, QStringLiteral("CharMima"));
    QVERIFY(Password::isVerifier(now));
    QVERIFY(Password::check(password, now));
    if (Password::isVerifier(stored))
        QCOMPARE(now, stored); // left as it was
    QVERIFY(chooserOpens(password));
    QVERIFY(!chooserOpens(password + QStringLiteral(" ")));
}

void TestBankInfo::unlockKeepsPassword()
{
    info_->Load(*bank_);
    info_->chk1->click();
    info_->edtmima->setText(QStringLiteral("旧密码"));
    QTest::mouseClick(info_->btn1, Qt::LeftButton);
    const QString verifier = key(path, QStringLiteral("CharMima"));

    info_->Load(*bank_);
    QVERIFY(info_->chk1->isChecked());
    info_->chk1->click();
    QTest::mouseClick(info_->btn1, Qt::LeftButton);
    QCOMPARE(key(path, QStringLiteral("isJiaMi")), QStringLiteral("0"));
    QCOMPARE(key(path, QStringLiteral("CharMima")), verifier);
    QVERIFY(chooserOpens(QString()));

    info_->Load(*bank_);
    QVERIFY(!info_->chk1->isChecked());
    info_->chk1->click();
    QTest::mouseClick(info_->btn1, Qt::LeftButton);
    QCOMPARE(key(path, QStringLiteral("isJiaMi")), QStringLiteral("1"));
    QVERIFY(!chooserOpens(QString()));
    QVERIFY(chooserOpens(QStringLiteral("旧密码")));
}

void TestBankInfo::lockRoundTripWithChooser()
{
    setKey(path, QStringLiteral("isJiaMi"), QStringLiteral("1"));
    setKey(path, QStringLiteral("CharMima"), QStringLiteral("first"));
    QVERIFY(chooserOpens(QStringLiteral("first")));

    info_->Load(*bank_);
    info_->edtmima->setText(QStringLiteral("second"));
    QTest::mouseClick(info_->btn1, Qt::LeftButton);

    TForm2 chooser;
    QVERIFY(!chooser.pnl1->isHidden());
    QVERIFY(chooser.Button1->isHidden());
    chooser.edtmima->setText(QStringLiteral("first"));
    QTest::mouseClick(chooser.btn1, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("密码错误")});
    QCOMPARE(chooser.bankPath(), QString());
    chooser.edtmima->setText(QStringLiteral("second"));
    QTest::mouseClick(chooser.btn1, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    QCOMPARE(chooser.bankPath(), path);
}

void TestBankInfo::logoChoice()
{
    QDir().mkdir(QStringLiteral("src"));
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::yellow);
    QVERIFY(logo.save(QStringLiteral("src/新标志.png")));
    info_->Load(*bank_);
    info_->edtzuozhe->setText(QStringLiteral("不确定就不写"));
    FileDialog::setNextFileName(QDir::current().absoluteFilePath(QStringLiteral("src/新标志.png")));
    QTest::mouseClick(info_->lbl4, Qt::LeftButton);

    const QString stored = key(path, QStringLiteral("tikuLOGO"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+新标志\\.png$")).match(stored).hasMatch());
    QCOMPARE(info_->edt1->text(), stored);
    QVERIFY(QFileInfo::exists(QStringLiteral("pics/") + stored));
    QCOMPARE(info_->img1->pixmap().size(), QSize(144, 72));
    // Only the logo is written before 确定.
    QCOMPARE(key(path, QStringLiteral("tikuZuoZhe")), QString());
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
}

void TestBankInfo::logoCancelled()
{
    info_->Load(*bank_);
    const QImage before = info_->img1->pixmap().toImage();
    FileDialog::setNextFileName(QString());
    QTest::mouseClick(info_->btn2, Qt::LeftButton);
    QCOMPARE(key(path, QStringLiteral("tikuLOGO")), QStringLiteral("qinglan.jpg"));
    QCOMPARE(info_->edt1->text(), QStringLiteral("qinglan.jpg"));
    QCOMPARE(info_->img1->pixmap().toImage(), before);
}

void TestBankInfo::failedWriteKeepsWindow()
{
    info_->Load(*bank_);
    info_->show();
    Fixture::exec(path, QStringLiteral("DROP TABLE jiegou"));
    QTest::mouseClick(info_->btn1, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured().size(), 1);
    QVERIFY(info_->isVisible());
    info_->hide();
}

void TestBankInfo::openedFromList()
{
    setKey(path, QStringLiteral("tikuZuoZhe"), QStringLiteral("列表"));
    bank_.reset();
    auto form = openList(path);
    form->show();
    QTest::mouseClick(form->btnButttikuxinxi, Qt::LeftButton);
    TFormTikuxinxisezhi *info = form->infoWindow();
    QVERIFY(info->isVisible());
    QVERIFY(info->isModal());
    QCOMPARE(info->edtzuozhe->text(), QStringLiteral("列表"));
    info->edtzuozhe->setText(QStringLiteral("改了"));
    QTest::mouseClick(info->btn1, Qt::LeftButton);
    QVERIFY(!info->isVisible());
    QCOMPARE(key(path, QStringLiteral("tikuZuoZhe")), QStringLiteral("改了"));
}

QTEST_MAIN(TestBankInfo)
#include "tst_bankinfo.moc"
