// MainWindow: the mock exam on the practice page, run by its exam session (paper, final answers under
// 官方考试规则, early fail, time, the saved state a crash leaves).
#include "trainer/MainWindow.h"

#include "core/BankOverview.h"
#include "exam/ExamRules.h"
#include "gui/MessageBox.h"
#include "platform/LearnerOptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <optional>

void MainWindow::drawMockPaper()
{
    if (resuming_) {
        // The saved paper, its answers (already counted in the bank) and its time.
        mock_->resume(Paper::ofIds(bank, resuming_->ids), *resuming_, sysRecord->examSeconds());
    } else {
        const bool official = LearnerOptions::officialRules();
        // The official mix is drawn from the kept summary: no read of the whole bank at each start.
        mock_->start(official ? Paper::ofIds(bank, OfficialPaper::draw(overview_->candidates(), sysRecord->paperSize(),
                                                                       *QRandomGenerator::global()))
                              : Paper::build(bank, QuestionBank::RandomPaper, sysRecord->paperSize()),
                     official, sysRecord->examSeconds());
    }
    if (mock_->official())
        setWindowTitle(QStringLiteral("模拟真实考试练习（官方考试规则：答案一经选择不能修改）    ")
                       + titleLabel->text());
    if (!mockProgressLabel) {
        mockProgressLabel = new QLabel(countdownLabel->parentWidget());
        mockProgressLabel->setObjectName(QStringLiteral("mockProgressLabel"));
        mockProgressLabel->setTextFormat(Qt::PlainText);
        mockProgressLabel->setGeometry(countdownLabel->x(), countdownLabel->y() - 22, countdownLabel->width(), 20);
        mockProgressLabel->setPalette(countdownLabel->palette());
    }
    mockProgressLabel->setVisible(mock_->official());
    showMockProgress();
    if (resuming_)
        mock_->save(); // a new paper was saved as it started
}

bool MainWindow::mockAnswerLocked()
{
    return answerMode == AnswerMode::MockExam && mock_->locked(current);
}

void MainWindow::mockAnswer(int value)
{
    const ExamSession::Answered a = mock_->answer(current, value);
    if (a.first) {
        scoreLabel->hide(); // the tally is practice's
        accuracyLabel->hide();
        if (autoNextBox->isChecked())
            armNextMove();
    }
    if (!mock_->running() && !a.endedEarly)
        return;
    showMockProgress();
    if (a.endedEarly)
        handIn(); // a pass is out of reach: the exam ends here, as on the real terminal
}

void MainWindow::showMockProgress()
{
    if (!mockProgressLabel || !mock_->official())
        return;
    const int answered = mock_->paper().answered();
    mockProgressLabel->setText(ExamRules::progressText(answered, mock_->paper().count() - answered));
}

void MainWindow::discardMockExam()
{
    mock_->discard();
}

void MainWindow::offerResume()
{
    QString why;
    const std::optional<ExamSnapshot> s = ExamSession::resumable(ExamSession::Kind::Mock, bank, &why);
    if (!s) {
        if (!why.isEmpty())
            MessageBox::information(why, QString(), this);
        return;
    }
    if (!MessageBox::question(QStringLiteral("上次的考试没有完成，是否继续？"), QString(), this)) {
        ExamSession::discardSaved(); // 放弃: nothing is recorded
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
