// TForm1: the mock exam's countdown, hand-in and score, the error collection and the bank browser.
#include "trainer/Unit1.h"

#include "trainer/errorpanel.h"
#include "trainer/examtexts.h"
#include "trainer/searchpanel.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

void TForm1::tmruptimeTimer()
{
    const qint64 left = sysRecord->kaoshi_shijian + examStart - QDateTime::currentSecsSinceEpoch();
    lbl1->setText(ExamTexts::countdown(int(left)));
}

void TForm1::JIAOJUANClick()
{
    tmruptime->stop();
    lbl1->setText(ExamTexts::finished(int(QDateTime::currentSecsSinceEpoch() - examStart)));
    int score = 0;
    for (int i = 1; i <= bank.Count(); ++i) {
        if (bank.Judge(i))
            ++score;
    }
    ShowScore(score);
}

void TForm1::ShowScore(int score)
{
    HideAllPanels();
    Panel2->show();
    btn3->setVisible(score < 100);
    QString message = ExamTexts::scoreMessage(score);
    LabelMessage->setText(message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    AppendPaper(sysRecord.get(), score, bank);
}

void TForm1::btn3Click()
{
    answeredCount = 0;
    rightCount = 0;
    SetModeTitle(QStringLiteral("初步练习     "));
    pnl1->hide();
    Panel2->hide();
    pnl2->show();
    tmruptime->stop();
    for (QWidget *w : std::initializer_list<QWidget *>{souPNL, lbl1, JIAOJUAN})
        w->hide();
    lbljiazai->setText(QStringLiteral("题库加载中……"));
    tmrjiange->start();
    answerMode = 2;
    CheckBox2->setChecked(true);
    current = 1;
    lastMode = 1;
    // The handed-in paper with its answers becomes the practice list; the grid shows it.
    DrawGrid(0, GridPainter::Full);
    ShowQuestion(current);
}

void TForm1::btnErrorLianXClick()
{
    lastMode = 4;
    SetModeTitle(QStringLiteral("错误集练习    "));
    tmruptime->stop();
    lbl1->hide();
    JIAOJUAN->hide();
    pnl1->btnGCerrorClick();
    HideAllPanels();
    pnl1->show();
}

void TForm1::btn2Click()
{
    lastMode = 5;
    souPNL->Open();
    HideAllPanels();
    souPNL->show();
}
