// Reading the write-ahead log's frames to tell whether the log beside a store belongs to it.
#include "core/StoreLog.h"

#include "core/DamagedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

namespace StoreLog {

namespace {

QMutex untoldLock;
QHash<QString, QString> untold; // by the store's absolute path

constexpr int LogHeader = 32;
constexpr int FrameHeader = 24;
// SQLite's lock byte that every connection holds shared on the "-shm" while it is open.
constexpr off_t OpenConnectionsByte = 128;

// Whether any connection, of this process or another, has the store open: it holds the byte
// above, which an open-file-description lock test sees whoever placed it.
bool inUse(const QString &shmPath)
{
    const int fd = ::open(QFile::encodeName(shmPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false; // no "-shm": nobody reads the log
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = OpenConnectionsByte;
    probe.l_len = 1;
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
    ::close(fd);
    return !asked || probe.l_type != F_UNLCK; // when in doubt, it is in use
}

quint32 word(const uchar *p, bool bigEndian)
{
    return bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
}

// The log's running checksum over n bytes (a multiple of 8).
void addChecksum(const uchar *p, int n, bool bigEndian, quint32 &s0, quint32 &s1)
{
    for (int i = 0; i < n; i += 8) {
        s0 += word(p + i, bigEndian) + s1;
        s1 += word(p + i + 4, bigEndian) + s0;
    }
}

// Whether every frame SQLite would apply from the log already stands in the store as it is.
bool heldByStore(const QByteArray &log, QFile &store)
{
    if (log.size() < LogHeader)
        return true;
    const auto *h = reinterpret_cast<const uchar *>(log.constData());
    const quint32 magic = qFromBigEndian<quint32>(h);
    if (magic != 0x377f0682 && magic != 0x377f0683)
        return true; // not a log SQLite would read
    const bool bigEndian = magic & 1;
    const quint32 pageSize = qFromBigEndian<quint32>(h + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)))
        return true;
    quint32 s0 = 0, s1 = 0;
    addChecksum(h, 24, bigEndian, s0, s1);
    if (s0 != qFromBigEndian<quint32>(h + 24) || s1 != qFromBigEndian<quint32>(h + 28))
        return true; // a log with a broken header is never applied

    // Frames count up to the last commit frame whose salts and checksums hold; of a page
    // written more than once, its last copy is what SQLite would read.
    QHash<quint32, qint64> latest, committed;
    for (qint64 at = LogHeader; at + FrameHeader + qint64(pageSize) <= log.size(); at += FrameHeader + pageSize) {
        const uchar *f = h + at;
        if (memcmp(f + 8, h + 16, 8) != 0)
            break;
        addChecksum(f, 8, bigEndian, s0, s1);
        addChecksum(f + FrameHeader, int(pageSize), bigEndian, s0, s1);
        if (s0 != qFromBigEndian<quint32>(f + 16) || s1 != qFromBigEndian<quint32>(f + 20))
            break;
        latest.insert(qFromBigEndian<quint32>(f), at + FrameHeader);
        if (qFromBigEndian<quint32>(f + 4) != 0) // a commit: what it applies is settled
            committed = latest;
    }
    for (auto it = committed.cbegin(); it != committed.cend(); ++it) {
        QByteArray stored;
        if (it.key() > 0 && store.seek(qint64(it.key() - 1) * pageSize))
            stored = store.read(pageSize);
        if (stored.size() != qint64(pageSize) || memcmp(stored.constData(), h + it.value(), pageSize) != 0)
            return false;
    }
    return true;
}

// Whether the "-shm" beside the log tells of a checkpoint of this very log cut short. SQLite
// notes the frames it is about to copy into the store (nBackfillAttempted, at byte 128 of the
// index) before it writes the first of them, and the frames copied (nBackfill, at byte 96) only
// after the last: a crash in between leaves the store newer than its own log and holding part
// of it. The index names its log by the log's salts (bytes 32 to 39; bytes 16 to 23 of the log).
bool checkpointCutShort(const QString &shmPath, const QByteArray &log)
{
    QFile shm(shmPath);
    if (log.size() < LogHeader || !shm.open(QIODevice::ReadOnly))
        return false;
    const QByteArray index = shm.read(136);
    if (index.size() < 136 || memcmp(index.constData() + 32, log.constData() + 16, 8) != 0)
        return false;
    quint32 backfilled = 0, attempted = 0; // in the machine's byte order, as SQLite maps them
    memcpy(&backfilled, index.constData() + 96, 4);
    memcpy(&attempted, index.constData() + 128, 4);
    return attempted > backfilled;
}

} // namespace

QString setAsideStranger(const QString &storePath)
{
    const QFileInfo store(storePath);
    const QString logPath = storePath + QStringLiteral("-wal");
    const QFileInfo logInfo(logPath);
    if (!store.isFile() || !logInfo.isFile() || logInfo.size() <= LogHeader)
        return QString();
    if (inUse(storePath + QStringLiteral("-shm")))
        return QString();
    // The store itself is written only by checkpoints, which copy the log into it: a log
    // written since is the store's own.
    if (logInfo.lastModified() >= store.lastModified())
        return QString();
    QFile log(logPath), file(storePath);
    if (!log.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray logBytes = log.readAll();
    if (checkpointCutShort(storePath + QStringLiteral("-shm"), logBytes) || heldByStore(logBytes, file))
        return QString();
    log.close();
    file.close();
    const QString aside = DamagedFile::setAside(logPath);
    if (aside.isEmpty())
        return QString();
    QFile::remove(storePath + QStringLiteral("-shm")); // an index of the log just set aside
    QMutexLocker locked(&untoldLock);
    untold.insert(store.absoluteFilePath(), aside);
    return aside;
}

QString takeUntold(const QString &storePath)
{
    QMutexLocker locked(&untoldLock);
    return untold.take(QFileInfo(storePath).absoluteFilePath());
}

} // namespace StoreLog
