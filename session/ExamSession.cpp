// One exam, shared by the mock exam and the full-screen terminal.
#include "session/ExamSession.h"

#include "core/QuestionBank.h"
#include "core/SysRecord.h"
#include "session/AnswerRecorder.h"
#include "session/ExamClock.h"
#include "session/ExamLimits.h"

#include <algorithm>

ExamSession::ExamSession(Kind kind, AnswerRecorder *recorder, SysRecord *sys)
    : kind_(kind)
    , recorder_(recorder)
    , sys_(sys)
{}

QString ExamSession::snapshotName(Kind kind)
{
    return kind == Kind::Mock ? QStringLiteral("mock") : QStringLiteral("fullscreen");
}

QString ExamSession::snapshotName() const
{
    return snapshotName(kind_);
}

void ExamSession::start(Paper paper, bool official, int seconds)
{
    paper_ = std::move(paper);
    official_ = official;
    limit_ = seconds;
    wrong_ = 0;
    failedEarly_ = false;
    current_ = 1;
    startedAt_ = ExamClock::now();
    running_ = paper_.count() > 0;
    save();
}

void ExamSession::resume(Paper paper, const ExamSnapshot &saved, int seconds)
{
    paper_ = std::move(paper);
    official_ = saved.official;
    limit_ = seconds;
    wrong_ = 0;
    failedEarly_ = false;
    // The saved answers, already counted in the bank by the mock exam.
    for (int i = 1; i <= paper_.count(); ++i) {
        ListEntry &e = paper_.item(i);
        e.given = saved.answers[size_t(i - 1)];
        e.recorded = e.given != 0;
        e.firstRight = e.answeredRight();
        if (e.given != 0 && !e.answeredRight())
            ++wrong_;
    }
    current_ = std::clamp(saved.current, 1, std::max(1, paper_.count()));
    autoNext_ = saved.autoNext;
    // Only the time the exam ran counts; the time the program was not running does not.
    startedAt_ = ExamClock::now() - saved.secondsUsed;
    running_ = paper_.count() > 0;
}

std::optional<ExamSnapshot> ExamSession::resumable(Kind kind, QuestionBank &bank, QString *why)
{
    ExamSnapshotStore store;
    const QString name = snapshotName(kind);
    std::optional<ExamSnapshot> s = store.load(name, why);
    if (!s)
        return std::nullopt;
    const qint64 age = ExamClock::wallNow() - s->savedAt;
    if (age < 0 || age > ExamSnapshot::MaxAgeSeconds) {
        store.discard(name);
        return std::nullopt;
    }
    if (!s->fits(bank, why)) {
        store.discard(name);
        return std::nullopt;
    }
    return s;
}

void ExamSession::discardSaved(Kind kind)
{
    ExamSnapshotStore().discard(snapshotName(kind));
}

bool ExamSession::locked(int i) const
{
    if (!official_ || i < 1 || i > paper_.count())
        return false;
    return !running_ || paper_.item(i).given != 0;
}

ExamSession::Answered ExamSession::answer(int i, int value)
{
    Answered a;
    ListEntry *e = paper_.find(i);
    if (!e || i > paper_.count() || locked(i))
        return a;
    a.accepted = true;
    a.first = e->given == 0;
    e->given = value;
    a.right = e->answeredRight();
    // The mock exam counts an answer in the bank when it is given, the exam saved with it; the
    // terminal never counts.
    const bool counted = a.first && kind_ == Kind::Mock && recorder_;
    if (a.first) {
        e->firstRight = a.right;
        if (counted) {
            const bool saving = running_ && saving_;
            recorder_->recordExamAnswer(*e, a.right, saving ? std::optional<ExamSnapshot>(snapshot()) : std::nullopt);
            if (saving)
                savedAt_ = ExamClock::now();
        }
    }
    if (!running_)
        return a;
    if (official_ && a.first && !a.right && ++wrong_ > ExamLimits::wrongAllowed(paper_.count())) {
        // A pass is out of reach: the exam ends here, as on the real terminal.
        failedEarly_ = true;
        a.endedEarly = true;
        return a;
    }
    if (!counted)
        save();
    return a;
}

int ExamSession::secondsUsed() const
{
    return int(ExamClock::now() - startedAt_);
}

int ExamSession::secondsLeft() const
{
    return int(limit_ - (ExamClock::now() - startedAt_));
}

bool ExamSession::tick()
{
    if (running_ && saving_ && ExamClock::now() - savedAt_ >= SaveEvery)
        save();
    return secondsLeft() > 0;
}

bool ExamSession::timeUp() const
{
    return running_ && (kind_ == Kind::FullScreen || official_) && secondsLeft() <= 0;
}

ExamSnapshot ExamSession::snapshot() const
{
    ExamSnapshot s;
    s.exam = snapshotName();
    s.bank = paper_.bankPath();
    s.ids = paper_.ids();
    s.answers = paper_.answers();
    s.current = std::clamp(current_, 1, std::max(1, paper_.count()));
    s.secondsUsed = std::max(0, secondsUsed());
    s.official = official_;
    s.autoNext = autoNext_;
    s.savedAt = ExamClock::wallNow();
    return s;
}

void ExamSession::save()
{
    if (!running_ || !saving_)
        return;
    const ExamSnapshot s = snapshot();
    if (!recorder_ || !recorder_->saveExam(s))
        ExamSnapshotStore().save(s);
    savedAt_ = ExamClock::now();
}

ExamSession::HandedIn ExamSession::handIn(bool timedOut)
{
    HandedIn h;
    // Handed in, timed out or failed: nothing to resume. The recorder drops the saved exam in
    // the transaction that keeps the result.
    running_ = false;
    if (!recorder_)
        discardSaved(kind_);
    h.timedOut = timedOut;
    h.failedEarly = failedEarly_;
    if (kind_ == Kind::Mock) {
        h.seconds = secondsUsed(); // the clock the countdown reads
        if (recorder_) {
            AnswerRecorder::MockHandIn recorded = recorder_->recordMockHandIn(paper_, h.seconds, sys_);
            h.score = recorded.score;
            h.after = recorded.after;
        } else {
            h.score = paper_.score();
        }
    } else {
        h.seconds = std::clamp(secondsUsed(), 0, ExamLimits::Seconds);
        h.score = paper_.score();
        if (recorder_)
            recorder_->recordPaper(paper_, ProgressStore::Mode::Exam, ProgressStore::ExamKind::FullScreen, h.score,
                                   h.seconds);
    }
    return h;
}

void ExamSession::discard()
{
    if (!running_)
        return;
    running_ = false;
    discardSaved(kind_);
}
