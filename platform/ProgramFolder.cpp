// The working-folder rule: in place for a folder of one's own, a per-user copy for an installed one.
#include "platform/ProgramFolder.h"

#include "core/ProgressStore.h"
#include "core/StockMerge.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QtGlobal>

#include <algorithm>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace ProgramFolder {

namespace {

const QString PartSuffix = QStringLiteral(".mingtu-part");
const QString SettingsRecord = QStringLiteral("mingtudata/sys.dat");
const QString Config = QStringLiteral("mingtudata/config.ini");
const QString Progress = QStringLiteral("mingtudata/progress.db");

// Files of the installed folder that are not data: the marker and the programs themselves.
bool isProgramFile(const QFileInfo &file, const QDir &root)
{
    if (file.fileName() == QLatin1String(MarkerName))
        return true;
    return file.absolutePath() == root.absolutePath() && file.isExecutable();
}

struct Record
{
    QByteArray stamp;
    UpgradeNote note;
    QHash<QString, QByteArray> taken; // relative path → SHA-1 (hex) of the installed file taken
};

// The stamp alone is all an ordinary start reads: it stands on the record's second line.
Record readRecord(const QString &path, bool stampOnly = false)
{
    Record r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        const QList<QByteArray> parts = line.split('\t');
        if (parts.value(0) == "stamp" && parts.size() == 2) {
            r.stamp = parts.at(1);
            if (stampOnly)
                break;
        } else if (parts.value(0) == "note" && parts.size() == 3) {
            r.note = {parts.at(1).toInt(), parts.at(2).toInt()};
        } else if (parts.value(0) == "file" && parts.size() == 3) {
            r.taken.insert(QString::fromUtf8(parts.at(2)), parts.at(1));
        }
    }
    return r;
}

bool writeRecord(const QString &path, const Record &r)
{
    QByteArray text = "# The installed files this folder last took; written by the programs at start.\n";
    text += "stamp\t" + r.stamp + '\n';
    if (r.note.added > 0 || r.note.revised > 0)
        text += "note\t" + QByteArray::number(r.note.added) + '\t' + QByteArray::number(r.note.revised) + '\n';
    QStringList paths = r.taken.keys();
    std::sort(paths.begin(), paths.end());
    for (const QString &p : paths)
        text += "file\t" + r.taken.value(p) + '\t' + p.toUtf8() + '\n';
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit();
}

QByteArray sha1Of(const QString &path)
{
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha1);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return QByteArray();
    return h.result().toHex();
}

// A file the user lacks: copied aside, then renamed, so a kill leaves no half file in its place.
bool copyNew(const QString &source, const QString &dest)
{
    const QString part = dest + PartSuffix;
    QFile::remove(part); // a link in the part's place goes, not what it points at
    if (!QDir().mkpath(QFileInfo(dest).absolutePath()) || !QFile::copy(source, part)) {
        QFile::remove(part);
        return false;
    }
    // Installed files are read-only; the user's copies are theirs to change.
    QFile::setPermissions(part, QFile::permissions(part) | QFile::WriteOwner | QFile::ReadOwner);
    if (!QFile::rename(part, dest)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// A file the user has, replaced whole by the installed one.
bool replace(const QString &source, const QString &dest)
{
    QFile in(source);
    QSaveFile out(dest);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = in.readAll();
    return out.write(bytes) == bytes.size() && out.commit();
}

// How an upgrade treats a file the user already has.
enum class Kind {
    Learners, // theirs alone: never replaced
    Bank,     // merged question by question
    Editable, // replaced unless the user edited it
    Program,  // replaced when it differs
};

Kind kindOf(const QString &relative)
{
    if (relative == SettingsRecord)
        return Kind::Learners;
    if (relative.endsWith(QLatin1String(".stk"), Qt::CaseInsensitive))
        return Kind::Bank;
    if (relative == Config)
        return Kind::Editable;
    return Kind::Program;
}

// A path of the environment that a QString names back to the same bytes.
bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The first link under root on the way to path that leads out of root (or nowhere); empty when
// every step stays inside. Steps not made yet are made by us, as folders.
QString linkOut(const QString &root, const QString &path)
{
    const QString inside = QFileInfo(root).canonicalFilePath();
    QString step = root;
    for (const QString &name : QDir(root).relativeFilePath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        step += QLatin1Char('/') + name;
        const QFileInfo info(step);
        if (info.isSymLink()) {
            const QString target = info.canonicalFilePath();
            if (target.isEmpty() || (target != inside && !target.startsWith(inside + QLatin1Char('/'))))
                return step;
        } else if (!info.exists()) {
            break;
        }
    }
    return QString();
}

} // namespace

QString userFolder()
{
    // As the XDG rule says, a relative XDG_DATA_HOME is ignored; so is one that is not UTF-8,
    // which no folder name here could stand for.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    if (dataHome.startsWith('/') && isUtf8(dataHome))
        return QDir::cleanPath(QString::fromUtf8(dataHome)) + QStringLiteral("/明途学驾");
    return QDir::homePath() + QStringLiteral("/.local/share/明途学驾");
}

bool isShared(const QString &programDir)
{
    return QFileInfo::exists(QDir(programDir).filePath(QLatin1String(MarkerName)));
}

bool fill(const QString &from, const QString &to, QString *error, const FailureReporter &report)
{
    const QDir source(from);
    const QDir target(to);
    if (!QDir().mkpath(to) || !QFileInfo(to).isDir()) {
        *error = to;
        return false;
    }
    // A fill killed half way leaves at most a part file; it is redone from the start.
    QDirIterator parts(to, {QStringLiteral("*") + PartSuffix}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (parts.hasNext())
        QFile::remove(parts.next());
    // Nothing is written through a link that leads out of the user's folder: the fill stops
    // at the first file that would be, naming the link.
    const auto leadsOut = [&to, error](const QString &dest) {
        const QString link = linkOut(to, dest);
        if (!link.isEmpty())
            *error = link;
        return !link.isEmpty();
    };

    // The installed data files, and a stamp of them: any change of one changes the stamp.
    // The times come from stat itself: QFileInfo's pass through local time, and an ordinary start
    // spent twice as long on that as on everything else.
    QList<QPair<QString, QByteArray>> listed; // relative path, its line of the stamp
    const qsizetype rootLength = source.absolutePath().size() + 1;
    QDirIterator it(source.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(rootLength);
        if (!relative.contains(QLatin1Char('/')) && isProgramFile(it.fileInfo(), source))
            continue;
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        listed.append({relative, relative.toUtf8() + '\t' + QByteArray::number(qint64(st.st_size)) + '\t'
                                     + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.'
                                     + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + '\n'});
    }
    std::sort(listed.begin(), listed.end());
    QStringList files;
    QCryptographicHash stamping(QCryptographicHash::Sha1);
    for (const auto &entry : listed) {
        files << entry.first;
        stamping.addData(entry.second);
    }
    const QByteArray stamp = stamping.result().toHex();

    const QString recordPath = target.filePath(QLatin1String(RecordName));
    if (readRecord(recordPath, true).stamp == stamp) {
        // Nothing installed has changed since: only what the user lacks is copied.
        const QString targetRoot = target.absolutePath() + QLatin1Char('/');
        for (const QString &relative : files) {
            const QString dest = targetRoot + relative;
            if (::access(QFile::encodeName(dest).constData(), F_OK) == 0)
                continue;
            if (leadsOut(dest))
                return false;
            if (!copyNew(source.filePath(relative), dest)) {
                *error = dest;
                return false;
            }
        }
        return true;
    }

    // A first start, an upgrade, or a folder filled before the record was kept.
    if (leadsOut(recordPath) || leadsOut(target.filePath(Progress)))
        return false;
    const Record old = readRecord(recordPath);
    Record now;
    now.note = old.note;
    bool complete = true;
    QSet<QString> added, revised;
    std::unique_ptr<ProgressStore> progress;
    if (QFileInfo::exists(target.filePath(Progress))) {
        progress = std::make_unique<ProgressStore>(target.filePath(Progress));
        progress->setFailureReporter(report);
    }
    for (const QString &relative : files) {
        const QString installed = source.filePath(relative);
        const QString dest = target.filePath(relative);
        const QByteArray sha = sha1Of(installed);
        now.taken.insert(relative, sha);
        if (leadsOut(dest))
            return false;
        if (!QFileInfo::exists(dest)) {
            if (!copyNew(installed, dest)) {
                *error = dest;
                return false;
            }
            continue;
        }
        bool replaced = true;
        switch (kindOf(relative)) {
        case Kind::Learners: break;
        case Kind::Bank: {
            // The user's copy changes with every answer: what decides is whether the installed bank
            // changed since it was taken. Without keys on both sides it is the learner's own file.
            if (old.taken.value(relative) == sha || !StockMerge::hasKeys(installed) || !StockMerge::hasKeys(dest))
                break;
            StockMerge::Outcome outcome;
            QString why;
            if (StockMerge::merge(installed, dest, progress.get(), &outcome, &why)) {
                for (const QString &key : outcome.added)
                    added.insert(key);
                for (const QString &key : outcome.revised)
                    revised.insert(key);
            } else {
                qWarning("stock bank %s not updated: %s", qPrintable(dest), qPrintable(why));
                complete = false; // tried again at the next start
                now.taken.insert(relative, old.taken.value(relative));
            }
            break;
        }
        case Kind::Editable: {
            const QByteArray mine = sha1Of(dest);
            // Without a record of what was taken, only a copy equal to the installed one is known
            // to be unedited.
            const bool edited = old.taken.contains(relative) ? mine != old.taken.value(relative) : mine != sha;
            if (!edited && mine != sha)
                replaced = replace(installed, dest);
            break;
        }
        case Kind::Program:
            if (sha1Of(dest) != sha)
                replaced = replace(installed, dest);
            break;
        }
        if (!replaced) {
            *error = dest;
            return false;
        }
    }
    progress.reset();
    now.note.added += int(added.size());
    now.note.revised += int(revised.size());
    now.stamp = complete ? stamp : QByteArray();
    if (!writeRecord(recordPath, now)) {
        *error = recordPath;
        return false;
    }
    return true;
}

bool enter(const QString &programDir, Failure *why, const FailureReporter &report)
{
    if (!isShared(programDir))
        return QDir::setCurrent(programDir);
    const QString folder = userFolder();
    if (folder.contains(QChar::ReplacementCharacter)) {
        // The home folder's name is not UTF-8: what it would make here is another folder.
        why->message = QStringLiteral("无法确定你的数据文件夹：主文件夹的名字含有无法识别的字符。\n%1").arg(folder);
        return false;
    }
    QString failed;
    if (!fill(programDir, folder, &failed, report) || !QDir::setCurrent(folder)) {
        if (failed.isEmpty())
            failed = folder;
        if (QFileInfo(failed).isSymLink())
            why->message = QStringLiteral("你的数据文件夹里的“%1”是指向文件夹以外的链接，程序不会往里写入。\n"
                                          "请删除这个链接后再启动。")
                               .arg(failed);
        else
            why->message =
                QStringLiteral("无法建立或写入你的数据文件夹：\n%1\n请检查磁盘空间和文件夹权限。").arg(failed);
        return false;
    }
    return true;
}

std::optional<UpgradeNote> takeUpgradeNote()
{
    const QString path = QDir::current().filePath(QLatin1String(RecordName));
    Record r = readRecord(path);
    if (r.note.added == 0 && r.note.revised == 0)
        return std::nullopt;
    const UpgradeNote note = r.note;
    r.note = UpgradeNote();
    if (!writeRecord(path, r))
        return std::nullopt; // shown once the record can be written
    return note;
}

QString upgradeNoteText(const UpgradeNote &note)
{
    return QStringLiteral("题库已更新：新增 %1 题，修订 %2 题").arg(note.added).arg(note.revised);
}

} // namespace ProgramFolder
