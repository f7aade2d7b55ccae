// Benchmark of what the learner waits for when an answer or a hand-in is written to all three of
// the learner's store, the bank's counters and sys.dat: one practice answer, one mock exam answer
// and a mock exam's hand-in of 100 entries.
// Run from the build folder: bench/bench_recording.
#include "bench/BenchUtil.h"
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "core/SysRecord.h"
#include "session/AnswerRecorder.h"
#include "session/ExamSession.h"
#include "session/Paper.h"
#include "tests/support/Fixture.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Fixture::ProgramFolder folder;
    constexpr int Questions = 1000;
    Fixture::makeBank(QStringLiteral("b.stk"), Fixture::sampleQuestions(Questions));
    QuestionBank bank;
    bank.open(QStringLiteral("b.stk"));
    auto sys = std::make_unique<SysRecord>();
    initFreshSys(sys.get());
    loadSys(sys.get());
    ProgressStore store;
    if (!store.available())
        return 1;
    AnswerRecorder recorder(bank, &store);

    // Each run answers a question not answered before in this list.
    Paper practice = Paper::build(bank, QuestionBank::ById, Questions);
    int next = 0;
    Bench::report("practice answer", Questions, 101, [&] {
        ListEntry &e = practice.item(++next);
        e.given = e.rightAnswer;
        recorder.record(e, true, ProgressStore::Mode::Practice);
    });

    ExamSession mock(ExamSession::Kind::Mock, &recorder, sys.get());
    mock.start(Paper::build(bank, QuestionBank::RandomPaper, 100), false, 2700);
    int asked = 0;
    Bench::report("mock exam answer", 100, 51, [&] {
        ++asked;
        mock.answer(asked, mock.paper().item(asked).rightAnswer);
    });

    Paper paper = Paper::build(bank, QuestionBank::RandomPaper, 100);
    for (int i = 1; i <= paper.count(); ++i)
        paper.item(i).given = paper.item(i).rightAnswer;
    Bench::report("mock hand-in, 100 entries", 100, 15, [&] { recorder.recordMockHandIn(paper, 60, sys.get()); });
    return 0;
}
