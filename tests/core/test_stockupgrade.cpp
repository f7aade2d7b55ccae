// An installed 1.0 upgraded to a 1.1 whose stock bank has an edited, a re-answered, a removed and a
// new question: the user's folder takes the new content and keeps what the learner did.
#include "core/ProgressStore.h"
#include "platform/ProgramFolder.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeJson(const QString &path, const QJsonObject &o)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QJsonDocument(o).toJson()) > 0;
}

QString mkdata(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(MKDATA_PATH), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("mkdata failed: ") + QString::fromUtf8(p.readAll());
    return QString();
}

QJsonObject single(const QString &key, const QString &stem, const QString &answer)
{
    return {{QStringLiteral("key"), key},
            {QStringLiteral("type"), QStringLiteral("single")},
            {QStringLiteral("text"), QJsonArray{stem, QStringLiteral("A、左侧"), QStringLiteral("B、右侧"),
                                                QStringLiteral("C、中间"), QStringLiteral("D、任意一侧")}},
            {QStringLiteral("answer"), answer},
            {QStringLiteral("jiexi"), QStringLiteral("依照条例如此。")}};
}

// The stock sources of one release: bank t.stk over pool p.
QString writeRelease(const QString &root, const QJsonArray &questions)
{
    const QJsonObject bank{{QStringLiteral("file"), QStringLiteral("t.stk")},
                           {QStringLiteral("mulu"), QStringLiteral("t")},
                           {QStringLiteral("author"), QStringLiteral("测试")},
                           {QStringLiteral("logo"), QStringLiteral("logo.svg")},
                           {QStringLiteral("pools"), QJsonArray{QStringLiteral("p")}}};
    const QJsonObject pool{{QStringLiteral("zhangjie"), 1},
                           {QStringLiteral("zhuanti"), QJsonArray{QStringLiteral("通行规定")}},
                           {QStringLiteral("questions"), questions}};
    if (!writeJson(root + QStringLiteral("/banks.json"), {{QStringLiteral("banks"), QJsonArray{bank}}})
        || !writeJson(root + QStringLiteral("/pools/p/a.json"), pool))
        return QStringLiteral("cannot write the sources");
    QDir().mkpath(root + QStringLiteral("/pictures"));
    QFile logo(root + QStringLiteral("/pictures/logo.svg"));
    if (!logo.open(QIODevice::WriteOnly)
        || logo.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' "
                      "height='10'/></svg>")
               <= 0)
        return QStringLiteral("cannot write the logo");
    return QString();
}

const QString Bank = QStringLiteral("t.stk");

} // namespace

class TestStockUpgrade : public QObject
{
    Q_OBJECT

    QTemporaryDir root_;
    QString sources_, installed_, user_;
    QStringList told_; // what the starts would have shown

    // A start of the installed program: true when it entered the user's folder.
    bool start()
    {
        Failure why;
        const bool entered = ProgramFolder::enter(installed_, &why, [this](const Failure &f) { told_ << f.message; });
        if (!why.message.isEmpty())
            told_ << why.message;
        return entered;
    }

    // Installs the bank built from `questions` and the given program files, as a package would.
    void install(const QJsonArray &questions, const QByteArray &config, const QByteArray &script)
    {
        QCOMPARE(writeRelease(sources_, questions), QString());
        QFile::remove(installed_ + QLatin1Char('/') + Bank);
        QCOMPARE(mkdata({QStringLiteral("bank"), sources_, Fixture::sourceDir() + QStringLiteral("/banks/schema.sql"),
                         Bank, installed_}),
                 QString());
        Fixture::writeFile(installed_ + QStringLiteral("/mingtudata/config.ini"), config);
        Fixture::writeFile(installed_ + QStringLiteral("/mingtudata/h.js"), script);
        Fixture::writeFile(installed_ + QStringLiteral("/mingtudata/sys.dat"), "fresh record");
        Fixture::writeFile(installed_ + QLatin1Char('/') + QLatin1String(ProgramFolder::MarkerName), "");
    }

    QString user(const QString &relative) const { return user_ + QLatin1Char('/') + relative; }

    // The learner's copy, by key: "ID|text first line|answer|dui/cuo/gong".
    QString question(const QString &key) const
    {
        return Fixture::scalar(user(Bank),
                               QStringLiteral("SELECT COALESCE((SELECT t.ID || '|' || substr(t.ti_neirong, 1, "
                                              "instr(t.ti_neirong || char(13), char(13)) - 1) || '|' || t.ti_daan "
                                              "|| '|' || t.dui || '/' || t.cuo || '/' || t.gong FROM laiyuan l JOIN "
                                              "tiku t ON t.ID = l.ID WHERE l.key = '%1'), 'gone')")
                                   .arg(key))
            .toString();
    }
    int idOf(const QString &key) const { return question(key).section(QLatin1Char('|'), 0, 0).toInt(); }
    QString progressScalar(const QString &statement) const
    {
        return Fixture::scalar(user(QStringLiteral("mingtudata/progress.db")), statement).toString();
    }

private slots:
    void init()
    {
        told_.clear();
        QVERIFY(root_.isValid());
        sources_ = root_.filePath(QStringLiteral("sources"));
        installed_ = root_.filePath(QStringLiteral("installed"));
        const QString home = root_.filePath(QStringLiteral("data"));
        user_ = home + QStringLiteral("/明途学驾");
        for (const QString &dir : {sources_, installed_, home})
            QDir(dir).removeRecursively();
        qputenv("XDG_DATA_HOME", home.toUtf8());
        ProgressStore::setClock([] { return qint64(1767225600); }); // 2026-01-01
    }
    void cleanup()
    {
        ProgressStore::setClock({});
        QDir::setCurrent(QDir::tempPath());
    }

    void upgradeBringsNewContentAndKeepsTheLearners_data()
    {
        QTest::addColumn<bool>("configEdited");
        QTest::addColumn<bool>("progressRevisedBefore");
        QTest::newRow("config as shipped") << false << false;
        QTest::newRow("config edited by the user") << true << false;
        QTest::newRow("start cut short after the progress store") << false << true;
    }
    void upgradeBringsNewContentAndKeepsTheLearners()
    {
        QFETCH(bool, configEdited);
        QFETCH(bool, progressRevisedBefore);
        const QString kept = QStringLiteral("keep.a"), edited = QStringLiteral("edit.b"),
                      reanswered = QStringLiteral("answer.c"), dropped = QStringLiteral("drop.d"),
                      fresh = QStringLiteral("new.e");
        // 1.0, and the first start fixes its IDs for good.
        install({single(kept, QStringLiteral("会车时应靠哪一侧？"), QStringLiteral("B")),
                 single(edited, QStringLiteral("超车应从哪一侧？"), QStringLiteral("A")),
                 single(reanswered, QStringLiteral("停车应靠哪一侧？"), QStringLiteral("B")),
                 single(dropped, QStringLiteral("掉头应在哪一侧？"), QStringLiteral("A"))},
                "[Support]\nphone=1\n", "script 1.0");
        QCOMPARE(mkdata({QStringLiteral("ids"), sources_}), QString());
        QVERIFY(start());
        QCOMPARE(QDir::currentPath(), QDir(user_).canonicalPath());
        QVERIFY(!ProgramFolder::takeUpgradeNote()); // a first start brings no update

        // The learner answers every question right once, keeps a favourite, makes a bank.
        Fixture::exec(user(Bank), QStringLiteral("UPDATE tiku SET dui = 3, cuo = 1, gong = 4"));
        QList<ProgressStore::Revision> revisions;
        {
            ProgressStore store(user(QStringLiteral("mingtudata/progress.db")));
            for (const QString &key : {kept, edited, reanswered, dropped}) {
                const int id = idOf(key);
                const QString text = Fixture::scalar(user(Bank), QStringLiteral("SELECT ti_neirong FROM tiku WHERE "
                                                                                "ID = %1")
                                                                     .arg(id))
                                         .toString();
                const int answer = Fixture::scalar(user(Bank),
                                                   QStringLiteral("SELECT ti_daan FROM tiku WHERE ID = %1").arg(id))
                                       .toInt();
                const QString fp = ProgressStore::fingerprint(text, answer);
                QVERIFY(store.recordAnswer(Bank, id, fp, answer, true, ProgressStore::Mode::Practice));
                QVERIFY(store.setFavourite(Bank, id, fp, true));
                if (key == edited)
                    revisions.append({id, fp, ProgressStore::fingerprint(text + QStringLiteral("改"), answer), false});
                if (key == reanswered)
                    revisions.append({id, fp, QString(), true});
            }
        }
        QCOMPARE(question(kept), QStringLiteral("1|会车时应靠哪一侧？|2|3/1/4"));
        Fixture::writeFile(user(QStringLiteral("我的题库.stk")), "made in the editor");
        Fixture::writeFile(user(QStringLiteral("mingtudata/sys.dat")), "learner's history");
        if (configEdited)
            Fixture::writeFile(user(QStringLiteral("mingtudata/config.ini")), "[Support]\nphone=mine\n");

        // 1.1: one question edited, one with a new answer, one gone, one new in front of the rest.
        install({single(fresh, QStringLiteral("起步前应看哪一侧？"), QStringLiteral("A")),
                 single(kept, QStringLiteral("会车时应靠哪一侧？"), QStringLiteral("B")),
                 single(edited, QStringLiteral("超车应从哪一侧？改"), QStringLiteral("A")),
                 single(reanswered, QStringLiteral("停车应靠哪一侧？"), QStringLiteral("C"))},
                "[Support]\nphone=2\n", "script 1.1");
        if (progressRevisedBefore) {
            // The store was revised, then the start ended before the bank was.
            revisions[0].newFingerprint = ProgressStore::fingerprint(
                QStringLiteral("超车应从哪一侧？改\r\nA、左侧\r\nB、右侧\r\nC、中间\r\nD、任意一侧"), 1);
            revisions[1].newFingerprint = ProgressStore::fingerprint(
                QStringLiteral("停车应靠哪一侧？\r\nA、左侧\r\nB、右侧\r\nC、中间\r\nD、任意一侧"), 3);
            ProgressStore store(user(QStringLiteral("mingtudata/progress.db")));
            QVERIFY(store.reviseQuestions(Bank, revisions));
        }
        QVERIFY(start());

        // Questions: IDs stay, the new one comes after them; counters go only with a new answer.
        QCOMPARE(question(kept), QStringLiteral("1|会车时应靠哪一侧？|2|3/1/4"));
        QCOMPARE(question(edited), QStringLiteral("2|超车应从哪一侧？改|1|3/1/4"));
        QCOMPARE(question(reanswered), QStringLiteral("3|停车应靠哪一侧？|3|0/0/0"));
        QCOMPARE(question(dropped), QStringLiteral("gone"));
        QCOMPARE(question(fresh), QStringLiteral("5|起步前应看哪一侧？|1|0/0/0"));
        QCOMPARE(Fixture::scalar(user(Bank), QStringLiteral("SELECT COUNT(*) FROM tiku")).toInt(), 4);
        QCOMPARE(Fixture::scalar(user(Bank), QStringLiteral("SELECT COUNT(*) FROM fenlei")).toInt(), 4);

        // Progress: the edited question's record follows it, the re-answered one starts again,
        // and every past answer (the removed question's too) stays as history.
        {
            ProgressStore store(user(QStringLiteral("mingtudata/progress.db")));
            const auto stats = store.questionStats(Bank);
            QCOMPARE(stats.size(), 3);
            const QString editedText = Fixture::scalar(user(Bank), QStringLiteral("SELECT ti_neirong FROM tiku "
                                                                                  "WHERE ID = 2"))
                                           .toString();
            QCOMPARE(stats.value(2).fingerprint, ProgressStore::fingerprint(editedText, 1));
            QCOMPARE(stats.value(2).answered, 1);
            QVERIFY(stats.contains(1));
            QVERIFY(!stats.contains(3));
            QVERIFY(stats.contains(4)); // the removed question's totals: history
            QVERIFY(!store.reviewState(Bank, 3));
            QCOMPARE(store.favourites(Bank), (QList<int>{1, 2, 3, 4}));
        }
        QCOMPARE(progressScalar(QStringLiteral("SELECT COUNT(*) FROM answers")), QStringLiteral("4"));

        // Files: program files replaced, the config only as shipped, the learner's own untouched.
        QCOMPARE(Fixture::readFile(user(QStringLiteral("mingtudata/h.js"))), QByteArray("script 1.1"));
        QCOMPARE(Fixture::readFile(user(QStringLiteral("mingtudata/config.ini"))),
                 configEdited ? QByteArray("[Support]\nphone=mine\n") : QByteArray("[Support]\nphone=2\n"));
        QCOMPARE(Fixture::readFile(user(QStringLiteral("mingtudata/sys.dat"))), QByteArray("learner's history"));
        QCOMPARE(Fixture::readFile(user(QStringLiteral("我的题库.stk"))), QByteArray("made in the editor"));

        // One note for the welcome panel, once.
        const auto note = ProgramFolder::takeUpgradeNote();
        QVERIFY(note);
        QCOMPARE(ProgramFolder::upgradeNoteText(*note), QStringLiteral("题库已更新：新增 1 题，修订 2 题"));
        QVERIFY(!ProgramFolder::takeUpgradeNote());

        // The next start finds nothing new.
        Fixture::exec(user(Bank), QStringLiteral("UPDATE tiku SET gong = 9 WHERE ID = 5"));
        QVERIFY(start());
        QCOMPARE(question(fresh), QStringLiteral("5|起步前应看哪一侧？|1|0/0/9"));
        QVERIFY(!ProgramFolder::takeUpgradeNote());
        QCOMPARE(told_, QStringList());
    }

    // The learner's own questions in a stock bank (added in the editor) are theirs: a new stock
    // question takes an ID after them rather than one of theirs.
    void ownQuestionsInAStockBankStay()
    {
        install({single(QStringLiteral("keep.a"), QStringLiteral("会车时应靠哪一侧？"), QStringLiteral("B"))}, "c",
                "s");
        QVERIFY(start());
        Fixture::exec(user(Bank), QStringLiteral("INSERT INTO tiku (ID, ti_neirong, ti_daan, daanleixing) "
                                                 "VALUES (2, '我自己的题', 6, 2)"));
        install({single(QStringLiteral("keep.a"), QStringLiteral("会车时应靠哪一侧？"), QStringLiteral("B")),
                 single(QStringLiteral("new.b"), QStringLiteral("起步前应看哪一侧？"), QStringLiteral("A"))},
                "c", "s");
        QVERIFY(start());
        QCOMPARE(Fixture::scalar(user(Bank), QStringLiteral("SELECT ti_neirong FROM tiku WHERE ID = 2")).toString(),
                 QStringLiteral("我自己的题"));
        QCOMPARE(question(QStringLiteral("new.b")).section(QLatin1Char('|'), 0, 1),
                 QStringLiteral("3|起步前应看哪一侧？"));
    }

    // A progress store found damaged while an upgrade keeps it in step is set aside, and the
    // learner is told so as at any other start.
    void damagedProgressStoreIsToldDuringTheUpgrade()
    {
        install({single(QStringLiteral("keep.a"), QStringLiteral("会车时应靠哪一侧？"), QStringLiteral("B"))}, "c",
                "s");
        QVERIFY(start());
        Fixture::writeFile(user(QStringLiteral("mingtudata/progress.db")), QByteArray(4096, 'x'));
        install({single(QStringLiteral("keep.a"), QStringLiteral("会车时应靠哪一侧？改"), QStringLiteral("B"))}, "c",
                "s");
        QVERIFY(start());
        QCOMPARE(told_.size(), 1);
        QVERIFY(told_.first().startsWith(QStringLiteral("学习记录文件已损坏")));
        QCOMPARE(question(QStringLiteral("keep.a")).section(QLatin1Char('|'), 0, 1),
                 QStringLiteral("1|会车时应靠哪一侧？改"));
        QCOMPARE(QDir(user(QStringLiteral("mingtudata"))).entryList({QStringLiteral("progress.db.damaged-*")}).size(),
                 1);
    }
};

QTEST_GUILESS_MAIN(TestStockUpgrade)
#include "test_stockupgrade.moc"
