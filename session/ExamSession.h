// ExamSession: one exam, the mock exam's or the full-screen terminal's: its paper, answers locked
// under the official rules, the early fail, the time, the saved state that survives a crash, and
// the hand-in. Widget-free: the window draws from what it gives back.
#pragma once

#include "core/ExamSnapshot.h"
#include "core/Failure.h"
#include "session/Paper.h"

#include <QString>

#include <optional>

class AnswerRecorder;
class QuestionBank;
struct SysRecord;

class ExamSession
{
public:
    // The mock exam of the trainer's page, or the full-screen exam terminal.
    enum class Kind { Mock, FullScreen };

    // What the exam records at hand-in goes through recorder (none: nothing is recorded); the
    // mock exam's history goes into sys (none: no history).
    ExamSession(Kind kind, AnswerRecorder *recorder = nullptr, SysRecord *sys = nullptr);

    Kind kind() const { return kind_; }
    // Its name in the store of saved exams: "mock" or "fullscreen".
    QString snapshotName() const;

    // A fresh paper, answered under the official rules or not, with seconds to sit it; the
    // clock starts now. An empty paper is no exam: nothing runs and nothing is saved.
    void start(Paper paper, bool official, int seconds);
    // The saved exam on paper (its questions as the bank holds them now): its answers, its
    // position, its rules, its 自动进入下一题 and the time it had used. Saved by the caller, once
    // it shows.
    void resume(Paper paper, const ExamSnapshot &saved, int seconds);

    // The saved exam of this kind a start may offer to continue. One that can no longer be
    // continued (too old, another bank, a question gone, damaged) is removed; why, when the
    // learner should know, comes back in why.
    static std::optional<ExamSnapshot> resumable(Kind kind, QuestionBank &bank, QString *why);
    // Removes the saved exam of that kind; the other kind's stays.
    static void discardSaved(Kind kind);

    Paper &paper() { return paper_; }
    const Paper &paper() const { return paper_; }
    bool running() const { return running_; }
    bool official() const { return official_; }
    bool failedEarly() const { return failedEarly_; }
    int current() const { return current_; }
    void setCurrent(int n) { current_ = n; }
    // 自动进入下一题 as the candidate has it: saved with the exam, given back by a resume.
    bool autoNext() const { return autoNext_; }
    void setAutoNext(bool on) { autoNext_ = on; }

    // An answer given to question i is final under the official rules, and nothing is
    // answered once the exam is over.
    bool locked(int i) const;
    struct Answered
    {
        bool accepted = false; // false: the question was locked, nothing changed
        bool first = false;    // the question had no answer before
        bool right = false;
        bool endedEarly = false; // one wrong answer too many: the exam must be handed in now
    };
    // The learner's answer value (already toggled for a multiple-choice letter) to question i.
    // A mock exam counts a first answer in the bank at once, saved with the exam in one write of
    // the store. The exam is saved, unless it ended.
    Answered answer(int i, int value);

    int secondsUsed() const;
    int secondsLeft() const;
    // Once a second: saved when the last save is SaveEvery seconds old. True while time is left.
    bool tick();
    static constexpr qint64 SaveEvery = 10; // seconds of exam time a crash may lose at most
    // The time is over and the exam must be handed in: the terminal's always, the mock exam's
    // under the official rules; without them the mock exam runs on into negative time.
    bool timeUp() const;

    struct HandedIn
    {
        int score = 0;
        int seconds = 0;
        bool failedEarly = false;
        bool timedOut = false;
        Failures after; // to be told after the score
    };
    // Ends the exam: the saved state goes, the paper is scored and recorded.
    HandedIn handIn(bool timedOut);
    // A deliberate quit: the exam ends and nothing is left to resume.
    void discard();

    // Saves the running exam now. While saving is off (the terminal before its login starts the
    // clock) nothing is saved.
    void save();
    void setSaving(bool on) { saving_ = on; }

private:
    static QString snapshotName(Kind kind);
    ExamSnapshot snapshot() const;
    Kind kind_;
    AnswerRecorder *recorder_;
    SysRecord *sys_;
    Paper paper_;
    bool official_ = false;
    bool running_ = false;
    bool failedEarly_ = false;
    bool saving_ = true;
    bool autoNext_ = true;
    int wrong_ = 0;
    int current_ = 1;
    int limit_ = 0;
    qint64 startedAt_ = 0;
    qint64 savedAt_ = 0;
};
