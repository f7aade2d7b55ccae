// PracticeController: the learner's answers and moves on the practice page, handed to the
// practice or the mock exam session, and what the page shows of them.
#include "trainer/PracticeController.h"

#include "core/Answer.h"
#include "exam/ExamRules.h"
#include "gui/MessageBox.h"
#include "session/ExamSession.h"
#include "session/PracticeSession.h"
#include "trainer/LearningController.h"
#include "trainer/PracticePage.h"
#include "trainer/QuestionGrid.h"
#include "trainer/ReadAloudController.h"

#include <QTimer>

PracticeController::PracticeController(PracticePage *page, QuestionBank &bank, PracticeSession &practice,
                                       LearningController *learning, ReadAloudController *reading, Window window,
                                       QObject *parent)
    : QObject(parent)
    , page_(page)
    , bank_(bank)
    , practice_(practice)
    , learning_(learning)
    , reading_(reading)
    , window_(std::move(window))
    , nextTimer_(new QTimer(this))
{
    nextTimer_->setObjectName(QStringLiteral("nextTimer"));
    nextTimer_->setInterval(1000);
    connect(nextTimer_, &QTimer::timeout, this, &PracticeController::autoNext);
    connect(page, &PracticePage::answerChosen, this, &PracticeController::answer);
    connect(page, &PracticePage::optionTicked, this, &PracticeController::boxTicked);
    connect(page, &PracticePage::multipleConfirmed, this, &PracticeController::confirmMultiChoice);
    connect(page, &PracticePage::previousClicked, this, &PracticeController::previous);
    connect(page, &PracticePage::nextClicked, this, &PracticeController::next);
    connect(page->grid(), &QuestionGrid::cellChosen, this, [this](int n) {
        cancelNextMove();
        show(n);
    });
    page->grid()->setList([this] { return paper().count(); },
                          [this](int n) {
                              const ListEntry &e = paper().peek(n); // an answered entry has been read
                              if (e.given == 0)
                                  return GridPainter::Mark::None;
                              if (answerMode_ == AnswerMode::MockExam)
                                  return GridPainter::Mark::Answered;
                              return e.given == e.rightAnswer ? GridPainter::Mark::Right : GridPainter::Mark::Wrong;
                          });
}

Paper &PracticeController::paper()
{
    return answerMode_ == AnswerMode::MockExam && mock_ ? mock_->paper() : practice_.paper();
}

const ListEntry *PracticeController::entry(int i)
{
    if (!bank_.connected)
        return nullptr;
    try {
        return &paper().item(i);
    } catch (const BankError &) {
        return nullptr; // no list built yet
    }
}

const ListEntry *PracticeController::entryOnShow()
{
    return current_ >= 1 && current_ <= paper().count() ? &paper().item(current_) : nullptr;
}

void PracticeController::show(int index)
{
    if (index != 0)
        current_ = index;
    else
        index = current_;
    if (answerMode_ == AnswerMode::MockExam)
        mock_->setCurrent(current_); // the position a saved exam comes back to
    const ListEntry *slot = entry(index);
    if (!slot)
        return;
    // A copy: a message box below runs the event loop, and a timer may rebuild the list.
    const ListEntry e = *slot;

    // The bank view of a starting mock exam stays until its timer replaces it.
    if (!window_.gridHeld()) {
        drawGrid(index, GridPainter::Current);
        page_->grid()->keepInView(current_);
    }
    page_->showEntry(e, index, paper().count(), answerMode_ == AnswerMode::Practice);
    learning_->refresh();
    reading_->questionShown(index, e);
    emit questionShown(index, e.id);
}

void PracticeController::drawGrid(int n, GridPainter::How how)
{
    page_->grid()->draw(n, how);
}

void PracticeController::answer(int value)
{
    if (paper().count() == 0 || examAnswerLocked())
        return; // under official rules an exam answer is final
    page_->grid()->scrollToRowOf(current_);
    if (answerMode_ == AnswerMode::MockExam) {
        examAnswer(value);
        show(0);
        return;
    }
    // The page's change goes first: its process lays it out while the answer is written here
    // (the store's commit waits for the disk), and show() below sends it nothing new.
    if (const ListEntry *e = entry(current_); e && e->given == 0) {
        ListEntry answered = *e;
        answered.given = value;
        try {
            page_->showOnPage(answered, true);
        } catch (const BankError &) {
            // The bank changed under the window: the answer below finds it as before and says so.
        }
    }
    const PracticeSession::Answered a = practice_.answer(current_, value, page_->autoNext());
    if (a.first) {
        page_->showTally(practice_.right(), practice_.answered());
        if (a.moveNext)
            armNextMove();
    }
    show(0);
}

bool PracticeController::examAnswerLocked()
{
    return answerMode_ == AnswerMode::MockExam && mock_->locked(current_);
}

void PracticeController::examAnswer(int value)
{
    const ExamSession::Answered a = mock_->answer(current_, value);
    if (a.first) {
        page_->hideTally(); // the tally is practice's
        if (page_->autoNext())
            armNextMove();
    }
    if (!mock_->running() && !a.endedEarly)
        return;
    showExamProgress();
    if (a.endedEarly)
        emit examEndedEarly(); // as on the real terminal
}

void PracticeController::showExamProgress()
{
    if (!mock_->official())
        return;
    const int answered = mock_->paper().answered();
    page_->setExamProgress(ExamRules::progressText(answered, mock_->paper().count() - answered));
}

void PracticeController::setNextDelay(int ms)
{
    nextTimer_->setInterval(ms);
}

void PracticeController::armNextMove()
{
    if (answerMode_ == AnswerMode::MockExam)
        examMovePending_ = true;
    else
        practice_.armMove();
    nextTimer_->start();
}

void PracticeController::cancelNextMove()
{
    nextTimer_->stop();
    practice_.cancelMove();
    examMovePending_ = false;
}

bool PracticeController::nextPending() const
{
    return answerMode_ == AnswerMode::MockExam ? examMovePending_ : practice_.movePending();
}

void PracticeController::confirmMultiChoice()
{
    const ListEntry *e = entryOnShow();
    if (!e || e->kind != Answer::MultipleChoice)
        return;
    const int v = page_->tickedOptions();
    if (v == 0)
        return; // nothing ticked: the question stays unanswered
    if (answerMode_ == AnswerMode::MockExam) {
        // Judged at hand-in; counted, saved and final under the official rules as any answer.
        if (examAnswerLocked())
            return;
        examAnswer(v);
        show(0);
        return;
    }
    if (practice_.confirmMultiple(current_, v, false).first)
        page_->showTally(practice_.right(), practice_.answered());
    show(0);
    if (page_->autoNext())
        armNextMove();
}

void PracticeController::boxTicked(int index)
{
    if (answerMode_ != AnswerMode::Practice || paper().count() == 0)
        return;
    const ListEntry *e = entryOnShow();
    if (!e)
        return;
    const bool first = e->given == 0;
    if (!practice_.tickOption(current_, index, page_->tickedOptions()))
        return;
    if (first)
        page_->showTally(practice_.right(), practice_.answered());
    show(0);
}

void PracticeController::next()
{
    cancelNextMove();
    const int n = paper().count();
    if (n == 0)
        return;
    const bool exam = window_.examListShown();
    if (exam && current_ == n) {
        current_ = 1; // a mock paper goes round
        show(0);
        return;
    }
    const PracticeSession::Next next = exam ? PracticeSession::Next{PracticeSession::Step::Moved, current_ + 1}
                                            : practice_.next(current_);
    switch (next.step) {
    case PracticeSession::Step::None: break;
    case PracticeSession::Step::Moved:
        current_ = next.to;
        show(0);
        break;
    case PracticeSession::Step::WrongRound:
        MessageBox::information(QStringLiteral("再次挑战刚刚的错题"));
        answerMode_ = AnswerMode::Practice;
        current_ = 1;
        show(1);
        break;
    case PracticeSession::Step::Done:
        MessageBox::information(QStringLiteral("错题被干掉完了，系统将从新挑选题"));
        emit listDone();
        break;
    }
}

void PracticeController::previous()
{
    cancelNextMove();
    const int n = paper().count();
    if (n == 0)
        return;
    current_ = current_ == 1 ? n : current_ - 1;
    show(0);
}

void PracticeController::autoNext()
{
    if (!nextPending() || !page_->autoNext())
        return; // a pending move waits for "自动进入下一题" to be ticked again
    cancelNextMove();
    next();
}
