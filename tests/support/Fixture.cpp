// Test fixtures.
#include "tests/support/Fixture.h"

#include "platform/AppConfig.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QVariant>

namespace Fixture {

QString sourceDir()
{
    return QStringLiteral(MINGTU_SOURCE_DIR);
}
QString dataDir()
{
    return QStringLiteral(MINGTU_DATA_DIR);
}

ProgramFolder::ProgramFolder()
    : previous_(QDir::currentPath())
{
    QDir(dir_.path()).mkpath(QStringLiteral("mingtudata"));
    QDir::setCurrent(dir_.path());
}

ProgramFolder::~ProgramFolder()
{
    QDir::setCurrent(previous_);
}

QString ProgramFolder::path() const
{
    return dir_.path();
}

QString ProgramFolder::file(const QString &relative) const
{
    return dir_.path() + QLatin1Char('/') + relative;
}

namespace {
void copyRecursively(const QString &from, const QString &to)
{
    const QFileInfo info(from);
    if (info.isDir()) {
        QDir().mkpath(to);
        for (const QString &name : QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            copyRecursively(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
        return;
    }
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    if (!QFile::copy(from, to))
        qFatal("fixture: cannot copy %s", qPrintable(from));
}
} // namespace

void ProgramFolder::copyData(const QString &relative) const
{
    copyRecursively(dataDir() + QLatin1Char('/') + relative, file(relative));
}

void ProgramFolder::copyAllData() const
{
    copyRecursively(dataDir(), dir_.path());
}

void ProgramFolder::setMakerHost(const QString &host) const
{
    QFile ini(file(QStringLiteral("mingtudata/config.ini")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[General]\nhost=" + host.toUtf8() + "\n") < 0)
        qFatal("fixture: cannot write the config");
    ini.close();
    AppConfig::reload();
}

namespace {
struct Connection
{
    explicit Connection(const QString &path)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("fixture: cannot open %s", qPrintable(path));
    }
    ~Connection()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }
    void run(const QString &statement, const QVariantList &values = {})
    {
        QSqlQuery q(db);
        q.prepare(statement);
        for (const auto &v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("fixture: %s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
    }
    QSqlDatabase db;
};
} // namespace

void makeBank(const QString &path, const QList<SampleQuestion> &questions, const QString &pictureFolder)
{
    QFile::remove(path);
    QFile schema(sourceDir() + QStringLiteral("/banks/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        qFatal("fixture: no schema");
    QString script;
    for (const QString &line : QString::fromUtf8(schema.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            script += line + QLatin1Char('\n');
    }
    Connection c(path);
    c.db.transaction();
    for (const QString &statement : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty())
            c.run(statement);
    }
    for (const SampleQuestion &q : questions) {
        c.run(QStringLiteral("INSERT INTO tiku (ti_neirong, ti_daan, daanleixing, img, jiexi, dui, cuo, gong) "
                             "VALUES (?,?,?,?,?,?,?,?)"),
              {q.text, q.answer, q.kind, q.img, q.jiexi, q.dui, q.cuo, q.gong});
    }
    c.run(QStringLiteral("UPDATE jiegou SET str_value=? WHERE str_name='mulu'"), {pictureFolder});
    c.db.commit();
}

QList<SampleQuestion> singles(int n)
{
    QList<SampleQuestion> qs;
    for (int i = 1; i <= n; ++i)
        qs << question(1, (i - 1) % 4 + 1, QStringLiteral("第%1题").arg(i));
    return qs;
}

SampleQuestion question(int kind, int answer, const QString &text, const QString &img)
{
    SampleQuestion q;
    q.kind = kind;
    q.answer = answer;
    q.text = text;
    q.img = img;
    return q;
}

QList<SampleQuestion> sampleQuestions(int n)
{
    QList<SampleQuestion> qs;
    for (int i = 1; i <= n; ++i) {
        SampleQuestion q;
        switch (i % 3) {
        case 1:
            q.kind = 1;
            q.text = QStringLiteral("第%1题 单选\r\nA、甲\r\nB、乙\r\nC、丙\r\nD、丁").arg(i);
            q.answer = 1 + i % 4;
            break;
        case 2:
            q.kind = 2;
            q.text = QStringLiteral("第%1题 判断").arg(i);
            q.answer = i % 2 ? 6 : 5;
            break;
        default:
            q.kind = 3;
            q.text = QStringLiteral("第%1题 多选\r\nA、甲\r\nB、乙\r\nC、丙\r\nD、丁").arg(i);
            q.answer = 2 + 8;
            break;
        }
        q.jiexi = QStringLiteral("第%1题的解析").arg(i);
        qs << q;
    }
    return qs;
}

QVariant scalar(const QString &bankPath, const QString &statement)
{
    Connection c(bankPath);
    QSqlQuery q(c.db);
    if (!q.exec(statement) || !q.next())
        qFatal("fixture: %s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
    return q.value(0);
}

void exec(const QString &bankPath, const QString &statement)
{
    Connection c(bankPath);
    c.run(statement);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace Fixture
