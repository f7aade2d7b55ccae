// StudySimulation: the day-by-day loop, the boxes' rules as the progress store keeps them, and the figures.
#include "tests/support/StudySimulation.h"

#include "core/ExamDay.h"
#include "core/MemoryFit.h"
#include "core/ProgressStore.h"
#include "core/Readiness.h"
#include "core/StudyPlan.h"
#include "core/Topics.h"

#include <algorithm>
#include <cmath>

namespace StudySimulation {

namespace {

constexpr qint64 FirstDay = 2460000;

// The error book as ProgressStore::recordAnswer keeps it.
struct Box
{
    bool inBook = false;
    bool mastered = false;
    int box = 1;
    qint64 due = 0;
    qint64 since = 0;
};

void updateBox(Box &b, bool right, qint64 day)
{
    if (!right) {
        if (!b.inBook || b.mastered)
            b.since = day;
        b.inBook = true;
        b.mastered = false;
        b.box = 1;
        b.due = day + ProgressStore::BoxDays[0];
    } else if (b.inBook && !b.mastered && b.due <= day) {
        if (b.box >= ProgressStore::BoxCount) {
            b.mastered = true;
        } else {
            b.due = day + ProgressStore::BoxDays[b.box];
            ++b.box;
        }
    }
}

// What the boxes imply of recall: 90 % on the due day, falling exponentially; a question outside
// the book (never wrong, or mastered) as if in the last box.
double boxesRecall(const Box &b, qint64 last, qint64 day)
{
    const int interval = b.inBook && !b.mastered ? ProgressStore::BoxDays[b.box - 1]
                                                 : ProgressStore::BoxDays[ProgressStore::BoxCount - 1];
    return std::pow(0.9, double(day - last) / interval);
}

double logLoss(double p, bool right)
{
    p = std::clamp(p, 1e-4, 1 - 1e-4);
    return -(right ? std::log(p) : std::log(1 - p));
}

struct Study
{
    SimulatedLearner learner;
    MemoryModel::Parameters w = MemoryModel::defaultParameters();
    bool fitted = false;
    std::vector<MemoryModel::State> memory;
    std::vector<MemoryFit::History> histories;
    std::vector<Box> boxes;
    std::vector<bool> firstRight;
    Result result;

    Study(const SimulatedLearner::Kind &kind, SimulatedLearner::Law law, int size, unsigned seed)
        : learner(kind, law, size, seed)
        , memory(size_t(size))
        , histories(size_t(size))
        , boxes(size_t(size))
        , firstRight(size_t(size), false)
    {}

    void answer(int q, qint64 day)
    {
        MemoryModel::State &m = memory[size_t(q)];
        const double truth = learner.chanceRight(q, day);
        const bool seen = m.seen();
        const bool predicted = seen && day > m.lastDay;
        const double modelChance = predicted ? MemoryModel::retrievability(m, day, w) : 0;
        const double boxesChance = predicted ? boxesRecall(boxes[size_t(q)], m.lastDay, day) : 0;
        const bool right = learner.answer(q, day);
        if (predicted) {
            ++result.predicted;
            result.modelLogLoss += logLoss(modelChance, right);
            result.boxesLogLoss += logLoss(boxesChance, right);
            result.modelCalibration += std::abs(modelChance - truth);
            result.boxesCalibration += std::abs(boxesChance - truth);
        }
        if (seen)
            ++result.reviews;
        else
            firstRight[size_t(q)] = right;
        m = MemoryModel::reviewed(m, right ? MemoryModel::Grade::Good : MemoryModel::Grade::Again, day, w);
        histories[size_t(q)].push_back({day, right});
        updateBox(boxes[size_t(q)], right, day);
    }

    // Once a day at most, as the trainer would in the background: refit and replay the memories.
    void refit()
    {
        const MemoryFit::Result fit = fitted ? MemoryFit::fit(histories, MemoryFit::refitSettings(), w)
                                             : MemoryFit::fit(histories);
        if (!fit.fitted && !fitted)
            return;
        w = fit.parameters;
        fitted = fit.fitted;
        for (size_t q = 0; q < memory.size(); ++q) {
            MemoryModel::State s;
            for (const MemoryFit::Review &r : histories[q])
                s = MemoryModel::reviewed(s, r.right ? MemoryModel::Grade::Good : MemoryModel::Grade::Again, r.day, w);
            memory[q] = s;
        }
    }

    std::vector<StudyPlan::Question> planQuestions() const
    {
        std::vector<StudyPlan::Question> out;
        out.reserve(memory.size());
        for (size_t q = 0; q < memory.size(); ++q)
            out.push_back({int(q) + 1, memory[q]});
        return out;
    }

    // Recall at target every day: due when it would fall below target by tomorrow.
    std::vector<int> dailyTargetDue(qint64 day, double target) const
    {
        std::vector<std::pair<double, int>> due;
        for (size_t q = 0; q < memory.size(); ++q) {
            const MemoryModel::State &m = memory[q];
            if (m.seen() && m.lastDay < day && MemoryModel::retrievability(m, day + 1, w) < target)
                due.push_back({MemoryModel::retrievability(m, day, w), int(q) + 1});
        }
        std::sort(due.begin(), due.end());
        std::vector<int> ids;
        for (const auto &d : due)
            ids.push_back(d.second);
        return ids;
    }

    std::vector<int> boxesDue(qint64 day) const
    {
        std::vector<std::pair<std::pair<qint64, qint64>, int>> due;
        for (size_t q = 0; q < boxes.size(); ++q) {
            const Box &b = boxes[q];
            if (b.inBook && !b.mastered && b.due <= day && memory[q].lastDay < day)
                due.push_back({{b.due, b.since}, int(q) + 1});
        }
        std::sort(due.begin(), due.end());
        std::vector<int> ids;
        for (const auto &d : due)
            ids.push_back(d.second);
        return ids;
    }
};

} // namespace

const char *scheduleName(Schedule schedule)
{
    switch (schedule) {
    case Schedule::Boxes: return "boxes";
    case Schedule::DailyTarget: return "target every day";
    case Schedule::Plan: return "plan";
    case Schedule::PlanOnBoxesBudget: return "plan, boxes' budget";
    }
    return "";
}

Result run(const SimulatedLearner::Kind &kind, SimulatedLearner::Law law, Schedule schedule, unsigned seed,
           const Options &o)
{
    Study study(kind, law, o.bankSize, seed);
    const qint64 exam = FirstDay + o.days;
    StudyPlan::Settings settings;
    settings.target = o.target;
    qint64 lastFit = FirstDay - o.refitEvery;
    for (qint64 day = FirstDay; day < exam; ++day) {
        if (day - lastFit >= o.refitEvery) {
            study.refit();
            lastFit = day;
        }
        const StudyPlan::Today today = StudyPlan::today(study.planQuestions(), day, exam, settings, study.w);
        std::vector<int> reviews = schedule == Schedule::Boxes         ? study.boxesDue(day)
                                   : schedule == Schedule::DailyTarget ? study.dailyTargetDue(day, o.target)
                                                                       : today.due;
        const size_t index = size_t(day - FirstDay);
        if (schedule == Schedule::PlanOnBoxesBudget)
            reviews.resize(std::min(reviews.size(), size_t(index < o.reviewCap.size() ? o.reviewCap[index] : 0)));
        for (int id : reviews)
            study.answer(id - 1, day);
        study.result.reviewsPerDay.push_back(int(reviews.size()));
        // All take new questions at the plan's pace, so they differ in their reviews alone.
        int taken = 0;
        for (int q = 0; q < o.bankSize && taken < today.newCount; ++q) {
            if (!study.memory[size_t(q)].seen()) {
                study.answer(q, day);
                ++taken;
            }
        }
    }
    study.refit();

    Result &r = study.result;
    if (r.predicted > 0) {
        r.modelLogLoss /= r.predicted;
        r.boxesLogLoss /= r.predicted;
        r.modelCalibration /= r.predicted;
        r.boxesCalibration /= r.predicted;
    }
    r.fitted = study.fitted;
    r.histories = study.histories;
    r.memory = study.memory;
    r.parameters = study.w;

    // The exam day: the forecast from the model (first-sight chances for anything unseen) and the truth.
    std::vector<Readiness::Question> firstAnswers;
    for (int q = 0; q < o.bankSize; ++q) {
        Readiness::Question rq;
        rq.id = q + 1;
        rq.topics = {QString::fromUtf8(Topics::topicNames[size_t(q % int(Topics::topicNames.size()))])};
        if (study.memory[size_t(q)].seen())
            rq.answers = {study.firstRight[size_t(q)]};
        firstAnswers.push_back(rq);
        r.pool.push_back(
            {q + 1,
             SimulatedLearner::isTrueFalse(q) ? OfficialPaper::Kind::TrueFalse : OfficialPaper::Kind::SingleChoice,
             1 + q % 4});
    }
    const std::vector<double> firstSight = Readiness::firstSightChances(firstAnswers);
    std::vector<ExamDay::Question> forecastInput;
    double rightSum = 0;
    for (int q = 0; q < o.bankSize; ++q) {
        forecastInput.push_back({q + 1, study.memory[size_t(q)], firstSight[size_t(q)]});
        const double truth = study.learner.chanceRight(q, exam);
        r.trueChances.insert(q + 1, truth);
        rightSum += truth;
    }
    r.rightShare = rightSum / o.bankSize;
    const ExamDay::Forecast predicted = ExamDay::forecast(r.pool, 100,
                                                          ExamDay::chancesOn(forecastInput, exam, study.w));
    const ExamDay::Forecast truth = ExamDay::forecast(r.pool, 100, r.trueChances);
    r.predictedPass = predicted.passChance;
    r.predictedMean = predicted.mean;
    r.truePass = truth.passChance;
    r.trueMean = truth.mean;
    return r;
}

} // namespace StudySimulation
