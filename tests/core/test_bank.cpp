// Tests of the bank accessor: opening, lists, papers, statistics, search, keys and editing.
#include "core/QuestionBank.h"
#include "core/Answer.h"

#include "tests/support/Fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <QSet>
#include <QTest>

#include <set>
#include <vector>

using Fixture::SampleQuestion;

namespace {
const QString code30Head = QStringLiteral("错误代码:30,或者请以管理员身份运行；");

QList<SampleQuestion> numbered(int n)
{
    return Fixture::sampleQuestions(n);
}

} // namespace

class TestBank : public QObject
{
    Q_OBJECT

private slots:
    // The data layer can show no window: not even the libraries of one are in the process.
    void loadsNoWidgetLibrary()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Sql"));
        QVERIFY(!mapped.contains("libQt6Widgets"));
        QVERIFY(!mapped.contains("libQt6Gui"));
    }

    void openEmptyPathFailsQuietly()
    {
        Fixture::ProgramFolder pf;
        QuestionBank bank;
        const QuestionBank::Opening opening = bank.open(QString());
        QVERIFY(!opening);
        QVERIFY(!bank.connected);
        QVERIFY(opening.failures.isEmpty());
        QVERIFY_THROWS_EXCEPTION(BankError, bank.countRows());
    }

    void openUnusableFallsBackOnce_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not sqlite") << QByteArray("这不是题库\n");
        QTest::newRow("sqlite without tables") << QByteArray("sqlite-empty");
        // A bank that opens but fails when read.
        QTest::newRow("damaged page") << QByteArray("damaged-page");
        // clang-format on
    }
    void openUnusableFallsBackOnce()
    {
        QFETCH(QByteArray, content);
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QuestionBank::FallbackBank, numbered(3));
        const QString path = QStringLiteral("坏的.stk");
        if (content == "sqlite-empty") {
            Fixture::makeBank(path, {});
            Fixture::exec(path, QStringLiteral("DROP TABLE jiegou"));
        } else if (content == "damaged-page") {
            Fixture::makeBank(path, numbered(1000));
            const int pageSize = Fixture::scalar(path, QStringLiteral("PRAGMA page_size")).toInt();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.size() > 6 * pageSize);
            QVERIFY(f.seek(4 * pageSize)); // a page of the questions; the schema stays readable
            f.write(QByteArray(2 * pageSize, '\xa5'));
        } else if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QuestionBank bank;
        const QuestionBank::Opening opening = bank.open(path);
        QVERIFY(opening);
        QVERIFY(!opening.gaveUp);
        QVERIFY(bank.connected);
        QCOMPARE(bank.path(), QuestionBank::FallbackBank);
        QCOMPARE(bank.countRows(), 3);
        QCOMPARE(opening.failures.size(), 1);
        QVERIFY(opening.failures.first().message.startsWith(code30Head + QLatin1Char('\n')));
        QCOMPARE(bank.openFailures, 1);
        // Opening never creates a database where there was none.
        QCOMPARE(QFile::exists(path), !content.isEmpty());
    }

    // Three failures in a bank's life end the program (the caller ends it, with code 0): the
    // bank asked for and the fallback twice, each told once, and nothing open.
    void openWithoutFallbackGivesUpAfterThreeFailures()
    {
        Fixture::ProgramFolder pf;
        QuestionBank bank;
        const QuestionBank::Opening opening = bank.open(QStringLiteral("无.stk"));
        QVERIFY(opening.gaveUp);
        QVERIFY(!opening);
        QVERIFY(!bank.connected);
        QCOMPARE(opening.failures.size(), 3);
        for (const Failure &f : opening.failures)
            QVERIFY(f.message.startsWith(code30Head));
        // A later open gives up at once, without a word.
        Fixture::makeBank(QuestionBank::FallbackBank, numbered(3));
        const QuestionBank::Opening again = bank.open(QuestionBank::FallbackBank);
        QVERIFY(again.gaveUp);
        QVERIFY(again.failures.isEmpty());
    }

    // A bank that opens but holds what the programs cannot use or must not run is refused at
    // open, in one message that says why, and the fallback takes over; nothing of it runs.
    void refusedBankFallsBackWithItsReason_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("why");
        const QString recreateTiku = QStringLiteral(
            "ALTER TABLE tiku RENAME TO old;"
            "CREATE TABLE tiku (ti_neirong TEXT, ti_daan INTEGER, daanleixing INTEGER, img TEXT, jiexi TEXT,"
            " dui INTEGER DEFAULT 0, cuo INTEGER DEFAULT 0, gong INTEGER DEFAULT 0);"
            "INSERT INTO tiku SELECT ti_neirong, ti_daan, daanleixing, img, jiexi, dui, cuo, gong FROM old;"
            "DROP TABLE old");
        const QString columns = QStringLiteral("缺少必需的列（%1），无法使用。");
        const QString code = QStringLiteral("含有本程序以外的%1，为了安全没有打开。");
        const QString ids = QStringLiteral("的题目ID超出范围（%1），无法使用；ID须是1到2147483647之间的整数。");
        // clang-format off
        QTest::newRow("tiku without ID") << recreateTiku.split(QLatin1Char(';')) << columns.arg("tiku.ID");
        QTest::newRow("tiku without dui") << QStringList{"ALTER TABLE tiku DROP COLUMN dui"} << columns.arg("tiku.dui");
        QTest::newRow("keys without values") << QStringList{"DROP TABLE jiegou", "CREATE TABLE jiegou (str_name TEXT)"}
                                             << columns.arg("jiegou.str_value");
        QTest::newRow("endless trigger on the counters")
            << QStringList{"CREATE TRIGGER slow AFTER UPDATE OF dui, cuo ON tiku BEGIN SELECT COUNT(*) FROM "
                           "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); END"}
            << code.arg("触发器“slow”");
        QTest::newRow("trigger taking memory")
            << QStringList{"CREATE TRIGGER big AFTER UPDATE ON tiku BEGIN SELECT randomblob(1000000000); END"}
            << code.arg("触发器“big”");
        QTest::newRow("trigger rewriting the picture folder")
            << QStringList{"CREATE TRIGGER moved AFTER UPDATE ON tiku BEGIN "
                           "UPDATE jiegou SET str_value = '/etc' WHERE str_name = 'mulu'; END",
                           "CREATE VIEW everything AS SELECT * FROM tiku"}
            << code.arg("触发器“moved”、视图“everything”");
        QTest::newRow("a search trigger of another text")
            << QStringList{"CREATE TRIGGER tiku_fts_insert AFTER INSERT ON tiku BEGIN UPDATE tiku SET ti_daan = 1; END"}
            << code.arg("触发器“tiku_fts_insert”");
        QTest::newRow("a virtual table") << QStringList{"CREATE VIRTUAL TABLE notes USING fts5(x)"}
                                         << code.arg("虚拟表“notes”");
        QTest::newRow("search index with settings")
            << QStringList{"CREATE VIRTUAL TABLE tiku_fts USING fts5(ti_neirong, tokenize='trigram')",
                           "INSERT INTO tiku_fts(tiku_fts, rank) VALUES ('rank', 'bm25(10.0)')"}
            << code.arg("虚拟表“tiku_fts”");
        QTest::newRow("ID above int") << QStringList{"INSERT INTO tiku (ID, ti_neirong) VALUES (2147483648, 'x')"}
                                      << ids.arg("2147483648");
        QTest::newRow("ID zero") << QStringList{"INSERT INTO tiku (ID, ti_neirong) VALUES (0, 'x')"} << ids.arg("0");
        // clang-format on
    }
    void refusedBankFallsBackWithItsReason()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, why);
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QuestionBank::FallbackBank, numbered(3));
        const QString path = QStringLiteral("下载的.stk");
        Fixture::makeBank(path, numbered(5));
        for (const QString &change : changes)
            Fixture::exec(path, change);
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        QuestionBank bank;
        const QuestionBank::Opening opening = bank.open(path);
        QVERIFY(opening);
        QCOMPARE(bank.path(), QuestionBank::FallbackBank);
        QCOMPARE(bank.countRows(), 3);
        QCOMPARE(opening.failures.size(), 1);
        QCOMPARE(opening.failures.first().message,
                 QStringLiteral("题库“下载的.stk”") + why + QStringLiteral("\n已改用程序自带的题库。"));
        QCOMPARE(bank.openFailures, 1);
        bank.close();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before); // nothing of it ran, nothing was written
    }

    // The search triggers an older trainer kept in a bank are ours: the bank opens, they go,
    // and the accessor keeps the index in step itself (they could not run on its connection).
    void oldSearchTriggersGiveWayToTheAccessor()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(5));
        for (const char *statement :
             {"CREATE VIRTUAL TABLE tiku_fts USING fts5(ti_neirong, tokenize='trigram')",
              "INSERT INTO tiku_fts(rowid, ti_neirong) SELECT ID, ti_neirong FROM tiku",
              "CREATE TRIGGER IF NOT EXISTS tiku_fts_insert AFTER INSERT ON tiku BEGIN "
              "INSERT INTO tiku_fts(rowid, ti_neirong) VALUES (new.ID, new.ti_neirong); END",
              "CREATE TRIGGER IF NOT EXISTS tiku_fts_delete AFTER DELETE ON tiku BEGIN "
              "DELETE FROM tiku_fts WHERE rowid = old.ID; END",
              "CREATE TRIGGER IF NOT EXISTS tiku_fts_update AFTER UPDATE OF ID, ti_neirong ON tiku BEGIN "
              "DELETE FROM tiku_fts WHERE rowid = old.ID; "
              "INSERT INTO tiku_fts(rowid, ti_neirong) VALUES (new.ID, new.ti_neirong); END"})
            Fixture::exec(QStringLiteral("b.stk"), QString::fromUtf8(statement));
        QuestionBank bank;
        const QuestionBank::Opening opening = bank.open(QStringLiteral("b.stk"));
        QVERIFY(opening);
        QVERIFY(opening.failures.isEmpty());
        QCOMPARE(bank.path(), QStringLiteral("b.stk"));
        const int added = bank.addQuestion(2, QStringLiteral("隧道内禁止超车"), 5, QString(), QString()).toInt();
        bank.changeQuestion(QStringLiteral("2"), 2, QStringLiteral("隧道口减速"), 5, QString(), QString());
        QCOMPARE(bank.searchIds(QStringLiteral("隧道")), (std::vector<int>{2, added}));
        QCOMPARE(Fixture::scalar(QStringLiteral("b.stk"),
                                 QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'trigger'"))
                     .toInt(),
                 0);
    }

    // The connection runs no statement without end and lets none rewrite the schema: a bank
    // that still found a way to either fails that statement, the window goes on.
    void connectionBoundsWhatAStatementMayDo_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<int>("code");
        // clang-format off
        QTest::newRow("a billion steps") << QStringList{
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 100000000) "
            "SELECT COUNT(*) FROM c"} << 9; // SQLITE_INTERRUPT
        QTest::newRow("schema write") << QStringList{"PRAGMA writable_schema=ON",
            "UPDATE sqlite_schema SET sql = 'CREATE TABLE tiku(x)' WHERE name = 'tiku'"} << 1;
        // clang-format on
    }
    void connectionBoundsWhatAStatementMayDo()
    {
        QFETCH(QStringList, statements);
        QFETCH(int, code);
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(20));
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        const QString last = statements.takeLast();
        for (const QString &statement : statements)
            bank.runQuery(statement);
        try {
            bank.runQuery(last);
            QFAIL("the statement ran");
        } catch (const BankError &e) {
            QCOMPARE(e.sqliteCode() & 0xff, code);
            QVERIFY(!e.message().contains(QLatin1String("sqlite"), Qt::CaseInsensitive));
        }
        // The bank is as it was, and the next statement runs.
        QCOMPARE(bank.countRows(), 20);
        QCOMPARE(bank.fetchById(20).row.id, 20);
    }

    // A bank cut short, or replaced by another file, while open: the statement that meets it
    // fails as a change (never a crash, never a write into the hole), the window's handler is
    // told once, every later call fails the same way, and the fallback opens with one message.
    void bankChangedWhileOpenFallsBack_data()
    {
        // clang-format off
        QTest::addColumn<QString>("change");
        QTest::newRow("cut short") << "cut short";
        QTest::newRow("overwritten by half of another bank") << "overwritten";
        QTest::newRow("replaced by another file") << "replaced";
        // clang-format on
    }
    void bankChangedWhileOpenFallsBack()
    {
        QFETCH(QString, change);
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QuestionBank::FallbackBank, numbered(3));
        const QString path = QStringLiteral("b.stk");
        QList<SampleQuestion> qs = numbered(3000);
        Fixture::makeBank(path, qs);
        QList<SampleQuestion> others = numbered(3000);
        for (SampleQuestion &q : others)
            q.text += QStringLiteral("（另一个题库）");
        Fixture::makeBank(QStringLiteral("other.stk"), others);

        QuestionBank bank;
        int told = 0;
        bank.setChangeHandler([&told] { ++told; });
        QVERIFY(bank.open(path));
        QCOMPARE(bank.fetchById(3000).row.id, 3000);
        qint64 sizeAfter = 0;
        if (change == QLatin1String("cut short")) {
            QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
        } else if (change == QLatin1String("overwritten")) {
            QFile from(QStringLiteral("other.stk"));
            QVERIFY(from.open(QIODevice::ReadOnly));
            QFile to(path);
            QVERIFY(to.open(QIODevice::WriteOnly | QIODevice::Truncate)); // the same file, as cp writes it
            to.write(from.read(from.size() / 2));
        } else {
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::copy(QStringLiteral("other.stk"), path));
        }
        sizeAfter = QFileInfo(path).size();

        bool failed = false;
        try {
            bank.selectAll(); // whatever the cache still holds, or the change
            QCOMPARE(int(bank.row.id), 1);
            bank.countAnswer(3000, QuestionBank::Counter::Right);
        } catch (const BankError &e) {
            failed = true;
            QVERIFY(e.fileChanged());
            QVERIFY(e.alreadyTold());
            QCOMPARE(e.message(), QStringLiteral("题库“b.stk”在使用中被改动、截断或替换，已停止使用。"));
        }
        QVERIFY(failed);
        QCOMPARE(told, 1);
        QVERIFY(!bank.connected);
        QVERIFY_THROWS_EXCEPTION(BankError, bank.countRows());
        QCOMPARE(told, 1);
        QCOMPARE(QFileInfo(path).size(), sizeAfter);

        const QuestionBank::Opening opening = bank.openFallbackAfterChange();
        QVERIFY(opening);
        QCOMPARE(bank.path(), QuestionBank::FallbackBank);
        QCOMPARE(bank.countRows(), 3);
        QCOMPARE(opening.failures.size(), 1);
        QCOMPARE(opening.failures.first().message,
                 QStringLiteral("题库“b.stk”在使用中被改动、截断或替换，已停止使用。\n已改用程序自带的题库。"));
    }

    // Another program cuts the bank short while one of its statements runs: the rows come from
    // what was read already, or the statement fails; the process never dies of the missing pages.
    void fileCutShortUnderARunningStatement()
    {
        Fixture::ProgramFolder pf;
        const QString path = QStringLiteral("b.stk");
        Fixture::makeBank(path, numbered(3000));
        QuestionBank bank;
        QVERIFY(bank.open(path));
        const QStringList names = QSqlDatabase::connectionNames();
        const auto name = std::find_if(names.begin(), names.end(),
                                       [](const QString &n) { return n.startsWith(QLatin1String("m_sql_")); });
        QVERIFY(name != names.end());
        QSqlQuery q(QSqlDatabase::database(*name, false));
        q.setForwardOnly(true);
        QVERIFY(q.exec(QStringLiteral("SELECT ID, ti_neirong FROM tiku ORDER BY ID")));
        QVERIFY(q.next());
        QVERIFY(QFile::resize(path, 8192));
        int rows = 1;
        while (q.next())
            ++rows;
        QVERIFY(rows == 3000 || q.lastError().nativeErrorCode().toInt() != 0);
    }

    // SQLite opens no file whose full path is longer than it allows: the message says so.
    void pathTooLongIsNamed()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(3));
        QString folder = pf.path();
        while (folder.toUtf8().size() < 600)
            folder += QStringLiteral("/一个很长的文件夹名字一个很长的文件夹名字");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/b.stk");
        QVERIFY(QFile::rename(QStringLiteral("b.stk"), path));
        QuestionBank bank;
        const QuestionBank::Opening opening = bank.open(path);
        QVERIFY(!opening);
        QCOMPARE(opening.failures.size(), 1);
        QCOMPARE(
            opening.failures.first().message,
            QStringLiteral("题库文件的路径太长（超过 511 字节），无法打开：\n%1\n请把程序文件夹放到路径短一些的地方。")
                .arg(path));
    }

    void countersCountTheirColumnAndTheTotal()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(2));
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        bank.countAnswer(2, QuestionBank::Counter::Wrong);
        bank.countAnswer(2, QuestionBank::Counter::Wrong);
        bank.countAnswer(2, QuestionBank::Counter::Right);
        const Question &r = bank.fetchById(2).row;
        QCOMPARE(r.timesWrong, 2);
        QCOMPARE(r.timesRight, 1);
        QCOMPARE(r.timesAnswered, 3);
    }

    void searchBindsItsText_data()
    {
        // clang-format off
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("keyword") << QStringLiteral("安全带") << QList<int>{1, 3};
        QTest::newRow("id") << QStringLiteral("2") << QList<int>{2};
        QTest::newRow("percent, underscore, quote") << QStringLiteral("50%_的'") << QList<int>{3};
        QTest::newRow("quote that would end a literal") << QStringLiteral("' OR '1'='1") << QList<int>{};
        QTest::newRow("nothing") << QStringLiteral("不存在的词") << QList<int>{};
        // clang-format on
    }
    void searchBindsItsText()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, ids);
        Fixture::ProgramFolder pf;
        QList<SampleQuestion> qs = numbered(3);
        qs[0].text = QStringLiteral("行车时要系好安全带");
        qs[1].text = QStringLiteral("高速公路最低车速");
        qs[2].text = QStringLiteral("系安全带能减少50%_的'伤亡");
        Fixture::makeBank(QStringLiteral("b.stk"), qs);
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        bank.search(text);
        QList<int> found;
        while (!bank.atEnd()) {
            found << bank.row.id;
            bank.nextRow();
        }
        QCOMPARE(found, ids);
        QCOMPARE(bank.countRows(), 3); // nothing was changed or dropped
    }

    // Words of three characters or more are found through the bank's word index (tiku_fts),
    // which the first search starts making on a worker (the texts are scanned meanwhile) and
    // which follows every change of tiku; the results are those of the scan.
    void wordIndexFindsWhatTheScanFinds()
    {
        Fixture::ProgramFolder pf;
        QList<SampleQuestion> qs = numbered(40);
        qs[4].text = QStringLiteral("高速公路上遇到大雾");
        qs[9].text = QStringLiteral("ABS防抱死制动系统");
        Fixture::makeBank(QStringLiteral("b.stk"), qs);
        Fixture::exec(QStringLiteral("b.stk"),
                      QStringLiteral("INSERT INTO tiku (ti_neirong) VALUES (NULL), (1234), ('')"));
        const QString scan = QStringLiteral("SELECT ID FROM tiku WHERE CAST(ID AS TEXT) LIKE ? "
                                            "OR ti_neirong LIKE '%' || ? || '%' ORDER BY id");
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        const auto scanned = [&](const QString &text) {
            bank.runQuery(scan, {text, text});
            std::vector<int> ids;
            for (bank.readRow(); !bank.atEnd(); bank.nextRow())
                ids.push_back(bank.row.id);
            return ids;
        };
        const QStringList words = {QString(),
                                   QStringLiteral(""),
                                   QStringLiteral("高速公路"),
                                   QStringLiteral("abs防"),
                                   QStringLiteral("第1题 单"),
                                   QStringLiteral("判断"),
                                   QStringLiteral("题"),
                                   QStringLiteral("12"),
                                   QStringLiteral("大雾天"),
                                   QStringLiteral("a%s")};
        const auto allAgree = [&] {
            for (const QString &w : words) {
                if (bank.searchIds(w) != scanned(w))
                    return false;
            }
            return true;
        };
        QVERIFY(allAgree());
        QTRY_VERIFY(bank.wordIndexInStep());
        QCOMPARE(Fixture::scalar(QStringLiteral("b.stk"),
                                 QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='tiku_fts'"))
                     .toInt(),
                 1);
        QVERIFY(allAgree());
        QCOMPARE(bank.searchIds(QStringLiteral("高速公路")), (std::vector<int>{5}));

        // Edits, counters and deletions through the accessor.
        const int added = bank.addQuestion(2, QStringLiteral("大雾天高速公路限速"), 5, QString(), QString()).toInt();
        bank.changeQuestion(QStringLiteral("10"), 2, QStringLiteral("没有这个缩写了"), 6, QString(), QString());
        bank.countAnswer(5, QuestionBank::Counter::Wrong);
        bank.deleteRow(QStringLiteral("5"));
        QCOMPARE(bank.searchIds(QStringLiteral("高速公路")), (std::vector<int>{added}));
        QCOMPARE(bank.searchIds(QStringLiteral("ABS")), std::vector<int>{});
        QVERIFY(allAgree());

        // Another tool that changed tiku behind the index: put right at the next open, whether
        // it added a row or only edited a text.
        bank.close();
        Fixture::exec(QStringLiteral("b.stk"),
                      QStringLiteral("INSERT INTO tiku (ti_neirong) VALUES ('高速公路的匝道')"));
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        QCOMPARE(bank.searchIds(QStringLiteral("高速公路")), (std::vector<int>{added, added + 1}));
        QTRY_VERIFY(bank.wordIndexInStep());
        QVERIFY(allAgree());
        bank.close();
        Fixture::exec(QStringLiteral("b.stk"),
                      QStringLiteral("UPDATE tiku SET ti_neirong = '高速公路上的大雾' WHERE ID = 1"));
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        QCOMPARE(bank.searchIds(QStringLiteral("高速公路")), (std::vector<int>{1, added, added + 1}));
        QTRY_VERIFY(bank.wordIndexInStep());
        QVERIFY(allAgree());
    }

    // The index is made between events, never inside a batch the window holds open: the batch
    // keeps its writes and the index is in step after it.
    void wordIndexWaitsForAnOpenBatch()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(1200));
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        bank.prepareWordIndex();
        {
            QuestionBank::Batch batch(bank);
            bank.countAnswer(7, QuestionBank::Counter::Wrong);
            QTest::qWait(50);
            QVERIFY(!bank.wordIndexInStep());
            batch.commit();
        }
        QTRY_VERIFY(bank.wordIndexInStep());
        QCOMPARE(Fixture::scalar(QStringLiteral("b.stk"), QStringLiteral("SELECT cuo FROM tiku WHERE ID = 7")).toInt(), 1);
        QCOMPARE(bank.searchIds(QStringLiteral("第1199题")), std::vector<int>{1199});
    }

    void batchKeepsItsWritesOnlyWhenCommitted()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(3));
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        {
            QuestionBank::Batch batch(bank);
            bank.countAnswer(1, QuestionBank::Counter::Right);
            bank.countAnswer(2, QuestionBank::Counter::Wrong);
            batch.commit();
        }
        {
            QuestionBank::Batch batch(bank);
            bank.countAnswer(3, QuestionBank::Counter::Right); // never committed
        }
        bank.close();
        QCOMPARE(Fixture::scalar(QStringLiteral("b.stk"),
                                 QStringLiteral("SELECT GROUP_CONCAT(dui || cuo || gong, ' ') FROM tiku"))
                     .toString(),
                 QStringLiteral("101 011 000"));
    }

    void keys()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(1), QString());
        QuestionBank bank;
        QStringList told;
        bank.setFailureReporter([&told](const Failure &f) { told << f.message; });
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        QCOMPARE(bank.getFolder(), QStringLiteral("mingtudata"));
        QCOMPARE(told, QStringList{QStringLiteral("出错,代码298")});
        QCOMPARE(bank.getLogo(), QStringLiteral("qinglan.jpg"));
        QVERIFY(!bank.isLocked());
        bank.setLocked(true);
        bank.setAuthor(QStringLiteral("作者"));
        bank.setKey(QStringLiteral("没有这个键"), QStringLiteral("x"));
        QVERIFY(bank.isLocked());
        QCOMPARE(bank.getAuthor(), QStringLiteral("作者"));
        QCOMPARE(bank.getKey(QStringLiteral("没有这个键")), QString());
        QCOMPARE(Fixture::scalar(QStringLiteral("b.stk"), QStringLiteral("SELECT COUNT(*) FROM jiegou")).toInt(), 6);
    }

    void editingRows()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(3));
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        bank.deleteRow(QStringLiteral("3"));
        const QString id = bank.addQuestion(3, QStringLiteral("新题\r\nA、甲"), 2 + 16, QStringLiteral("p.png"),
                                            QStringLiteral("解析"));
        QCOMPARE(id, QStringLiteral("4")); // a deleted ID is never given again
        bank.selectById(id);
        QCOMPARE(bank.row.rightAnswer, 18);
        QCOMPARE(bank.row.picture, QStringLiteral("p.png"));
        QCOMPARE(bank.row.timesRight + bank.row.timesWrong + bank.row.timesAnswered, 0);

        bank.changeQuestion(QStringLiteral(" 1 "), 2, QStringLiteral("改过"), 5, QString(), QString());
        bank.selectById(QStringLiteral("1"));
        QCOMPARE(bank.row.text, QStringLiteral("改过"));
        QCOMPARE(bank.row.kind, 2);
        QVERIFY_THROWS_EXCEPTION(BankError, bank.deleteRow(QStringLiteral("1 OR 1=1")));
        QCOMPARE(bank.countRows(), 3);

        bank.setTextField(QStringLiteral("dui"), QStringLiteral("ignored"));
        bank.setIntField(QStringLiteral("ti_neirong"), 7);
        QCOMPARE(bank.row.text, QStringLiteral("改过"));
    }

    void selectAllWalksEveryRow()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(4));
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        bank.selectAll();
        int rows = 0;
        while (!bank.atEnd()) {
            ++rows;
            QCOMPARE(bank.row.id, rows);
            bank.nextRow();
        }
        QCOMPARE(rows, 4);
        QCOMPARE(bank.row.id, 0); // past the end reads as an empty row
        QCOMPARE(bank.row.text, QString());
    }

    void answerText_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("A") << 1 << 1 << QStringLiteral("A");
        QTest::newRow("D") << 1 << 4 << QStringLiteral("D");
        QTest::newRow("kind 1 true") << 1 << 6 << QStringLiteral("√");
        QTest::newRow("false") << 2 << 5 << QStringLiteral("×");
        QTest::newRow("out of range") << 2 << 7 << QString();
        QTest::newRow("unanswered") << 1 << 0 << QString();
        QTest::newRow("ABH") << 3 << 2 + 4 + 256 << QStringLiteral("ABH");
        QTest::newRow("ACD") << 3 << 2 + 8 + 16 << QStringLiteral("ACD");
        QTest::newRow("512 has no letter") << 3 << 512 << QString();
        QTest::newRow("J and K") << 3 << 1024 + 2048 << QStringLiteral("JK");
        QTest::newRow("bit 1 unused") << 3 << 1 << QString();
        // clang-format on
    }
    void answerText()
    {
        QFETCH(int, kind);
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(::answerText(kind, value), text);
    }

    void trueFalseRows()
    {
        QVERIFY(Answer::isTrueFalse(1, 6));
        QVERIFY(Answer::isTrueFalse(1, 5));
        QVERIFY(Answer::isTrueFalse(2, 6));
        QVERIFY(!Answer::isTrueFalse(1, 4));
        QVERIFY(!Answer::isTrueFalse(3, 6));
    }
};

QTEST_GUILESS_MAIN(TestBank)

#include "test_bank.moc"
