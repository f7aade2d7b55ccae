// ProgressStore: what the bank's counters and sys.dat's exam history are still to take from the store.
#include "core/ProgressStore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace {

// A paper's answers as one text: "id:given:1" for each, the last figure its first answer's
// verdict.
QString answersText(const std::vector<HistoryAnswer> &answers)
{
    // Each field is a plain integer, so no comma or colon can occur inside one and the text needs
    // no escaping. Answers 12 (given 3, first right) and 15 (given 2, first wrong) become
    // "12:3:1,15:2:0".
    QStringList parts;
    parts.reserve(int(answers.size()));
    for (const HistoryAnswer &a : answers)
        parts << QStringLiteral("%1:%2:%3").arg(a.id).arg(a.given).arg(a.firstRight ? 1 : 0);
    return parts.join(QLatin1Char(','));
}

// The reverse of answersText(), keeping the order of the answers. Empty text gives an empty list.
std::vector<HistoryAnswer> answersOf(const QString &text)
{
    std::vector<HistoryAnswer> answers;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList f = part.split(QLatin1Char(':'));
        // A part without exactly three fields is skipped, and the rest of the paper is still read.
        if (f.size() == 3)
            answers.push_back({f[0].toInt(), f[1].toInt(), f[2] == QLatin1String("1")});
    }
    return answers;
}

} // namespace

bool ProgressStore::makeIdentity()
{
    // Made once, with the store; a copy of the file (a backup put back) keeps it.
    return exec(
        QStringLiteral("INSERT INTO store_identity(id) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM store_identity)"),
        {QUuid::createUuid().toString(QUuid::WithoutBraces)});
}

QString ProgressStore::identity()
{
    // Only a successful read fills the cached copy; while it is empty, each call tries the store
    // again.
    if (identity_.isEmpty() && available()) {
        QSqlQuery q(QSqlDatabase::database(connName_, false));
        if (q.exec(QStringLiteral("SELECT id FROM store_identity LIMIT 1")) && q.next())
            identity_ = q.value(0).toString();
    }
    return identity_;
}

// Begins no transaction itself, so the caller must hold one; owe() does. On false some rows may
// already be inserted, and the numbers in owing are not to be used.
bool ProgressStore::writeOwed(const Owed &owed, Owing *owing)
{
    for (const Count &c : owed.counts) {
        if (!exec(QStringLiteral("INSERT INTO pending_counts(bank, question, correct) VALUES(?,?,?)"),
                  {owed.bankPath, c.id, c.right ? 1 : 0}))
            return false;
    }
    if (owed.paper
        && !exec(QStringLiteral("INSERT INTO pending_papers(time, score, tag, answers) VALUES(?,?,?,?)"),
                 {owed.paper->time, owed.paper->score, owed.paper->bankTag, answersText(owed.paper->answers)}))
        return false;
    if (owing) {
        // The numbers just given, read inside the transaction that gave them.
        QSqlQuery q(QSqlDatabase::database(connName_, false));
        // Zero stands for "none of this kind in this batch", so both are cleared before the reads.
        owing->lastCount = 0;
        owing->paper = 0;
        if (!owed.counts.isEmpty()) {
            // The rows just inserted carry the highest numbers, so MAX finds the last of them
            // without asking for its bank.
            if (!q.exec(QStringLiteral("SELECT MAX(number) FROM pending_counts")) || !q.next())
                return false;
            owing->lastCount = q.value(0).toLongLong();
        }
        if (owed.paper) {
            if (!q.exec(QStringLiteral("SELECT MAX(number) FROM pending_papers")) || !q.next())
                return false;
            owing->paper = q.value(0).toLongLong();
        }
    }
    return true;
}

bool ProgressStore::owe(const Owed &owed, Owing *owing)
{
    return inTransaction(QStringLiteral("owed"), [&] { return writeOwed(owed, owing); });
}

// Oldest first, and only numbers above after: the bound is exclusive, so the last number already
// dealt with can be passed as it stands.
QList<ProgressStore::OwedCount> ProgressStore::countsOwed(const QString &bankPath, qint64 after)
{
    QList<OwedCount> out;
    if (!available())
        return out;
    QSqlQuery q(QSqlDatabase::database(connName_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT number, question, correct FROM pending_counts WHERE bank=? AND number>?"
                             " ORDER BY number"));
    q.addBindValue(bankPath);
    q.addBindValue(after);
    q.exec();
    while (q.next())
        out.append(OwedCount{q.value(0).toLongLong(), {q.value(1).toInt(), q.value(2).toInt() != 0}});
    return out;
}

qint64 ProgressStore::lastCountNumber()
{
    if (!available())
        return 0;
    // AUTOINCREMENT keeps the highest number given even when its rows are gone.
    QSqlQuery q(QSqlDatabase::database(connName_, false));
    if (q.exec(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name='pending_counts'")) && q.next())
        return q.value(0).toLongLong();
    return 0;
}

// The bound is inclusive, matching the exclusive one in countsOwed(). All banks share one run of
// numbers, so the bank must be named too: with rows 3, 5 and 9 for it, upTo 5 leaves 9, and
// another bank's row 4 stays.
bool ProgressStore::forgetCounts(const QString &bankPath, qint64 upTo)
{
    return inTransaction(QStringLiteral("owed"), [&] {
        return exec(QStringLiteral("DELETE FROM pending_counts WHERE bank=? AND number<=?"), {bankPath, upTo});
    });
}

// Makes every later count get a number above mark; one at or below it would be missed by
// countsOwed() called with that mark. With mark 40 and a sequence at 25, the next number is 41; at
// 60 nothing is lowered and the next is 61.
bool ProgressStore::numberCountsPast(const QString &bankPath, qint64 mark)
{
    return inTransaction(QStringLiteral("owed"), [&] {
        // The UPDATE only raises the sequence. SQLite adds a table's sequence row at its first
        // insert, so the last statement supplies it for a store that never held a count.
        return exec(QStringLiteral("DELETE FROM pending_counts WHERE bank=? AND number<=?"), {bankPath, mark})
               && exec(QStringLiteral("UPDATE sqlite_sequence SET seq=? WHERE name='pending_counts' AND seq<?"),
                       {mark, mark})
               && exec(QStringLiteral("INSERT INTO sqlite_sequence(name, seq) SELECT 'pending_counts', ?"
                                      " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name='pending_counts')"),
                       {mark});
    });
}

QList<ProgressStore::OwedPaper> ProgressStore::papersOwed()
{
    QList<OwedPaper> out;
    if (!available())
        return out;
    QSqlQuery q(QSqlDatabase::database(connName_, false));
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT number, time, score, tag, answers FROM pending_papers ORDER BY number"));
    while (q.next()) {
        out.append(OwedPaper{
            q.value(0).toLongLong(),
            {q.value(1).toString(), q.value(2).toInt(), q.value(3).toString(), answersOf(q.value(4).toString())}});
    }
    return out;
}

// Removes just the one paper, unlike forgetCounts(), so papers can be settled in any order.
bool ProgressStore::forgetPaper(qint64 number)
{
    return inTransaction(QStringLiteral("owed"),
                         [&] { return exec(QStringLiteral("DELETE FROM pending_papers WHERE number=?"), {number}); });
}
