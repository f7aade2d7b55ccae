// Tests of the exam-day score: the exact distribution of right answers, its average over drawn papers,
// and the chance of a pass.
#include "core/ExamDay.h"
#include "tests/support/StudySimulation.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using OfficialPaper::Candidate;
using OfficialPaper::Kind;

Q_DECLARE_METATYPE(SimulatedLearner::Law)

namespace {

// singles single-choice and trueFalse true/false questions, IDs from 1, spread over chapters 1..chapters.
std::vector<Candidate> pool(int singles, int trueFalse, int chapters = 1)
{
    std::vector<Candidate> out;
    for (int i = 0; i < singles + trueFalse; ++i)
        out.push_back({i + 1, i < singles ? Kind::SingleChoice : Kind::TrueFalse, 1 + i % chapters});
    return out;
}

QHash<int, double> same(const std::vector<Candidate> &p, double chance)
{
    QHash<int, double> out;
    for (const Candidate &c : p)
        out.insert(c.id, chance);
    return out;
}

} // namespace

class TestExamDay : public QObject
{
    Q_OBJECT

private slots:
    void rightAnswers_data()
    {
        QTest::addColumn<std::vector<double>>("chances");
        QTest::addColumn<std::vector<double>>("distribution");
        QTest::newRow("none") << std::vector<double>{} << std::vector<double>{1};
        QTest::newRow("two coins") << std::vector<double>{0.5, 0.5} << std::vector<double>{0.25, 0.5, 0.25};
        // 0: never (the first is certain); 1: 0.8 0.1; 2: 0.2 0.1 + 0.8 0.9; 3: 0.2 0.9.
        QTest::newRow("certain, unlikely, likely")
            << std::vector<double>{1, 0.2, 0.9} << std::vector<double>{0, 0.08, 0.74, 0.18};
        QTest::newRow("sure to fail") << std::vector<double>{0, 0, 0} << std::vector<double>{1, 0, 0, 0};
    }

    void rightAnswers()
    {
        QFETCH(std::vector<double>, chances);
        QFETCH(std::vector<double>, distribution);
        const std::vector<double> got = ExamDay::rightAnswers(chances);
        QCOMPARE(got.size(), distribution.size());
        for (size_t k = 0; k < got.size(); ++k)
            QVERIFY2(std::abs(got[k] - distribution[k]) < 1e-12, qPrintable(QString::number(k)));
    }

    void passChance_data()
    {
        QTest::addColumn<int>("singles");
        QTest::addColumn<int>("trueFalse");
        QTest::addColumn<double>("chance");
        QTest::addColumn<int>("paperSize");
        QTest::addColumn<double>("passChance");
        QTest::addColumn<double>("mean");
        // Binomial tails by hand: sum over k >= 90 of C(100, k) p^k (1 - p)^(100 - k). For p = 0.9 a
        // normal curve with continuity correction would say 0.566.
        QTest::newRow("95 % each") << 600 << 400 << 0.95 << 100 << 0.988528 << 95.0;
        QTest::newRow("90 % each") << 600 << 400 << 0.9 << 100 << 0.583156 << 90.0;
        QTest::newRow("all known") << 60 << 40 << 1.0 << 100 << 1.0 << 100.0;
        // 30 single choice and 20 true/false allow a paper of 50; a pass needs 45 of them.
        // sum over k >= 45 of C(50, k) 0.9^k 0.1^(50 - k) = 0.616123.
        QTest::newRow("a small bank") << 30 << 20 << 0.9 << 50 << 0.616123 << 90.0;
    }

    void passChance()
    {
        QFETCH(int, singles);
        QFETCH(int, trueFalse);
        QFETCH(double, chance);
        QFETCH(int, paperSize);
        QFETCH(double, passChance);
        QFETCH(double, mean);
        const std::vector<Candidate> p = pool(singles, trueFalse, 4);
        const ExamDay::Forecast f = ExamDay::forecast(p, 100, same(p, chance));
        QCOMPARE(f.paperSize, paperSize);
        QVERIFY2(std::abs(f.passChance - passChance) < 1e-6, qPrintable(QString::number(f.passChance, 'f', 6)));
        QVERIFY(std::abs(f.mean - mean) < 1e-9);
        QVERIFY(f.low <= f.mean && f.mean <= f.high);
    }

    // The 80 % interval of 100 questions at 90 %: P(<= 85) = 0.0726, P(<= 86) = 0.1239, P(<= 93) =
    // 0.8828, P(<= 94) = 0.9424, so 86 to 94.
    void interval()
    {
        const std::vector<Candidate> p = pool(60, 40);
        const ExamDay::Forecast f = ExamDay::forecast(p, 100, same(p, 0.9));
        QCOMPARE(f.low, 86);
        QCOMPARE(f.high, 94);
    }

    // Every paper the draw can make, each with its own exact distribution, averaged: the same as the
    // distribution of the drawn paper. The chances differ by question so the slices matter.
    void averageOverEveryPaper()
    {
        const std::vector<Candidate> p = pool(11, 9, 2);
        QHash<int, double> chance;
        for (const Candidate &c : p)
            chance.insert(c.id, 0.3 + 0.65 * std::fmod(c.id * 0.618, 1.0));
        const int size = 5;
        const std::vector<std::vector<int>> slices = OfficialPaper::slices(p, size);
        QCOMPARE(int(slices.size()), size);

        // Each paper drawn has one question of every slice.
        QRandomGenerator random(7);
        for (int i = 0; i < 200; ++i) {
            const std::vector<int> paper = OfficialPaper::draw(p, size, random);
            QCOMPARE(int(paper.size()), size);
            for (const std::vector<int> &slice : slices)
                QCOMPARE(int(std::count_if(
                             paper.begin(), paper.end(),
                             [&](int id) { return std::find(slice.begin(), slice.end(), id) != slice.end(); })),
                         1);
        }

        std::vector<double> average(size_t(size) + 1, 0.0);
        int papers = 0;
        std::vector<size_t> pick(slices.size(), 0);
        for (;;) {
            std::vector<double> chances;
            for (size_t j = 0; j < slices.size(); ++j)
                chances.push_back(chance.value(slices[j][pick[j]]));
            const std::vector<double> own = ExamDay::rightAnswers(chances);
            for (size_t k = 0; k < own.size(); ++k)
                average[k] += own[k];
            ++papers;
            size_t j = 0;
            while (j < slices.size() && ++pick[j] == slices[j].size())
                pick[j++] = 0;
            if (j == slices.size())
                break;
        }
        size_t expectedPapers = 1;
        for (const std::vector<int> &slice : slices)
            expectedPapers *= slice.size();
        QCOMPARE(size_t(papers), expectedPapers);
        const std::vector<double> got = ExamDay::paperRightAnswers(p, size, chance);
        QCOMPARE(got.size(), average.size());
        for (size_t k = 0; k < got.size(); ++k)
            QVERIFY2(std::abs(got[k] - average[k] / papers) < 1e-12, qPrintable(QString::number(k)));
    }

    // A question seen has its predicted recall on the day; one never seen keeps its first-sight chance.
    void chancesOnADay()
    {
        const qint64 day = 2460000;
        ExamDay::Question seen{1, MemoryModel::reviewed({}, MemoryModel::Grade::Good, day), 0.4};
        ExamDay::Question unseen{2, {}, 0.55};
        const QHash<int, double> c = ExamDay::chancesOn({seen, unseen}, day + 30);
        QVERIFY(std::abs(c.value(1) - 0.667526) < 5e-6); // R(30, 2.3065), worked in test_memorymodel
        QCOMPARE(c.value(2), 0.55);
        QCOMPARE(ExamDay::chancesOn({seen, unseen}, day).value(1), 1.0);
    }

    void calibrationOnSimulatedLearners_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<SimulatedLearner::Law>("law");
        for (int k = 0; k < int(SimulatedLearner::kinds().size()); ++k) {
            const char *name = SimulatedLearner::kinds()[size_t(k)].name;
            QTest::addRow("%s, exponential", name) << k << SimulatedLearner::Law::Exponential;
            QTest::addRow("%s, power law", name) << k << SimulatedLearner::Law::Power;
        }
    }

    // Simulated learners, whose memory is not the model's, follow the plan for 30 days. The pass
    // chance forecast for the exam day is within 5 points of the share of papers they pass there:
    // papers drawn as the exam draws them, each answer right with its true chance.
    void calibrationOnSimulatedLearners()
    {
        QFETCH(int, kind);
        QFETCH(SimulatedLearner::Law, law);
        constexpr int Learners = 3, Papers = 4000;
        double forecast = 0, passed = 0;
        QString figures;
        for (unsigned seed = 1; seed <= Learners; ++seed) {
            // Refitting every other day instead of daily halves the time; the forecast still comes
            // from a fit to every answer, made on the exam day.
            StudySimulation::Options options;
            options.refitEvery = 2;
            const StudySimulation::Result r = StudySimulation::run(SimulatedLearner::kinds()[size_t(kind)], law,
                                                                   StudySimulation::Schedule::Plan, seed, options);
            QRandomGenerator random(seed);
            int passes = 0;
            for (int paper = 0; paper < Papers; ++paper) {
                int score = 0;
                for (int id : OfficialPaper::draw(r.pool, 100, random))
                    score += random.generateDouble() < r.trueChances.value(id) ? 1 : 0;
                passes += score >= 90 ? 1 : 0;
            }
            const double rate = double(passes) / Papers;
            // The exact pass chance from the true chances agrees with the papers drawn.
            QVERIFY2(std::abs(r.truePass - rate) < 0.025,
                     qPrintable(QStringLiteral("%1 %2").arg(r.truePass).arg(rate)));
            forecast += r.predictedPass / Learners;
            passed += rate / Learners;
            figures += QStringLiteral(" %1/%2 (mean %3/%4)")
                           .arg(r.predictedPass, 0, 'f', 3)
                           .arg(rate, 0, 'f', 3)
                           .arg(r.predictedMean, 0, 'f', 2)
                           .arg(r.trueMean, 0, 'f', 2);
        }
        QVERIFY2(std::abs(forecast - passed) <= 0.05,
                 qPrintable(QStringLiteral("forecast %1, passed %2 (each:%3)").arg(forecast).arg(passed).arg(figures)));
    }
};

QTEST_GUILESS_MAIN(TestExamDay)
#include "test_examday.moc"
