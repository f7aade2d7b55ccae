// Rotating backups: made with SQLite's backup of a consistent state, rotated by the clock seam
// (7 days and 4 weeks), restored in place with the current file kept first, and a damaged
// progress store brought back from the newest good copy.
#include "core/Backups.h"
#include "core/ProgressStore.h"
#include "tests/support/Fixture.h"
#include "tests/support/StoreClock.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

class TestBackups : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rotation_data();
    void rotation();
    void dailyOncePerDay();
    void copyLeavesOutAHalfDoneWrite_data();
    void copyLeavesOutAHalfDoneWrite();
    void damagedFileIsNotCopied();
    void restoreKeepsTheCurrentFile();
    void restoreUnderAnOpenStore();
    void damagedStoreComesBackFromNewestGoodCopy_data();
    void damagedStoreComesBackFromNewestGoodCopy();
    void wrongShapedStoreComesBackFromNewestGoodCopy_data();
    void wrongShapedStoreComesBackFromNewestGoodCopy();

private:
    std::unique_ptr<Fixture::ProgramFolder> pf_;
};

namespace {

const QString bank = QStringLiteral("备份.stk");

// The clock on day d (day 0: Monday 2 March 2026), at 09:00 plus minutes.
QDateTime day(int d, int minutes = 0)
{
    return QDateTime(QDate(2026, 3, 2).addDays(d), QTime(9, 0)).addSecs(minutes * 60);
}

QDateTime &clockNow()
{
    static QDateTime t;
    return t;
}

int rows(const QString &path)
{
    return Fixture::scalar(path, QStringLiteral("SELECT COUNT(*) FROM tiku")).toInt();
}

QStringList keptDays(const QString &file)
{
    QStringList out;
    for (const Backups::Copy &c : Backups::list(file))
        out << QString::number(QDate(2026, 3, 2).daysTo(c.made.date())) + QLatin1Char('@')
                   + c.made.time().toString(QStringLiteral("HHmm"));
    return out;
}

} // namespace

void TestBackups::init()
{
    pf_ = std::make_unique<Fixture::ProgramFolder>();
    Fixture::makeBank(bank, Fixture::sampleQuestions(3));
    clockNow() = day(0);
    Backups::setClock([] { return clockNow(); });
}

void TestBackups::cleanup()
{
    Backups::setClock({});
    StoreClock::remove();
    pf_.reset();
}

// One copy a day (or several) for a while: what stays is the three newest, the newest of each
// of the last seven days, and the newest of each of the four weeks before them.
void TestBackups::rotation_data()
{
    QTest::addColumn<QList<int>>("copies"); // day*10000 + minutes after 09:00
    QTest::addColumn<QStringList>("kept");  // newest first, as "day@HHmm"
    QTest::newRow("five days, all kept") << QList<int>{0, 10000, 20000, 30000, 40000}
                                         << QStringList{"4@0900", "3@0900", "2@0900", "1@0900", "0@0900"};
    QTest::newRow("four in a day: the three newest")
        << QList<int>{0, 10, 20, 30} << QStringList{"0@0930", "0@0920", "0@0910"};
    QList<int> forty;
    for (int d = 0; d < 40; ++d)
        forty << d * 10000;
    // Days 33–39 (Saturday 4 April to Friday 10 April); before them the newest of the weeks of
    // day 32 (Friday 3 April), 27, 20 and 13 (Sundays); days 0–12 go.
    QTest::newRow("forty days") << forty
                                << QStringList{"39@0900", "38@0900", "37@0900", "36@0900", "35@0900", "34@0900",
                                               "33@0900", "32@0900", "27@0900", "20@0900", "13@0900"};
    QTest::newRow("a busy last day keeps its newest three and six days more")
        << QList<int>{0, 10000, 20000, 30000, 40000, 50000, 60000, 70000, 70010, 70020, 70030}
        << QStringList{"7@0930", "7@0920", "7@0910", "6@0900", "5@0900",
                       "4@0900", "3@0900", "2@0900", "1@0900", "0@0900"};
}

void TestBackups::rotation()
{
    QFETCH(QList<int>, copies);
    QFETCH(QStringList, kept);
    for (const int when : copies) {
        clockNow() = day(when / 10000, when % 10000);
        const Backups::Outcome made = Backups::make(bank, Backups::Reason::Session);
        QVERIFY2(made.ok(), qPrintable(made.error));
    }
    QCOMPARE(keptDays(bank), kept);
    QCOMPARE(QDir(Backups::folder()).entryList(QDir::Files).size(), kept.size()); // nothing else left behind
}

void TestBackups::dailyOncePerDay()
{
    QVERIFY(Backups::daily(bank).ok());
    clockNow() = day(0, 300);
    QVERIFY(Backups::daily(bank).ok());
    QCOMPARE(Backups::list(bank).size(), 1);
    clockNow() = day(1);
    QVERIFY(Backups::daily(bank).ok());
    const QList<Backups::Copy> copies = Backups::list(bank);
    QCOMPARE(copies.size(), 2);
    QCOMPARE(copies[0].made, day(1));
    QCOMPARE(copies[0].reason, Backups::Reason::Daily);
    QCOMPARE(copies[0].size, QFileInfo(copies[0].path).size());
    QVERIFY(copies[0].size > 0);
    // A file that is not there has nothing to copy.
    QVERIFY(Backups::daily(QStringLiteral("没有.db")).ok());
    QCOMPARE(Backups::list(QStringLiteral("没有.db")).size(), 0);
}

// Another connection in the middle of a write: the copy holds the state before it, whole.
void TestBackups::copyLeavesOutAHalfDoneWrite_data()
{
    QTest::addColumn<bool>("wal");
    QTest::newRow("rollback journal (a bank)") << false;
    QTest::newRow("write-ahead log (the progress store)") << true;
}

void TestBackups::copyLeavesOutAHalfDoneWrite()
{
    QFETCH(bool, wal);
    if (wal)
        Fixture::exec(bank, QStringLiteral("PRAGMA journal_mode=WAL"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        db.setDatabaseName(bank);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO tiku(ti_neirong) VALUES ('写了一半')")));
        const Backups::Outcome made = Backups::make(bank, Backups::Reason::Import);
        QVERIFY2(made.ok(), qPrintable(made.error));
        QVERIFY(q.exec(QStringLiteral("COMMIT")));
        db.close();
        QCOMPARE(rows(made.copy), 3);
        QVERIFY(Backups::isIntact(made.copy));
        // One plain file: no log beside the copy.
        QVERIFY(!QFileInfo::exists(made.copy + QStringLiteral("-wal")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    QCOMPARE(rows(bank), 4);
}

void TestBackups::damagedFileIsNotCopied()
{
    QFile f(bank);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.seek(4096);
    f.write(QByteArray(4096, '\x5a'));
    f.close();
    const Backups::Outcome made = Backups::make(bank, Backups::Reason::Session);
    QVERIFY(!made.ok());
    QVERIFY2(made.error.contains(QStringLiteral("文件已损坏")), qPrintable(made.error));
    QCOMPARE(Backups::list(bank).size(), 0);
    // Before a restore the file is kept as it is, damaged or not.
    QVERIFY(Backups::make(bank, Backups::Reason::BeforeRestore).ok());
    QCOMPARE(Backups::list(bank).size(), 1);
    QCOMPARE(Backups::newestGood(bank).has_value(), false);
}

void TestBackups::restoreKeepsTheCurrentFile()
{
    const Backups::Outcome first = Backups::make(bank, Backups::Reason::Session);
    Fixture::exec(bank, QStringLiteral("DELETE FROM tiku WHERE ID=2"));
    clockNow() = day(0, 5);
    const QList<Backups::Copy> copies = Backups::list(bank);
    QCOMPARE(copies.size(), 1);
    const Backups::Outcome restored = Backups::restore(bank, copies[0]);
    QVERIFY2(restored.ok(), qPrintable(restored.error));
    QCOMPARE(rows(bank), 3);
    const QList<Backups::Copy> after = Backups::list(bank);
    QCOMPARE(after.size(), 2);
    QCOMPARE(after[0].reason, Backups::Reason::BeforeRestore);
    QCOMPARE(rows(after[0].path), 2); // the file as it was before, to go back to
    QCOMPARE(after[1].path, first.copy);
}

// The trainer keeps its store open: a copy restored under it is what it reads next.
void TestBackups::restoreUnderAnOpenStore()
{
    StoreClock::install();
    const QString path = ProgressStore::defaultPath();
    ProgressStore store;
    QVERIFY(store.recordAnswer(QStringLiteral("小车.stk"), 1, QStringLiteral("f1"), 1, true,
                               ProgressStore::Mode::Practice));
    QVERIFY(Backups::daily(path).ok());
    QVERIFY(store.recordAnswer(QStringLiteral("小车.stk"), 2, QStringLiteral("f2"), 1, false,
                               ProgressStore::Mode::Practice));
    QCOMPARE(store.questionStats(QStringLiteral("小车.stk")).size(), 2);
    clockNow() = day(0, 1);
    const Backups::Outcome restored = Backups::restore(path, Backups::list(path).last());
    QVERIFY2(restored.ok(), qPrintable(restored.error));
    QCOMPARE(store.questionStats(QStringLiteral("小车.stk")).keys(), QList<int>{1});
    QVERIFY(store.recordAnswer(QStringLiteral("小车.stk"), 3, QStringLiteral("f3"), 1, true,
                               ProgressStore::Mode::Practice));
    QCOMPARE(store.questionStats(QStringLiteral("小车.stk")).size(), 2);
}

// A damaged store is set aside and the newest good copy takes its place, with one message;
// without a good copy the learner starts an empty store, as before.
void TestBackups::damagedStoreComesBackFromNewestGoodCopy_data()
{
    QTest::addColumn<bool>("goodCopy");
    QTest::newRow("a good copy") << true;
    QTest::newRow("no copy") << false;
}

void TestBackups::damagedStoreComesBackFromNewestGoodCopy()
{
    QFETCH(bool, goodCopy);
    StoreClock::install();
    const QString path = ProgressStore::defaultPath();
    {
        ProgressStore store;
        QVERIFY(store.recordAnswer(QStringLiteral("小车.stk"), 7, QStringLiteral("f7"), 1, false,
                                   ProgressStore::Mode::Practice));
    }
    if (goodCopy) {
        QVERIFY(Backups::daily(path).ok());
        clockNow() = day(1);
        QVERIFY(Backups::daily(path).ok());
        // The newest copy is damaged: the one before it is taken.
        QFile newest(Backups::list(path).first().path);
        QVERIFY(newest.open(QIODevice::ReadWrite));
        newest.seek(4096);
        newest.write(QByteArray(8192, '\x33'));
        newest.close();
    }
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(4096);
        f.write(QByteArray(8192, '\x5a'));
    }
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    ProgressStore store;
    QStringList boxes;
    store.setFailureReporter([&boxes](const Failure &f) { boxes << f.message; });
    QVERIFY(store.available());
    // The damage is in the answer log, which the open does not read: the whole file's check
    // after the start finds it.
    bool checked = false;
    store.checkInBackground([&checked](bool) { checked = true; });
    QTRY_VERIFY(checked);
    QCOMPARE(boxes.size(), 1);
    if (goodCopy) {
        QVERIFY2(boxes[0].endsWith(QStringLiteral("已从2026-03-02 09:00的备份恢复学习记录。")), qPrintable(boxes[0]));
        QCOMPARE(store.questionStats(QStringLiteral("小车.stk")).keys(), QList<int>{7});
    } else {
        QVERIFY(boxes[0].endsWith(QStringLiteral("已新建一份空的学习记录。")));
        QCOMPARE(store.questionStats(QStringLiteral("小车.stk")).size(), 0);
    }
}

// A store of the wrong shape gives way to the newest good copy as a damaged one does; a copy
// of the same wrong shape is set aside in its turn and the learner starts an empty store.
void TestBackups::wrongShapedStoreComesBackFromNewestGoodCopy_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("copyToo"); // the copy was made of the changed store
    // clang-format off
    QTest::newRow("a view for review") << "DROP TABLE review; CREATE VIEW review AS SELECT 1 AS bank" << false;
    QTest::newRow("a column missing") << "ALTER TABLE favourites DROP COLUMN time" << false;
    QTest::newRow("the copy of the same shape") << "ALTER TABLE favourites DROP COLUMN time" << true;
    // clang-format on
}

void TestBackups::wrongShapedStoreComesBackFromNewestGoodCopy()
{
    QFETCH(QString, change);
    QFETCH(bool, copyToo);
    StoreClock::install();
    const QString path = ProgressStore::defaultPath();
    {
        ProgressStore store;
        QVERIFY(store.recordAnswer(QStringLiteral("小车.stk"), 7, QStringLiteral("f7"), 1, false,
                                   ProgressStore::Mode::Practice));
    }
    if (!copyToo)
        QVERIFY(Backups::daily(path).ok());
    for (const QString &statement : change.split(QStringLiteral("; ")))
        Fixture::exec(path, statement);
    if (copyToo)
        QVERIFY(Backups::daily(path).ok());
    ProgressStore store;
    QStringList boxes;
    store.setFailureReporter([&boxes](const Failure &f) { boxes << f.message; });
    QVERIFY(store.available());
    QVERIFY2(!boxes.isEmpty() && boxes[0].contains(QStringLiteral("学习记录文件的格式不对")), qPrintable(boxes.join('|')));
    if (copyToo) {
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes[1].endsWith(QStringLiteral("已新建一份空的学习记录。")));
        QCOMPARE(store.questionStats(QStringLiteral("小车.stk")).size(), 0);
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].endsWith(QStringLiteral("已从2026-03-02 09:00的备份恢复学习记录。")), qPrintable(boxes[0]));
        QCOMPARE(store.questionStats(QStringLiteral("小车.stk")).keys(), QList<int>{7});
    }
}

QTEST_MAIN(TestBackups)
#include "test_backups.moc"
