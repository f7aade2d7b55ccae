// LearnerPlan: the store's memory rows matched to the bank, and the plan and forecasts made from them.
#include "core/LearnerPlan.h"

#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "platform/LearnerOptions.h"

#include <cmath>

namespace LearnerPlan {

Goal savedGoal()
{
    return {LearnerOptions::examDate(), LearnerOptions::targetRecall() / 100.0};
}

Memory read(QuestionBank &bank, ProgressStore &store)
{
    Memory m;
    if (!bank.connected)
        return m;
    const ProgressStore::MemoryParameters p = store.memoryParameters();
    m.w = p.w;
    m.fitted = p.fitted;
    const QHash<int, ProgressStore::MemoryRow> rows = store.memory(ProgressStore::bankName(bank.path()));
    for (const Question &q : bank.outline()) {
        StudyPlan::Question planned{q.id, {}};
        const auto row = rows.constFind(q.id);
        if (row != rows.cend() && row->fingerprint == ProgressStore::fingerprint(q.text, q.rightAnswer))
            planned.memory = row->state;
        m.questions.push_back(planned);
    }
    return m;
}

QList<int> Task::list() const
{
    QList<int> ids(today.due.begin(), today.due.end());
    ids.append(QList<int>(newQuestions.begin(), newQuestions.end()));
    return ids;
}

Task task(const Memory &memory, const Goal &goal, const QDate &day)
{
    Task t;
    StudyPlan::Settings settings;
    settings.target = StudyPlan::clampedTarget(goal.target);
    t.today = StudyPlan::today(memory.questions, day.toJulianDay(), goal.examDate.toJulianDay(), settings, memory.w);
    for (const StudyPlan::Question &q : memory.questions) {
        if (int(t.newQuestions.size()) >= t.today.newCount)
            break;
        if (!q.memory.seen())
            t.newQuestions.push_back(q.id);
    }
    return t;
}

QList<int> reviewList(QuestionBank &bank, ProgressStore &store, const Goal &goal, const QDate &day)
{
    if (!bank.connected)
        return {};
    if (goal.activeOn(day))
        return task(read(bank, store), goal, day).list();
    // Only questions still in the bank as they were answered: an edited one starts fresh.
    QHash<int, QString> current;
    for (const Question &q : bank.outline())
        current.insert(q.id, ProgressStore::fingerprint(q.text, q.rightAnswer));
    QList<int> ids;
    for (const auto &[id, fingerprint] : store.dueQuestions(ProgressStore::bankName(bank.path()))) {
        if (current.value(id) == fingerprint)
            ids.append(id);
    }
    return ids;
}

ReviewCount reviewCount(QuestionBank &bank, ProgressStore &store, const Goal &goal, const QDate &day)
{
    ReviewCount c;
    if (!bank.connected)
        return c;
    if (!goal.activeOn(day)) {
        c.reviews = store.dueCount(ProgressStore::bankName(bank.path()));
        return c;
    }
    const Task t = task(read(bank, store), goal, day);
    c.planned = true;
    c.reviews = int(t.today.due.size());
    c.newQuestions = int(t.newQuestions.size());
    return c;
}

QList<int> reviewList(QuestionBank &bank, ProgressStore &store)
{
    return reviewList(bank, store, savedGoal(), ProgressStore::today());
}

ReviewCount reviewCount(QuestionBank &bank, ProgressStore &store)
{
    return reviewCount(bank, store, savedGoal(), ProgressStore::today());
}

QString toolTip(const ReviewCount &count)
{
    if (count.planned)
        return QStringLiteral("今日任务：复习 %1 题，新题 %2 题").arg(count.reviews).arg(count.newQuestions);
    return QStringLiteral("错题复习：今天有 %1 道题要复习").arg(count.total());
}

QString nothingDueText()
{
    if (savedGoal().activeOn(ProgressStore::today()))
        return QStringLiteral("今日任务已完成。\n明天的复习和新题会按你的记忆情况安排，让你在考试那天记得最牢。");
    return QStringLiteral("今天没有要复习的错题。\n答错的题第二天会出现在这里，"
                          "答对一次间隔就加长（1、2、4、8天），全部答对后移出。");
}

ExamDay::Forecast forecast(const std::vector<OfficialPaper::Candidate> &pool, const Memory &memory,
                           const QHash<int, double> &firstSight, const QDate &day)
{
    std::vector<ExamDay::Question> questions;
    questions.reserve(memory.questions.size());
    for (const StudyPlan::Question &q : memory.questions)
        questions.push_back({q.id, q.memory, firstSight.value(q.id)});
    return ExamDay::forecast(pool, 100, ExamDay::chancesOn(questions, day.toJulianDay(), memory.w));
}

Readiness readiness(QuestionBank &bank, const Memory &memory, const QHash<int, double> &firstSight, const Goal &goal,
                    const QDate &day)
{
    Readiness r;
    r.examDate = goal.examDate;
    r.daysLeft = int(std::max<qint64>(0, day.daysTo(goal.examDate)));
    const std::vector<OfficialPaper::Candidate> pool = OfficialPaper::candidates(bank);
    r.today = forecast(pool, memory, firstSight, day);
    r.examDay = forecast(pool, memory, firstSight, goal.examDate);
    return r;
}

QString explain(const Readiness &r, const QStringList &raiseMost)
{
    if (r.today.paperSize == 0)
        return QString();
    // The figures stand above it: the sentence says what they mean and what to do.
    QString text = r.daysLeft > 0
                       ? QStringLiteral("按每道题的记忆推算：若从今天起不再复习，考试那天预计 %1 分（十次中约八次在 "
                                        "%2–%3 分之间）；按今日任务学习会让它更高。")
                             .arg(int(std::lround(r.examDay.mean)))
                             .arg(r.examDay.low)
                             .arg(r.examDay.high)
                       : QStringLiteral("按每道题的记忆推算：今天考试预计 %1 分（十次中约八次在 %2–%3 分之间）。")
                             .arg(int(std::lround(r.today.mean)))
                             .arg(r.today.low)
                             .arg(r.today.high);
    if (raiseMost.size() >= 2)
        text += QStringLiteral("多练「%1」和「%2」最能提高得分。").arg(raiseMost[0], raiseMost[1]);
    else if (raiseMost.size() == 1)
        text += QStringLiteral("多练「%1」最能提高得分。").arg(raiseMost[0]);
    return text;
}

} // namespace LearnerPlan
