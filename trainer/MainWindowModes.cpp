// MainWindow: the four question modes, "重新出题" and the question-number grid's handlers.
#include "trainer/MainWindow.h"

#include "trainer/GridView.h"
#include "trainer/MockExamClock.h"
#include "trainer/ErrorCollectionPanel.h"
#include "trainer/BankBrowserPanel.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace {
const QString Loading = QStringLiteral("题库加载中……");
}

void MainWindow::StartPracticeMode(int mode, int listKind, int size, const QString &title, int background)
{
    LoadPage();
    autoNextBox->setChecked(true);
    ResetTally();
    SetModeTitle(title);
    HideEach({errorCollection, resultsPanel, bankBrowser, handInButton, countdownLabel});
    examClock->stop();
    DiscardMockExam(); // an exam left for practice is not offered again
    commandLineExamTimer->stop(); // a mock exam's bank view must not come back over this list
    loadingLabel->setText(Loading);
    if (mode != 0)
        loadingTimer->start();
    answerMode = 2;
    if (mode == TopicMode || mode == ReviewMode)
        bank.LoadIds(learningIds_);
    else
        bank.BuildList(listKind, size);
    if (mode == 0)
        loadingLabel->clear();
    current = 1;
    lastMode = mode;
    DrawGrid(0, GridPainter::Full);
    ShowQuestion(0);
    HideAllPanels();
    practicePage->show();
    ShowModeBackground(background);
}

void MainWindow::startSequentialPractice()
{
    if (!bank.connected)
        return; // nothing to practise until a bank opens
    StartPracticeMode(0, QuestionBank::ById, bank.CountRows(), QStringLiteral("顺序练习        "), 1);
}

void MainWindow::startInitialPractice()
{
    if (!bank.connected)
        return;
    StartPracticeMode(1, QuestionBank::LeastAnswered, sysRecord->chuji_tishu,
                      QStringLiteral("初步练习     "), 2);
}

void MainWindow::startDifficultPractice()
{
    if (!bank.connected)
        return;
    StartPracticeMode(2, QuestionBank::MostWrong, sysRecord->nanti_tishu,
                      QStringLiteral("100题考试练习     "), 3);
}

void MainWindow::startMockExam()
{
    if (!bank.connected)
        return;
    LoadPage();
    ResetTally();
    SetModeTitle(QStringLiteral("模拟真实考试练习    "));
    handInButton->show();
    HideEach({errorCollection, resultsPanel, bankBrowser});
    loadingLabel->setText(Loading);
    loadingTimer->start();
    examStart = MockExamClock::now();
    examClock->start();
    countdownLabel->show();
    answerMode = 1;
    HideAllPanels();
    practicePage->show();
    DrawMockPaper(); // a new paper (official or not), or the one being resumed
    current = 1;
    commandLineExamTimer->stop();
    ShowQuestion(0);
    lastMode = 3;
    // For a moment the grid shows where in the bank the paper's questions come from.
    for (int n = 1; n <= bankTotal; ++n)
        DrawGrid(n, GridPainter::BankCell);
    for (int i = 1; i <= bank.Count(); ++i)
        DrawGrid(bank.Item(i).ID, GridPainter::BankDrawn);
    ShowModeBackground(4);
    commandLineExamTimer->start();
}

void MainWindow::RestartMode()
{
    switch (lastMode) {
    case 0: startSequentialPractice(); break;
    case 1: startInitialPractice(); break;
    case 2: startDifficultPractice(); break;
    case 3: startMockExam(); break;
    case TopicMode: startIdList(TopicMode, QList<int>(learningIds_.begin(), learningIds_.end()), learningTitle_); break;
    case ReviewMode: startReview(); break;
    default: break; // before the first mode, or in the error collection or bank browser
    }
}

void MainWindow::clearLoadingText()
{
    loadingLabel->clear();
    loadingTimer->stop();
}

void MainWindow::commandLineExamDue()
{
    commandLineExamTimer->stop();
    DrawGrid(0, GridPainter::Full);
    ShowQuestion(0);
}

// --- the grid -------------------------------------------------------------------------

GridPainter::MarkOf MainWindow::GridMarks()
{
    return [this](int n) {
        const ListEntry &e = bank.Item(n);
        if (e.answer == 0)
            return GridPainter::Mark::None;
        if (answerMode == 1)
            return GridPainter::Mark::Answered;
        return e.answer == e.ti_daan ? GridPainter::Mark::Right : GridPainter::Mark::Wrong;
    };
}

void MainWindow::DrawGrid(int n, GridPainter::How how)
{
    grid->painter().draw(n, how, bank.Count(), GridMarks());
    grid->flush();
}

void MainWindow::KeepCurrentInView()
{
    const QRect cell = GridPainter::cellRect(current);
    gridScroll->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2, cell.height() / 2);
}

void MainWindow::gridMouseMove(const QPoint &pos)
{
    const int count = bank.Count();
    if (hoverCell >= 1 && hoverCell <= count)
        DrawGrid(hoverCell, GridPainter::Normal);
    const int m = pos.x() / GridPainter::CellWidth + (pos.y() / GridPainter::CellHeight) * GridPainter::PerRow;
    if (m + 1 <= count) {
        hoverCell = m + 1;
        DrawGrid(hoverCell, GridPainter::Hover);
        hoverTimer->start();
    }
}

void MainWindow::gridClick()
{
    if (hoverCell >= 1 && hoverCell <= bank.Count()) {
        CancelNextMove();
        ShowQuestion(hoverCell);
    }
}

void MainWindow::hoverTimeout()
{
    if (hoverCell >= 1 && hoverCell <= bank.Count())
        DrawGrid(hoverCell, GridPainter::Normal);
    hoverTimer->stop();
}
