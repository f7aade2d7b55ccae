// WordIndex: making the search index of a bank in short steps between the window's events.
#include "core/WordIndex.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <limits>

namespace {

bool run(QSqlQuery &q, const QString &statement, const QVariantList &values = {})
{
    if (!q.prepare(statement))
        return false;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    return q.exec();
}

// Count, last ID and the texts' total length: another tool's edits show in one of them. Each
// table is measured in a step of its own (each reads every text: 25 ms at 100 000 questions).
const QString measureBank = QStringLiteral(
    "SELECT COUNT(*), COALESCE(MAX(ID), 0), TOTAL(length(ti_neirong)) FROM tiku");
const QString measureIndex = QStringLiteral(
    "SELECT COUNT(*), COALESCE(MAX(rowid), 0), TOTAL(length(ti_neirong)) FROM tiku_fts");

QVariantList measured(QSqlQuery &q)
{
    return {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toDouble()};
}
const QString createIndex = QStringLiteral(
    "CREATE VIRTUAL TABLE IF NOT EXISTS tiku_fts USING fts5(ti_neirong, tokenize='trigram')");

// A transaction of the connection's owner is open (a batch, an editor's operation): the step
// waits for it to end rather than join it.
bool inOwnersTransaction(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *sqlite = *static_cast<sqlite3 *const *>(handle.data());
    return sqlite && !sqlite3_get_autocommit(sqlite);
}

} // namespace

WordIndex::WordIndex(const QString &connection)
    : connection_(connection)
{
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
    timer_.start();
}

WordIndex::State WordIndex::finish()
{
    while (state_ == State::Building)
        step();
    return state_;
}

void WordIndex::step()
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen()) {
        state_ = State::Unusable;
    } else if (inOwnersTransaction(db)) {
        return;
    } else {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok = db.transaction();
        switch (stage_) {
        case Stage::MeasureBank:
            ok = ok && run(q, createIndex) && run(q, measureBank) && q.next();
            if (ok)
                bankMeasure_ = measured(q);
            stage_ = Stage::CompareIndex;
            break;
        case Stage::CompareIndex:
            // An index in step is left as it is; one out of step is made anew, empty at first (a
            // table dropped goes at once, deleting each row of a large index took as long as
            // filling it).
            ok = ok && run(q, measureIndex) && q.next();
            if (ok && measured(q) == bankMeasure_) {
                stage_ = Stage::Done;
            } else if (ok) {
                q.finish();
                ok = run(q, QStringLiteral("DROP TABLE tiku_fts")) && run(q, createIndex);
                stage_ = Stage::Fill;
                filledTo_ = std::numeric_limits<qint64>::min();
            }
            break;
        case Stage::Fill: {
            // In ID order, a few hundred rows per transaction.
            const QVariantList range{filledTo_, RowsPerStep};
            ok = ok
                 && run(q,
                        QStringLiteral("INSERT INTO tiku_fts(rowid, ti_neirong) SELECT ID, ti_neirong FROM tiku"
                                       " WHERE ID > ? ORDER BY ID LIMIT ?"),
                        range)
                 && run(q, QStringLiteral("SELECT MAX(ID) FROM (SELECT ID FROM tiku WHERE ID > ? ORDER BY ID LIMIT ?)"),
                        range)
                 && q.next();
            const QVariant end = ok ? q.value(0) : QVariant();
            if (ok && end.isNull()) {
                // Past the last question: the bank is measured once more, then the index.
                stage_ = Stage::MeasureBank;
            } else if (ok) {
                filledTo_ = end.toLongLong();
            }
            break;
        }
        case Stage::Done: break;
        }
        q.finish();
        if (ok && db.commit()) {
            if (stage_ == Stage::Done)
                state_ = State::Ready;
        } else {
            // No FTS5 in this SQLite, or a bank that cannot be written: searches scan.
            db.rollback();
            state_ = State::Unusable;
        }
    }
    if (state_ != State::Building)
        timer_.stop();
}
