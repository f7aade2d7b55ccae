// Benchmark of the memory model: simulated learners (fast, slow, forgetful, guessing; their memory
// exponential with per-question half-lives or a power law, never the model's) study a bank of 1 000
// questions for 30 days towards an exam on day 30, under the review boxes, under recall held at target
// every day, under the plan to the exam date (recall peaking on the exam day), and under that plan held
// to the boxes' number of reviews each day. Prints for each the
// log-loss and calibration error of the predicted recall on the answers given, the reviews spent,
// the bank's share answered right on day 30 and the exam-day forecast beside the truth; then the
// time of a fit, a replay, a day's plan and an exam-day forecast. BENCH_SEEDS=n learners of each.
#include "bench/BenchUtil.h"
#include "core/ExamDay.h"
#include "core/MemoryFit.h"
#include "core/MemoryReplay.h"
#include "core/StudyPlan.h"
#include "tests/support/StudySimulation.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

using StudySimulation::Result;
using StudySimulation::Schedule;

namespace {

// Figures of one schedule, summed over the learners of one kind and law.
struct Row
{
    double reviews = 0, busiest = 0, modelLoss = 0, boxesLoss = 0, modelError = 0, boxesError = 0, right = 0;
    double predictedMean = 0, trueMean = 0, predictedPass = 0, truePass = 0;
    int fitted = 0, runs = 0;

    void add(const Result &r)
    {
        reviews += r.reviews;
        busiest += r.reviewsPerDay.empty() ? 0 : *std::max_element(r.reviewsPerDay.begin(), r.reviewsPerDay.end());
        modelLoss += r.modelLogLoss;
        boxesLoss += r.boxesLogLoss;
        modelError += r.modelCalibration;
        boxesError += r.boxesCalibration;
        right += r.rightShare;
        predictedMean += r.predictedMean;
        trueMean += r.trueMean;
        predictedPass += r.predictedPass;
        truePass += r.truePass;
        fitted += r.fitted ? 1 : 0;
        ++runs;
    }

    void print(const char *learner, const char *law, Schedule schedule) const
    {
        const double n = runs;
        std::printf("%-9s %-5s %-19s %7.0f %5.0f  %5.3f %5.3f  %5.3f %5.3f  %5.3f  %5.1f %5.1f  %4.2f %4.2f  %d/%d\n",
                    learner, law, StudySimulation::scheduleName(schedule), reviews / n, busiest / n, modelLoss / n, boxesLoss / n,
                    modelError / n, boxesError / n, right / n, predictedMean / n, trueMean / n, predictedPass / n,
                    truePass / n, fitted, runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seeds = qEnvironmentVariableIsSet("BENCH_SEEDS") ? qEnvironmentVariableIntValue("BENCH_SEEDS") : 3;
    StudySimulation::Options options;
    std::printf("%d learners of each kind and law, %d questions, %d days, target %.0f %%.\n"
                "LL: log-loss of the model's predicted recall / of the boxes' (90 %% on the due day, exponential\n"
                "in between; outside the book as the last box), over the answers a day or more after the one before.\n"
                "reviews: answers after a question's first; peak: the busiest day's reviews.\n"
                "cal: mean |predicted - true chance| of the same. right30: the bank's mean true chance on day 30.\n"
                "score, P90: the exam day's expected score and chance of 90 or more, forecast / true.\n\n",
                seeds, options.bankSize, options.days, options.target * 100);
    std::printf("%-9s %-5s %-19s %7s %5s  %-11s  %-11s  %-5s  %-11s  %-9s  %s\n", "learner", "law", "schedule", "reviews", "peak",
                "LL model/box", "cal mod/box", "right30", "score f/t", "P90 f/t", "fitted");
    const Schedule schedules[4] = {Schedule::Boxes, Schedule::DailyTarget, Schedule::Plan,
                                   Schedule::PlanOnBoxesBudget};
    Result sample;
    for (size_t k = 0; k < SimulatedLearner::kinds().size(); ++k) {
        const SimulatedLearner::Kind &kind = SimulatedLearner::kinds()[k];
        for (SimulatedLearner::Law law : {SimulatedLearner::Law::Exponential, SimulatedLearner::Law::Power}) {
            Row rows[4];
            for (int seed = 1; seed <= seeds; ++seed) {
                options.reviewCap.clear();
                const Result boxes = StudySimulation::run(kind, law, Schedule::Boxes, unsigned(seed), options);
                rows[0].add(boxes);
                rows[1].add(StudySimulation::run(kind, law, Schedule::DailyTarget, unsigned(seed), options));
                options.reviewCap = boxes.reviewsPerDay;
                const Result plan = StudySimulation::run(kind, law, Schedule::Plan, unsigned(seed), options);
                rows[2].add(plan);
                rows[3].add(StudySimulation::run(kind, law, Schedule::PlanOnBoxesBudget, unsigned(seed), options));
                if (seed == 1 && k == 1 && law == SimulatedLearner::Law::Power)
                    sample = plan;
            }
            for (int i = 0; i < 4; ++i)
                rows[i].print(kind.name, law == SimulatedLearner::Law::Exponential ? "exp" : "power", schedules[i]);
        }
    }

    // Timings on the answers of one slow learner under the plan.
    int answers = 0;
    std::vector<MemoryReplay::LoggedAnswer> log;
    QHash<int, QString> fingerprints;
    for (size_t q = 0; q < sample.histories.size(); ++q) {
        fingerprints.insert(int(q) + 1, QStringLiteral("f"));
        for (const MemoryFit::Review &r : sample.histories[q])
            log.push_back({int(q) + 1, (r.day - 2440588) * 86400 + 43200, QStringLiteral("f"), r.right});
        answers += int(sample.histories[q].size());
    }
    std::printf("\n%d answers of a slow learner (power law) under the plan:\n", answers);
    Bench::report("fit from the defaults", answers, 5, [&] { MemoryFit::fit(sample.histories); });
    Bench::report("refit from yesterday's fit", answers, 5,
                  [&] { MemoryFit::fit(sample.histories, MemoryFit::refitSettings(), sample.parameters); });
    Bench::report("replay of the answer log", int(log.size()), 10, [&] { MemoryReplay::replay(log, fingerprints); });
    std::vector<StudyPlan::Question> questions;
    std::vector<ExamDay::Question> forecastInput;
    for (size_t q = 0; q < sample.memory.size(); ++q) {
        questions.push_back({int(q) + 1, sample.memory[q]});
        forecastInput.push_back({int(q) + 1, sample.memory[q], 0.5});
    }
    const qint64 day = sample.memory.empty() ? 0 : sample.memory.front().lastDay;
    Bench::report("today's plan", int(questions.size()), 50,
                  [&] { StudyPlan::today(questions, day, day + 10, {}, sample.parameters); });
    Bench::report("exam-day forecast", int(sample.pool.size()), 50, [&] {
        ExamDay::forecast(sample.pool, 100, ExamDay::chancesOn(forecastInput, day + 10, sample.parameters));
    });
    return 0;
}
