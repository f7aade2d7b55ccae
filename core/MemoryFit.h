// MemoryFit: the memory model's parameters fitted to one learner's answers by minimising the log-loss of
// the predicted recall, kept only when they predict answers held out of the fit better than the defaults.
#pragma once

#include "core/MemoryModel.h"

#include <atomic>
#include <vector>

namespace MemoryFit {

// One graded answer (again or good) of a question.
struct Review
{
    qint64 day = 0; // Julian day
    bool right = false;
};
using History = std::vector<Review>; // one question's, oldest first

struct Settings
{
    int minimumReviews = 400; // predicted answers needed before any fit
    int heldOutEvery = 5;     // every fifth question is held out to judge the fit
    int steps = 250;          // gradient steps over the whole history
    double stepSize = 0.03;   // the largest move of a parameter in one step, at the start
    double priorWeight = 50;  // pull towards the defaults, in answers' worth
    // Once it reads true the fit gives up at its next step (the program is closing).
    const std::atomic<bool> *stop = nullptr;
};

struct Result
{
    MemoryModel::Parameters parameters = MemoryModel::defaultParameters();
    bool fitted = false;       // false: the defaults are kept
    int reviews = 0;           // answers the recall was predicted for (a day or more after the one before)
    double heldOutDefault = 0; // mean log-loss on the held-out answers with the defaults
    double heldOutFitted = 0;  // ... with the fitted parameters
    bool stopped = false;      // given up on request: the defaults, nothing judged
};

// Mean log-loss of the predicted recall over the answers given a day or more after the question's
// previous one (a same-day answer says little of memory and recall there is taken as certain).
// count receives their number, gradient the loss's derivative by each parameter.
double logLoss(const std::vector<History> &histories, const MemoryModel::Parameters &w, int *count = nullptr,
               MemoryModel::Parameters *gradient = nullptr);

// The fit starts from start: yesterday's fit lets a daily refit take fewer, smaller steps.
Result fit(const std::vector<History> &histories, const Settings &settings = {},
           const MemoryModel::Parameters &start = MemoryModel::defaultParameters());

// The settings of a refit that starts from an earlier fit.
Settings refitSettings();

} // namespace MemoryFit
