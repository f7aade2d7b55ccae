// StudySimulation: a simulated learner studying a bank day by day up to an exam, under the plan to the
// exam date, under recall held at target every day or under the review boxes, with the memory model predicting each answer on the way.
#pragma once

#include "core/MemoryFit.h"
#include "core/MemoryModel.h"
#include "core/OfficialPaper.h"
#include "tests/support/SimulatedLearner.h"

#include <QHash>

#include <vector>

namespace StudySimulation {

enum class Schedule {
    Boxes,            // the error book's boxes of 1, 2, 4 and 8 days
    DailyTarget,      // every seen question reviewed when its recall would fall below target by the next day
    Plan,             // today's due reviews and new questions towards the exam date
    PlanOnBoxesBudget // the plan's reviews, lowest recall first, but no more a day than the boxes took
};

struct Options
{
    int bankSize = 1000;
    int days = 30;      // study days; the exam is the day after the last
    int refitEvery = 1; // days between fits of the model to the answers
    double target = 0.9;
    std::vector<int> reviewCap; // PlanOnBoxesBudget: reviews allowed per day
};

struct Result
{
    int reviews = 0;   // answers after a question's first
    int predicted = 0; // answers a day or more after the question's previous one
    double modelLogLoss = 0, boxesLogLoss = 0;
    double modelCalibration = 0, boxesCalibration = 0; // mean |predicted - true chance of a right answer|
    double rightShare = 0;                             // the bank's mean true chance of a right answer on the exam day
    double predictedPass = 0;                          // P(90 or more) on the exam day as forecast from the model
    double truePass = 0;                               // ... from the true chances
    double predictedMean = 0;                          // the expected score on the exam day as forecast
    double trueMean = 0;                               // ... from the true chances
    bool fitted = false;                               // the model's parameters on the exam day are fitted ones
    std::vector<int> reviewsPerDay;
    std::vector<MemoryFit::History> histories; // every question's answers, by ID from 1
    std::vector<MemoryModel::State> memory;    // ... and its memory on the exam day
    MemoryModel::Parameters parameters{};      // the model's parameters then
    std::vector<OfficialPaper::Candidate> pool;
    QHash<int, double> trueChances; // on the exam day, by question ID
};

Result run(const SimulatedLearner::Kind &kind, SimulatedLearner::Law law, Schedule schedule, unsigned seed,
           const Options &options = {});

const char *scheduleName(Schedule schedule);

} // namespace StudySimulation
