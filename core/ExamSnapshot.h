// ExamSnapshot: the state of a running exam, kept in the learner's store so a crash loses none of it.
#pragma once

#include <QString>

#include <optional>
#include <vector>

class QuestionBank;

struct ExamSnapshot
{
    QString exam;             // "mock" or "fullscreen"
    QString bank;             // the bank's path as the program opened it
    std::vector<int> ids;     // the paper, in order
    std::vector<int> answers; // one per question, 0 = not answered
    int current = 1;          // the question on show
    int secondsUsed = 0;      // exam time spent while the program ran
    bool official = false;    // drawn and run under 官方考试规则
    bool autoNext = true;     // 自动进入下一题 as the candidate left it
    qint64 savedAt = 0;       // wall-clock seconds since the epoch

    // A saved exam older than this is not offered again.
    static constexpr qint64 MaxAgeSeconds = 24 * 3600;

    // Whether the open bank still holds the paper; otherwise why not, in one line.
    bool fits(QuestionBank &bank, QString *why) const;
};

class QSqlDatabase;

// The saved exams of the learner's store, one of each kind (table unfinished_exam of
// mingtudata/progress.db), on a connection the caller holds: the store's own, inside the
// transaction that records what the exam did, or ExamSnapshotStore's.
namespace ExamSnapshots {
// Makes the table, or brings one of an older shape (a single slot the two exams shared, or no
// 自动进入下一题) to this one with its exam kept. Inside the caller's transaction.
bool prepare(const QSqlDatabase &db);
// Replaces the saved exam of its kind in one statement: a kill leaves the old one or the new one.
bool write(const QSqlDatabase &db, const ExamSnapshot &snapshot);
bool remove(const QSqlDatabase &db, const QString &exam);
// The saved exam of that kind, if any. A row that cannot be read is removed, and why is given
// in one line.
std::optional<ExamSnapshot> read(const QSqlDatabase &db, const QString &exam, QString *damaged);
} // namespace ExamSnapshots

// The saved exams on a connection of their own. Every call reports failure by its result, never
// by throwing.
class ExamSnapshotStore
{
public:
    explicit ExamSnapshotStore(const QString &path = QStringLiteral("mingtudata/progress.db"));
    ~ExamSnapshotStore();
    ExamSnapshotStore(const ExamSnapshotStore &) = delete;
    ExamSnapshotStore &operator=(const ExamSnapshotStore &) = delete;

    bool save(const ExamSnapshot &snapshot);
    std::optional<ExamSnapshot> load(const QString &exam, QString *damaged = nullptr);
    // Removes the saved exam of that kind; the other kind's stays.
    bool discard(const QString &exam);

private:
    bool open();
    QString connection_;
    QString path_;
    bool ready_ = false;
};
