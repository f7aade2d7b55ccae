// The session tests' desk: a small bank in a temporary program folder, open, with the learner's
// store and the recorder over both.
#pragma once

#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "session/AnswerRecorder.h"
#include "session/Paper.h"
#include "tests/support/Fixture.h"

// A wrong single-choice answer to the entry (the letter after the right one).
inline int wrongFor(const ListEntry &e)
{
    return e.rightAnswer % 4 + 1;
}

struct Desk
{
    // n single-choice questions in b.stk (Fixture::singles).
    explicit Desk(int n)
    {
        Fixture::makeBank(QStringLiteral("b.stk"), Fixture::singles(n));
        bank.open(QStringLiteral("b.stk"));
    }
    Fixture::ProgramFolder folder;
    QuestionBank bank;
    ProgressStore store;
    AnswerRecorder recorder{bank, &store};

    // The bank's gong of each question, "1,0,…".
    QString answeredCounts()
    {
        return Fixture::scalar(QStringLiteral("b.stk"),
                               QStringLiteral("SELECT GROUP_CONCAT(gong) FROM (SELECT gong FROM tiku ORDER BY ID)"))
            .toString();
    }
    // The questions the store holds totals for.
    int storedAnswers() { return store.questionStats(QStringLiteral("b.stk")).size(); }
};
