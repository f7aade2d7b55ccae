// QuestionBank: the one accessor through which the trainer and the editor read and write a bank.
#pragma once

#include "core/Failure.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;
class WordIndex;

// A statement that failed, or an operation on a bank that is not open. Its message is in the
// learner's words; SQLite's own text goes to the log only.
class BankError : public std::runtime_error
{
public:
    explicit BankError(const QString &message, int sqliteCode = 0);
    // A statement SQLite refused, in words for the learner.
    static BankError fromSql(const QSqlError &error);
    QString message() const;
    // Why a write failed, in words for the learner ("题库文件是只读的" ...).
    QString reason() const;
    int sqliteCode() const { return sqliteCode_; }
    // The file was cut short, replaced or damaged while it was open.
    bool fileChanged() const;
    // The bank's change handler has been told of it (and shows it): nobody else need.
    bool alreadyTold() const { return alreadyTold_; }

private:
    friend class QuestionBank;
    int sqliteCode_ = 0;
    bool alreadyTold_ = false;
};

// A bank that opens but is refused for what it holds (columns missing, code of its own, IDs
// beyond int): its message says why.
class BankRefusal : public BankError
{
public:
    using BankError::BankError;
};

// The current row of the accessor: the columns of tiku by their role (ID, daanleixing, ti_neirong,
// ti_daan, img, jiexi, and the counters dui, cuo and gong).
struct Question
{
    int id = 0;
    int kind = 0;
    QString text;
    int rightAnswer = 0;
    QString picture;
    QString explanation;
    int timesRight = 0;
    int timesWrong = 0;
    int timesAnswered = 0;
};

class QuestionBank
{
public:
    // The writes made while it lives form one transaction, so a batch of counters waits on
    // the disk once; they are kept by commit() and rolled back without it.
    class Batch
    {
    public:
        explicit Batch(QuestionBank &bank);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        void commit();

    private:
        QString connection_;
        bool open_ = false;
    };

    // Orders of a question list (Paper::build), and the random paper.
    enum ListKind { ById = 10, MostWrong = 11, LeastAnswered = 12, RandomPaper = 13 };
    static constexpr int MaxPaper = 100;
    // A list never asks for more entries than this, whatever a settings file says.
    static constexpr int MaxList = 100000;
    static const QString FallbackBank; // "mingtudata/小车.stk"

    QuestionBank();
    ~QuestionBank();
    QuestionBank(const QuestionBank &) = delete;
    QuestionBank &operator=(const QuestionBank &) = delete;

    Question row;
    bool connected = false;
    int openFailures = 0;

    // What an open did: whether a bank is open (the one asked for, or the fallback after a
    // failure), the failures to show in their order, and whether the program must end now (a
    // third failure in this bank's life ends it with code 0 and no word).
    struct Opening
    {
        bool opened = false;
        bool gaveUp = false;
        Failures failures;
        explicit operator bool() const { return opened; }
    };

    // Told of a failure that does not stop the work (an empty picture folder key, read as
    // "mingtudata"); without one nothing is said.
    void setFailureReporter(FailureReporter reporter) { reporter_ = std::move(reporter); }

    // The questions of the bank file at path, read on a connection of its own without opening
    // the bank; -1 when it is missing, not a bank, or holds code of its own.
    static int questionCount(const QString &path);

    // Connection.
    Opening open(const QString &path);
    void close();
    QString path() const { return path_; }
    // The connection's name (a new one at each open), for readers of the same file.
    QString connectionName() const { return connName_; }

    // Told once when the open bank's file changes under it (cut short, replaced, damaged): the
    // statement that found it fails with fileChanged(), as does every later one, and the bank
    // reads as closed. The handler decides when to call openFallbackAfterChange().
    void setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }
    // Opens the fallback bank after a change; its failures start with the one message about it.
    Opening openFallbackAfterChange();

    // Statements and the cursor. Statements are the accessor's own texts; values are bound.
    void runQuery(const QString &statement, const QVariantList &values = {});
    void readRow();
    void nextRow();
    bool atEnd() const;
    int countRows();
    void selectAll();
    void selectById(const QString &idText);
    QuestionBank &fetchById(int id);
    void search(const QString &text);
    // IDs that search(text) finds, in its order, without reading the rows. A word is looked up
    // in the bank's word index once it is in step; until then (the first search starts making
    // it) the texts are scanned, with the same result.
    std::vector<int> searchIds(const QString &text);
    // Starts bringing the word index in step between the events to come, for the searches.
    void prepareWordIndex();
    // Whether searches look words up in the index now (starting it when not yet started).
    bool wordIndexInStep() { return ensureWordIndex(); }
    // The rows of these IDs in the order given (missing IDs are left out).
    std::vector<Question> rowsById(const std::vector<int> &ids);
    void selectWrongRows();

    // Bank keys.
    QString getKey(const QString &name);
    void setKey(const QString &name, const QString &value);
    QString getFolder();
    QString getAuthor();
    QString getLink();
    QString getLogo();
    QString getPassword();
    bool isLocked();
    void setFolder(const QString &value);
    void setAuthor(const QString &value);
    void setLink(const QString &value);
    void setLogo(const QString &value);
    void setPassword(const QString &value);
    void setLocked(bool locked);

    // The IDs of the first limit questions in the order of a list kind (ById, MostWrong,
    // LeastAnswered); a negative limit takes them all.
    std::vector<int> orderedIds(int kind, int limit);
    // The IDs at these ranks (1-based) in ID order; a rank past the last question gives 0.
    std::vector<int> idsAtRanks(const std::vector<int> &ranks);

    // Chapters and topics (table fenlei): a bank without the table reads as untagged.
    struct Tags
    {
        int chapter = 0;
        QString topics; // "a,b" as stored
    };
    // Every question's ID, kind, picture, text and answer, in ID order (for filters and counts).
    std::vector<Question> outline();
    QHash<int, Tags> readTags();
    // Creates fenlei when the bank lacks it; no chapter and no topic removes the row.
    void writeTags(int id, int chapter, const QString &topics);
    // The two counters of an answer: dui (right) or cuo (wrong), and gong with either.
    enum class Counter { Right, Wrong };
    void countAnswer(int id, Counter counter);
    // Answers the learner's store named store (ProgressStore::identity) owed this bank, counted in
    // one transaction with upTo, the number of the last of them, kept as the store's mark (table
    // counter_marks): after a crash the bank holds the counts and the mark, or neither. Without a
    // store name nothing is marked.
    void countAnswers(const QString &store, qint64 upTo, const std::vector<std::pair<int, Counter>> &counts);
    // The number of the last count this bank took from that store; 0 when none.
    qint64 counterMark(const QString &store);

    // Row editing.
    void setTextField(const QString &name, const QString &value);
    void setIntField(const QString &name, int value);
    QString insertRow();
    QString addQuestion(int kind, const QString &text, int answer, const QString &picture, const QString &explanation);
    void updateRow(const QString &idText);
    void changeQuestion(const QString &idText, int kind, const QString &text, int answer, const QString &picture,
                        const QString &explanation);
    void deleteRow(const QString &idText);

    // One operation of the editor as one transaction: all of its writes land or none do. It
    // starts by taking the write lock (waiting while another program writes), so two writers
    // never meet half-way. A nested call is part of the outer one.
    void runTransaction(const std::function<void()> &work);
    // How long a statement waits for a bank another program is writing before it fails.
    static constexpr int BusyTimeoutMs = 10000;

private:
    void openInto(const QString &path, Opening &opening);
    void requireConnection() const;
    void probeReadable(const QSqlDatabase &db, const QString &name);
    void checkContent(const QSqlDatabase &db, const QString &name);
    [[noreturn]] void fail(const QSqlError &error);
    void syncWordIndex(int id, const QString *text);
    QSqlQuery &prepared(const QString &statement);
    void execute(const QString &statement, const QVariantList &values);
    std::vector<int> readIds(const QString &statement, const QVariantList &values = {});
    static int parseId(const QString &idText);
    bool ensureWordIndex();

    FailureReporter reporter_;
    std::function<void()> changeHandler_;
    QString changedPath_; // the file that changed under the connection, until the next open
    QString connName_;
    QString path_;
    std::unique_ptr<QSqlQuery> query_;
    QString preparedText_;
    // Rows of the last row-returning statement, read whole so no reader is left open on the
    // file (an open reader would hold back commits of this and other processes).
    std::vector<Question> rows_;
    size_t cursor_ = 0;

    int wordIndex_ = -1; // tiku_fts: -1 not checked yet on this connection, 0 unusable, 1 ready
    std::unique_ptr<WordIndex> wordIndexBuild_; // while wordIndex_ is -1
    bool inTransaction_ = false;
};
