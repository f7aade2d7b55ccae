// ProgressStore: the memory model's tables, their upkeep with every answer, the rebuild from the answer
// log and the day's fit of the parameters.
#include "core/ProgressStore.h"

#include "core/MemoryReplay.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace {

// The parameters as text, one number a blank apart; empty text and anything unreadable are the defaults.
QString parametersText(const MemoryModel::Parameters &w)
{
    QStringList numbers;
    for (double v : w)
        numbers << QString::number(v, 'g', 17);
    return numbers.join(QLatin1Char(' '));
}

std::optional<MemoryModel::Parameters> parametersOf(const QString &text)
{
    const QStringList numbers = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (numbers.size() != MemoryModel::ParameterCount)
        return std::nullopt;
    MemoryModel::Parameters w{};
    for (int i = 0; i < MemoryModel::ParameterCount; ++i) {
        bool ok = false;
        w[size_t(i)] = numbers[i].toDouble(&ok);
        if (!ok || w[size_t(i)] < MemoryModel::lowerBounds()[size_t(i)]
            || w[size_t(i)] > MemoryModel::upperBounds()[size_t(i)])
            return std::nullopt;
    }
    return w;
}

// The whole answer log by bank, and each answered question's text as the store knows it now (its
// totals follow edits and revisions).
struct Log
{
    QHash<QString, std::vector<MemoryReplay::LoggedAnswer>> answers;
    QHash<QString, QHash<int, QString>> current;
    qint64 last = 0; // the newest answer's row
};

std::optional<Log> readLog(const QSqlDatabase &db)
{
    Log log;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT bank, question, fingerprint FROM question_totals")))
        return std::nullopt;
    while (q.next())
        log.current[q.value(0).toString()].insert(q.value(1).toInt(), q.value(2).toString());
    if (!q.exec(QStringLiteral("SELECT id, bank, question, time, fingerprint, correct FROM answers ORDER BY id")))
        return std::nullopt;
    while (q.next()) {
        log.last = q.value(0).toLongLong();
        log.answers[q.value(1).toString()].push_back(
            {q.value(2).toInt(), q.value(3).toLongLong(), q.value(4).toString(), q.value(5).toInt() != 0});
    }
    return log;
}

// Every answered question's memory as the log makes it under w, by bank and question.
QHash<QString, QHash<int, ProgressStore::MemoryRow>> replayed(const Log &log, const MemoryModel::Parameters &w)
{
    QHash<QString, QHash<int, ProgressStore::MemoryRow>> rows;
    for (auto bank = log.answers.cbegin(); bank != log.answers.cend(); ++bank) {
        const QHash<int, QString> current = log.current.value(bank.key());
        const MemoryReplay::Replayed r = MemoryReplay::replay(bank.value(), current, w);
        QHash<int, ProgressStore::MemoryRow> &bankRows = rows[bank.key()];
        for (auto it = r.memory.cbegin(); it != r.memory.cend(); ++it)
            bankRows.insert(it.key(), {it.value(), current.value(it.key())});
    }
    return rows;
}

// The answers logged after row `after`, taken into rows as each answer takes them; the log's newest
// row comes back (after itself when there are none).
std::optional<qint64> takeNewerAnswers(const QSqlDatabase &db, qint64 after,
                                       QHash<QString, QHash<int, ProgressStore::MemoryRow>> &rows,
                                       const MemoryModel::Parameters &w)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id, bank, question, fingerprint, time, correct FROM answers WHERE id > ?"
                             " ORDER BY id"));
    q.addBindValue(after);
    if (!q.exec())
        return std::nullopt;
    qint64 last = after;
    while (q.next()) {
        last = q.value(0).toLongLong();
        ProgressStore::MemoryRow &row = rows[q.value(1).toString()][q.value(2).toInt()];
        const QString fingerprint = q.value(3).toString();
        if (row.fingerprint != fingerprint)
            row = {{}, fingerprint};
        row.state = MemoryModel::answered(row.state, {q.value(4).toLongLong(), q.value(5).toInt() != 0, false}, w);
    }
    return last;
}

} // namespace

bool ProgressStore::addMemory()
{
    const QStringList statements = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS memory(bank TEXT NOT NULL, question INTEGER NOT NULL,"
                       " fingerprint TEXT NOT NULL, stability REAL NOT NULL, difficulty REAL NOT NULL,"
                       " first_day INTEGER NOT NULL, last_day INTEGER NOT NULL, reviews INTEGER NOT NULL,"
                       " lapses INTEGER NOT NULL, PRIMARY KEY(bank, question))"),
        // One row: the learner's parameters (empty: the defaults), the day they were last fitted, and
        // the newest answer the memory table has taken.
        QStringLiteral("CREATE TABLE IF NOT EXISTS memory_learner(id INTEGER PRIMARY KEY CHECK(id = 1),"
                       " parameters TEXT NOT NULL, fitted INTEGER NOT NULL, fit_day INTEGER NOT NULL,"
                       " log_position INTEGER NOT NULL)"),
        QStringLiteral("INSERT OR IGNORE INTO memory_learner(id, parameters, fitted, fit_day, log_position)"
                       " VALUES(1, '', 0, 0, 0)"),
    };
    for (const QString &s : statements) {
        if (!exec(s))
            return false;
    }
    return true;
}

bool ProgressStore::catchUpMemory()
{
    if (!available())
        return false;
    QSqlDatabase db = QSqlDatabase::database(connName_, false);
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT (SELECT IFNULL(MAX(id), 0) FROM answers) > log_position"
                                   " FROM memory_learner"))
            || !q.next())
            return false;
        if (!q.value(0).toBool())
            return true;
    }
    // Replayed before the write lock is taken; inside it only the answers given meanwhile are added.
    const std::optional<Log> log = readLog(db);
    if (!log)
        return false;
    const MemoryModel::Parameters w = memoryParameters().w;
    QHash<QString, QHash<int, MemoryRow>> rows = replayed(*log, w);
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    const std::optional<qint64> last = takeNewerAnswers(db, log->last, rows, w);
    if (!last || !writeMemoryRows(rows, *last) || !exec(QStringLiteral("COMMIT"))) {
        exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}

bool ProgressStore::writeMemoryRows(const QHash<QString, QHash<int, MemoryRow>> &rows, qint64 logPosition)
{
    if (!exec(QStringLiteral("DELETE FROM memory")))
        return false;
    for (auto bank = rows.cbegin(); bank != rows.cend(); ++bank) {
        for (auto it = bank->cbegin(); it != bank->cend(); ++it) {
            const MemoryModel::State &m = it->state;
            if (!exec(QStringLiteral("INSERT INTO memory(bank, question, fingerprint, stability, difficulty, "
                                     "first_day, last_day, reviews, lapses)"
                                     " VALUES(?,?,?,?,?,?,?,?,?)"),
                      {bank.key(), it.key(), it->fingerprint, m.stability, m.difficulty, m.firstDay, m.lastDay,
                       m.reviews, m.lapses}))
                return false;
        }
    }
    return exec(QStringLiteral("UPDATE memory_learner SET log_position=?"), {logPosition});
}

bool ProgressStore::writeMemory(const QString &bank, int id, const QString &fp, bool right, qint64 time)
{
    QSqlQuery *q = prepared(QStringLiteral("SELECT fingerprint, stability, difficulty, first_day, last_day, reviews,"
                                           " lapses FROM memory WHERE bank=? AND question=?"));
    if (!q)
        return false;
    q->bindValue(0, bank);
    q->bindValue(1, id);
    MemoryModel::State state;
    if (!q->exec())
        return false;
    // An answer to another text ends what the old one taught: the question starts fresh.
    if (q->next() && q->value(0).toString() == fp)
        state = {q->value(1).toDouble(),   q->value(2).toDouble(), q->value(3).toLongLong(),
                 q->value(4).toLongLong(), q->value(5).toInt(),    q->value(6).toInt()};
    q->finish();
    const MemoryModel::State next = MemoryModel::answered(state, {time, right, false}, memoryParameters().w);
    return exec(QStringLiteral("INSERT OR REPLACE INTO memory(bank, question, fingerprint, stability, difficulty, "
                               "first_day, last_day, reviews, lapses)"
                               " VALUES(?,?,?,?,?,?,?,?,?)"),
                {bank, id, fp, next.stability, next.difficulty, next.firstDay, next.lastDay, next.reviews, next.lapses})
           // Moved on only when the memory had taken every answer before this one: a gap an older
           // trainer left stays visible to catchUpMemory.
           && exec(QStringLiteral("UPDATE memory_learner SET log_position=(SELECT MAX(id) FROM answers)"
                                  " WHERE log_position >= (SELECT MAX(id) FROM answers) - 1"));
}

QHash<int, ProgressStore::MemoryRow> ProgressStore::memory(const QString &bank)
{
    QHash<int, MemoryRow> out;
    if (!available())
        return out;
    QSqlQuery q(QSqlDatabase::database(connName_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT question, fingerprint, stability, difficulty, first_day, last_day, reviews, lapses"
                             " FROM memory WHERE bank=?"));
    q.addBindValue(bank);
    q.exec();
    while (q.next()) {
        out.insert(q.value(0).toInt(), {{q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toLongLong(),
                                         q.value(5).toLongLong(), q.value(6).toInt(), q.value(7).toInt()},
                                        q.value(1).toString()});
    }
    return out;
}

ProgressStore::MemoryParameters ProgressStore::memoryParameters()
{
    MemoryParameters p;
    if (!available())
        return p;
    // Read for every answer: a helper's fit may have changed them since.
    QSqlQuery *q = prepared(QStringLiteral("SELECT parameters, fitted, fit_day FROM memory_learner"));
    if (!q)
        return p;
    if (q->exec() && q->next()) {
        const std::optional<MemoryModel::Parameters> w = parametersOf(q->value(0).toString());
        p.w = w ? *w : MemoryModel::defaultParameters();
        p.fitted = w && q->value(1).toInt() != 0;
        p.fitDay = q->value(2).toLongLong();
    }
    q->finish();
    return p;
}

ProgressStore::Refit ProgressStore::refitMemory(qint64 day, const MemoryFit::Settings &settings)
{
    if (!available())
        return Refit::Failed;
    const MemoryParameters before = memoryParameters();
    if (before.fitDay >= day)
        return Refit::NotDue;
    QSqlDatabase db = QSqlDatabase::database(connName_, false);
    {
        // Counted first: most starts of a new learner end here, after one small read.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM answers")) || !q.next())
            return Refit::Failed;
        if (q.value(0).toInt() < settings.minimumReviews)
            return Refit::TooFewAnswers;
    }
    const std::optional<Log> log = readLog(db);
    if (!log)
        return Refit::Failed;
    std::vector<MemoryFit::History> histories;
    for (auto bank = log->answers.cbegin(); bank != log->answers.cend(); ++bank) {
        MemoryReplay::Replayed replayed = MemoryReplay::replay(bank.value(), log->current.value(bank.key()));
        for (MemoryFit::History &h : replayed.histories)
            histories.push_back(std::move(h));
    }
    // Yesterday's fit is a good start: fewer, smaller steps from there.
    MemoryFit::Settings s = settings;
    if (before.fitted) {
        const MemoryFit::Settings refit = MemoryFit::refitSettings();
        s.steps = refit.steps;
        s.stepSize = refit.stepSize;
    }
    const MemoryFit::Result fit = MemoryFit::fit(histories, s, before.w);
    if (fit.stopped)
        return Refit::Stopped;
    if (fit.reviews < settings.minimumReviews)
        return Refit::TooFewAnswers;

    // The memory is replayed under the new parameters before the write lock is taken; inside it only
    // the answers given since the log was read are added, so the window's writes wait a moment at most.
    // (Revisions of the stock bank happen before the window opens, never while this runs.)
    const bool changed = fit.parameters != before.w;
    QHash<QString, QHash<int, MemoryRow>> rows = changed ? replayed(*log, fit.parameters)
                                                         : QHash<QString, QHash<int, MemoryRow>>();
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return Refit::Failed;
    bool ok = true;
    if (changed) {
        const std::optional<qint64> last = takeNewerAnswers(db, log->last, rows, fit.parameters);
        ok = last && writeMemoryRows(rows, *last);
    }
    ok = ok
         && exec(QStringLiteral("UPDATE memory_learner SET parameters=?, fitted=?, fit_day=?"),
                 {fit.fitted ? parametersText(fit.parameters) : QStringLiteral(""), fit.fitted ? 1 : 0, day})
         && exec(QStringLiteral("COMMIT"));
    if (!ok) {
        exec(QStringLiteral("ROLLBACK"));
        return Refit::Failed;
    }
    return fit.fitted ? Refit::Fitted : Refit::Defaults;
}
