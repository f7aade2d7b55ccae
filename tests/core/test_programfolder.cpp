// Tests of the working-folder rule: in place without the marker, a per-user copy with it.
#include "platform/ProgramFolder.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void write(const QString &path, const QByteArray &bytes, bool executable = false)
{
    Fixture::writeFile(path, bytes);
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

// Sets every file under root to 0444 (0555 for executables) and every folder to 0555, as a
// package installs them; or gives the owner write access back.
void setReadOnly(const QString &root, bool readOnly)
{
    const QFileDevice::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFileDevice::Permissions searchable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList entries{root};
    while (it.hasNext())
        entries << it.next();
    for (const QString &entry : entries) {
        const QFileInfo info(entry);
        QFileDevice::Permissions mode = readable;
        if (info.isDir() || info.isExecutable())
            mode |= searchable;
        if (!readOnly)
            mode |= QFile::WriteOwner;
        QFile::setPermissions(entry, mode);
    }
}

enum class Entered { Yes, No, NoLearner };

// Root may write any file, and Qt's own copy hands root writable copies whatever the program
// does; so under root the copy is made by an ordinary user (nobody), as on a learner's machine,
// in a child given the test's folder. Then this process enters the finished copy too.
Entered enterAsALearner(const QString &programDir, const QString &root, Failure *why)
{
    if (geteuid() != 0)
        return ProgramFolder::enter(programDir, why) ? Entered::Yes : Entered::No;
    constexpr uid_t nobody = 65534;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList entries{root};
    while (it.hasNext())
        entries << it.next();
    for (const QString &entry : entries) {
        if (::lchown(QFile::encodeName(entry).constData(), nobody, nobody) != 0)
            return Entered::NoLearner;
    }
    const pid_t child = ::fork();
    if (child < 0)
        return Entered::NoLearner;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0
            || ::access(QFile::encodeName(root).constData(), X_OK) != 0)
            ::_exit(2);
        Failure childWhy;
        if (ProgramFolder::enter(programDir, &childWhy))
            ::_exit(0);
        // The parent cannot see the child's result; say why before the exit code says no.
        ::fprintf(stderr, "as nobody: %s\n", childWhy.message.toLocal8Bit().constData());
        ::_exit(1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
        return Entered::NoLearner;
    if (WEXITSTATUS(status) != 0)
        return Entered::No;
    return ProgramFolder::enter(programDir, why) ? Entered::Yes : Entered::No;
}

} // namespace

class TestProgramFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    QString installed_;
    QString home_;

private slots:
    void init()
    {
        QVERIFY(root_.isValid());
        installed_ = root_.filePath(QStringLiteral("installed"));
        home_ = root_.filePath(QStringLiteral("data"));
        QDir(installed_).removeRecursively();
        QDir(home_).removeRecursively();
        qputenv("XDG_DATA_HOME", home_.toUtf8());
        write(installed_ + QStringLiteral("/明途学驾"), "program", true);
        write(installed_ + QStringLiteral("/小车.stk"), "bank v1");
        write(installed_ + QStringLiteral("/小车/a.png"), "picture");
        write(installed_ + QStringLiteral("/mingtudata/sys.dat"), "fresh record");
        write(installed_ + QStringLiteral("/皮肤.ini"), "skin v1");
    }
    void cleanup()
    {
        setReadOnly(installed_, false); // so the next test can clear it
    }

    void folderWithoutMarkerWorksInPlace()
    {
        Failure why;
        QVERIFY(ProgramFolder::enter(installed_, &why));
        QCOMPARE(QDir::currentPath(), QDir(installed_).canonicalPath());
        QVERIFY(!QFileInfo::exists(home_));
        QVERIFY(why.message.isEmpty());
    }

    // The installed folder is read-only, as the package leaves it; the user's copies are the
    // user's to change, by their mode bits.
    void sharedFolderIsCopiedForTheUser()
    {
        Failure why;
        write(installed_ + QLatin1Char('/') + QLatin1String(ProgramFolder::MarkerName), "");
        setReadOnly(installed_, true);
        QVERIFY(!(QFileInfo(installed_ + QStringLiteral("/小车/a.png")).permissions() & QFile::WriteOwner));
        const Entered entered = enterAsALearner(installed_, root_.path(), &why);
        if (entered == Entered::NoLearner)
            QSKIP("root cannot hand the temporary folder to an ordinary user here");
        QVERIFY2(entered == Entered::Yes, qPrintable(why.message));
        QVERIFY(why.message.isEmpty());
        const QString user = home_ + QStringLiteral("/明途学驾");
        QCOMPARE(ProgramFolder::userFolder(), user);
        QCOMPARE(QDir::currentPath(), QDir(user).canonicalPath());
        for (const char *data : {"小车.stk", "小车/a.png", "mingtudata/sys.dat", "皮肤.ini"})
            QCOMPARE(Fixture::readFile(user + QLatin1Char('/') + QString::fromUtf8(data)),
                     Fixture::readFile(installed_ + QLatin1Char('/') + QString::fromUtf8(data)));
        // Neither the programs nor the marker belong to the user's data.
        QVERIFY(!QFileInfo::exists(user + QStringLiteral("/明途学驾")));
        QVERIFY(!QFileInfo::exists(user + QLatin1Char('/') + QLatin1String(ProgramFolder::MarkerName)));
        for (const char *data :
             {"小车.stk", "小车/a.png", "mingtudata/sys.dat", "皮肤.ini", "小车", "mingtudata", ""}) {
            const QString copy = user + QLatin1Char('/') + QString::fromUtf8(data);
            const QFileDevice::Permissions mode = QFileInfo(copy).permissions();
            QVERIFY2((mode & QFile::ReadOwner) && (mode & QFile::WriteOwner),
                     qPrintable(QStringLiteral("%1: mode %2").arg(copy).arg(int(mode), 0, 16)));
            QVERIFY(QFileInfo(copy).isWritable());
        }
        QVERIFY(!(QFileInfo(installed_ + QStringLiteral("/小车.stk")).permissions() & QFile::WriteOwner));
    }

    void upgradeAddsButNeverOverwrites()
    {
        Failure why;
        write(installed_ + QLatin1Char('/') + QLatin1String(ProgramFolder::MarkerName), "");
        QVERIFY(ProgramFolder::enter(installed_, &why));
        const QString user = home_ + QStringLiteral("/明途学驾");
        write(user + QStringLiteral("/小车.stk"), "learner's counters");
        write(user + QStringLiteral("/mingtudata/sys.dat"), "learner's history");
        write(user + QStringLiteral("/我的题库.stk"), "made in the editor");
        // The upgrade: changed stock files, and a new bank with its pictures.
        write(installed_ + QStringLiteral("/小车.stk"), "bank v2");
        write(installed_ + QStringLiteral("/mingtudata/sys.dat"), "fresh record v2");
        write(installed_ + QStringLiteral("/客车.stk"), "new bank");
        write(installed_ + QStringLiteral("/客车/b.png"), "new picture");
        QVERIFY(ProgramFolder::enter(installed_, &why));
        QCOMPARE(Fixture::readFile(user + QStringLiteral("/小车.stk")), QByteArray("learner's counters"));
        QCOMPARE(Fixture::readFile(user + QStringLiteral("/mingtudata/sys.dat")), QByteArray("learner's history"));
        QCOMPARE(Fixture::readFile(user + QStringLiteral("/我的题库.stk")), QByteArray("made in the editor"));
        QCOMPARE(Fixture::readFile(user + QStringLiteral("/客车.stk")), QByteArray("new bank"));
        QCOMPARE(Fixture::readFile(user + QStringLiteral("/客车/b.png")), QByteArray("new picture"));
    }

    void firstFillCutShortIsCompleted()
    {
        Failure why;
        write(installed_ + QLatin1Char('/') + QLatin1String(ProgramFolder::MarkerName), "");
        const QString user = home_ + QStringLiteral("/明途学驾");
        // A kill during the first fill: one file whole, one caught half way.
        write(user + QStringLiteral("/皮肤.ini"), "skin v1");
        write(user + QStringLiteral("/小车.stk.mingtu-part"), "bank v");
        QVERIFY(ProgramFolder::enter(installed_, &why));
        QCOMPARE(Fixture::readFile(user + QStringLiteral("/小车.stk")), QByteArray("bank v1"));
        QCOMPARE(Fixture::readFile(user + QStringLiteral("/mingtudata/sys.dat")), QByteArray("fresh record"));
        QVERIFY(!QFileInfo::exists(user + QStringLiteral("/小车.stk.mingtu-part")));
    }

    // The XDG rule: XDG_DATA_HOME counts only as an absolute path; a relative one (and one that
    // is not UTF-8, which no folder name here stands for) is ignored for ~/.local/share.
    void userFolderFollowsTheXdgRule_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("dataHome"); // null: unset
        QTest::addColumn<bool>("used");
        QTest::newRow("absolute") << QByteArray("<data>") << true;
        QTest::newRow("relative") << QByteArray("data") << false;
        QTest::newRow("not UTF-8") << QByteArray("<data>\xff\xfe") << false;
        QTest::newRow("unset") << QByteArray() << false;
        // clang-format on
    }
    void userFolderFollowsTheXdgRule()
    {
        QFETCH(QByteArray, dataHome);
        QFETCH(bool, used);
        const QString home = root_.filePath(QStringLiteral("home"));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home));
        dataHome.replace("<data>", QFile::encodeName(home_));
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
        const QString expected = used ? home_ + QStringLiteral("/明途学驾")
                                      : home + QStringLiteral("/.local/share/明途学驾");
        const QString folder = ProgramFolder::userFolder();
        write(installed_ + QLatin1Char('/') + QLatin1String(ProgramFolder::MarkerName), "");
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root_.path()));
        Failure why;
        const bool entered = ProgramFolder::enter(installed_, &why);
        QDir::setCurrent(before);
        qputenv("HOME", oldHome);
        QCOMPARE(folder, expected);
        QVERIFY2(entered, qPrintable(why.message));
        QCOMPARE(Fixture::readFile(expected + QStringLiteral("/小车.stk")), QByteArray("bank v1"));
        QVERIFY(!QFileInfo::exists(root_.filePath(QStringLiteral("data/明途学驾"))) || used);
        QDir(home).removeRecursively();
    }

    // A home folder whose name is not UTF-8 gives no folder of ours: one message, nothing made.
    void homeNotUtf8IsRefused()
    {
        write(installed_ + QLatin1Char('/') + QLatin1String(ProgramFolder::MarkerName), "");
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(root_.path()) + "/home\xff");
        qunsetenv("XDG_DATA_HOME");
        Failure why;
        const bool entered = ProgramFolder::enter(installed_, &why);
        qputenv("HOME", oldHome);
        QVERIFY(!entered);
        QVERIFY2(why.message.startsWith(QStringLiteral("无法确定你的数据文件夹：主文件夹的名字含有无法识别的字符。")),
                 qPrintable(why.message));
        QCOMPARE(QDir(root_.path()).entryList({QStringLiteral("home*")}, QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A link inside the user's folder that leads out of it is never written through: the start
    // stops with a message naming it. A link that stays inside is followed.
    void linkOutOfTheFolderIsNeverFollowed_data()
    {
        // clang-format off
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target"); // relative to the test's root
        QTest::addColumn<bool>("refused");
        QTest::newRow("a picture folder out") << "小车" << "outside" << true;
        QTest::newRow("the data folder out") << "mingtudata" << "outside" << true;
        QTest::newRow("a file nowhere") << "皮肤.ini" << "outside/none.ini" << true;
        QTest::newRow("a folder within") << "小车" << "data/明途学驾/我的图片" << false;
        // clang-format on
    }
    void linkOutOfTheFolderIsNeverFollowed()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(bool, refused);
        write(installed_ + QLatin1Char('/') + QLatin1String(ProgramFolder::MarkerName), "");
        const QString user = home_ + QStringLiteral("/明途学驾");
        const QString outside = root_.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(QDir().mkpath(user + QStringLiteral("/我的图片")));
        QVERIFY(QFile::link(root_.filePath(target), user + QLatin1Char('/') + link));
        Failure why;
        const bool entered = ProgramFolder::enter(installed_, &why);
        const QStringList written = QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QDir(outside).removeRecursively();
        QCOMPARE(written, QStringList());
        if (refused) {
            QVERIFY(!entered);
            QCOMPARE(why.message, QStringLiteral("你的数据文件夹里的“%1”是指向文件夹以外的链接，程序不会往里写入。\n"
                                                 "请删除这个链接后再启动。")
                                      .arg(user + QLatin1Char('/') + link));
        } else {
            QVERIFY2(entered, qPrintable(why.message));
            QCOMPARE(Fixture::readFile(user + QStringLiteral("/我的图片/a.png")), QByteArray("picture"));
        }
    }

    // After the first fill: an upgrade, or an ordinary start that puts back what the user
    // lacks, writes nothing through a link out of the folder either, and names the link.
    void linkOutIsNeverFollowedAfterTheFirstFill_data()
    {
        // clang-format off
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target"); // relative to the test's root
        QTest::addColumn<bool>("upgrade");   // the installed data changed since the first fill
        QTest::newRow("upgrade: a picture folder out") << "小车" << "outside" << true;
        QTest::newRow("upgrade: a file nowhere") << "皮肤.ini" << "outside/none.ini" << true;
        QTest::newRow("upgrade: the record nowhere") << "mingtudata/shipped.sha1" << "outside/none" << true;
        QTest::newRow("ordinary start: a picture folder out") << "小车" << "outside" << false;
        // clang-format on
    }
    void linkOutIsNeverFollowedAfterTheFirstFill()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(bool, upgrade);
        write(installed_ + QLatin1Char('/') + QLatin1String(ProgramFolder::MarkerName), "");
        Failure why;
        QVERIFY(ProgramFolder::enter(installed_, &why));
        const QString user = home_ + QStringLiteral("/明途学驾");
        const QString outside = root_.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        const QString linkPath = user + QLatin1Char('/') + link;
        QVERIFY(QFileInfo(linkPath).isDir() ? QDir(linkPath).removeRecursively() : QFile::remove(linkPath));
        QVERIFY(QFile::link(root_.filePath(target), linkPath));
        if (upgrade) {
            write(installed_ + QStringLiteral("/皮肤.ini"), "skin v2");
            write(installed_ + QStringLiteral("/小车/c.png"), "new picture");
        }
        const bool entered = ProgramFolder::enter(installed_, &why);
        const QStringList written = QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QDir(outside).removeRecursively();
        QCOMPARE(written, QStringList());
        QVERIFY(!entered);
        QCOMPARE(why.message, QStringLiteral("你的数据文件夹里的“%1”是指向文件夹以外的链接，程序不会往里写入。\n"
                                             "请删除这个链接后再启动。")
                                  .arg(linkPath));
    }

    void folderThatCannotBeMadeIsReported()
    {
        write(installed_ + QLatin1Char('/') + QLatin1String(ProgramFolder::MarkerName), "");
        write(home_ + QStringLiteral("/明途学驾"), "a file in the folder's place");
        const QString before = QDir::currentPath();
        Failure why;
        QVERIFY(!ProgramFolder::enter(installed_, &why));
        QCOMPARE(QDir::currentPath(), before);
        QVERIFY2(why.message.contains(home_ + QStringLiteral("/明途学驾")), qPrintable(why.message));
        QCOMPARE(QDir(home_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{QStringLiteral("明途学驾")});
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "test_programfolder.moc"
