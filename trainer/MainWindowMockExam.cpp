// MainWindow: the mock exam on the practice page, run by its exam session (paper, final answers under
// 官方考试规则, early fail, time, the saved state a crash leaves), its hand-in and its score.
#include "trainer/MainWindow.h"

#include "core/BankOverview.h"
#include "gui/MessageBox.h"
#include "platform/LearnerOptions.h"
#include "trainer/BankBrowserPanel.h"
#include "trainer/ErrorCollectionPanel.h"
#include "trainer/GridPainter.h"
#include "trainer/LearningController.h"
#include "trainer/TrainerSettings.h"
#include "trainer/MockExamTexts.h"
#include "trainer/PracticePage.h"
#include "trainer/ResultsPanel.h"

#include <QLabel>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <optional>

void MainWindow::drawMockPaper()
{
    if (resuming_) {
        // The saved paper, its answers (already counted in the bank), its time and its box.
        mock_->resume(Paper::ofIds(bank_, resuming_->ids), *resuming_, settings_->record().examSeconds());
        page_->setAutoNext(mock_->autoNext());
    } else {
        mock_->setAutoNext(page_->autoNext());
        const bool official = LearnerOptions::officialRules();
        // The official mix is drawn from the kept summary: no read of the whole bank at each start.
        mock_->start(official ? Paper::ofIds(bank_, OfficialPaper::draw(overview_->candidates(),
                                                                        settings_->record().paperSize(),
                                                                        *QRandomGenerator::global()))
                              : Paper::build(bank_, QuestionBank::RandomPaper, settings_->record().paperSize()),
                     official, settings_->record().examSeconds());
    }
    if (mock_->official())
        setWindowTitle(QStringLiteral("模拟真实考试练习（官方考试规则：答案一经选择不能修改）    ")
                       + titleLabel_->text());
    page_->showExamProgress(mock_->official());
    answers_->showExamProgress();
    if (resuming_)
        mock_->save(); // a new paper was saved as it started
}

void MainWindow::offerResume()
{
    QString why;
    const std::optional<ExamSnapshot> s = ExamSession::resumable(ExamSession::Kind::Mock, bank_, &why);
    if (!s) {
        if (!why.isEmpty())
            MessageBox::information(why, QString(), this);
        return;
    }
    if (!MessageBox::question(QStringLiteral("上次的考试没有完成，是否继续？"), QString(), this)) {
        ExamSession::discardSaved(ExamSession::Kind::Mock); // 放弃: nothing is recorded
        return;
    }
    restoreMockExam(*s);
}

void MainWindow::restoreMockExam(const ExamSnapshot &snapshot)
{
    resuming_ = &snapshot;
    startMockExam();
    resuming_ = nullptr;
    showQuestion(std::clamp(snapshot.current, 1, std::max(1, paper().count())));
    examClockTick();
}

void MainWindow::examClockTick()
{
    page_->setCountdown(MockExamTexts::countdown(mock_->secondsLeft()));
    mock_->setCurrent(answers_->current());
    mock_->tick();
    if (mock_->timeUp())
        handIn();
}

void MainWindow::handIn()
{
    examClock_->stop();
    mock_->setCurrent(answers_->current());
    // Handed in: nothing to resume; the counters, the exam history and the store take the paper.
    const ExamSession::HandedIn h = mock_->handIn(false);
    page_->setCountdown(MockExamTexts::finished(h.seconds));
    learning_->refresh();
    showScore(h.score, h.failedEarly);
    // Told after the score shows, as always.
    MessageBox::show(h.after);
}

bool MainWindow::mayLeaveMockExam()
{
    if (answers_->answering() != AnswerMode::MockExam || !mock_->running())
        return true;
    const QStringList buttons{QStringLiteral("交卷"), QStringLiteral("继续考试"), QStringLiteral("放弃")};
    switch (MessageBox::choose(QStringLiteral("正在考试，是否交卷？"), buttons, 1, this)) {
    case 0: handIn(); return false; // the score shows; the learner goes on from there
    case 2: mock_->discard(); return true;
    default: return false;
    }
}

void MainWindow::showScore(int score, bool failedEarly)
{
    hideAllPanels();
    resultsPanel_->show();
    resultsPanel_->showScore(score, paper().count(), failedEarly);
}

void MainWindow::retryWrong()
{
    answers_->cancelNextMove();
    page_->resetTally();
    setModeTitle(QStringLiteral("初步练习     "));
    hideEach({errorCollection_, resultsPanel_});
    page_->show();
    examClock_->stop();
    hideEach({bankBrowser_});
    page_->showExamControls(false);
    page_->showLoading();
    page_->clearLoadingSoon();
    // The handed-in paper with its answers becomes the practice list; the grid shows it.
    practice_->start(std::move(mock_->paper()), ProgressStore::Mode::Practice);
    answers_->setAnswering(AnswerMode::Practice);
    page_->setAutoNext(true);
    answers_->setCurrent(1);
    lastMode_ = Mode::Initial;
    noteListShape();
    answers_->drawGrid(0, GridPainter::Full);
    showQuestion(answers_->current());
    showModeBackground(2); // the look of 初步练习, as the title says
}
