// Recording answers: the learner's store first, then the bank's counters, then sys.dat.
#include "session/AnswerRecorder.h"

#include "core/ExamSnapshot.h"
#include "core/SysRecord.h"
#include "session/Paper.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

QString snapshotName(ProgressStore::ExamKind kind)
{
    return kind == ProgressStore::ExamKind::Mock ? QStringLiteral("mock") : QStringLiteral("fullscreen");
}

// The entry judged and counted in memory, as the bank will count it.
void settle(ListEntry &e, bool right)
{
    const auto bump = [](int &n) {
        if (n < INT_MAX)
            ++n;
    };
    e.firstRight = right;
    e.recorded = true;
    bump(e.timesAnswered);
    bump(right ? e.timesRight : e.timesWrong);
}

} // namespace

AnswerRecorder::AnswerRecorder(QuestionBank &bank, ProgressStore *store)
    : bank_(bank)
    , store_(store)
{}

bool AnswerRecorder::storeReady() const
{
    return store_ && store_->available() && bank_.connected;
}

bool AnswerRecorder::write(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const BankError &error) {
        if (error.alreadyTold())
            return false; // the bank changed under the window, which is telling of it
        if (!warned_ && reporter_) {
            warned_ = true;
            reporter_(Failure{
                QStringLiteral("答题结果无法保存：%1。答案照常判断和显示，但不会记入题库。").arg(error.reason())});
        }
        return false;
    }
}

void AnswerRecorder::countInBank(const QList<ProgressStore::Count> &counts, const ProgressStore::Owing &owing)
{
    if (counts.isEmpty())
        return;
    std::vector<std::pair<int, QuestionBank::Counter>> bumps;
    for (const ProgressStore::Count &c : counts)
        bumps.emplace_back(c.id, c.right ? QuestionBank::Counter::Right : QuestionBank::Counter::Wrong);
    const QString marked = owing.lastCount > 0 ? store_->identity() : QString();
    write([&] { bank_.countAnswers(marked, owing.lastCount, bumps); });
}

void AnswerRecorder::record(ListEntry &e, bool right, std::optional<ProgressStore::Mode> storeMode)
{
    if (e.recorded)
        return;
    settle(e, right);
    const QList<ProgressStore::Count> counts{{e.id, right}};
    ProgressStore::Owing owing;
    if (storeReady() && e.id != 0) {
        const ProgressStore::Owed owed{bank_.path(), counts, std::nullopt};
        if (storeMode)
            store_->recordAnswer(ProgressStore::bankName(bank_.path()), e.id,
                                 ProgressStore::fingerprint(e.text, e.rightAnswer), e.given, right, *storeMode, owed,
                                 &owing);
        else
            store_->owe(owed, &owing);
    }
    countInBank(counts, owing);
}

void AnswerRecorder::recordExamAnswer(ListEntry &e, bool right, const std::optional<ExamSnapshot> &saved)
{
    if (e.recorded)
        return;
    settle(e, right);
    const QList<ProgressStore::Count> counts{{e.id, right}};
    ProgressStore::Owing owing;
    if (storeReady() && e.id != 0) {
        const ProgressStore::Owed owed{bank_.path(), counts, std::nullopt};
        if (saved)
            store_->saveExam(*saved, owed, &owing);
        else
            store_->owe(owed, &owing);
    } else if (saved) {
        ExamSnapshotStore().save(*saved);
    }
    countInBank(counts, owing);
}

bool AnswerRecorder::saveExam(const ExamSnapshot &saved)
{
    if (!store_ || !store_->available())
        return false;
    store_->saveExam(saved);
    return true;
}

AnswerRecorder::MockHandIn AnswerRecorder::recordMockHandIn(Paper &paper, int seconds, SysRecord *sys)
{
    MockHandIn result;
    QList<ProgressStore::Count> counts; // each right answer once more
    for (int i = 1; i <= paper.count(); ++i) {
        ListEntry &e = paper.item(i);
        if (e.given != e.rightAnswer)
            continue;
        ++result.score;
        e.firstRight = true;
        counts.append({e.id, true});
    }
    std::optional<HistoryPaper> kept;
    if (sys)
        kept = historyPaper(sys, result.score, paper.history());

    ProgressStore::Owing owing;
    const bool stored = storeReady()
                        && store_->recordPaper(
                            ProgressStore::bankName(paper.bankPath()), answersOf(paper), ProgressStore::Mode::Mock,
                            paper.count(), result.score, seconds, ProgressStore::ExamKind::Mock,
                            snapshotName(ProgressStore::ExamKind::Mock), {bank_.path(), counts, kept}, &owing);
    if (!stored)
        ExamSnapshotStore().discard(snapshotName(ProgressStore::ExamKind::Mock));

    // The history goes to sys.dat, from the file as it is, while the bank counts: the learner
    // waits for the slower of the two disk writes, not for their sum.
    bool full = false;
    std::optional<SysWriteAhead> history;
    if (kept) {
        history.emplace(*sys, [&kept, &full](SysRecord &onDisk) {
            if (!holdsPaper(onDisk, *kept) && !addPaper(&onDisk, *kept))
                full = true;
        });
    }
    countInBank(counts, owing);
    const int historyWrite = history ? history->wait() : 0;
    if (history)
        history->takeInto(sys);
    if (stored && owing.paper > 0 && historyWrite == 0)
        store_->forgetPaper(owing.paper);
    if (full)
        result.after << historyFullFailure();
    if (const auto failure = sysWriteFailure(historyWrite))
        result.after << *failure;
    return result;
}

QList<ProgressStore::PaperAnswer> AnswerRecorder::answersOf(const Paper &paper)
{
    QList<ProgressStore::PaperAnswer> answers;
    for (int i = 1; i <= paper.count(); ++i) {
        const ListEntry &e = paper.item(i);
        if (e.id == 0 || e.given == 0)
            continue; // an unanswered question was not answered, right or wrong
        answers.append({e.id, ProgressStore::fingerprint(e.text, e.rightAnswer), e.given, e.given == e.rightAnswer});
    }
    return answers;
}

bool AnswerRecorder::recordPaper(const Paper &paper, ProgressStore::Mode mode, ProgressStore::ExamKind kind, int score,
                                 int seconds)
{
    const bool stored = store_ && store_->available()
                        && store_->recordPaper(ProgressStore::bankName(paper.bankPath()), answersOf(paper), mode,
                                               paper.count(), score, seconds, kind, snapshotName(kind));
    if (!stored)
        ExamSnapshotStore().discard(snapshotName(kind));
    return stored;
}

Failures AnswerRecorder::catchUp(SysRecord *sys)
{
    Failures told;
    if (!storeReady())
        return told;
    const QString me = store_->identity();
    if (me.isEmpty())
        return told;

    // The bank's counters, from the first count after its mark for this store.
    qint64 mark = 0;
    try {
        mark = bank_.counterMark(me);
    } catch (const BankError &) {
        mark = -1; // a bank that cannot be read for it: left for a later start
    }
    if (mark > store_->lastCountNumber()) {
        // The store is older than its bank (a backup put back): what it holds for the bank was
        // taken before, and its next counts are numbered past the bank's mark.
        store_->numberCountsPast(bank_.path(), mark);
    } else if (mark >= 0) {
        const QList<ProgressStore::OwedCount> owed = store_->countsOwed(bank_.path(), mark);
        qint64 upTo = mark;
        if (!owed.isEmpty()) {
            std::vector<std::pair<int, QuestionBank::Counter>> bumps;
            for (const ProgressStore::OwedCount &c : owed)
                bumps.emplace_back(c.count.id,
                                   c.count.right ? QuestionBank::Counter::Right : QuestionBank::Counter::Wrong);
            try {
                bank_.countAnswers(me, owed.last().number, bumps);
                upTo = owed.last().number;
            } catch (const BankError &) {
                // Kept owed for a later start; the first answer tells the learner.
            }
        }
        store_->forgetCounts(bank_.path(), upTo);
    }

    // sys.dat's history: a paper the store holds and the file does not.
    if (!sys)
        return told;
    for (const ProgressStore::OwedPaper &owed : store_->papersOwed()) {
        bool full = false;
        const std::optional<Failure> failure = updateSys(sys, [&owed, &full](SysRecord &onDisk) {
            if (!holdsPaper(onDisk, owed.paper) && !addPaper(&onDisk, owed.paper))
                full = true;
        });
        if (failure) {
            told << *failure; // kept for the next start
            break;
        }
        if (full)
            told << historyFullFailure();
        store_->forgetPaper(owed.number);
    }
    return told;
}
