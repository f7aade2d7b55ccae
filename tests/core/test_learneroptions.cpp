// 考试日期, the target recall and 顺序练习's places in options.ini: kept, cleared, bounded whatever the file says.
#include "platform/LearnerOptions.h"
#include "tests/support/Fixture.h"

#include <QFile>
#include <QSettings>
#include <QTest>

class TestLearnerOptions : public QObject
{
    Q_OBJECT

private slots:
    void examDateKeptAndCleared()
    {
        Fixture::ProgramFolder folder;
        QVERIFY(!LearnerOptions::examDate().isValid());
        QVERIFY(LearnerOptions::setOfficialRules(true));
        QVERIFY(LearnerOptions::setExamDate(QDate(2026, 4, 18)));
        const QString ini = folder.file(QStringLiteral("mingtudata/options.ini"));
        QCOMPARE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("exam/date")).toString(),
                 QStringLiteral("2026-04-18"));
        QCOMPARE(LearnerOptions::examDate(), QDate(2026, 4, 18));
        QVERIFY(LearnerOptions::setExamDate(QDate()));
        QVERIFY(!LearnerOptions::examDate().isValid());
        QVERIFY(!QSettings(ini, QSettings::IniFormat).contains(QStringLiteral("exam/date")));
        QVERIFY(LearnerOptions::officialRules()); // the other choice stays
    }

    void fromTheFile_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("target");
        QTest::newRow("nothing set") << QByteArray() << QDate() << 90;
        QTest::newRow("both set") << QByteArray("date=2026-05-01\ntargetRecall=93") << QDate(2026, 5, 1) << 93;
        QTest::newRow("target too low") << QByteArray("targetRecall=60") << QDate() << 85;
        QTest::newRow("target too high") << QByteArray("targetRecall=100") << QDate() << 95;
        QTest::newRow("not numbers, not a date") << QByteArray("date=soon\ntargetRecall=high") << QDate() << 90;
        // clang-format on
    }
    void fromTheFile()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QDate, date);
        QFETCH(int, target);
        Fixture::ProgramFolder folder;
        QFile f(folder.file(QStringLiteral("mingtudata/options.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[exam]\n" + lines + "\n");
        f.close();
        QCOMPARE(LearnerOptions::examDate(), date);
        QCOMPARE(LearnerOptions::targetRecall(), target);
    }

    void targetKeptWithinBounds()
    {
        Fixture::ProgramFolder folder;
        QVERIFY(LearnerOptions::setTargetRecall(99));
        QCOMPARE(LearnerOptions::targetRecall(), 95);
        QVERIFY(LearnerOptions::setTargetRecall(87));
        QCOMPARE(LearnerOptions::targetRecall(), 87);
    }

    // Each bank keeps its own place, whatever its name holds; none is 0.
    void sequentialPlacePerBank()
    {
        Fixture::ProgramFolder folder;
        const QStringList banks{QStringLiteral("小车.stk"), QStringLiteral("a/b=c; d.stk"), QStringLiteral("A.stk"),
                                QStringLiteral("a.stk")};
        for (const QString &bank : banks)
            QCOMPARE(LearnerOptions::sequentialPlace(bank), 0);
        for (int i = 0; i < banks.size(); ++i)
            QVERIFY(LearnerOptions::setSequentialPlace(banks[i], 100 + i));
        for (int i = 0; i < banks.size(); ++i)
            QCOMPARE(LearnerOptions::sequentialPlace(banks[i]), 100 + i);
        QVERIFY(LearnerOptions::setSequentialPlace(banks[0], 0));
        QCOMPARE(LearnerOptions::sequentialPlace(banks[0]), 0);
        QCOMPARE(LearnerOptions::sequentialPlace(banks[1]), 101);
    }
};

QTEST_GUILESS_MAIN(TestLearnerOptions)
#include "test_learneroptions.moc"
