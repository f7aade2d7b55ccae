// CrashDriver: a learner's session as a process of its own, for the crash test: practice, review, a
// mock exam or a full-screen exam in the program folder given, each step told on stdout once its
// writes have returned; "restart" does with the files what the trainer's start does.
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "core/SysRecord.h"
#include "session/AnswerRecorder.h"
#include "session/ExamSession.h"
#include "session/PracticeSession.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

void say(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// Odd questions right, even ones wrong (the bank's single-choice answers run A to D).
int answerFor(const ListEntry &e, int i)
{
    return i % 2 == 1 ? e.rightAnswer : e.rightAnswer % 4 + 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QByteArray scenario = argv[1];
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    QuestionBank bank;
    if (!bank.open(QStringLiteral("b.stk")))
        return 3;
    ProgressStore store;
    Failures failures;
    const std::unique_ptr<SysRecord> sys = loadSys(readWholeSys(), &failures);
    AnswerRecorder recorder(bank, &store);

    if (scenario == "restart") {
        recorder.catchUp(sys.get());
        say("caught up");
        return 0;
    }
    if (scenario == "practice" || scenario == "review") {
        Paper paper;
        if (scenario == "practice") {
            paper = Paper::build(bank, QuestionBank::ById, 5);
        } else {
            std::vector<int> due;
            for (const auto &[id, fingerprint] : store.dueQuestions(QStringLiteral("b.stk")))
                due.push_back(id);
            paper = Paper::ofIds(bank, due);
        }
        PracticeSession practice(&recorder);
        practice.start(std::move(paper),
                       scenario == "practice" ? ProgressStore::Mode::Practice : ProgressStore::Mode::Review);
        for (int i = 1; i <= practice.paper().count(); ++i) {
            practice.answer(i, answerFor(practice.paper().item(i), i), false);
            say("answered " + QByteArray::number(i));
        }
        return 0;
    }
    const bool mock = scenario == "mock";
    if (!mock && scenario != "fullscreen")
        return 2;
    ExamSession exam(mock ? ExamSession::Kind::Mock : ExamSession::Kind::FullScreen, &recorder,
                     mock ? sys.get() : nullptr);
    exam.start(Paper::build(bank, QuestionBank::ById, 5), false, 2700);
    say("started");
    for (int i = 1; i <= exam.paper().count(); ++i) {
        exam.answer(i, answerFor(exam.paper().item(i), i));
        say("answered " + QByteArray::number(i));
    }
    exam.handIn(false);
    say("handed in");
    return 0;
}
