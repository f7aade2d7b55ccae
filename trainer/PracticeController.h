// PracticeController: drives the practice page from the session whose list it shows (the
// practice session's, or the mock exam's paper): the entry on show, the answers, the moves by
// hand and the automatic one, and the grid. The window starts the lists; this answers them.
#pragma once

#include "trainer/GridPainter.h"

#include <QObject>

#include <functional>

struct ListEntry;
class ExamSession;
class LearningController;
class Paper;
class PracticePage;
class PracticeSession;
class QuestionBank;
class ReadAloudController;
class QTimer;

class PracticeController : public QObject
{
    Q_OBJECT
public:
    // Whose answers the page takes.
    enum class AnswerMode { None = 0, MockExam = 1, Practice = 2 };

    // What the controller asks of the window.
    struct Window
    {
        std::function<bool()> examListShown; // the mock exam is the mode on show: its paper goes round
        std::function<bool()> gridHeld;      // the grid shows the bank, not the list, for a moment
    };

    // Everything here stays the window's. The mock exam's session comes once the settings are read.
    PracticeController(PracticePage *page, QuestionBank &bank, PracticeSession &practice, LearningController *learning,
                       ReadAloudController *reading, Window window, QObject *parent = nullptr);
    void setMockExam(ExamSession *mock) { mock_ = mock; }

    Paper &paper();
    const ListEntry *entry(int i);  // item(i), or null when the list has no such slot
    const ListEntry *entryOnShow(); // the current entry while it is in the list
    int current() const { return current_; }
    void setCurrent(int n) { current_ = n; }
    AnswerMode answering() const { return answerMode_; }
    void setAnswering(AnswerMode mode) { answerMode_ = mode; }

    // Draws entry index (0: the current one again) on the page.
    void show(int index);
    void drawGrid(int n, GridPainter::How how);
    void answer(int value);
    void confirmMultiChoice();
    void next();
    void previous();
    // The automatic move to the next question: its delay, whether one is armed, and dropping it
    // (a manual move or a new list does).
    void setNextDelay(int ms);
    bool nextPending() const;
    void cancelNextMove();
    // Under official rules: the answered and unanswered count of the exam.
    void showExamProgress();

signals:
    void questionShown(int index, int id); // entry index of the list is on the page
    void listDone();       // the last wrong answer of the list was put right: a new list is due
    void examEndedEarly(); // a pass is out of reach: the exam is handed in

private:
    void boxTicked(int index);
    void autoNext();
    void armNextMove();
    bool examAnswerLocked();
    void examAnswer(int value);

    PracticePage *page_;
    QuestionBank &bank_;
    PracticeSession &practice_;
    ExamSession *mock_ = nullptr;
    LearningController *learning_;
    ReadAloudController *reading_;
    Window window_;
    QTimer *nextTimer_;
    int current_ = 0;
    AnswerMode answerMode_ = AnswerMode::None;
    bool examMovePending_ = false;
};
