// The bank accessor over SQLite.
#include "core/QuestionBank.h"

#include "core/BankGuard.h"
#include "core/WordIndex.h"
#include "platform/AppConfig.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <algorithm>
#include <climits>

BankError::BankError(const QString &message, int sqliteCode)
    : std::runtime_error(message.toUtf8().toStdString())
    , sqliteCode_(sqliteCode)
{}

namespace {
Q_LOGGING_CATEGORY(bankLog, "mingtu.bank")

// SQLite's codes for a file that no longer is what was opened: an I/O error, a damaged page, not
// a database any more, or (extended code) moved or replaced by another file.
bool meansChanged(int code)
{
    const int primary = code & 0xff;
    return primary == 10 || primary == 11 || primary == 26 || code == 1032;
}
} // namespace

BankError BankError::fromSql(const QSqlError &error)
{
    const int code = error.nativeErrorCode().toInt();
    qCWarning(bankLog) << "SQLite" << code << error.text();
    BankError e(QString(), code);
    return BankError(QStringLiteral("题库出错：") + e.reason(), code);
}

QString BankError::message() const
{
    return QString::fromUtf8(what());
}

bool BankError::fileChanged() const
{
    return meansChanged(sqliteCode_);
}

QString BankError::reason() const
{
    if (sqliteCode_ == 1032) // SQLITE_READONLY_DBMOVED
        return QStringLiteral("题库文件在使用中被替换了");
    switch (sqliteCode_ & 0xff) {                                                 // the primary result code
    case 8: return QStringLiteral("题库文件是只读的");                            // SQLITE_READONLY
    case 13: return QStringLiteral("磁盘已满");                                   // SQLITE_FULL
    case 5:                                                                       // SQLITE_BUSY
    case 6: return QStringLiteral("题库正被其他程序使用");                        // SQLITE_LOCKED
    case 14: return QStringLiteral("题库所在的文件夹无法写入（只读或没有权限）"); // SQLITE_CANTOPEN
    case 10: return QStringLiteral("读写磁盘出错");                               // SQLITE_IOERR
    case 11: return QStringLiteral("题库文件已损坏");                             // SQLITE_CORRUPT
    case 9: return QStringLiteral("题库的一项操作太久，已被中止");                // SQLITE_INTERRUPT
    case 26: return QStringLiteral("题库文件已不是题库");                         // SQLITE_NOTADB
    case 1: return QStringLiteral("题库的格式不对");                              // SQLITE_ERROR
    default: return QStringLiteral("题库无法写入");
    }
}

const QString QuestionBank::FallbackBank = QStringLiteral("mingtudata/小车.stk");

namespace {

QAtomicInt connectionSerial;

// SQLite's unix file layer opens no file whose full path is longer than this (in bytes).
constexpr int MaxPathBytes = 512;

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString changedText(const QString &path)
{
    return QStringLiteral("题库“%1”在使用中被改动、截断或替换，已停止使用。").arg(fileNameOf(path));
}

const QString selectAllRows = QStringLiteral("SELECT tiku.* FROM tiku;");

} // namespace

QuestionBank::QuestionBank() = default;

QuestionBank::~QuestionBank()
{
    close();
}

// --- connection -----------------------------------------------------------------------

QuestionBank::Opening QuestionBank::open(const QString &path)
{
    Opening opening;
    openInto(path, opening);
    return opening;
}

void QuestionBank::openInto(const QString &path, Opening &opening)
{
    // After the third failure of this bank's life the program ends, without a word.
    if (openFailures > 2) {
        opening.gaveUp = true;
        return;
    }

    close();

    if (path.isEmpty())
        return;

    try {
        const QFileInfo info(path);
        if (!info.isFile())
            throw BankError(QStringLiteral("题库文件不存在：") + path);
        if (info.absoluteFilePath().toUtf8().size() >= MaxPathBytes) {
            // Nothing under this folder can open, the fallback neither: say what to do, once.
            opening.failures << Failure{QStringLiteral("题库文件的路径太长（超过 %1 字节），无法打开：\n%2\n"
                                                       "请把程序文件夹放到路径短一些的地方。")
                                            .arg(MaxPathBytes - 1)
                                            .arg(info.absoluteFilePath())};
            return;
        }

        connName_ = QStringLiteral("m_sql_%1").arg(connectionSerial.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName_);
        // mode=rw: never create a database where none was.
        QUrl uri = QUrl::fromLocalFile(info.absoluteFilePath());
        uri.setQuery(QStringLiteral("mode=rw"));
        db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));

        if (!db.open()) {
            connected = false;
            opening.failures << Failure{QStringLiteral("出错ERROR代码：15\r\nconn->Connected")};
            return;
        }
        if (!BankGuard::harden(db))
            throw BankError(QStringLiteral("题库连接无法设置"));
        // Pages come by system reads, never through a mapping of the file: a bank cut short or
        // copied over while mapped ends the process (SIGBUS) at the next read. The check below
        // and the first lists read a large bank whole, so its pages stay cached (32 MB).
        QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size=0"));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size=-32768"));
        const QStringList tables = db.tables();
        const auto has = [&tables](const QString &name) {
            return std::any_of(tables.begin(), tables.end(),
                               [&name](const QString &t) { return t.compare(name, Qt::CaseInsensitive) == 0; });
        };
        if (!has(QStringLiteral("tiku")) || !has(QStringLiteral("jiegou")))
            throw BankError(QStringLiteral("不是题库文件：") + path);

        probeReadable(db, info.fileName());

        connected = true;
        path_ = path;
        query_ = std::make_unique<QSqlQuery>(db);
        // Rows are read once, in order: no cached copy of every value for scrolling back.
        query_->setForwardOnly(true);
        opening.opened = true;
    } catch (const BankRefusal &refusal) {
        close();
        ++openFailures;
        const qsizetype told = opening.failures.size();
        opening.failures << Failure{refusal.message()};
        if (path == FallbackBank)
            return;
        openInto(FallbackBank, opening);
        if (opening.opened)
            opening.failures[told].message += QStringLiteral("\n已改用程序自带的题库。");
    } catch (const BankError &) {
        close();
        ++openFailures;
        opening.failures << Failure{AppConfig::withSupport(QStringLiteral("错误代码:30,或者请以管理员身份运行；"))};
        // The fallback's own result: a failed fallback must not read as an open bank.
        openInto(FallbackBank, opening);
    }
}

QuestionBank::Opening QuestionBank::openFallbackAfterChange()
{
    Opening opening;
    const QString changed = changedPath_.isEmpty() ? path_ : changedPath_;
    opening.failures << Failure{changedText(changed)};
    ++openFailures;
    openInto(FallbackBank, opening);
    if (opening.opened && changed != FallbackBank)
        opening.failures.first().message += QStringLiteral("\n已改用程序自带的题库。");
    return opening;
}

void QuestionBank::checkContent(const QSqlDatabase &db, const QString &name)
{
    // A bank is a file people download: it may hold no code that would run on our statements.
    const QStringList code = BankGuard::foreignCode(db);
    if (!code.isEmpty())
        throw BankRefusal(
            QStringLiteral("题库“%1”含有本程序以外的%2，为了安全没有打开。").arg(name, code.join(QStringLiteral("、"))));

    // Every column the programs read, so no statement fails later for want of one.
    static const QList<QPair<QString, QStringList>> wanted = {
        {QStringLiteral("tiku"),
         {QStringLiteral("ID"), QStringLiteral("ti_neirong"), QStringLiteral("ti_daan"), QStringLiteral("daanleixing"),
          QStringLiteral("img"), QStringLiteral("jiexi"), QStringLiteral("dui"), QStringLiteral("cuo"),
          QStringLiteral("gong")}},
        {QStringLiteral("jiegou"), {QStringLiteral("str_name"), QStringLiteral("str_value")}},
    };
    QStringList missing;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    for (const auto &[table, columns] : wanted) {
        if (!q.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)))
            throw BankError::fromSql(q.lastError());
        QStringList have;
        while (q.next())
            have << q.value(0).toString().toLower();
        for (const QString &c : columns) {
            if (!have.contains(c.toLower()))
                missing << table + QLatin1Char('.') + c;
        }
    }
    if (!missing.isEmpty())
        throw BankRefusal(
            QStringLiteral("题库“%1”缺少必需的列（%2），无法使用。").arg(name, missing.join(QStringLiteral("、"))));

    // The programs hold IDs as int, and 0 as "no question".
    // Each bound by its own subquery, so SQLite reads one end of the index for it, not every row.
    if (!q.exec(QStringLiteral("SELECT low, high, typeof(low), typeof(high) FROM "
                               "(SELECT (SELECT MIN(ID) FROM tiku) AS low, (SELECT MAX(ID) FROM tiku) AS high)"))
        || !q.next())
        throw BankError::fromSql(q.lastError());
    if (!q.value(0).isNull()) {
        const bool integers = q.value(2).toString() == QLatin1String("integer")
                              && q.value(3).toString() == QLatin1String("integer");
        const qlonglong low = q.value(0).toLongLong(), high = q.value(1).toLongLong();
        if (!integers || low < 1 || high > INT_MAX)
            throw BankRefusal(QStringLiteral("题库“%1”的题目ID超出范围（%2），无法使用；ID须是1到%3之间的整数。")
                                  .arg(name, q.value(!integers || low >= 1 ? 1 : 0).toString())
                                  .arg(INT_MAX));
    }
    q.finish();

    // An older trainer kept the search index by triggers inside the bank; on this connection they
    // cannot run, so they go (the accessor keeps the index itself). A bank that cannot be
    // written keeps them: nothing then writes its questions anyway.
    const QStringList oldTriggers = BankGuard::ownOldTriggers(db);
    if (!oldTriggers.isEmpty() && q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        bool dropped = true;
        for (const QString &trigger : oldTriggers)
            dropped = dropped && q.exec(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(trigger));
        q.exec(dropped ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    }
}

int QuestionBank::questionCount(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return -1;
    const QString name = QStringLiteral("m_count_%1").arg(connectionSerial.fetchAndAddRelaxed(1));
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QUrl uri = QUrl::fromLocalFile(info.absoluteFilePath());
        uri.setQuery(QStringLiteral("mode=ro"));
        db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        if (db.open() && BankGuard::harden(db) && BankGuard::foreignCode(db).isEmpty()) {
            QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size=0"));
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM tiku")) && q.next())
                count = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

void QuestionBank::probeReadable(const QSqlDatabase &db, const QString &name)
{
    // A bank that opens but fails when read (a damaged page, a key table of another shape)
    // must fail here, where the fallback takes over, not in the middle of a window's work.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
        throw BankError::fromSql(q.lastError());
    if (q.value(0).toString() != QLatin1String("ok"))
        throw BankError(QStringLiteral("题库文件已损坏：") + q.value(0).toString());
    q.finish();
    checkContent(db, name);
    if (!q.exec(QStringLiteral("SELECT str_name, str_value FROM jiegou")))
        throw BankError::fromSql(q.lastError());
    while (q.next()) {}
    q.finish();
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM tiku")) || !q.next())
        throw BankError::fromSql(q.lastError());
}

void QuestionBank::close()
{
    changedPath_.clear();
    rows_.clear();
    cursor_ = 0;
    preparedText_.clear();
    query_.reset();
    wordIndex_ = -1;
    wordIndexBuild_.reset(); // stopped and waited for
    connected = false;
    path_.clear();
    if (!connName_.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(connName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connName_);
        connName_.clear();
    }
}

void QuestionBank::requireConnection() const
{
    if (!changedPath_.isEmpty()) {
        BankError changed(changedText(changedPath_), 11);
        changed.alreadyTold_ = bool(changeHandler_);
        throw changed;
    }
    if (!connected || !query_)
        throw BankError(QStringLiteral("题库没有打开"));
}

void QuestionBank::fail(const QSqlError &error)
{
    BankError e = BankError::fromSql(error);
    if (!e.fileChanged() || !changedPath_.isEmpty() || !connected)
        throw e;
    // Nothing more is read from or written to this file; the window is told once.
    changedPath_ = path_;
    connected = false;
    BankError changed(changedText(changedPath_), e.sqliteCode());
    changed.alreadyTold_ = bool(changeHandler_);
    if (changeHandler_)
        changeHandler_();
    throw changed;
}

QSqlQuery &QuestionBank::prepared(const QString &statement)
{
    requireConnection();
    if (preparedText_ != statement) {
        query_->finish();
        preparedText_.clear();
        if (!query_->prepare(statement))
            fail(query_->lastError());
        preparedText_ = statement;
    }
    return *query_;
}

void QuestionBank::execute(const QString &statement, const QVariantList &values)
{
    QSqlQuery &q = prepared(statement);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        fail(q.lastError());
}

// --- statements and the cursor --------------------------------------------------------

void QuestionBank::runQuery(const QString &statement, const QVariantList &values)
{
    execute(statement, values);
    QSqlQuery &q = *query_;
    const QSqlRecord rec = q.record();
    const int cId = rec.indexOf(QStringLiteral("ID"));
    const int cText = rec.indexOf(QStringLiteral("ti_neirong"));
    const int cAnswer = rec.indexOf(QStringLiteral("ti_daan"));
    const int cKind = rec.indexOf(QStringLiteral("daanleixing"));
    const int cImg = rec.indexOf(QStringLiteral("img"));
    const int cJiexi = rec.indexOf(QStringLiteral("jiexi"));
    const int cDui = rec.indexOf(QStringLiteral("dui"));
    const int cCuo = rec.indexOf(QStringLiteral("cuo"));
    const int cGong = rec.indexOf(QStringLiteral("gong"));
    // A value beyond int (written by another tool) reads as the nearest int, never wraps.
    const auto integer = [&q](int c) {
        return c < 0 ? 0 : int(std::clamp<qlonglong>(q.value(c).toLongLong(), INT_MIN, INT_MAX));
    };
    const auto text = [&q](int c) { return c < 0 ? QString() : q.value(c).toString(); };

    rows_.clear();
    cursor_ = 0;
    while (q.next()) {
        Question r;
        r.id = integer(cId);
        r.text = text(cText);
        r.rightAnswer = integer(cAnswer);
        r.kind = integer(cKind);
        r.picture = text(cImg);
        r.explanation = text(cJiexi);
        r.timesRight = integer(cDui);
        r.timesWrong = integer(cCuo);
        r.timesAnswered = integer(cGong);
        rows_.push_back(std::move(r));
    }
    q.finish();
}

std::vector<int> QuestionBank::readIds(const QString &statement, const QVariantList &values)
{
    // Column 0 of each row, without building a row per ID (20 000 rows: a list of ints).
    execute(statement, values);
    QSqlQuery &q = *query_;
    std::vector<int> ids;
    while (q.next())
        ids.push_back(int(std::clamp<qlonglong>(q.value(0).toLongLong(), INT_MIN, INT_MAX)));
    q.finish();
    rows_.clear();
    cursor_ = 0;
    return ids;
}

void QuestionBank::readRow()
{
    row = cursor_ < rows_.size() ? rows_[cursor_] : Question{};
}

void QuestionBank::nextRow()
{
    if (cursor_ < rows_.size())
        ++cursor_;
    readRow();
}

bool QuestionBank::atEnd() const
{
    return cursor_ >= rows_.size();
}

int QuestionBank::countRows()
{
    QSqlQuery &q = prepared(QStringLiteral("SELECT COUNT(*) FROM tiku;"));
    if (!q.exec() || !q.next())
        fail(q.lastError());
    const int n = q.value(0).toInt();
    q.finish();
    rows_.clear();
    cursor_ = 0;
    return n;
}

void QuestionBank::selectAll()
{
    runQuery(selectAllRows);
    readRow();
}

int QuestionBank::parseId(const QString &idText)
{
    bool ok = false;
    const int id = idText.trimmed().toInt(&ok);
    if (!ok)
        throw BankError(QStringLiteral("题目ID不是数字：") + idText);
    return id;
}

void QuestionBank::selectById(const QString &idText)
{
    runQuery(QStringLiteral("SELECT tiku.* FROM tiku WHERE ID=?"), {parseId(idText)});
    readRow();
}

QuestionBank &QuestionBank::fetchById(int id)
{
    selectById(QString::asprintf("%i", id));
    return *this;
}

void QuestionBank::search(const QString &text)
{
    rows_ = rowsById(searchIds(text));
    cursor_ = 0;
    readRow();
}

namespace {

// A word the trigram index can find: three characters or more, no LIKE wildcard, and not a
// possible ID (only a scan compares IDs as text).
bool indexedWord(const QString &text)
{
    if (text.toUcs4().size() < 3)
        return false;
    bool onlyIdCharacters = true;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_'))
            return false;
        if (!c.isDigit() && c != QLatin1Char('-'))
            onlyIdCharacters = false;
    }
    return !onlyIdCharacters;
}

} // namespace

std::vector<int> QuestionBank::searchIds(const QString &text)
{
    requireConnection();
    // The index narrows the rows; the same LIKE as the scan decides, so both find the same.
    if (text.isEmpty() && !text.isNull()) // a null text binds NULL and finds nothing
        // What '%%' matches, without comparing every text: every row with a text, a number
        // counting as one (the ID never matches an empty pattern; this SQLite's LIKE never
        // matches a blob). Text and numbers sort below every blob, NULL compares to nothing:
        // one comparison per row where typeof() IN (...) took a call and a lookup.
        return readIds(QStringLiteral("SELECT ID FROM tiku WHERE ti_neirong < x'' ORDER BY id"));
    if (indexedWord(text) && ensureWordIndex())
        return readIds(QStringLiteral("SELECT ID FROM tiku WHERE ID IN (SELECT rowid FROM tiku_fts WHERE "
                                      "ti_neirong LIKE '%' || ? || '%') AND ti_neirong LIKE '%' || ? || '%' "
                                      "ORDER BY id"),
                       {text, text});
    return readIds(QStringLiteral("SELECT ID FROM tiku WHERE CAST(ID AS TEXT) LIKE ? "
                                  "OR ti_neirong LIKE '%' || ? || '%' ORDER BY id"),
                   {text, text});
}

std::vector<Question> QuestionBank::rowsById(const std::vector<int> &ids)
{
    // One statement text for every block, so it is prepared once; a short block repeats its
    // last ID.
    constexpr int Block = 64;
    static const QString statement = [] {
        QString s = QStringLiteral("SELECT * FROM tiku WHERE ID IN (?");
        for (int i = 1; i < Block; ++i)
            s += QStringLiteral(",?");
        return s + QLatin1Char(')');
    }();
    std::vector<Question> out;
    out.reserve(ids.size());
    for (size_t start = 0; start < ids.size(); start += Block) {
        QVariantList values;
        for (size_t i = start; i < start + Block; ++i)
            values << ids[std::min(i, ids.size() - 1)];
        runQuery(statement, values);
        std::vector<Question> found = std::move(rows_);
        rows_.clear();
        const size_t end = std::min(start + Block, ids.size());
        for (size_t i = start; i < end; ++i) {
            const auto it = std::find_if(found.begin(), found.end(), [&](const Question &r) { return r.id == ids[i]; });
            if (it != found.end())
                out.push_back(*it);
        }
    }
    cursor_ = 0;
    return out;
}

void QuestionBank::prepareWordIndex()
{
    if (connected && wordIndex_ < 0 && !wordIndexBuild_)
        wordIndexBuild_ = std::make_unique<WordIndex>(connName_);
}

bool QuestionBank::ensureWordIndex()
{
    // A bank made by another tool has no index, or one out of step with tiku: it is made anew in
    // short steps between the window's events (a 100 000-question bank held the window two
    // seconds). The accessor's own edits keep it in step afterwards; the counters' updates never
    // touch it.
    if (wordIndex_ >= 0)
        return wordIndex_ == 1;
    prepareWordIndex();
    switch (wordIndexBuild_->state()) {
    case WordIndex::State::Building: return false;
    case WordIndex::State::Ready: wordIndex_ = 1; break;
    case WordIndex::State::Unusable: wordIndex_ = 0; break;
    }
    wordIndexBuild_.reset();
    return wordIndex_ == 1;
}

void QuestionBank::selectWrongRows()
{
    runQuery(QStringLiteral("SELECT *   FROM  `tiku` WHERE  `cuo` >0 "));
    readRow();
}

// --- bank keys ------------------------------------------------------------------------

QString QuestionBank::getKey(const QString &name)
{
    QSqlQuery &q = prepared(QStringLiteral("SELECT str_value FROM jiegou WHERE str_name=?"));
    q.bindValue(0, name);
    if (!q.exec())
        fail(q.lastError());
    const QString value = q.next() ? q.value(0).toString() : QString();
    q.finish();
    return value;
}

void QuestionBank::setKey(const QString &name, const QString &value)
{
    execute(QStringLiteral("update `jiegou` set `str_value`=?  where str_name=?"), {value, name});
}

QString QuestionBank::getFolder()
{
    const QString folder = getKey(QStringLiteral("mulu"));
    if (folder.isEmpty()) {
        if (reporter_)
            reporter_(Failure{QStringLiteral("出错,代码298")});
        return QStringLiteral("mingtudata");
    }
    return folder;
}

QString QuestionBank::getAuthor()
{
    return getKey(QStringLiteral("tikuZuoZhe"));
}
QString QuestionBank::getLink()
{
    return getKey(QStringLiteral("tikuRUL"));
}
QString QuestionBank::getLogo()
{
    return getKey(QStringLiteral("tikuLOGO"));
}
QString QuestionBank::getPassword()
{
    return getKey(QStringLiteral("CharMima"));
}
bool QuestionBank::isLocked()
{
    return getKey(QStringLiteral("isJiaMi")) == QLatin1String("1");
}
void QuestionBank::setFolder(const QString &value)
{
    setKey(QStringLiteral("mulu"), value);
}
void QuestionBank::setAuthor(const QString &value)
{
    setKey(QStringLiteral("tikuZuoZhe"), value);
}
void QuestionBank::setLink(const QString &value)
{
    setKey(QStringLiteral("tikuRUL"), value);
}
void QuestionBank::setLogo(const QString &value)
{
    setKey(QStringLiteral("tikuLOGO"), value);
}
void QuestionBank::setPassword(const QString &value)
{
    setKey(QStringLiteral("CharMima"), value);
}
void QuestionBank::setLocked(bool locked)
{
    setKey(QStringLiteral("isJiaMi"), locked ? QStringLiteral("1") : QStringLiteral("0"));
}

// --- question list --------------------------------------------------------------------

std::vector<int> QuestionBank::orderedIds(int kind, int limit)
{
    // SQLite sorts ties in row order, so ", ID" keeps the order the whole sorted table had.
    QString statement;
    switch (kind) {
    case MostWrong: statement = QStringLiteral("SELECT ID FROM tiku ORDER BY cuo DESC, ID LIMIT ?"); break;
    case LeastAnswered: statement = QStringLiteral("SELECT ID FROM tiku ORDER BY gong, ID LIMIT ?"); break;
    default: statement = QStringLiteral("SELECT ID FROM tiku ORDER BY ID LIMIT ?"); break;
    }
    return readIds(statement, {limit});
}

std::vector<int> QuestionBank::idsAtRanks(const std::vector<int> &ranks)
{
    // IDs without gaps (a bank nobody deleted from) give each rank's ID without reading them all.
    QSqlQuery &q = prepared(QStringLiteral("SELECT COUNT(*), MIN(ID), MAX(ID) FROM tiku"));
    if (!q.exec() || !q.next())
        throw BankError(q.lastError().text());
    const qint64 count = q.value(0).toLongLong(), first = q.value(1).toLongLong(), last = q.value(2).toLongLong();
    q.finish();
    const bool noGaps = count > 0 && last - first + 1 == count;
    const std::vector<int> all = noGaps ? std::vector<int>{} : orderedIds(ById, -1);
    std::vector<int> out;
    out.reserve(ranks.size());
    for (const int r : ranks) {
        if (r < 1 || r > count)
            out.push_back(0);
        else
            out.push_back(noGaps ? int(first + r - 1) : (size_t(r) <= all.size() ? all[size_t(r - 1)] : 0));
    }
    return out;
}

QuestionBank::Batch::Batch(QuestionBank &bank)
    : connection_(bank.connName_)
{
    // Without a connection there is nothing to batch; the writes report that themselves.
    if (bank.connected)
        open_ = QSqlDatabase::database(connection_, false).transaction();
}

QuestionBank::Batch::~Batch()
{
    if (open_)
        QSqlDatabase::database(connection_, false).rollback();
}

void QuestionBank::Batch::commit()
{
    if (!open_)
        return; // no transaction began: every write was already committed by itself
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.commit())
        throw BankError::fromSql(db.lastError());
    open_ = false;
}

void QuestionBank::countAnswer(int id, Counter counter)
{
    // Counters stop at the largest int: the trainer reads them as int.
    if (counter == Counter::Right)
        execute(QStringLiteral("UPDATE `tiku` SET `dui`=MIN(dui+1, 2147483647), `gong`=MIN(gong+1, 2147483647) "
                               "WHERE ( `ID` =? )"),
                {id});
    else
        execute(QStringLiteral("UPDATE `tiku` SET `cuo`=MIN(cuo+1, 2147483647), `gong`=MIN(gong+1, 2147483647) "
                               "WHERE ( `ID` =? )"),
                {id});
}

void QuestionBank::countAnswers(const QString &store, qint64 upTo, const std::vector<std::pair<int, Counter>> &counts)
{
    runTransaction([&] {
        for (const auto &[id, counter] : counts)
            countAnswer(id, counter);
        if (store.isEmpty())
            return;
        execute(QStringLiteral("CREATE TABLE IF NOT EXISTS counter_marks(store TEXT PRIMARY KEY,"
                               " upto INTEGER NOT NULL)"),
                {});
        execute(QStringLiteral("INSERT OR REPLACE INTO counter_marks(store, upto) VALUES(?,?)"), {store, upTo});
    });
}

qint64 QuestionBank::counterMark(const QString &store)
{
    requireConnection();
    QSqlDatabase db = QSqlDatabase::database(connName_, false);
    if (!db.tables().contains(QStringLiteral("counter_marks"), Qt::CaseInsensitive))
        return 0;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT upto FROM counter_marks WHERE store=?"));
    q.addBindValue(store);
    if (!q.exec())
        throw BankError(q.lastError().text());
    return q.next() ? q.value(0).toLongLong() : 0;
}

// --- row editing ----------------------------------------------------------------------

void QuestionBank::setTextField(const QString &name, const QString &value)
{
    if (name == QLatin1String("ti_neirong"))
        row.text = value;
    else if (name == QLatin1String("img"))
        row.picture = value;
    else if (name == QLatin1String("jiexi"))
        row.explanation = value;
}

void QuestionBank::setIntField(const QString &name, int value)
{
    if (name == QLatin1String("ti_daan"))
        row.rightAnswer = value;
    else if (name == QLatin1String("daanleixing"))
        row.kind = value;
}

QString QuestionBank::insertRow()
{
    execute(QStringLiteral("INSERT INTO `tiku`(`ti_neirong`,`ti_daan`,`daanleixing`,`img`,`jiexi`)"
                           "\t VALUES (?,?,?,?,?) "),
            {row.text, row.rightAnswer, row.kind, row.picture, row.explanation});
    QSqlQuery &q = prepared(QStringLiteral("SELECT ID  FROM tiku WHERE (ID = (SELECT MAX(ID)\t FROM tiku))"));
    if (!q.exec())
        fail(q.lastError());
    const QString id = q.next() ? q.value(0).toString() : QString();
    q.finish();
    syncWordIndex(id.toInt(), &row.text);
    return id;
}

void QuestionBank::syncWordIndex(int id, const QString *text)
{
    // A bank without the index yet gets it whole at its first search.
    QSqlQuery &q = prepared(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'tiku_fts'"));
    if (!q.exec() || !q.next())
        fail(q.lastError());
    const bool indexed = q.value(0).toInt() > 0;
    q.finish();
    if (!indexed)
        return;
    execute(QStringLiteral("DELETE FROM tiku_fts WHERE rowid = ?"), {id});
    if (text)
        execute(QStringLiteral("INSERT INTO tiku_fts(rowid, ti_neirong) VALUES (?, ?)"), {id, *text});
}

QString QuestionBank::addQuestion(int kind, const QString &text, int answer, const QString &picture,
                                  const QString &explanation)
{
    setTextField(QStringLiteral("ti_neirong"), text);
    setIntField(QStringLiteral("ti_daan"), answer);
    setIntField(QStringLiteral("daanleixing"), kind);
    setTextField(QStringLiteral("img"), picture);
    setTextField(QStringLiteral("jiexi"), explanation);
    return insertRow();
}

void QuestionBank::updateRow(const QString &idText)
{
    execute(QStringLiteral("update `tiku` set `ti_neirong`=?,  \t\t  `ti_daan`=?,\t\t  "
                           "`daanleixing`=?,\t\t  `img`=?,`jiexi`=?  where ID=?"),
            {row.text, row.rightAnswer, row.kind, row.picture, row.explanation, parseId(idText)});
    if (query_->numRowsAffected() > 0) // no row of that ID: nothing for the index either
        syncWordIndex(parseId(idText), &row.text);
}

void QuestionBank::changeQuestion(const QString &idText, int kind, const QString &text, int answer,
                                  const QString &picture, const QString &explanation)
{
    setTextField(QStringLiteral("ti_neirong"), text);
    setIntField(QStringLiteral("ti_daan"), answer);
    setIntField(QStringLiteral("daanleixing"), kind);
    setTextField(QStringLiteral("img"), picture);
    setTextField(QStringLiteral("jiexi"), explanation);
    updateRow(idText);
}

void QuestionBank::deleteRow(const QString &idText)
{
    execute(QStringLiteral("delete from tiku where ID=?"), {parseId(idText)});
    syncWordIndex(parseId(idText), nullptr);
}

void QuestionBank::runTransaction(const std::function<void()> &work)
{
    requireConnection();
    if (inTransaction_) {
        work();
        return;
    }
    // Its own statement object, so the accessor's prepared statement stays as it is.
    QSqlQuery control(QSqlDatabase::database(connName_, false));
    if (!control.exec(QStringLiteral("BEGIN IMMEDIATE")))
        fail(control.lastError());
    inTransaction_ = true;
    try {
        work();
        if (query_)
            query_->finish();
        if (!control.exec(QStringLiteral("COMMIT")))
            fail(control.lastError());
        inTransaction_ = false;
    } catch (...) {
        inTransaction_ = false;
        if (query_)
            query_->finish();
        control.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// --- chapters and topics --------------------------------------------------------------

std::vector<Question> QuestionBank::outline()
{
    runQuery(QStringLiteral("SELECT ID, daanleixing, img, ti_neirong, ti_daan FROM tiku ORDER BY ID"));
    std::vector<Question> rows = std::move(rows_);
    rows_.clear();
    cursor_ = 0;
    return rows;
}

QHash<int, QuestionBank::Tags> QuestionBank::readTags()
{
    requireConnection();
    QHash<int, Tags> tags;
    QSqlDatabase db = QSqlDatabase::database(connName_, false);
    if (!db.tables().contains(QStringLiteral("fenlei"), Qt::CaseInsensitive))
        return tags;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ID, zhangjie, zhuanti FROM fenlei")))
        return tags; // a table of another shape: the questions count as untagged
    while (q.next())
        tags.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toString()});
    return tags;
}

void QuestionBank::writeTags(int id, int chapter, const QString &topics)
{
    execute(QStringLiteral("CREATE TABLE IF NOT EXISTS fenlei(ID INTEGER PRIMARY KEY,"
                           " zhangjie INTEGER NOT NULL, zhuanti TEXT NOT NULL DEFAULT '')"),
            {});
    if (chapter == 0 && topics.isEmpty())
        execute(QStringLiteral("DELETE FROM fenlei WHERE ID=?"), {id});
    else
        execute(QStringLiteral("INSERT OR REPLACE INTO fenlei(ID, zhangjie, zhuanti) VALUES(?,?,?)"),
                {id, chapter, topics});
}
