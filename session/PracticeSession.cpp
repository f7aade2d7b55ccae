// A practice list as the learner works through it.
#include "session/PracticeSession.h"

#include "core/Answer.h"
#include "session/AnswerRecorder.h"

PracticeSession::PracticeSession(AnswerRecorder *recorder)
    : recorder_(recorder)
{}

void PracticeSession::start(Paper paper, ProgressStore::Mode mode)
{
    paper_ = std::move(paper);
    mode_ = mode;
    answered_ = 0;
    right_ = 0;
    movePending_ = false;
}

void PracticeSession::judge(ListEntry &e, bool right)
{
    if (recorder_) {
        recorder_->record(e, right, mode_);
    } else if (!e.recorded) {
        e.firstRight = right;
        e.recorded = true;
    }
}

PracticeSession::Answered PracticeSession::answer(int i, int value, bool autoNext)
{
    Answered a;
    ListEntry *e = paper_.find(i);
    if (!e || paper_.isEmpty())
        return a;
    a.accepted = true;
    a.first = e->given == 0;
    e->given = value;
    if (!a.first)
        return a; // a changed answer: no judgement, no record, no tally, no move
    a.right = value == e->rightAnswer;
    tally(a.right);
    e->firstRight = a.right;
    judge(*e, a.right);
    if (autoNext && a.right) {
        a.moveNext = true;
        armMove();
    }
    return a;
}

PracticeSession::Answered PracticeSession::confirmMultiple(int i, int ticked, bool autoNext)
{
    Answered a;
    ListEntry *e = paper_.find(i);
    if (!e || paper_.isEmpty() || ticked == 0)
        return a; // nothing ticked: the question stays unanswered
    a.accepted = true;
    a.first = e->given == 0;
    e->given = ticked;
    a.right = ticked == e->rightAnswer;
    if (a.first)
        tally(a.right);
    judge(*e, a.right);
    if (autoNext) {
        a.moveNext = true;
        armMove();
    }
    return a;
}

bool PracticeSession::tickOption(int i, int index, int ticked)
{
    ListEntry *e = paper_.find(i);
    if (!e || paper_.isEmpty() || (e->rightAnswer & Answer::optionBit(index)))
        return false; // a right option: the learner may tick more
    if (e->given == 0)
        tally(false);
    e->firstRight = false;
    e->given = ticked;
    judge(*e, false);
    return true;
}

void PracticeSession::tally(bool right)
{
    ++answered_;
    if (right)
        ++right_;
}

PracticeSession::Next PracticeSession::next(int i)
{
    cancelMove();
    const int n = paper_.count();
    if (n == 0)
        return {};
    if (i != n)
        return {Step::Moved, i + 1};
    if (paper_.keepWrong()) {
        return {Step::WrongRound, 1};
    }
    return {Step::Done, i};
}

int PracticeSession::previous(int i) const
{
    const int n = paper_.count();
    if (n == 0)
        return i;
    return i == 1 ? n : i - 1;
}
