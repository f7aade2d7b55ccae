// MainWindow: the question modes, the learning lists, "重新出题" and the panels of the top bar.
#include "trainer/MainWindow.h"

#include "gui/MessageBox.h"
#include "platform/LearnerOptions.h"
#include "trainer/BankBrowserPanel.h"
#include "trainer/ErrorCollectionPanel.h"
#include "trainer/GridPainter.h"
#include "trainer/LearningController.h"
#include "trainer/TrainerSettings.h"
#include "trainer/PracticePage.h"
#include "trainer/QuestionGrid.h"
#include "trainer/ResultsPanel.h"
#include "trainer/StatsPanel.h"
#include "trainer/TopicPracticePanel.h"
#include "trainer/WindowSkin.h"

#include <QTimer>

void MainWindow::startPracticeMode(Mode mode, int listKind, int size, const QString &title, int background)
{
    if (!mayLeaveMockExam())
        return;
    page_->loadPage();
    page_->setAutoNext(true);
    page_->resetTally();
    setModeTitle(title);
    hideEach({errorCollection_, resultsPanel_, bankBrowser_});
    page_->showExamControls(false);
    examClock_->stop();
    mock_->discard();              // an exam left for practice is not offered again
    commandLineExamTimer_->stop(); // a mock exam's bank view must not come back over this list
    page_->showLoading();
    if (mode != Mode::Sequential)
        page_->clearLoadingSoon();
    answers_->setAnswering(AnswerMode::Practice);
    // Its first answers are filed under the mode the list was started in.
    const ProgressStore::Mode storeMode = mode == Mode::Topic    ? ProgressStore::Mode::Topic
                                          : mode == Mode::Review ? ProgressStore::Mode::Review
                                                                 : ProgressStore::Mode::Practice;
    // The mode is the window's before its list is drawn: a bank found changed while drawing it
    // falls back, and the fallback bank starts this mode again (the first one at start too).
    lastMode_ = mode;
    try {
        practice_->start(mode == Mode::Topic || mode == Mode::Review ? Paper::ofIds(bank_, learningIds_)
                                                                     : Paper::build(bank_, listKind, size),
                         storeMode);
    } catch (const BankError &e) {
        if (!e.alreadyTold())
            throw;
        return; // the fallback is on its way
    }
    if (mode == Mode::Sequential)
        page_->clearLoading();
    answers_->setCurrent(1);
    noteListShape();
    answers_->drawGrid(0, GridPainter::Full);
    showQuestion(0);
    hideAllPanels();
    page_->show();
    page_->setFocus(); // a hidden panel's list would keep the keys (↓ choosing another topic)
    showModeBackground(background);
}

void MainWindow::startSequentialPractice()
{
    if (!bank_.connected)
        return; // nothing to practise until a bank opens
    startPracticeMode(Mode::Sequential, QuestionBank::ById, bank_.countRows(), QStringLiteral("顺序练习        "), 1);
}

void MainWindow::continueSequentialPractice()
{
    if (!bank_.connected)
        return;
    const int place = LearnerOptions::sequentialPlace(ProgressStore::bankName(bank_.path()));
    startSequentialPractice();
    // The first question from the place on: the one seen last, unless the bank lost it since.
    int position = 0;
    for (int i = 1; place > 0 && i <= paper().count() && position == 0; ++i) {
        if (paper().item(i).id >= place)
            position = i;
    }
    if (position > 1
        && MessageBox::question(QStringLiteral("上次顺序练习到第%1题，是否从这里继续？").arg(position), QString(), this))
        showQuestion(position);
}

void MainWindow::startInitialPractice()
{
    if (!bank_.connected)
        return;
    startPracticeMode(Mode::Initial, QuestionBank::LeastAnswered, settings_->record().initialCount(),
                      QStringLiteral("初步练习     "), 2);
}

void MainWindow::startDifficultPractice()
{
    if (!bank_.connected)
        return;
    startPracticeMode(Mode::Difficult, QuestionBank::MostWrong, settings_->record().difficultCount(),
                      QStringLiteral("100题考试练习     "), 3);
}

void MainWindow::startIdList(Mode mode, const QList<int> &ids, const QString &title)
{
    if (!bank_.connected || ids.isEmpty())
        return;
    learningIds_.assign(ids.begin(), ids.end());
    learningTitle_ = title;
    const QString heading = mode == Mode::Review ? QStringLiteral("错题复习     ")
                                                 : QStringLiteral("专项练习·%1     ").arg(title);
    // Judged, counted and drawn as 顺序练习; only the list differs. 顺序练习's background names
    // that mode, so these lists stand on the plain face.
    startPracticeMode(mode, QuestionBank::ById, int(ids.size()), heading, 0);
}

void MainWindow::startReview()
{
    const QList<int> ids = learning_->dueForReview();
    if (!ids.isEmpty())
        startIdList(Mode::Review, ids, QStringLiteral("错题复习"));
}

void MainWindow::startMockExam()
{
    if (!bank_.connected || !mayLeaveMockExam())
        return;
    page_->loadPage();
    page_->resetTally();
    setModeTitle(QStringLiteral("模拟真实考试练习    "));
    hideEach({errorCollection_, resultsPanel_, bankBrowser_});
    page_->showLoading();
    page_->clearLoadingSoon();
    examClock_->start();
    page_->showExamControls(true);
    answers_->setAnswering(AnswerMode::MockExam);
    hideAllPanels();
    page_->show();
    page_->setFocus();
    drawMockPaper(); // a new paper (official or not), or the one being resumed
    answers_->setCurrent(1);
    commandLineExamTimer_->stop();
    showQuestion(0);
    lastMode_ = Mode::MockExam;
    noteListShape();
    // For a moment the grid shows where in the bank the paper's questions come from: the cells
    // are drawn first and shown together.
    for (int n = 1; n <= bankTotal_; ++n)
        page_->grid()->drawUnshown(n, GridPainter::BankCell);
    for (int i = 1; i <= paper().count(); ++i)
        page_->grid()->drawUnshown(paper().item(i).id, GridPainter::BankDrawn);
    page_->grid()->showDrawn();
    showModeBackground(4);
    commandLineExamTimer_->start();
}

void MainWindow::restartMode()
{
    switch (lastMode_) {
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

MainWindow::ListShape MainWindow::listShape(Mode mode) const
{
    ListShape shape;
    shape.bank = bank_.connected ? bank_.path() : QString();
    shape.rows = bankTotal_;
    const SysRecord &sys = settings_->record();
    shape.size = mode == Mode::Initial     ? sys.initialCount()
                 : mode == Mode::Difficult ? sys.difficultCount()
                 : mode == Mode::MockExam  ? sys.paperSize()
                                           : 0;
    shape.official = mode == Mode::MockExam && LearnerOptions::officialRules();
    return shape;
}

void MainWindow::restartIfListChanged()
{
    // Answers, the position and an exam under way stay when the list would come out the same.
    if (!(listShape(lastMode_) == startedShape_))
        restartMode();
}

void MainWindow::questionPageLoaded()
{
    // The position the list is at: a resumed exam's saved question, a continued 顺序练习's place.
    if (paper().count() > 0)
        showQuestion(answers_->current() >= 1 && answers_->current() <= paper().count() ? 0 : 1);
    else if (bank_.connected)
        firstModeTimer_->start(); // the first mode, once the page is there
}

void MainWindow::commandLineExamDue()
{
    commandLineExamTimer_->stop();
    answers_->drawGrid(0, GridPainter::Full);
    showQuestion(0);
}

// --- the panels -----------------------------------------------------------------------

void MainWindow::leaveExam()
{
    examClock_->stop();
    page_->showExamControls(false);
}

void MainWindow::showErrorCollection()
{
    if (!mayLeaveMockExam())
        return;
    lastMode_ = Mode::ErrorCollection;
    setModeTitle(QStringLiteral("错误集练习    "));
    leaveExam();
    ensureErrorCollection()->showRecentErrors();
    hideAllPanels();
    errorCollection_->show();
    showModeBackground(0); // no mode in use
}

void MainWindow::showBankBrowser()
{
    lastMode_ = Mode::BankBrowser;
    ensureBankBrowser()->open();
    hideAllPanels();
    bankBrowser_->show();
    showModeBackground(0);
}

void MainWindow::showTopicPractice()
{
    if (!mayLeaveMockExam())
        return;
    lastMode_ = Mode::Panel; // a panel, not a list: 重新出题 and the settings leave it as it is
    setModeTitle(QStringLiteral("专项练习    "));
    leaveExam();
    ensureTopicPanel()->refresh(*overview_);
    hideAllPanels();
    topicPanel_->show();
    showModeBackground(0);
}

void MainWindow::showStats()
{
    if (!mayLeaveMockExam())
        return;
    lastMode_ = Mode::Panel; // a panel, not a list, as topic practice
    setModeTitle(QStringLiteral("学习统计    "));
    leaveExam();
    ensureStatsPanel()->setSkin(&skin_->table());
    statsPanel_->refresh(*overview_, settings_->record().paperSize(), LearnerOptions::officialRules());
    hideAllPanels();
    statsPanel_->show();
    showModeBackground(0);
}
