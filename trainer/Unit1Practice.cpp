// TForm1: taking answers, judging them, recording the statistics and moving through the list.
#include "trainer/Unit1.h"

#include "bank/answer.h"
#include "platform/messagebox.h"
#include "trainer/Verdict.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

void TForm1::Answer(int value)
{
    if (bank.Count() == 0)
        return;
    ScrollBox1->verticalScrollBar()->setValue(
        std::max(0, ((current - 1) / GridPainter::PerRow) * GridPainter::CellHeight - 35));
    STR_TK &e = bank.Item(current);
    if (e.answer != 0) {
        // A changed answer: no judgement, no statistics, no tally, no move.
        e.answer = value;
    } else {
        e.answer = value;
        ++answeredCount;
        const bool right = value == e.ti_daan;
        if (right)
            ++rightCount;
        e.firstRight = right;
        RecordResult(e.ID, right);
        const bool practice = answerMode == 2;
        Label5->setVisible(practice);
        Label6->setVisible(practice);
        if (practice) {
            Label5->setText(Verdict::scoreText(rightCount));
            Label6->setText(Verdict::accuracyText(rightCount, answeredCount));
        }
        if (CheckBox2->isChecked() && (!practice || right))
            ArmNextMove();
    }
    ShowQuestion(0);
}

void TForm1::RecordResult(int id, bool right)
{
    STR_TK &e = bank.Item(current);
    if (!e.recorded) {
        e.firstRight = right;
        ++e.gong;
        if (right) {
            bank.AddStat(id, QStringLiteral("dui"));
            ++e.dui;
        } else {
            bank.AddStat(id, QStringLiteral("cuo"));
            ++e.cuo;
        }
    }
    e.recorded = true;
}

void TForm1::ArmNextMove()
{
    TimerNext->start();
    nextPending = true;
}

namespace {
int tickedBits(QCheckBox *const boxes[8])
{
    int v = 0;
    for (int i = 0; i < 8; ++i) {
        if (boxes[i]->isChecked())
            v += Answer::optionBit(i);
    }
    return v;
}
} // namespace

void TForm1::btnduoxuanClick()
{
    if (bank.Count() == 0)
        return;
    const int v = tickedBits(chk);
    STR_TK &e = bank.Item(current);
    e.answer = v;
    if (answerMode == 2)
        RecordResult(e.ID, v == e.ti_daan);
    ShowQuestion(0);
    ArmNextMove();
}

void TForm1::BoxTicked(int index)
{
    if (!boxesReady || answerMode != 2 || bank.Count() == 0)
        return;
    STR_TK &e = bank.Item(current);
    if (e.ti_daan & Answer::optionBit(index))
        return; // a right option: the learner may tick more
    e.firstRight = false;
    e.answer = tickedBits(chk);
    RecordResult(e.ID, false);
    ShowQuestion(0);
}

void TForm1::SetBoxes()
{
    const STR_TK *e = Entry(current);
    if (!e || e->daanleixing != Answer::MultipleChoice)
        return;
    boxesReady = false;
    for (int i = 0; i < 8; ++i)
        chk[i]->setChecked(e->answer & Answer::optionBit(i));
    boxesReady = true;
}

void TForm1::DOClick()
{
    const int n = bank.Count();
    if (n == 0)
        return;
    if (current != n) {
        ++current;
        ShowQuestion(0);
    } else if (lastMode == 3) {
        current = 1;
        ShowQuestion(0);
    } else if (bank.KeepWrong()) {
        MessageBox::information(QStringLiteral("再次挑战刚刚的错题"));
        answerMode = 2;
        current = 1;
        ShowQuestion(1);
    } else {
        MessageBox::information(QStringLiteral("错题被干掉完了，系统将从新挑选题"));
        RestartMode();
    }
}

void TForm1::UPClick()
{
    const int n = bank.Count();
    if (n == 0)
        return;
    current = current == 1 ? n : current - 1;
    ShowQuestion(0);
}

void TForm1::TimerNextTimer()
{
    if (!nextPending || !CheckBox2->isChecked())
        return; // a pending move waits for "自动进入下一题" to be ticked again
    nextPending = false;
    TimerNext->stop();
    DOClick();
}
