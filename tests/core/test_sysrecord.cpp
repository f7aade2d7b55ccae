// Tests of the settings-and-records record and sys.dat.
#include "core/QuestionBank.h"
#include "platform/Gbk.h"

#include "core/SysRecord.h"
#include "tests/support/Fixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace {
std::unique_ptr<SysRecord> freshRecord()
{
    auto sys = std::make_unique<SysRecord>();
    initFreshSys(sys.get());
    return sys;
}

QByteArray fileBytes()
{
    QFile f(QString::fromLatin1(SysFilePath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void fillWithNoise(SysRecord *sys)
{
    auto *bytes = reinterpret_cast<quint32 *>(sys);
    QRandomGenerator rng(20130703);
    for (size_t i = 0; i < sizeof(SysRecord) / 4; ++i)
        bytes[i] = rng.generate();
    sys->lishi_shu = 3;
}

// A handed-in paper of questions 1..n, none answered.
std::vector<HistoryAnswer> paperOf(int n)
{
    std::vector<HistoryAnswer> answers;
    for (int id = 1; id <= n; ++id)
        answers.push_back({id, 0, false});
    return answers;
}

const QString code1 = QStringLiteral("错误代码:1,或者请以管理员身份运行；");
} // namespace

// The messages the program would show for what came back.
QStringList shownOf(const Failures &failures)
{
    QStringList shown;
    for (const Failure &f : failures)
        shown << f.message;
    return shown;
}
QStringList shownOf(const std::optional<Failure> &failure)
{
    return failure ? QStringList{failure->message} : QStringList();
}

class TestSysRecord : public QObject
{
    Q_OBJECT

private slots:

    void firstStartCreatesTheDefaults()
    {
        Fixture::ProgramFolder pf;
        auto sys = freshRecord();
        const QStringList shown = shownOf(loadSys(sys.get()));
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith(code1 + QLatin1Char('\n')));

        const QByteArray bytes = fileBytes();
        QCOMPARE(bytes.size(), SysRecord::FileSize);
        SysRecord onDisk;
        std::memcpy(&onDisk, bytes.constData(), sizeof onDisk);
        QCOMPARE(onDisk.tiku_xuanze, 1);
        QCOMPARE(onDisk.chuji_tishu, 10);
        QCOMPARE(onDisk.nanti_tishu, 10);
        QCOMPARE(onDisk.nantixishu, 2);
        QCOMPARE(onDisk.jian_shang, 105);
        QCOMPARE(onDisk.jian_xia, 102);
        QCOMPARE(onDisk.jian_a, 97);
        QCOMPARE(onDisk.jian_b, 98);
        QCOMPARE(onDisk.jian_c, 99);
        QCOMPARE(onDisk.jian_d, 100);
        QCOMPARE(onDisk.xiayiti_jiange, 1000);
        QCOMPARE(onDisk.kaoshi_shijian, 2700);
        QCOMPARE(int(onDisk.shengyin_kaiguan), 1);
        QCOMPARE(onDisk.lishi_shu, 0);
        // A first start can open a bank and sit a full paper.
        QCOMPARE(onDisk.bankPath(), QStringLiteral("小车.stk"));
        QCOMPARE(onDisk.kaoshi_tishu, 100);
        QCOMPARE(QByteArray(&onDisk.jianming_shang, 6), QByteArray("961234"));

        // The next start reads it without a word.
        auto again = freshRecord();
        again->chuji_tishu = 77;
        QVERIFY(loadSys(again.get()).isEmpty());
        QCOMPARE(again->chuji_tishu, 10);
    }

    void saveAndLoadKeepEveryByte()
    {
        Fixture::ProgramFolder pf;
        auto sys = freshRecord();
        fillWithNoise(sys.get());
        QVERIFY(!saveSys(sys.get()));
        const QByteArray bytes = fileBytes();
        QCOMPARE(bytes, QByteArray(reinterpret_cast<const char *>(sys.get()), SysRecord::FileSize));
        auto loaded = freshRecord();
        loadSys(loaded.get());
        QCOMPARE(std::memcmp(loaded.get(), sys.get(), sizeof(SysRecord)), 0);
    }

    // The read the start makes ahead, on a worker thread: the record when the file is whole,
    // nothing otherwise, and never a message or a write (loadSys then deals with the file).
    void readWholeSysReadsOnlyAWholeFile_data()
    {
        // clang-format off
        QTest::addColumn<int>("size"); // -1: no file
        QTest::newRow("whole") << int(SysRecord::FileSize);
        QTest::newRow("missing") << -1;
        QTest::newRow("one byte short") << SysRecord::FileSize - 1;
        QTest::newRow("one byte over") << SysRecord::FileSize + 1;
        // clang-format on
    }
    void readWholeSysReadsOnlyAWholeFile()
    {
        QFETCH(int, size);
        Fixture::ProgramFolder pf;
        auto sys = freshRecord();
        fillWithNoise(sys.get());
        QByteArray bytes(reinterpret_cast<const char *>(sys.get()), SysRecord::FileSize);
        bytes.resize(std::max(size, 0), '\x05');
        if (size >= 0) {
            QFile f(QString::fromLatin1(SysFilePath));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), qint64(size));
        }
        std::unique_ptr<SysRecord> read = readWholeSys();
        QCOMPARE(bool(read), size == SysRecord::FileSize);
        if (read)
            QCOMPARE(std::memcmp(read.get(), sys.get(), sizeof(SysRecord)), 0);
        QCOMPARE(fileBytes(), size >= 0 ? bytes : QByteArray());
        QCOMPARE(QDir(QStringLiteral("mingtudata")).entryList(QDir::Files),
                 size >= 0 ? QStringList{QStringLiteral("sys.dat")} : QStringList());

        // The start then takes what was read, or makes the record anew as loadSys does: with
        // its one message and the file saved whole.
        const SysRecord *taken = read.get();
        Failures failures;
        const std::unique_ptr<SysRecord> start = loadSys(std::move(read), &failures);
        QVERIFY(start);
        QCOMPARE(failures.size(), size == SysRecord::FileSize ? 0 : 1);
        if (size == SysRecord::FileSize) {
            QCOMPARE(start.get(), taken);
        } else {
            QCOMPARE(start->chuji_tishu, 10);
            QCOMPARE(fileBytes().size(), SysRecord::FileSize);
        }
    }

    // A learner's file is mostly zeros (papers not yet taken), and the read skips what is zero:
    // a byte set anywhere among them, at a block's edges or the file's last byte, still comes in.
    void readWholeSysKeepsEveryByteAmongZeros_data()
    {
        // clang-format off
        QTest::addColumn<QList<int>>("offsets");
        QTest::newRow("first byte") << QList<int>{0};
        QTest::newRow("a block's last and the next's first") << QList<int>{4095, 4096};
        QTest::newRow("one deep in the papers") << QList<int>{1234567};
        QTest::newRow("last byte") << QList<int>{SysRecord::FileSize - 1};
        QTest::newRow("scattered") << QList<int>{17, 8191, 500000, 2000001, SysRecord::FileSize - 4096};
        // clang-format on
    }
    void readWholeSysKeepsEveryByteAmongZeros()
    {
        QFETCH(QList<int>, offsets);
        Fixture::ProgramFolder pf;
        QByteArray bytes(SysRecord::FileSize, '\0');
        for (int at : offsets)
            bytes[at] = char(0xa5);
        QFile f(QString::fromLatin1(SysFilePath));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
        f.close();
        const std::unique_ptr<SysRecord> read = readWholeSys();
        QVERIFY(read);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(read.get()), SysRecord::FileSize), bytes);
    }

    // The hand-in's write of the history on a worker thread: the record as it was when the write
    // began, and a failure given back, not shown, so the window tells it after the score.
    void writeAheadWritesTheRecordAsItWas_data()
    {
        // clang-format off
        QTest::addColumn<bool>("noise"); // every byte set, or a learner's few papers among zeros
        QTest::newRow("every byte set") << true;
        QTest::newRow("mostly zeros") << false;
        // clang-format on
    }
    void writeAheadWritesTheRecordAsItWas()
    {
        QFETCH(bool, noise);
        Fixture::ProgramFolder pf;
        auto sys = freshRecord();
        if (noise) {
            fillWithNoise(sys.get());
        } else {
            sys->lishi_shu = 2;
            sys->lishi[1].fenshu = 96;
            sys->lishi[2].ti[199].daan = 4; // the last entry of the last paper taken
            sys->shengyin_kaiguan = 1;
        }
        const QByteArray before(reinterpret_cast<const char *>(sys.get()), SysRecord::FileSize);
        SysWriteAhead write(*sys);
        sys->chuji_tishu = 77; // a change after the write began is not in it
        QCOMPARE(write.wait(), 0);
        QCOMPARE(fileBytes(), before);
    }
    void writeAheadGivesBackAFailure()
    {
        Fixture::ProgramFolder pf;
        // A folder where the file should be: nothing can be written there.
        QVERIFY(QDir().mkpath(QString::fromLatin1(SysFilePath)));
        auto sys = freshRecord();
        SysWriteAhead write(*sys);
        const int code = write.wait();
        QCOMPARE(code, 2);
        QVERIFY(QFileInfo(QString::fromLatin1(SysFilePath)).isDir());
        const QStringList shown = shownOf(sysWriteFailure(code));
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith(QStringLiteral("错误代码:2,或者请以管理员身份运行；\n")));
    }

    // A record of the wrong size cannot be a real one: defaults, one message, and the damaged
    // bytes kept beside it.
    void wrongSizeIsSetAside_data()
    {
        // clang-format off
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one field") << 4;
        QTest::newRow("one byte short") << SysRecord::FileSize - 1;
        QTest::newRow("one byte over") << SysRecord::FileSize + 1;
        // clang-format on
    }
    void wrongSizeIsSetAside()
    {
        QFETCH(int, size);
        Fixture::ProgramFolder pf;
        QByteArray damaged(size, '\x07');
        if (size >= 4)
            damaged.replace(0, 4, QByteArray("\x03\0\0\0", 4));
        {
            QFile f(QString::fromLatin1(SysFilePath));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(damaged), qint64(size));
        }
        auto sys = freshRecord();
        const QStringList shown = shownOf(loadSys(sys.get()));
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().contains(QStringLiteral("已损坏")));
        const QStringList aside = QDir(QStringLiteral("mingtudata")).entryList({QStringLiteral("sys.dat.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QVERIFY(shown.first().contains(QStringLiteral("mingtudata/") + aside.first()));
        QCOMPARE(sys->tiku_xuanze, 1);
        QCOMPARE(sys->chuji_tishu, 10);
        QCOMPARE(sys->kaoshi_shijian, 2700);
        QCOMPARE(sys->lishi_shu, 0);

        QFile kept(QStringLiteral("mingtudata/") + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        QCOMPARE(fileBytes().size(), SysRecord::FileSize);

        // The next start reads the new record without a word; a second damage keeps the first.
        auto again = freshRecord();
        QVERIFY(loadSys(again.get()).isEmpty());
        QCOMPARE(again->chuji_tishu, 10);
        QVERIFY(QFile::resize(QString::fromLatin1(SysFilePath), 0));
        QCOMPARE(loadSys(again.get()).size(), 1);
        const QStringList both = QDir(QStringLiteral("mingtudata")).entryList({QStringLiteral("sys.dat.damaged-*")});
        QCOMPARE(both.size(), 2);
        QVERIFY(both.contains(aside.first()));
        QCOMPARE(QFileInfo(QStringLiteral("mingtudata/") + aside.first()).size(), qint64(size));
    }

    // Temporaries of a save cut short by a kill go at start; other files beside sys.dat stay.
    void staleSaveFilesAreRemoved_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("removed");
        QTest::newRow("old temporary") << "sys.dat.Ab3dEf" << 3600 << true;
        QTest::newRow("old temporary, digits") << "sys.dat.q1w2e3" << 120 << true;
        QTest::newRow("a save in progress") << "sys.dat.Xy9ZzQ" << 0 << false;
        QTest::newRow("someone's copy") << "sys.dat.backup" << 3600 << false;
        QTest::newRow("damaged record") << "sys.dat.damaged" << 3600 << false;
        QTest::newRow("longer name") << "sys.dat.Ab3dEf7" << 3600 << false;
        // clang-format on
    }
    void staleSaveFilesAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(int, ageSeconds);
        QFETCH(bool, removed);
        Fixture::ProgramFolder pf;
        auto sys = freshRecord();
        saveSys(sys.get());
        const QString path = QStringLiteral("mingtudata/") + name;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(1000, '\0'));
            QVERIFY(f.flush());
            QVERIFY(
                f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        }
        QVERIFY(loadSys(sys.get()).isEmpty());
        QCOMPARE(!QFileInfo::exists(path), removed);
        QCOMPARE(fileBytes().size(), SysRecord::FileSize);
    }

    void failedSaveKeepsTheOldFile()
    {
        Fixture::ProgramFolder pf;
        // A folder where the file should be: nothing can be written there.
        QVERIFY(QDir().mkpath(QString::fromLatin1(SysFilePath)));
        auto sys = freshRecord();
        const QStringList shown = shownOf(saveSys(sys.get()));
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith(QStringLiteral("错误代码:2,或者请以管理员身份运行；\n")));
        QVERIFY(QFileInfo(QString::fromLatin1(SysFilePath)).isDir());
    }

    // An existing record survives a save that fails half-way: the old bytes stay, whole.
    void failedSaveKeepsTheOldBytes_data()
    {
        // clang-format off
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("code");
        QTest::newRow("write stopped by a file size limit") << "limit" << "错误代码:3,";
        QTest::newRow("read-only folder") << "read-only" << "错误代码:2,";
        // clang-format on
    }
    void failedSaveKeepsTheOldBytes()
    {
        QFETCH(QString, failure);
        QFETCH(QString, code);
        if (failure == QLatin1String("read-only") && geteuid() == 0)
            QSKIP("root writes into read-only folders");
        Fixture::ProgramFolder pf;
        auto old = freshRecord();
        fillWithNoise(old.get());
        saveSys(old.get());
        const QByteArray before = fileBytes();
        QCOMPARE(before.size(), SysRecord::FileSize);

        auto changed = freshRecord();
        setSysDefaults(changed.get());
        QStringList shown;
        if (failure == QLatin1String("limit")) {
            // Files may grow to 1 MB only: the new record cannot be written whole.
            struct rlimit saved;
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
            struct rlimit small = saved;
            small.rlim_cur = 1 << 20;
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            shown = shownOf(saveSys(changed.get()));
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        } else {
            const QFile::Permissions rw = QFile::permissions(QStringLiteral("mingtudata"));
            QVERIFY(QFile::setPermissions(QStringLiteral("mingtudata"), QFile::ReadOwner | QFile::ExeOwner));
            shown = shownOf(saveSys(changed.get()));
            QFile::setPermissions(QStringLiteral("mingtudata"), rw);
        }
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(code), qPrintable(shown.first()));
        QVERIFY(fileBytes() == before);
        const QStringList left = QDir(QStringLiteral("mingtudata")).entryList(QDir::Files);
        QCOMPARE(left, QStringList{QStringLiteral("sys.dat")});
    }

    void appendPaperRecordsTheList()
    {
        Fixture::ProgramFolder pf;
        std::vector<HistoryAnswer> paper = paperOf(5);
        paper[0] = {1, 6, true};
        paper[1] = {2, 4, false};
        auto sys = freshRecord();
        sys->tiku_xuanze = 2;
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QVERIFY(addPaper(sys.get(), 1, paper));
        QCOMPARE(sys->lishi_shu, 1);
        const ExamPaper &p = sys->lishi[1];
        QCOMPARE(p.fenshu, 1);
        QCOMPARE(p.tishu, 5);
        QCOMPARE(Gbk::readField(p.leixing, sizeof p.leixing), QStringLiteral("TKkeche"));
        QCOMPARE(p.ti[1].ti_id, 1);
        QCOMPARE(int(p.ti[1].zhengque), 1);
        QCOMPARE(p.ti[2].daan, 4);
        QCOMPARE(int(p.ti[2].zhengque), 0);
        const QDateTime stamped = QDateTime::fromString(Gbk::readField(p.shijian, sizeof p.shijian),
                                                        QStringLiteral("yyyy年MM月dd日hh点mm分ss秒"));
        QVERIFY(stamped >= before && stamped <= QDateTime::currentDateTime().addSecs(1));
    }

    void historyHoldsAtMost999()
    {
        Fixture::ProgramFolder pf;
        const std::vector<HistoryAnswer> paper = paperOf(2);
        auto sys = freshRecord();
        sys->lishi_shu = 998;
        QVERIFY(addPaper(sys.get(), 2, paper));
        QCOMPARE(sys->lishi_shu, 999);
        const QByteArray full(reinterpret_cast<const char *>(sys.get()), SysRecord::FileSize);
        QVERIFY(!addPaper(sys.get(), 2, paper));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sys.get()), SysRecord::FileSize), full);
        // The window tells it, after the score.
        QCOMPARE(historyFullFailure().message, QStringLiteral("没法记录了，请删除一些历史记录。"));
    }

    // Two programs with the file read at the same time: each write starts from the file as it is,
    // so neither undoes the other's papers or settings. Ops are "A paper 70" (a hand-in scoring
    // 70), "B size 50" (settings: the paper size), "B time 1800", "A delete 1"; the file starts
    // with two papers scoring 10 and 20.
    void twoWritersKeepEachOthersChanges_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QString>("papers"); // the scores on the file, in order
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("seconds");
        QTest::newRow("two hand-ins") << QStringList{"A paper 70", "B paper 80"} << "10 20 70 80" << 100 << 2700;
        QTest::newRow("two settings") << QStringList{"A size 50", "B time 1800"} << "10 20" << 50 << 1800;
        QTest::newRow("hand-in, then settings") << QStringList{"A paper 70", "B size 50"} << "10 20 70" << 50 << 2700;
        QTest::newRow("settings, then hand-in") << QStringList{"A size 50", "B paper 80"} << "10 20 80" << 50 << 2700;
        QTest::newRow("one setting twice") << QStringList{"A size 50", "B size 60"} << "10 20" << 60 << 2700;
        QTest::newRow("delete beside a hand-in") << QStringList{"A paper 70", "B delete 1"} << "20 70" << 100 << 2700;
        QTest::newRow("delete of a moved paper") << QStringList{"A delete 1", "B delete 2"} << "" << 100 << 2700;
        QTest::newRow("delete of a deleted paper") << QStringList{"A delete 1", "B delete 1"} << "20" << 100 << 2700;
        // clang-format on
    }
    void twoWritersKeepEachOthersChanges()
    {
        QFETCH(QStringList, ops);
        QFETCH(QString, papers);
        QFETCH(int, size);
        QFETCH(int, seconds);
        Fixture::ProgramFolder pf;
        {
            auto first = freshRecord();
            setSysDefaults(first.get());
            first->setPaperSize(100);
            QVERIFY(addPaper(first.get(), 10, paperOf(3)));
            QVERIFY(addPaper(first.get(), 20, paperOf(3)));
            QVERIFY(!saveSys(first.get()));
        }
        std::unique_ptr<SysRecord> writers[2] = {freshRecord(), freshRecord()};
        for (auto &w : writers)
            QVERIFY(loadSys(w.get()).isEmpty());
        SysRecord *last = nullptr;
        for (const QString &op : ops) {
            const QStringList words = op.split(QLatin1Char(' '));
            SysRecord *sys = writers[words[0] == QLatin1String("B")].get();
            const int n = words[2].toInt();
            if (words[1] == QLatin1String("paper")) {
                QVERIFY(!updateSys(sys, [&](SysRecord &onDisk) { addPaper(&onDisk, n, paperOf(2)); }));
            } else if (words[1] == QLatin1String("delete")) {
                QVERIFY(!deletePaper(sys, n));
            } else {
                const SysSettings asOpened(*sys);
                if (words[1] == QLatin1String("size"))
                    sys->setPaperSize(n);
                else
                    sys->setExamSeconds(n);
                QVERIFY(!saveSettings(sys, asOpened));
            }
            last = sys;
        }
        auto onDisk = freshRecord();
        QVERIFY(loadSys(onDisk.get()).isEmpty());
        QStringList scores;
        for (int k = 1; k <= onDisk->paperCount(); ++k)
            scores << QString::number(onDisk->paper(k).score());
        QCOMPARE(scores.join(QLatin1Char(' ')), papers);
        QCOMPARE(onDisk->paperSize(), size);
        QCOMPARE(onDisk->examSeconds(), seconds);
        // The last writer holds what it wrote.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(last), SysRecord::FileSize), fileBytes());
    }

    // Every byte of the record but the history is some setting a settings save may carry.
    void settingsCoverEveryByteButTheHistory()
    {
        auto mine = freshRecord();
        auto before = freshRecord();
        auto onDisk = freshRecord();
        std::memset(static_cast<void *>(mine.get()), 0x5a, sizeof(SysRecord));
        std::memset(static_cast<void *>(before.get()), 0, sizeof(SysRecord));
        std::memset(static_cast<void *>(onDisk.get()), 0, sizeof(SysRecord));
        SysSettings(*mine).carryChanged(SysSettings(*before), *onDisk);
        const auto *bytes = reinterpret_cast<const unsigned char *>(onDisk.get());
        const size_t history = offsetof(SysRecord, lishi_shu);
        const size_t papers = offsetof(SysRecord, lishi);
        for (size_t i = 0; i < sizeof(SysRecord); ++i) {
            const bool inHistory = (i >= history && i < history + 4)
                                   || (i >= papers && i < papers + sizeof(mine->lishi));
            QVERIFY2(bytes[i] == (inHistory ? 0 : 0x5a), qPrintable(QString::number(i)));
        }
    }

    // A damaged file must never make the record reach outside itself.
    void damagedCountsStayInside_data()
    {
        // clang-format off
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("papers");
        QTest::newRow("huge") << 5000000 << 999;
        QTest::newRow("negative") << -3 << 0;
        QTest::newRow("in range") << 12 << 12;
        // clang-format on
    }
    void damagedCountsStayInside()
    {
        QFETCH(int, stored);
        QFETCH(int, papers);
        auto sys = freshRecord();
        sys->lishi_shu = stored;
        QCOMPARE(sys->paperCount(), papers);
        sys->lishi[1].tishu = stored;
        QCOMPARE(sys->lishi[1].questionCount(), std::clamp(stored, 0, 199));
    }

    void appendAfterNegativeCountStartsAtSlotOne()
    {
        Fixture::ProgramFolder pf;
        auto sys = freshRecord();
        sys->lishi_shu = -7;
        QVERIFY(addPaper(sys.get(), 0, paperOf(2)));
        QCOMPARE(sys->lishi_shu, 1);
        QCOMPARE(sys->lishi[1].tishu, 2);
    }

    void deletePaperShiftsTheRest()
    {
        Fixture::ProgramFolder pf;
        auto sys = freshRecord();
        sys->lishi_shu = 3;
        for (int k = 1; k <= 3; ++k)
            sys->lishi[k].fenshu = 10 * k;
        std::memset(&sys->lishi[4], 0x5a, sizeof(ExamPaper));
        QVERIFY(!deletePaper(sys.get(), 1));
        QCOMPARE(sys->lishi_shu, 2);
        QCOMPARE(sys->lishi[1].fenshu, 20);
        QCOMPARE(sys->lishi[2].fenshu, 30);
        QCOMPARE(sys->lishi[3].fenshu, 30); // the slot that fell out of use keeps its bytes
        QCOMPARE(fileBytes().size(), SysRecord::FileSize);
        SysRecord onDisk;
        std::memcpy(&onDisk, fileBytes().constData(), sizeof onDisk);
        QCOMPARE(onDisk.lishi_shu, 2);
        QCOMPARE(onDisk.lishi[1].fenshu, 20);

        deletePaper(sys.get(), 5); // no such paper
        QCOMPARE(sys->lishi_shu, 2);
        deletePaper(sys.get(), 2);
        deletePaper(sys.get(), 1);
        QCOMPARE(sys->lishi_shu, 0);
    }

    void bankTag_data()
    {
        // clang-format off
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("tag");
        QTest::newRow("cars") << 1 << QStringLiteral("TKxiaoche");
        QTest::newRow("buses") << 2 << QStringLiteral("TKkeche");
        QTest::newRow("trucks") << 3 << QStringLiteral("TKhuoche");
        QTest::newRow("extra bank") << 4 << QStringLiteral("驾校内部.stk");
        QTest::newRow("unknown") << 9 << QStringLiteral("TKxiaoche");
        QTest::newRow("zero") << 0 << QStringLiteral("TKxiaoche");
        // clang-format on
    }
    void bankTag()
    {
        QFETCH(int, choice);
        QFETCH(QString, tag);
        auto sys = freshRecord();
        QVERIFY(sys->setBankPath(QStringLiteral("驾校内部.stk")));
        sys->tiku_xuanze = choice;
        QCOMPARE(::bankTag(sys.get()), tag);
    }

    void longExtraBankNameIsCutForThePaper()
    {
        Fixture::ProgramFolder pf;
        auto sys = freshRecord();
        const QString name = QStringLiteral("一个名字非常非常长的驾校内部题库文件.stk"); // over 31 GBK bytes
        QVERIFY(sys->setBankPath(name));
        sys->tiku_xuanze = 4;
        QVERIFY(addPaper(sys.get(), 0, paperOf(1)));
        const QString tag = Gbk::readField(sys->lishi[1].leixing, 32);
        QVERIFY(name.startsWith(tag));
        QVERIFY(Gbk::encode(tag).size() <= 31);
        QVERIFY(!sys->setBankPath(QString(200, QChar(0x9898)))); // 400 bytes: refused
        QCOMPARE(sys->bankPath(), name);
    }

    void paperTimeText()
    {
        const QDateTime when(QDate(2013, 7, 3), QTime(18, 8, 5));
        QCOMPARE(::paperTimeText(when), QStringLiteral("2013年07月03日18点08分05秒"));
        QCOMPARE(Gbk::encode(::paperTimeText(when)).size(), 26);
    }
};

QTEST_GUILESS_MAIN(TestSysRecord)
#include "test_sysrecord.moc"
