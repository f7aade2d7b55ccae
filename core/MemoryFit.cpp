// MemoryFit: log-loss of the memory model over a learner's histories, its exact gradient, and a fit by Adam.
#include "core/MemoryFit.h"

#include "core/Dual.h"
#include "core/MemoryFormulas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace MemoryFit {

namespace {

constexpr int N = MemoryModel::ParameterCount;
using Derived = Dual<N>;

// The answers are only ever again or good: hard's and easy's first stabilities and their factors
// (w1, w3, w15, w16) have nothing to learn from and keep their defaults.
constexpr std::array<bool, N> Free = {true, false, true, false, true,  true,  true, true, true, true, true,
                                      true, true,  true, true,  false, false, true, true, true, true};

// Recall is kept off 0 and 1 so one surprising answer costs a bounded loss.
constexpr double RecallFloor = 1e-4;

int grade(bool right)
{
    return right ? MemoryFormulas::Good : MemoryFormulas::Again;
}

// The histories as a tree of answers: histories that begin alike (the same gaps, the same right and
// wrong) share their first nodes, so the model runs once for all of them. Parents come first.
struct Step
{
    int parent = -1; // -1: a first answer
    double elapsed = 0;
    int grade = 0;
    int count = 0; // histories through this node
};

std::vector<Step> stepsOf(const std::vector<const History *> &histories)
{
    std::vector<Step> steps;
    std::unordered_map<quint64, int> index; // parent + 1, gap and grade -> node
    for (const History *h : histories) {
        int node = -1;
        qint64 last = 0;
        for (size_t k = 0; k < h->size(); ++k) {
            const Review &r = (*h)[k];
            const qint64 elapsed = k == 0 ? 0 : std::clamp<qint64>(r.day - last, 0, 1 << 30);
            last = k == 0 ? r.day : std::max(last, r.day);
            const quint64 key = (quint64(node + 1) << 32) | (quint64(elapsed) << 1) | (r.right ? 1 : 0);
            const auto [it, added] = index.try_emplace(key, int(steps.size()));
            if (added)
                steps.push_back({node, double(elapsed), grade(r.right), 0});
            node = it->second;
            ++steps[size_t(node)].count;
        }
    }
    return steps;
}

// Sum of the log-loss over the answers predicted (a day or more after the one before), and their number.
template<class T, class W>
T lossSum(const std::vector<Step> &steps, const W &w, int &count)
{
    using std::log;
    T sum(0.0);
    std::vector<T> stability(steps.size()), difficulty(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        if (step.parent < 0) {
            stability[i] = MemoryFormulas::initialStability<T>(w, step.grade);
            difficulty[i] = MemoryFormulas::initialDifficulty<T>(w, step.grade);
            continue;
        }
        T s = stability[size_t(step.parent)], d = difficulty[size_t(step.parent)];
        if (step.elapsed >= 1) {
            const T recall = MemoryFormulas::clamped<T>(MemoryFormulas::retrievability<T>(w, step.elapsed, s),
                                                        RecallFloor, 1 - RecallFloor);
            sum = sum - double(step.count) * (step.grade != MemoryFormulas::Again ? log(recall) : log(1.0 - recall));
            count += step.count;
        }
        MemoryFormulas::review<T>(w, s, d, step.elapsed, step.grade);
        stability[i] = s;
        difficulty[i] = d;
    }
    return sum;
}

double meanLoss(const std::vector<Step> &steps, const MemoryModel::Parameters &w, int *count,
                MemoryModel::Parameters *gradient)
{
    int n = 0;
    double mean = 0;
    if (gradient) {
        std::array<Derived, N> inputs;
        for (int i = 0; i < N; ++i)
            inputs[size_t(i)] = Derived::input(w[size_t(i)], i);
        const Derived sum = lossSum<Derived>(steps, inputs, n);
        for (int i = 0; i < N; ++i)
            (*gradient)[size_t(i)] = n > 0 ? sum.d[size_t(i)] / n : 0.0;
        mean = n > 0 ? sum.value / n : 0.0;
    } else {
        const double sum = lossSum<double>(steps, w, n);
        mean = n > 0 ? sum / n : 0.0;
    }
    if (count)
        *count = n;
    return mean;
}

} // namespace

double logLoss(const std::vector<History> &histories, const MemoryModel::Parameters &w, int *count,
               MemoryModel::Parameters *gradient)
{
    std::vector<const History *> all;
    all.reserve(histories.size());
    for (const History &h : histories)
        all.push_back(&h);
    return meanLoss(stepsOf(all), w, count, gradient);
}

Settings refitSettings()
{
    Settings s;
    s.steps = 60;
    s.stepSize = 0.01;
    return s;
}

Result fit(const std::vector<History> &histories, const Settings &s, const MemoryModel::Parameters &start)
{
    const MemoryModel::Parameters &defaults = MemoryModel::defaultParameters();
    const MemoryModel::Parameters &low = MemoryModel::lowerBounds();
    const MemoryModel::Parameters &high = MemoryModel::upperBounds();
    std::vector<const History *> training, heldOut;
    for (size_t i = 0; i < histories.size(); ++i)
        (s.heldOutEvery > 1 && int(i % size_t(s.heldOutEvery)) == s.heldOutEvery - 1 ? heldOut : training)
            .push_back(&histories[i]);

    const std::vector<Step> trainingSteps = stepsOf(training), heldOutSteps = stepsOf(heldOut);
    Result result;
    int trainingCount = 0, heldOutCount = 0;
    meanLoss(trainingSteps, defaults, &trainingCount, nullptr);
    result.heldOutDefault = meanLoss(heldOutSteps, defaults, &heldOutCount, nullptr);
    result.heldOutFitted = result.heldOutDefault;
    result.reviews = trainingCount + heldOutCount;
    if (result.reviews < s.minimumReviews || trainingCount == 0 || heldOutCount == 0)
        return result;

    // Adam over the free parameters, each step at most about stepSize (shrunk for parameters of a
    // narrow range), the step shrinking to nothing along a half cosine; the prior is a quadratic
    // pull towards the defaults in units of each parameter's range, worth priorWeight answers.
    MemoryModel::Parameters w = defaults, m{}, v{}, gradient{};
    for (size_t i = 0; i < size_t(N); ++i)
        w[i] = Free[i] ? std::clamp(start[i], low[i], high[i]) : defaults[i];
    constexpr double Beta1 = 0.9, Beta2 = 0.999, Epsilon = 1e-8;
    const double pull = s.priorWeight / trainingCount;
    for (int step = 1; step <= s.steps; ++step) {
        if (s.stop && s.stop->load()) {
            result.stopped = true;
            return result;
        }
        meanLoss(trainingSteps, w, nullptr, &gradient);
        const double rate = s.stepSize * 0.5 * (1 + std::cos(M_PI * (step - 1) / s.steps));
        for (size_t i = 0; i < size_t(N); ++i) {
            if (!Free[i])
                continue;
            const double range = high[i] - low[i];
            const double g = gradient[i] + 2 * pull * (w[i] - defaults[i]) / (range * range);
            m[i] = Beta1 * m[i] + (1 - Beta1) * g;
            v[i] = Beta2 * v[i] + (1 - Beta2) * g * g;
            const double mHat = m[i] / (1 - std::pow(Beta1, step));
            const double vHat = v[i] / (1 - std::pow(Beta2, step));
            w[i] = std::clamp(w[i] - rate * std::min(1.0, range) * mHat / (std::sqrt(vHat) + Epsilon), low[i], high[i]);
        }
    }
    result.heldOutFitted = meanLoss(heldOutSteps, w, nullptr, nullptr);
    if (result.heldOutFitted < result.heldOutDefault) {
        result.parameters = w;
        result.fitted = true;
    }
    return result;
}

} // namespace MemoryFit
