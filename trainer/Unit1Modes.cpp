// TForm1: the four question modes, "重新出题" and the question-number grid's handlers.
#include "trainer/Unit1.h"

#include "trainer/GridView.h"
#include "trainer/errorpanel.h"
#include "trainer/searchpanel.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace {
const QString Loading = QStringLiteral("题库加载中……");
}

void TForm1::StartPracticeMode(int mode, int listKind, int size, const QString &title, int background)
{
    LoadPage();
    CheckBox2->setChecked(true);
    answeredCount = 0;
    rightCount = 0;
    SetModeTitle(title);
    for (QWidget *w : std::initializer_list<QWidget *>{pnl1, Panel2, souPNL, JIAOJUAN, lbl1})
        w->hide();
    tmruptime->stop();
    tmrKAOSHI->stop(); // a mock exam's bank view must not come back over this list
    lbljiazai->setText(Loading);
    if (mode != 0)
        tmrjiange->start();
    answerMode = 2;
    bank.BuildList(listKind, size);
    if (mode == 0)
        lbljiazai->clear();
    current = 1;
    lastMode = mode;
    DrawGrid(0, GridPainter::Full);
    ShowQuestion(0);
    HideAllPanels();
    pnl2->show();
    ShowModeBackground(background);
}

void TForm1::SunXuClick()
{
    if (!bank.connected)
        return; // nothing to practise until a bank opens
    StartPracticeMode(0, m_sql::ById, bank.CountRows(), QStringLiteral("顺序练习        "), 1);
}

void TForm1::chujiClick()
{
    if (!bank.connected)
        return;
    StartPracticeMode(1, m_sql::LeastAnswered, sysRecord->chuji_tishu,
                      QStringLiteral("初步练习     "), 2);
}

void TForm1::LianXKSClick()
{
    if (!bank.connected)
        return;
    StartPracticeMode(2, m_sql::MostWrong, sysRecord->nanti_tishu,
                      QStringLiteral("100题考试练习     "), 3);
}

void TForm1::KaoShiClick()
{
    if (!bank.connected)
        return;
    LoadPage();
    Label5->hide();
    Label6->hide();
    answeredCount = 0;
    SetModeTitle(QStringLiteral("模拟真实考试练习    "));
    JIAOJUAN->show();
    pnl1->hide();
    Panel2->hide();
    souPNL->hide();
    lbljiazai->setText(Loading);
    tmrjiange->start();
    examStart = QDateTime::currentSecsSinceEpoch();
    tmruptime->start();
    lbl1->show();
    answerMode = 1;
    HideAllPanels();
    pnl2->show();
    bank.BuildList(m_sql::RandomPaper, sysRecord->kaoshi_tishu);
    current = 1;
    tmrKAOSHI->stop();
    ShowQuestion(0);
    lastMode = 3;
    // For a moment the grid shows where in the bank the paper's questions come from.
    for (int n = 1; n <= bankTotal; ++n)
        DrawGrid(n, GridPainter::BankCell);
    for (int i = 1; i <= bank.Count(); ++i)
        DrawGrid(bank.Item(i).ID, GridPainter::BankDrawn);
    ShowModeBackground(4);
    tmrKAOSHI->start();
}

void TForm1::RestartMode()
{
    switch (lastMode) {
    case 0: SunXuClick(); break;
    case 1: chujiClick(); break;
    case 2: LianXKSClick(); break;
    case 3: KaoShiClick(); break;
    default: break; // before the first mode, or in the error collection or bank browser
    }
}

void TForm1::tmrjiangeTimer()
{
    lbljiazai->clear();
    tmrjiange->stop();
}

void TForm1::tmrKAOSHITimer()
{
    tmrKAOSHI->stop();
    DrawGrid(0, GridPainter::Full);
    ShowQuestion(0);
}

// --- the grid -------------------------------------------------------------------------

GridPainter::MarkOf TForm1::GridMarks()
{
    return [this](int n) {
        const STR_TK &e = bank.Item(n);
        if (e.answer == 0)
            return GridPainter::Mark::None;
        if (answerMode == 1)
            return GridPainter::Mark::Answered;
        return e.answer == e.ti_daan ? GridPainter::Mark::Right : GridPainter::Mark::Wrong;
    };
}

void TForm1::DrawGrid(int n, GridPainter::How how)
{
    mage1->painter().draw(n, how, bank.Count(), GridMarks());
    mage1->flush();
}

void TForm1::mage1MouseMove(const QPoint &pos)
{
    const int count = bank.Count();
    if (hoverCell >= 1 && hoverCell <= count)
        DrawGrid(hoverCell, GridPainter::Normal);
    const int m = pos.x() / GridPainter::CellWidth + (pos.y() / GridPainter::CellHeight) * GridPainter::PerRow;
    if (m + 1 <= count) {
        hoverCell = m + 1;
        DrawGrid(hoverCell, GridPainter::Hover);
        tmrmouse->start();
    }
    ScrollBox1->setFocus(); // so the wheel scrolls the grid
}

void TForm1::mage1Click()
{
    if (hoverCell >= 1 && hoverCell <= bank.Count())
        ShowQuestion(hoverCell);
}

void TForm1::tmrmouseTimer()
{
    if (hoverCell >= 1 && hoverCell <= bank.Count())
        DrawGrid(hoverCell, GridPainter::Normal);
    tmrmouse->stop();
}
