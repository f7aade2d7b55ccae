// Bringing a bank from elsewhere into the working folder, and choosing it as the extra bank.
#include "core/OpenedBank.h"

#include "core/BankFolder.h"
#include "core/BankGuard.h"
#include "core/SysRecord.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace OpenedBank {

namespace {

QByteArray sha1Of(const QString &path)
{
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha1);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return QByteArray();
    return h.result();
}

// The bank's mulu key, read without the accessor (which would fall back to another bank).
QString muluOf(const QString &path)
{
    static QAtomicInt serial;
    const QString name = QStringLiteral("openedbank-%1").arg(serial.fetchAndAddRelaxed(1));
    QString mulu;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // A downloaded file: read as the accessor reads a bank, and not at all if it holds code.
        if (db.open() && BankGuard::harden(db) && BankGuard::foreignCode(db).isEmpty()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT str_value FROM jiegou WHERE str_name=?"));
            q.addBindValue(QStringLiteral("mulu"));
            if (q.exec() && q.next())
                mulu = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return mulu;
}

// Copied aside and renamed, so that a cut-short copy never stands under the bank's name.
bool copyWhole(const QString &from, const QString &to)
{
    const QString part = to + QStringLiteral(".mingtu-part");
    QFile::remove(part);
    if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, part)) {
        QFile::remove(part);
        return false;
    }
    QFile::setPermissions(part, QFile::permissions(part) | QFile::ReadOwner | QFile::WriteOwner);
    if (!QFile::rename(part, to)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

bool copyFolder(const QString &from, const QString &to)
{
    const QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (!copyWhole(file, QDir(to).filePath(source.relativeFilePath(file))))
            return false;
    }
    return true;
}

} // namespace

bool isBankFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.suffix().compare(QLatin1String("stk"), Qt::CaseInsensitive) == 0;
}

QString bringIn(const QString &path, Failure *why)
{
    const QFileInfo file(path);
    const QDir here = QDir::current();
    const QString cannot = QStringLiteral("无法把题库“%1”放进数据文件夹：\n%2").arg(file.fileName());
    if (!isBankFile(path)) {
        why->message = cannot.arg(QDir::toNativeSeparators(file.absoluteFilePath()));
        return QString();
    }
    if (file.absoluteDir().canonicalPath() == here.canonicalPath())
        return file.fileName();

    // The same bank brought in before is found again; another of that name is kept as it is.
    const QByteArray content = sha1Of(file.absoluteFilePath());
    QString name = file.fileName();
    for (int n = 2; QFileInfo::exists(here.filePath(name)) && sha1Of(here.filePath(name)) != content; ++n)
        name = QStringLiteral("%1(%2).%3").arg(file.completeBaseName()).arg(n).arg(file.suffix());
    const QString problemOfName = BankFolder::storeProblem(name);
    if (!problemOfName.isEmpty()) {
        why->message = problemOfName;
        return QString();
    }
    if (!QFileInfo::exists(here.filePath(name)) && !copyWhole(file.absoluteFilePath(), here.filePath(name))) {
        why->message = cannot.arg(QDir::toNativeSeparators(here.filePath(name)));
        return QString();
    }
    const QString pictures = BankFolder::folderOf(muluOf(file.absoluteFilePath()));
    const QFileInfo picturesThere(file.absoluteDir().filePath(pictures));
    if (!pictures.isEmpty() && picturesThere.isDir() && !QFileInfo::exists(here.filePath(pictures))
        && !copyFolder(picturesThere.absoluteFilePath(), here.filePath(pictures))) {
        why->message = cannot.arg(QDir::toNativeSeparators(here.filePath(pictures)));
        return QString();
    }
    return name;
}

bool chooseAsExtraBank(const QString &name, Failures *failures)
{
    const QString problem = BankFolder::storeProblem(name);
    if (!problem.isEmpty()) {
        failures->append(Failure{problem});
        return false;
    }
    std::unique_ptr<SysRecord> sys = loadSys(readWholeSys(), failures);
    if (!sys->setBankPath(name)) {
        failures->append(Failure{QStringLiteral("外加题库的文件名太长了，请把题库文件改个短一些的名字再选。")});
        return false;
    }
    // On the file as it is: a trainer running in the folder keeps its history and settings.
    const auto choose = [&name](SysRecord &onDisk) {
        onDisk.setBankPath(name);
        onDisk.setExtraBank(true);
        onDisk.setBankChoice(4);
    };
    if (const std::optional<Failure> unsaved = updateSys(sys.get(), choose))
        failures->append(*unsaved);
    return true;
}

} // namespace OpenedBank
