// ProgressStore: the learner's own record (mingtudata/progress.db) of answers, favourites,
// spaced review and exam results, kept beside the banks and never inside them.
#pragma once

#include "core/Failure.h"
#include "core/SysRecord.h"
#include "core/MemoryFit.h"
#include "core/MemoryModel.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QObject;
class QSqlDatabase;
class QThread;
struct ExamSnapshot;

class ProgressStore
{
public:
    // How an answer was given; stored as the text of modeName().
    enum class Mode { Practice, Topic, Review, Mock, Exam };
    // Which exam a result comes from; stored as "mock" or "fullscreen".
    enum class ExamKind { Mock, FullScreen };

    // Review boxes: days until a question in box n (1-based) is due again.
    static constexpr int BoxDays[] = {1, 2, 4, 8};
    static constexpr int BoxCount = 4;

    struct ReviewState
    {
        int box = 1;      // 1..BoxCount
        QDate due;        // the day it is asked again
        qint64 since = 0; // when it (last) entered the book, seconds since the epoch
        bool mastered = false;
        QString fingerprint;
    };

    // The learner's totals for one question of one bank (all modes together).
    struct QuestionStats
    {
        int answered = 0;
        int right = 0;
        qint64 last = 0; // time of the last answer
        QString fingerprint;
        QString history; // the `answered` answers, oldest first: '1' right, '0' wrong
    };

    struct ExamResult
    {
        qint64 time = 0;
        QString bank;
        int size = 0;
        int score = 0;
        int seconds = 0;
        ExamKind kind = ExamKind::Mock;
    };

    // Own: the window's store, checked at open (a damaged file is set aside) and its tables made or
    // brought up to date. Helper: a second connection to a store its owner has opened, for work off
    // the window's thread; it checks and changes nothing at open and tells nothing.
    enum class Connection { Own, Helper };

    // The store opens (and is created) on first use, at path relative to the working folder.
    explicit ProgressStore(const QString &path = defaultPath(), Connection connection = Connection::Own);
    ~ProgressStore();
    ProgressStore(const ProgressStore &) = delete;
    ProgressStore &operator=(const ProgressStore &) = delete;

    static QString defaultPath(); // "mingtudata/progress.db"
    // The name answers are filed under: the bank's file name ("小车.stk").
    static QString bankName(const QString &bankPath);
    // Hex digest of a question's text and right answer: an edited question starts fresh.
    static QString fingerprint(const QString &text, int answer);
    static QString modeName(Mode mode);

    // Wall clock in seconds since the epoch; tests move it to other days.
    static qint64 now();
    static QDate today();
    static void setClock(std::function<qint64()> clock);

        // Told, in words for the learner, when the store is damaged (and set aside) or cannot be
    // written; without one nothing is said.
    void setFailureReporter(FailureReporter reporter) { reporter_ = std::move(reporter); }

    // Opens on first call. False when the store cannot be used (after one message);
    // every other call then does nothing and reads as empty. Opening reads the file's header
    // and schema only; the whole file is read by checkInBackground.
    bool available();

    // Reads the whole file once on a worker thread (PRAGMA quick_check on a connection of its
    // own), off the start: call it once the first question is on the screen. A damaged file is
    // then set aside and replaced as at open, on this thread; `checked` follows with whether
    // it was. Later calls do nothing.
    void checkInBackground(std::function<void(bool damaged)> checked = {});

    enum class Health { Sound, Damaged, Unknown };
    // The whole file's state; blocks, from any thread.
    static Health checkFile(const QString &path);
    // Whether the open will change the file's layout (an older program's store: a table or column
    // to add, its stamp); false for a missing file or one that cannot be read.
    static bool openWouldMigrate(const QString &path);

    QString path() const { return path_; }
    QString connectionName() const { return connName_; }

    // The bank's counters and sys.dat's exam history follow this store: what they are still to
    // take is written here, in the transaction that records the answer or the exam, then taken;
    // whatever a crash left untaken is taken at the next start (AnswerRecorder::catchUp). The
    // counts are numbered in one sequence of the store, and a bank keeps, with its counters, the
    // number of the last count it took from this store (QuestionBank::counterMark), so that
    // nothing is counted twice. Commits are synced before the other files are written: a power
    // cut cannot take from the store what they have taken.
    struct Count
    {
        int id = 0;
        bool right = false;
    };
    struct Owed
    {
        QString bankPath; // the bank whose counters take the counts, as it was opened
        QList<Count> counts;
        std::optional<HistoryPaper> paper; // a mock exam's paper for the history
    };
    // The numbers a write gave what it owes (0: nothing of that).
    struct Owing
    {
        qint64 lastCount = 0;
        qint64 paper = 0;
    };
    struct OwedCount
    {
        qint64 number = 0;
        Count count;
    };
    struct OwedPaper
    {
        qint64 number = 0;
        HistoryPaper paper;
    };
    // This store's name in the banks' marks, made with it.
    QString identity();
    // Counts owed to the bank at bankPath numbered after `after`, in order.
    QList<OwedCount> countsOwed(const QString &bankPath, qint64 after);
    // The highest number a count was ever given (0: none).
    qint64 lastCountNumber();
    bool forgetCounts(const QString &bankPath, qint64 upTo);
    // A store older than its bank (the bank's mark is beyond the store's numbers: a backup put
    // back): what it still holds for the bank was taken before it was put back, so that is
    // forgotten, and the next counts are numbered past the mark to be told apart from those.
    bool numberCountsPast(const QString &bankPath, qint64 mark);
    QList<OwedPaper> papersOwed();
    bool forgetPaper(qint64 number);
    // Only what is owed, in a transaction of its own.
    bool owe(const Owed &owed, Owing *owing);

    // One first answer: an answers row, the question's totals, its review state and its memory,
    // and what it owes, in one transaction. Wrong: box 1, due tomorrow. Right on or after its due
    // day: next box; right in the last box: mastered, out of the book.
    bool recordAnswer(const QString &bank, int id, const QString &fingerprint, int given, bool right, Mode mode,
                      const Owed &owed = {}, Owing *owing = nullptr);
    // A running exam saved, with what its newest answer owes, in one transaction.
    bool saveExam(const ExamSnapshot &snapshot, const Owed &owed = {}, Owing *owing = nullptr);
    bool recordExam(const QString &bank, int size, int score, int seconds, ExamKind kind);
    // A handed-in paper: the first answer of each answered question, as recordAnswer keeps it,
    // and the exam's result, in one transaction: all of it is kept, or none (a hand-in waited on
    // a hundred transactions before).
    struct PaperAnswer
    {
        int id;
        QString fingerprint;
        int given;
        bool right;
    };
    // The exam's saved state (ExamSnapshot::exam) goes in the same transaction: a crash leaves
    // the exam to resume or its result, never neither.
    bool recordPaper(const QString &bank, const QList<PaperAnswer> &answers, Mode mode, int size, int score,
                     int seconds, ExamKind kind, const QString &endsExam = QString(), const Owed &owed = {},
                     Owing *owing = nullptr);
    QList<ExamResult> examResults(const QString &bank = QString());

    // An answer the store has kept (by recordAnswer, or one of a recordPaper's), told after its
    // commit to each listener, on this thread: a summary kept beside the store follows it there
    // instead of reading the totals again.
    struct KeptAnswer
    {
        QString bank;
        int id = 0;
        QString fingerprint;
        bool right = false;
        qint64 time = 0;
    };
    using AnswerListener = std::function<void(const KeptAnswer &)>;
    // Returns the token that removes it.
    int addAnswerListener(AnswerListener listener);
    void removeAnswerListener(int token);

    // Favourites.
    bool isFavourite(const QString &bank, int id);
    bool setFavourite(const QString &bank, int id, const QString &fingerprint, bool on);
    QList<int> favourites(const QString &bank);

    // Review book.
    std::optional<ReviewState> reviewState(const QString &bank, int id);
    // IDs due today or earlier, oldest due first (then longest in the book), with their
    // fingerprints so the caller can drop questions edited since.
    QList<QPair<int, QString>> dueQuestions(const QString &bank);
    int dueCount(const QString &bank);
    int masteredCount(const QString &bank);
    bool removeFromReview(const QString &bank, int id);

    // Totals of every question of the bank the learner has answered.
    QHash<int, QuestionStats> questionStats(const QString &bank);

    // A stock question an upgrade has revised. With its answer unchanged the learner's record
    // follows it to the new text; with a new answer its totals and review start again, and its
    // past answers stay as they were, the history of the old question. A favourite stays one.
    struct Revision
    {
        int id;
        QString oldFingerprint;
        QString newFingerprint;
        bool answerChanged;
    };
    // All the bank's revisions in one transaction; running them again changes nothing more.
    bool reviseQuestions(const QString &bank, const QList<Revision> &revisions);

    // The memory model's state of each question of the bank the learner has answered, with the
    // fingerprint of the text it was answered as (a question edited since has none that counts).
    struct MemoryRow
    {
        MemoryModel::State state;
        QString fingerprint;
    };
    QHash<int, MemoryRow> memory(const QString &bank);

    // The model's parameters: the learner's own once a fit of them has been kept, else the defaults;
    // fitDay: the Julian day of the last fit (0: never).
    struct MemoryParameters
    {
        MemoryModel::Parameters w = MemoryModel::defaultParameters();
        bool fitted = false;
        qint64 fitDay = 0;
    };
    MemoryParameters memoryParameters();

    // The day's fit of the parameters to every answer of the store: at most once a day, once there
    // are enough answers. A fit kept (or given up for the defaults) rebuilds every question's memory
    // from the log with the new parameters, in one transaction with the parameters. It reads no
    // clock: the caller gives the day. Meant for a Helper connection on a worker thread; settings.stop
    // ends it early, writing nothing.
    enum class Refit { NotDue, TooFewAnswers, Fitted, Defaults, Stopped, Failed };
    Refit refitMemory(qint64 day, const MemoryFit::Settings &settings = {});

    // The memory brought up to the answer log when the log holds answers it has not taken (a store
    // from before the memory table, or one an older trainer answered in since): every question's
    // memory replayed from its answers, once. The window's writes wait only for the rows to be
    // written. Meant, like the refit, for a Helper connection after the start; true when nothing
    // was missing or the replay was kept.
    bool catchUpMemory();

private:
    bool open();
    bool createTables();
    bool addHistories();
    bool makeIdentity();
    // The statement prepared for this connection, or null when it cannot be.
    QSqlQuery *prepared(const QString &statement);
    bool exec(const QString &statement, const QVariantList &values = {});
    // The writes of one answer and of one exam, inside a transaction the caller holds.
    bool writeAnswer(const QString &bank, int id, const QString &fingerprint, int given, bool right, Mode mode,
                     qint64 time, qint64 day);
    bool writeExam(const QString &bank, int size, int score, int seconds, ExamKind kind, qint64 time);
    bool writeOwed(const Owed &owed, Owing *owing);
    // Runs writes in one transaction (BEGIN IMMEDIATE … COMMIT); a failure is told once and
    // stops the recording, as fail() does.
    bool inTransaction(const QString &what, const std::function<bool()> &writes);
    // The memory tables (ProgressStoreMemory.cpp), made inside a transaction the caller holds. The
    // open reads nothing of the answer log: catchUpMemory() does, after the start.
    bool addMemory();
    // The memory table replaced by rows (by bank and question), taken from the log up to logPosition.
    bool writeMemoryRows(const QHash<QString, QHash<int, MemoryRow>> &rows, qint64 logPosition);
    // One answer's review of the question's memory.
    bool writeMemory(const QString &bank, int id, const QString &fingerprint, bool right, qint64 time);
        void fail(const QString &what);
    void report(const QString &message) const;
    // Sets the file aside and says so: damaged, or (why not empty) of another shape. Its newest
    // good backup, if any and mayRestore, takes its place.
    void setAsideDamaged(const QString &why = QString(), bool mayRestore = true);
    void closeConnection();
    void replaceDamaged();

    QString path_;
    QString connName_;
    QHash<QString, QSqlQuery> statements_; // by prepared(), for this connection
    QString identity_;
        FailureReporter reporter_;
    Connection connection_;
    bool tried_ = false;
    bool usable_ = false;
    std::vector<std::pair<int, AnswerListener>> answerListeners_;
    int nextListener_ = 0;
    void tellKept(const KeptAnswer &answer) const;
    std::unique_ptr<QThread> checker_;
    std::unique_ptr<QObject> checkerContext_; // receives the verdict; gone with the store
};
