// StudyPlan: each question's reviews planned back from the exam day, levelled into today's work.
#include "core/StudyPlan.h"

#include <algorithm>
#include <cmath>


namespace StudyPlan {

double clampedTarget(double target)
{
    return std::clamp(target, 0.85, 0.95);
}

double workingRecall(qint64 day, qint64 examDay, const Settings &s)
{
    const double target = clampedTarget(s.target);
    const double early = target - std::max(0.0, s.earlyDrop);
    const double away = s.rampDays > 0 ? std::min(1.0, double(examDay - day) / s.rampDays) : 1.0;
    return target - (target - early) * std::max(0.0, away);
}

std::vector<qint64> plannedReviews(const MemoryModel::State &memory, qint64 day, qint64 examDay, const Settings &s,
                                   const MemoryModel::Parameters &w)
{
    std::vector<qint64> days;
    if (!memory.seen())
        return days;
    const double target = clampedTarget(s.target);
    MemoryModel::State m = memory;
    qint64 from = std::max(day, memory.lastDay + 1);
    while (from < examDay && MemoryModel::retrievability(m, examDay, w) < target) {
        // Recall falls and the working recall rises towards the exam, so the days a review may wait
        // for are those up to the last where recall is still at the working recall.
        const auto waits = [&](qint64 t) { return MemoryModel::retrievability(m, t, w) >= workingRecall(t, examDay, s); };
        qint64 review = from;
        if (waits(from)) {
            qint64 low = from, high = examDay - 1; // waits(low) holds
            while (low < high) {
                const qint64 mid = low + (high - low + 1) / 2;
                if (waits(mid))
                    low = mid;
                else
                    high = mid - 1;
            }
            review = low;
        }
        days.push_back(review);
        m = MemoryModel::reviewed(m, MemoryModel::Grade::Good, review, w);
        from = review + 1;
    }
    return days;
}

bool isDue(const MemoryModel::State &memory, qint64 day, qint64 examDay, const Settings &s,
           const MemoryModel::Parameters &w)
{
    if (!memory.seen() || memory.lastDay >= day)
        return false;
    if (day >= examDay)
        return MemoryModel::retrievability(memory, day, w) < clampedTarget(s.target);
    const std::vector<qint64> days = plannedReviews(memory, day, examDay, s, w);
    return !days.empty() && days.front() == day;
}

namespace {

// Today's load when no day ahead may take more than cap: what the days ahead hold above it moves a
// day earlier each, until it lands on today.
double loadToday(const std::vector<double> &planned, double cap)
{
    double carried = 0;
    for (size_t i = planned.size(); i-- > 1;)
        carried = std::max(0.0, planned[i] + carried - cap);
    return planned.front() + carried;
}

} // namespace

Today today(const std::vector<Question> &questions, qint64 day, qint64 examDay, const Settings &s,
            const MemoryModel::Parameters &w)
{
    Today t;
    t.studyDays = int(std::max<qint64>(0, examDay - day));
    struct Candidate
    {
        qint64 next;   // the day its plan reviews it next
        double recall; // today
        int id;
        bool operator<(const Candidate &o) const
        {
            return next != o.next ? next < o.next : recall != o.recall ? recall < o.recall : id < o.id;
        }
    };
    std::vector<Candidate> candidates;
    // Reviews planned by day, today first; today's holds those already done today.
    std::vector<double> planned(size_t(std::max(1, t.studyDays)), 0.0);
    int firstSeenToday = 0, dueToday = 0, neverWrong = 0, seen = 0;
    for (const Question &q : questions) {
        if (!q.memory.seen()) {
            ++t.unseen;
            continue;
        }
        firstSeenToday += q.memory.firstDay == day ? 1 : 0;
        ++seen;
        neverWrong += q.memory.lapses == 0 ? 1 : 0;
        if (t.studyDays == 0) {
            if (isDue(q.memory, day, examDay, s, w))
                candidates.push_back({day, MemoryModel::retrievability(q.memory, day, w), q.id});
            continue;
        }
        if (q.memory.lastDay == day && q.memory.firstDay < day)
            ++planned[0];
        const std::vector<qint64> days = plannedReviews(q.memory, day, examDay, s, w);
        for (qint64 d : days)
            ++planned[size_t(d - day)];
        if (!days.empty() && q.memory.lastDay < day) {
            candidates.push_back({days.front(), MemoryModel::retrievability(q.memory, day, w), q.id});
            dueToday += days.front() == day ? 1 : 0;
        }
    }

    // Today's share of what was unseen this morning, less what has been taken since; with the final
    // review days reached, everything still unseen.
    const int newDays = std::max(1, t.studyDays - std::max(0, s.finalReviewDays));
    const int unseenThisMorning = t.unseen + firstSeenToday;
    const int share = (unseenThisMorning + newDays - 1) / newDays;
    if (t.studyDays > 0)
        t.newCount = std::clamp(share - firstSeenToday, 0, t.unseen);

    size_t take = candidates.size();
    if (t.studyDays > 0) {
        // The new questions bring reviews of their own: expected from the share of first answers
        // that were right (as far as the questions never wrong tell it).
        const double right = seen > 0 ? double(neverWrong) / seen : 0.5;
        int left = t.unseen;
        for (qint64 d = day; d < examDay && left > 0; ++d) {
            const int taken = d == day ? t.newCount : std::min(left, share);
            left -= taken;
            for (MemoryModel::Grade g : {MemoryModel::Grade::Good, MemoryModel::Grade::Again}) {
                const double weight = taken * (g == MemoryModel::Grade::Good ? right : 1 - right);
                if (weight > 0) {
                    for (qint64 r : plannedReviews(MemoryModel::reviewed({}, g, d, w), d, examDay, s, w))
                        planned[size_t(r - day)] += weight;
                }
            }
        }
        // The lowest even load: the least cap for the days ahead that today's load does not exceed.
        double low = 0, high = 0;
        for (double n : planned)
            high += n;
        for (int i = 0; i < 40 && high - low > 0.01; ++i) {
            const double mid = (low + high) / 2;
            (loadToday(planned, mid) <= mid ? high : low) = mid;
        }
        const double broughtForward = std::max(0.0, loadToday(planned, high) - planned[0]);
        take = std::min(candidates.size(), size_t(dueToday + int(std::lround(broughtForward))));
        std::partial_sort(candidates.begin(), candidates.begin() + ptrdiff_t(take), candidates.end());
    }
    candidates.resize(take);
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.recall != b.recall ? a.recall < b.recall : a.id < b.id;
    });
    for (const Candidate &c : candidates)
        t.due.push_back(c.id);
    return t;
}

} // namespace StudyPlan
