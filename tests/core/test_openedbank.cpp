// A bank opened from the file manager is brought into the working folder with its pictures and becomes the extra bank.
#include "core/OpenedBank.h"
#include "core/SysRecord.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestOpenedBank : public QObject
{
    Q_OBJECT

private slots:
    // What stands in the working folder beforehand, and which name the bank gets there.
    void bankComesIntoTheFolder_data()
    {
        QTest::addColumn<QString>("opened");     // relative to the downloads folder, "@" for the working folder
        QTest::addColumn<QString>("beforehand"); // a file of the working folder: "same" or "other" content
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picturesCopied");
        // clang-format off
        QTest::newRow("from elsewhere") << "驾校题库.stk" << "" << QStringLiteral("驾校题库.stk") << true;
        QTest::newRow("already in the folder") << "@驾校题库.stk" << "" << QStringLiteral("驾校题库.stk") << false;
        QTest::newRow("brought in before") << "驾校题库.stk" << "same" << QStringLiteral("驾校题库.stk") << true;
        QTest::newRow("another bank of that name") << "驾校题库.stk" << "other" << QStringLiteral("驾校题库(2).stk") << true;
        // clang-format on
    }
    void bankComesIntoTheFolder()
    {
        QFETCH(QString, opened);
        QFETCH(QString, beforehand);
        QFETCH(QString, name);
        QFETCH(bool, picturesCopied);
        Fixture::ProgramFolder folder;
        QTemporaryDir downloads;
        const bool here = opened.startsWith(QLatin1Char('@'));
        const QString bankName = here ? opened.mid(1) : opened;
        const QString bank = (here ? folder.path() : downloads.path()) + QLatin1Char('/') + bankName;
        Fixture::makeBank(bank, Fixture::sampleQuestions(3), QStringLiteral("驾校"));
        Fixture::writeFile(downloads.filePath(QStringLiteral("驾校/1.png")), "picture");
        if (beforehand == QLatin1String("same"))
            QVERIFY(QFile::copy(bank, folder.file(bankName)));
        if (beforehand == QLatin1String("other"))
            Fixture::writeFile(folder.file(bankName), "another bank");

        Failure why;
        QCOMPARE(OpenedBank::bringIn(bank, &why), name);
        QCOMPARE(why.message, QString());
        QCOMPARE(Fixture::readFile(folder.file(name)), Fixture::readFile(bank));
        QVERIFY(QFileInfo(folder.file(name)).isWritable());
        if (beforehand == QLatin1String("other"))
            QCOMPARE(Fixture::readFile(folder.file(bankName)), QByteArray("another bank"));
        QCOMPARE(Fixture::readFile(folder.file(QStringLiteral("驾校/1.png"))),
                 picturesCopied ? QByteArray("picture") : QByteArray("<missing>"));
        QVERIFY(QDir(folder.path()).entryList({QStringLiteral("*.mingtu-part")}, QDir::Files).isEmpty());
    }

    // The folder's own pictures of that name stay; so do the banks when the file is none.
    void whatIsThereStays()
    {
        Fixture::ProgramFolder folder;
        QTemporaryDir downloads;
        const QString bank = downloads.filePath(QStringLiteral("新题库.stk"));
        Fixture::makeBank(bank, Fixture::sampleQuestions(2), QStringLiteral("pics"));
        Fixture::writeFile(downloads.filePath(QStringLiteral("pics/1.png")), "theirs");
        Fixture::writeFile(folder.file(QStringLiteral("pics/1.png")), "mine");
        Failure why;
        QCOMPARE(OpenedBank::bringIn(bank, &why), QStringLiteral("新题库.stk"));
        QCOMPARE(Fixture::readFile(folder.file(QStringLiteral("pics/1.png"))), QByteArray("mine"));

        Fixture::writeFile(downloads.filePath(QStringLiteral("说明.txt")), "not a bank");
        QCOMPARE(OpenedBank::bringIn(downloads.filePath(QStringLiteral("说明.txt")), &why), QString());
        QVERIFY(why.message.startsWith(QStringLiteral("无法把题库“说明.txt”放进数据文件夹")));
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("说明.txt"))));
    }

    // A downloaded bank's own code never runs while it is brought in: a view in place of its
    // keys (here one that works a long while to name the picture folder) is not read, so its
    // pictures stay where they are; the trainer refuses such a bank when it opens it.
    void bankCodeNeverRunsOnTheWayIn()
    {
        Fixture::ProgramFolder folder;
        QTemporaryDir downloads;
        const QString bank = downloads.filePath(QStringLiteral("驾校题库.stk"));
        Fixture::makeBank(bank, Fixture::sampleQuestions(3), QStringLiteral("驾校"));
        Fixture::exec(bank, QStringLiteral("DROP TABLE jiegou"));
        Fixture::exec(bank, QStringLiteral("CREATE VIEW jiegou AS SELECT 'mulu' AS str_name, '驾校' AS str_value FROM "
                                           "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                           "LIMIT 20000000) SELECT MAX(x) FROM c)"));
        Fixture::writeFile(downloads.filePath(QStringLiteral("驾校/1.png")), "picture");
        Failure why;
        QCOMPARE(OpenedBank::bringIn(bank, &why), QStringLiteral("驾校题库.stk"));
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("驾校"))));
    }

    // The settings record can hold only GBK names of a limited length.
    void nameTheRecordCannotHoldIsRefused()
    {
        Fixture::ProgramFolder folder;
        QTemporaryDir downloads;
        const QString bank = downloads.filePath(QStringLiteral("题库😀.stk"));
        Fixture::makeBank(bank, Fixture::sampleQuestions(2));
        Failure why;
        QCOMPARE(OpenedBank::bringIn(bank, &why), QString());
        QCOMPARE(why.message, QStringLiteral("外加题库的文件名里有保存不了的字符，请把题库文件改个名字再选。"));
        QVERIFY(QDir(folder.path()).entryList({QStringLiteral("*.stk")}, QDir::Files).isEmpty());
    }

    void chosenBankIsTheTrainersExtraBank()
    {
        Fixture::ProgramFolder folder;
        folder.copyData(QStringLiteral("mingtudata/sys.dat"));
        Fixture::makeBank(folder.file(QStringLiteral("驾校题库.stk")), Fixture::sampleQuestions(2));
        Failures failures;
        QVERIFY(OpenedBank::chooseAsExtraBank(QStringLiteral("驾校题库.stk"), &failures));
        const std::unique_ptr<SysRecord> sys = readWholeSys();
        QVERIFY(sys);
        QCOMPARE(sys->bankChoice(), 4);
        QVERIFY(sys->extraBank());
        QCOMPARE(sys->bankPath(), QStringLiteral("驾校题库.stk"));
        QCOMPARE(failures.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestOpenedBank)
#include "test_openedbank.moc"
