// StoreLog: whether the write-ahead log beside the learner's store belongs to it.
#pragma once

#include <QString>

namespace StoreLog {

// SQLite applies any "-wal" file it finds beside a database, whatever database wrote it: a
// store restored from a backup beside the log of a later session would be silently replaced by
// it, or mixed with it and lost. Before the first connection opens the store, a log is kept
// when it was written after the store (a crash of the session it belongs to), when it is in use
// by an open connection, when a checkpoint of it was cut short (its index says so), or when all
// it holds is in the store already; any other log is set aside (with its "-shm"), unused. Returns the name it now has, or empty when it was kept.
QString setAsideStranger(const QString &storePath);

// The name a stranger beside this store was set aside as and nobody has told the learner of
// yet (the first opener may be one that shows nothing); empty when there is none. Cleared.
QString takeUntold(const QString &storePath);

} // namespace StoreLog
