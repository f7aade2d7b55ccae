// Recording answers: the learner's store first, then the bank's counters.
#include "session/AnswerRecorder.h"

#include "core/SysRecord.h"
#include "session/Paper.h"

#include <climits>
#include <optional>

AnswerRecorder::AnswerRecorder(QuestionBank &bank, ProgressStore *store)
    : bank_(bank)
    , store_(store)
{}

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

void AnswerRecorder::record(ListEntry &e, bool right, std::optional<ProgressStore::Mode> storeMode)
{
    if (e.recorded)
        return;
    if (storeMode && store_ && bank_.connected && e.id != 0)
        store_->recordAnswer(ProgressStore::bankName(bank_.path()), e.id,
                             ProgressStore::fingerprint(e.text, e.rightAnswer), e.given, right, *storeMode);
    const auto bump = [](int &n) {
        if (n < INT_MAX)
            ++n;
    };
    e.firstRight = right;
    e.recorded = true;
    bump(e.timesAnswered);
    bump(right ? e.timesRight : e.timesWrong);
    const int id = e.id;
    write([&] { bank_.countAnswer(id, right ? QuestionBank::Counter::Right : QuestionBank::Counter::Wrong); });
}

AnswerRecorder::MockHandIn AnswerRecorder::recordMockHandIn(Paper &paper, int seconds, SysRecord *sys)
{
    MockHandIn result;
    QuestionBank::Batch batch(bank_); // one commit for the paper, not one per answer
    for (int i = 1; i <= paper.count(); ++i) {
        ListEntry &e = paper.item(i);
        if (e.given != e.rightAnswer)
            continue;
        ++result.score;
        e.firstRight = true;
        const int id = e.id;
        write([&] { bank_.countAnswer(id, QuestionBank::Counter::Right); });
    }
    // The exam history goes to sys.dat while the counters and the progress are committed: the
    // learner waits for the slower of the disk writes, not for their sum.
    const bool kept = sys && addPaper(sys, result.score, paper.history());
    std::optional<SysWriteAhead> history;
    if (kept)
        history.emplace(*sys);
    write([&] { batch.commit(); });
    recordPaper(paper, ProgressStore::Mode::Mock, ProgressStore::ExamKind::Mock, result.score, seconds);
    const int historyWrite = history ? history->wait() : 0;
    if (sys && !kept)
        result.after << historyFullFailure();
    if (const auto failure = sysWriteFailure(historyWrite))
        result.after << *failure;
    return result;
}

bool AnswerRecorder::recordPaper(const Paper &paper, ProgressStore::Mode mode, ProgressStore::ExamKind kind, int score,
                                 int seconds)
{
    if (!store_)
        return false;
    QList<ProgressStore::PaperAnswer> answers;
    for (int i = 1; i <= paper.count(); ++i) {
        const ListEntry &e = paper.item(i);
        if (e.id == 0 || e.given == 0)
            continue; // an unanswered question was not answered, right or wrong
        answers.append({e.id, ProgressStore::fingerprint(e.text, e.rightAnswer), e.given, e.given == e.rightAnswer});
    }
    return store_->recordPaper(ProgressStore::bankName(paper.bankPath()), answers, mode, paper.count(), score, seconds,
                               kind);
}
