// Tests of our own settings file: read as UTF-8, or as GBK when a Windows editor saved it so.
#include "platform/AppConfig.h"
#include "platform/Gbk.h"
#include "tests/support/Fixture.h"

#include <QFile>
#include <QTest>

class TestAppConfig : public QObject
{
    Q_OBJECT

private slots:
    void textsReadInEitherEncoding_data()
    {
        // clang-format off
        QTest::addColumn<bool>("gbk");
        QTest::newRow("UTF-8") << false;
        QTest::newRow("GBK") << true;
        // clang-format on
    }
    void textsReadInEitherEncoding()
    {
        QFETCH(bool, gbk);
        Fixture::ProgramFolder pf;
        const QString text = QStringLiteral("[General]\nsupport=如仍无法解决，请拨打本驾校电话\n"
                                            "contact=联系我们：明途驾校前台\ncandidate=37010219900101\n");
        QFile ini(QStringLiteral("mingtudata/config.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(gbk ? Gbk::encode(text) : text.toUtf8());
        ini.close();
        AppConfig::reload();
        QCOMPARE(AppConfig::instance().supportLine, QStringLiteral("如仍无法解决，请拨打本驾校电话"));
        QCOMPARE(AppConfig::instance().contactText, QStringLiteral("联系我们：明途驾校前台"));
        QCOMPARE(AppConfig::instance().candidateNumber, QStringLiteral("37010219900101"));
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "test_appconfig.moc"
