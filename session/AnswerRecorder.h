// AnswerRecorder: the one place an answer is written, to the learner's store and the bank's counters.
#pragma once

#include "core/Failure.h"
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"

#include <functional>
#include <optional>

class Paper;
struct ExamSnapshot;
struct ListEntry;
struct SysRecord;

// One order for every write, and one way to agree after a crash: the store first, in one
// transaction with what the answer or the exam owes the other files (the bank's counts, the
// paper for sys.dat's history); then the bank, its counts with the store's mark in one
// transaction; then sys.dat. A crash anywhere leaves the other files behind the store, never
// ahead, and catchUp brings them up to it at the next start. Without a store the bank is written
// directly, as before there was one.
class AnswerRecorder
{
public:
    // The store may be null (nothing of the learner's is kept then).
    AnswerRecorder(QuestionBank &bank, ProgressStore *store);

    // Told once, the first time the bank's counters cannot be written; the answers are judged
    // and shown all the same.
    void setFailureReporter(FailureReporter reporter) { reporter_ = std::move(reporter); }
    ProgressStore *store() const { return store_; }

    // A first answer, once per entry: the entry is settled (judged, counted) before anything is
    // written, so a failed write never leaves it unjudged; then the store (the answer under
    // storeMode with its count owed; without a mode only the count) and the bank's counter.
    void record(ListEntry &entry, bool right, std::optional<ProgressStore::Mode> storeMode);
    // A mock exam's first answer: settled as record() does, then the exam saved with it (saved,
    // when the exam still runs) and its count owed in one write of the store, then the count.
    void recordExamAnswer(ListEntry &entry, bool right, const std::optional<ExamSnapshot> &saved);
    // Saves a running exam; false when there is no store to save it in (the caller saves it
    // on a connection of its own).
    bool saveExam(const ExamSnapshot &saved);

    // The mock exam's hand-in: each right answer counted in the bank again, the paper in sys.dat's
    // exam history, the answers and the result in the store, which drops the saved exam in that
    // transaction. The history is written on a worker thread while the counters commit; a full
    // history or a failed write comes back in after, to be told after the score.
    struct MockHandIn
    {
        int score = 0;
        Failures after;
    };
    MockHandIn recordMockHandIn(Paper &paper, int seconds, SysRecord *sys);

    // A handed-in paper's first answers and result in the store, with its saved exam (of kind)
    // dropped, in one transaction.
    bool recordPaper(const Paper &paper, ProgressStore::Mode mode, ProgressStore::ExamKind kind, int score,
                     int seconds);

    // At a bank's open: what a crash left in the store that the open bank's counters and sys.dat's
    // history have not taken, taken now. A bank that cannot be written keeps what it is owed for
    // a later start, without a word (the first answer tells it). What to tell comes back.
    Failures catchUp(SysRecord *sys);

private:
    static QList<ProgressStore::PaperAnswer> answersOf(const Paper &paper);
    bool storeReady() const;
    // Counts in the bank with the store's mark when owing says what it is, else unmarked.
    void countInBank(const QList<ProgressStore::Count> &counts, const ProgressStore::Owing &owing);
    // Runs a write to the bank; a failure is told once, in words, and the caller goes on.
    bool write(const std::function<void()> &work);

    QuestionBank &bank_;
    ProgressStore *store_;
    FailureReporter reporter_;
    bool warned_ = false;
};
