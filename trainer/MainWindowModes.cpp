// MainWindow: the four question modes, "重新出题" and the question-number grid's handlers.
#include "trainer/MainWindow.h"

#include "trainer/ResultsPanel.h"

#include "trainer/GridView.h"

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

void MainWindow::startPracticeMode(Mode mode, int listKind, int size, const QString &title, int background)
{
    loadPage();
    autoNextBox->setChecked(true);
    resetTally();
    setModeTitle(title);
    hideEach({errorCollection, resultsPanel, bankBrowser, handInButton, countdownLabel});
    examClock->stop();
    discardMockExam();            // an exam left for practice is not offered again
    commandLineExamTimer->stop(); // a mock exam's bank view must not come back over this list
    loadingLabel->setText(Loading);
    if (mode != Mode::Sequential)
        loadingTimer->start();
    answerMode = AnswerMode::Practice;
    // Its first answers are filed under the mode the list was started in.
    const ProgressStore::Mode storeMode = mode == Mode::Topic    ? ProgressStore::Mode::Topic
                                          : mode == Mode::Review ? ProgressStore::Mode::Review
                                                                 : ProgressStore::Mode::Practice;
    practice_->start(mode == Mode::Topic || mode == Mode::Review ? Paper::ofIds(bank, learningIds_)
                                                                 : Paper::build(bank, listKind, size),
                     storeMode);
    if (mode == Mode::Sequential)
        loadingLabel->clear();
    current = 1;
    lastMode = mode;
    drawGrid(0, GridPainter::Full);
    showQuestion(0);
    hideAllPanels();
    practicePage->show();
    showModeBackground(background);
}

void MainWindow::startSequentialPractice()
{
    if (!bank.connected)
        return; // nothing to practise until a bank opens
    startPracticeMode(Mode::Sequential, QuestionBank::ById, bank.countRows(), QStringLiteral("顺序练习        "), 1);
}

void MainWindow::startInitialPractice()
{
    if (!bank.connected)
        return;
    startPracticeMode(Mode::Initial, QuestionBank::LeastAnswered, sysRecord->initialCount(),
                      QStringLiteral("初步练习     "), 2);
}

void MainWindow::startDifficultPractice()
{
    if (!bank.connected)
        return;
    startPracticeMode(Mode::Difficult, QuestionBank::MostWrong, sysRecord->difficultCount(),
                      QStringLiteral("100题考试练习     "), 3);
}

void MainWindow::startMockExam()
{
    if (!bank.connected)
        return;
    loadPage();
    resetTally();
    setModeTitle(QStringLiteral("模拟真实考试练习    "));
    handInButton->show();
    hideEach({errorCollection, resultsPanel, bankBrowser});
    loadingLabel->setText(Loading);
    loadingTimer->start();

    examClock->start();
    countdownLabel->show();
    answerMode = AnswerMode::MockExam;
    hideAllPanels();
    practicePage->show();
    drawMockPaper(); // a new paper (official or not), or the one being resumed
    current = 1;
    commandLineExamTimer->stop();
    showQuestion(0);
    lastMode = Mode::MockExam;
    // For a moment the grid shows where in the bank the paper's questions come from: the cells
    // are drawn first and shown together.
    const GridPainter::MarkOf marks = gridMarks();
    for (int n = 1; n <= bankTotal; ++n)
        grid->painter().draw(n, GridPainter::BankCell, paper().count(), marks);
    for (int i = 1; i <= paper().count(); ++i)
        grid->painter().draw(paper().item(i).id, GridPainter::BankDrawn, paper().count(), marks);
    grid->flush();
    showModeBackground(4);
    commandLineExamTimer->start();
}

void MainWindow::restartMode()
{
    switch (lastMode) {
    case Mode::Sequential: startSequentialPractice(); break;
    case Mode::Initial: startInitialPractice(); break;
    case Mode::Difficult: startDifficultPractice(); break;
    case Mode::MockExam: startMockExam(); break;
    case Mode::Topic:
        startIdList(Mode::Topic, QList<int>(learningIds_.begin(), learningIds_.end()), learningTitle_);
        break;
    case Mode::Review: startReview(); break;
    default: break; // before the first mode, in the error collection, bank browser or a panel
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
    drawGrid(0, GridPainter::Full);
    showQuestion(0);
}

// --- the grid -------------------------------------------------------------------------

GridPainter::MarkOf MainWindow::gridMarks()
{
    return [this](int n) {
        const ListEntry &e = paper().peek(n);
        if (e.given == 0)
            return GridPainter::Mark::None;
        if (answerMode == AnswerMode::MockExam)
            return GridPainter::Mark::Answered;
        return e.given == e.rightAnswer ? GridPainter::Mark::Right : GridPainter::Mark::Wrong;
    };
}

void MainWindow::drawGrid(int n, GridPainter::How how)
{
    grid->painter().draw(n, how, paper().count(), gridMarks());
    grid->flush();
}

void MainWindow::keepCurrentInView()
{
    const QRect cell = GridPainter::cellRect(current);
    gridScroll->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2, cell.height() / 2);
}

void MainWindow::gridMouseMove(const QPoint &pos)
{
    const int count = paper().count();
    if (hoverCell >= 1 && hoverCell <= count)
        drawGrid(hoverCell, GridPainter::Normal);
    const int m = pos.x() / GridPainter::CellWidth + (pos.y() / GridPainter::CellHeight) * GridPainter::PerRow;
    if (m + 1 <= count) {
        hoverCell = m + 1;
        drawGrid(hoverCell, GridPainter::Hover);
        hoverTimer->start();
    }
}

void MainWindow::gridClick()
{
    if (hoverCell >= 1 && hoverCell <= paper().count()) {
        cancelNextMove();
        showQuestion(hoverCell);
    }
}

void MainWindow::hoverTimeout()
{
    if (hoverCell >= 1 && hoverCell <= paper().count())
        drawGrid(hoverCell, GridPainter::Normal);
    hoverTimer->stop();
}
