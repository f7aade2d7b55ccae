// PracticeSession: a practice list as the learner works through it: each first answer judged once
// and recorded, the tally, rounds of the questions answered wrong, and the pending automatic move.
// Widget-free: the window tells it what the learner did and draws what comes back.
#pragma once

#include "core/ProgressStore.h"
#include "session/Paper.h"

class AnswerRecorder;

class PracticeSession
{
public:
    // Answers are recorded through recorder (none: nothing is recorded).
    explicit PracticeSession(AnswerRecorder *recorder = nullptr);

    // A new list; its first answers go to the store under mode. The tally starts at nothing and
    // no move is pending.
    void start(Paper paper, ProgressStore::Mode mode);
    // The same list, with its answers, for another way through (after a mock exam's hand-in).
    Paper &paper() { return paper_; }
    const Paper &paper() const { return paper_; }
    ProgressStore::Mode mode() const { return mode_; }

    // The tally of the list: first answers, and those right.
    int answered() const { return answered_; }
    int right() const { return right_; }

    struct Answered
    {
        bool accepted = false; // false: no such question
        bool first = false;    // judged: the question had no answer before
        bool right = false;
        bool moveNext = false; // the automatic move is armed
    };
    // The answer value to question i. A first answer is judged, tallied and recorded; with
    // 自动进入下一题 a right one arms the move to the next question. A changed answer is taken,
    // and judged no more.
    Answered answer(int i, int value, bool autoNext);
    // 完成 of a multiple-choice question: the ticked options are its answer, recorded and tallied
    // the first time; with 自动进入下一题 the move is armed. Nothing ticked answers nothing.
    Answered confirmMultiple(int i, int ticked, bool autoNext);
    // A box ticked on question i: a wrong option ends the question as answered wrong, with the
    // ticked options as its answer (true then), tallied the first time; a right one lets the
    // learner tick more.
    bool tickOption(int i, int index, int ticked);

    // The move to the next question from i.
    enum class Step {
        None,       // an empty list
        Moved,      // to the next question (the position is in to)
        WrongRound, // past the last: the questions answered wrong again, from the first
        Done        // past the last with every answer right: a new list is due
    };
    struct Next
    {
        Step step = Step::None;
        int to = 0;
    };
    Next next(int i);
    // The position before i, the last before the first.
    int previous(int i) const;

    // The automatic move armed by an answer; a manual move or a new list drops it.
    void armMove() { movePending_ = true; }
    void cancelMove() { movePending_ = false; }
    bool movePending() const { return movePending_; }

private:
    void judge(ListEntry &e, bool right);
    void tally(bool right);
    AnswerRecorder *recorder_;
    Paper paper_;
    ProgressStore::Mode mode_ = ProgressStore::Mode::Practice;
    int answered_ = 0;
    int right_ = 0;
    bool movePending_ = false;
};
