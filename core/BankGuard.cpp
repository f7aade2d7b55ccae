// The hardened bank connection and the check of a bank's triggers, views and virtual tables.
#include "core/BankGuard.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace BankGuard {

namespace {

// The progress handler is called every StepsPerCall steps; a statement's budget is counted
// down in calls. Statements of one thread run one at a time, so one count per thread serves
// every connection; the trace callback refills it as each statement starts.
constexpr int StepsPerCall = 10000;
constexpr int CallsPerStatement = MaxStatementSteps / StepsPerCall;
thread_local int callsLeft = CallsPerStatement;

int countDown(void *)
{
    return --callsLeft < 0 ? 1 : 0; // non-zero interrupts the statement
}

int refill(unsigned, void *, void *, void *)
{
    callsLeft = CallsPerStatement;
    return 0;
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

struct Known
{
    const char *type;
    const char *name;
    const char *sql;
};

// The search index as our accessor makes it, and the triggers an older one kept it by.
const Known ownIndex = {"table", "tiku_fts",
                        "CREATE VIRTUAL TABLE tiku_fts USING fts5(ti_neirong, tokenize='trigram')"};
const Known ownTriggers[] = {
    {"trigger", "tiku_fts_insert",
     "CREATE TRIGGER tiku_fts_insert AFTER INSERT ON tiku BEGIN "
     "INSERT INTO tiku_fts(rowid, ti_neirong) VALUES (new.ID, new.ti_neirong); END"},
    {"trigger", "tiku_fts_delete",
     "CREATE TRIGGER tiku_fts_delete AFTER DELETE ON tiku BEGIN DELETE FROM tiku_fts WHERE rowid = old.ID; END"},
    {"trigger", "tiku_fts_update",
     "CREATE TRIGGER tiku_fts_update AFTER UPDATE OF ID, ti_neirong ON tiku BEGIN "
     "DELETE FROM tiku_fts WHERE rowid = old.ID; "
     "INSERT INTO tiku_fts(rowid, ti_neirong) VALUES (new.ID, new.ti_neirong); END"},
};

bool is(const Known &k, const QString &type, const QString &name, const QString &sql)
{
    return type == QLatin1String(k.type) && name == QLatin1String(k.name) && sql.simplified() == QLatin1String(k.sql);
}

QString kindName(const QString &type)
{
    if (type == QLatin1String("trigger"))
        return QStringLiteral("触发器");
    if (type == QLatin1String("view"))
        return QStringLiteral("视图");
    return QStringLiteral("虚拟表");
}

struct SchemaCode
{
    QStringList foreign;
    QStringList ownTriggers;
};

SchemaCode readSchemaCode(const QSqlDatabase &db)
{
    SchemaCode code;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_schema WHERE type IN ('trigger', 'view') "
                               "OR (type = 'table' AND sql LIKE 'CREATE VIRTUAL TABLE%')"))) {
        code.foreign << QStringLiteral("sqlite_schema");
        return code;
    }
    bool hasIndex = false;
    while (q.next()) {
        const QString type = q.value(0).toString(), name = q.value(1).toString(), sql = q.value(2).toString();
        if (is(ownIndex, type, name, sql)) {
            hasIndex = true;
            continue;
        }
        bool own = false;
        for (const Known &k : ownTriggers)
            own = own || is(k, type, name, sql);
        if (own)
            code.ownTriggers << name;
        else
            code.foreign << kindName(type) + QStringLiteral("“%1”").arg(name);
    }
    q.finish();
    // The index's settings live in a table of its own: only the version row is ours.
    if (hasIndex
        && (!q.exec(QStringLiteral("SELECT COUNT(*) FROM tiku_fts_config WHERE k <> 'version'")) || !q.next()
            || q.value(0).toInt() != 0))
        code.foreign << kindName(QStringLiteral("table")) + QStringLiteral("“tiku_fts”");
    return code;
}

} // namespace

bool harden(const QSqlDatabase &db)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        return false;
    int done = 0;
    if (sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, &done) != SQLITE_OK || done != 1)
        return false;
    if (sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &done) != SQLITE_OK || done != 0)
        return false;
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_progress_handler(handle, StepsPerCall, countDown, nullptr);
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, refill, nullptr);
    return true;
}

QStringList foreignCode(const QSqlDatabase &db)
{
    return readSchemaCode(db).foreign;
}

QStringList ownOldTriggers(const QSqlDatabase &db)
{
    const SchemaCode code = readSchemaCode(db);
    return code.foreign.isEmpty() ? code.ownTriggers : QStringList();
}

} // namespace BankGuard
