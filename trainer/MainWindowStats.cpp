// MainWindow: the 学习统计 tile of the top bar and its panel.
#include "trainer/MainWindow.h"

#include "core/BankOverview.h"
#include "platform/LearnerOptions.h"
#include "trainer/ImageControl.h"
#include "trainer/StatsPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

void MainWindow::buildStatsControls()
{
    // The third of the learning tiles, under 错题复习.
    statsTile = learningTile("statsTile", 2, QStringLiteral("学习统计"));
    statsTile->setToolTip(QStringLiteral("学习统计：正确率、考试成绩和考试准备度"));
    learningTileState(statsTile, 0);
    connect(statsTile, &ImageControl::clicked, this, &MainWindow::showStats);
}

StatsPanel *MainWindow::ensureStatsPanel()
{
    return ensureLearningPanel(statsPanel, "statsPanel");
}

void MainWindow::showStats()
{
    lastMode = Mode::Panel; // a panel, not a list, as topic practice
    setModeTitle(QStringLiteral("学习统计    "));
    examClock->stop();
    countdownLabel->hide();
    handInButton->hide();
    ensureStatsPanel()->setSkin(&skin);
    statsPanel->refresh(*overview_, sysRecord->paperSize(), LearnerOptions::officialRules());
    hideAllPanels();
    statsPanel->show();
    showModeBackground(0);
}
