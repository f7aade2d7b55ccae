// The main window together with its other windows: the mock exam's hand-in and results,
// the error collection and the bank browser, the settings dialog, the history dialog and
// the command-line exam.
#include "trainerfixture.h"

#include "appearance/Unit6.h"
#include "bank/answer.h"
#include "platform/gbk.h"
#include "platform/messagebox.h"
#include "platform/processexit.h"
#include "records/Lishi.h"
#include "records/Logo.h"
#include "records/Wanquanmoni.h"
#include "trainer/errorpanel.h"
#include "trainer/searchpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

using TrainerFixture::Folder;

namespace {

// Answers the modal windows as they come up: the exam's login card is confirmed, and then
// `onExam` runs on the exam window. Runs until the exam window has had its turn.
void whenExamShows(const std::function<void(TForm_moni *)> &onExam)
{
    TrainerFixture::whenModal([onExam](QWidget *modal) {
        if (auto *card = qobject_cast<TFormlogo *>(modal)) {
            card->accept();
            return false;
        }
        auto *exam = qobject_cast<TForm_moni *>(modal);
        if (exam)
            onExam(exam);
        return exam != nullptr;
    });
}

QAction *menuEntry(TForm_moni *exam, const QString &text)
{
    for (QAction *a : exam->pmkongzhi->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Runs `act` on the next modal dialog of type T once it is up.
template<typename T>
void whenDialogShows(const std::function<void(T *)> &act)
{
    TrainerFixture::whenModal([act](QWidget *w) {
        auto *dialog = qobject_cast<T *>(w);
        if (dialog)
            act(dialog);
        return dialog != nullptr;
    });
}

void answerEntry(TForm1 &form, int i, int value)
{
    form.ShowQuestion(i);
    form.Answer(value);
}

int wrongFor(const STR_TK &e)
{
    if (Answer::isTrueFalse(e.daanleixing, e.ti_daan))
        return e.ti_daan == 6 ? 5 : 6;
    if (e.daanleixing == 3)
        return e.ti_daan ^ 4; // B toggled
    return e.ti_daan == 1 ? 2 : 1;
}

} // namespace

class TestWholeWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        MessageBox::startCapture();
    }
    void cleanup()
    {
        MessageBox::stopCapture();
        ProcessExit::setHandler({});
    }

    void handInScoresRecordsAndCounts()
    {
        Folder folder(Fixture::sampleQuestions(10), [](STRUCT_SYS &s) { s.kaoshi_tishu = 10; });
        auto form = TrainerFixture::openForm();
        form->KaoShiClick();
        QCOMPARE(form->bank.Count(), 10);
        const STR_TK first = form->bank.Item(1), second = form->bank.Item(2), third = form->bank.Item(3);

        answerEntry(*form, 1, first.ti_daan);            // right
        answerEntry(*form, 2, second.ti_daan);           // right, then changed to wrong
        answerEntry(*form, 2, wrongFor(second));
        answerEntry(*form, 3, wrongFor(third));          // wrong; the rest stay unanswered
        form->examStart = QDateTime::currentSecsSinceEpoch() - 600;
        form->JIAOJUANClick();

        QVERIFY(form->Panel2->isVisible());
        QVERIFY(!form->pnl2->isVisible());
        QCOMPARE(form->lbl1->text(), QStringLiteral("考试结束，你使用了600秒"));
        QVERIFY(form->LabelMessage->text().startsWith(QStringLiteral("你的分数是:1；\n刚开始")));
        QVERIFY(form->btn3->isVisible());

        // A right answer counts twice in a mock exam, a wrong one once, none nothing.
        QCOMPARE(folder.counter(first.ID, "dui"), 2);
        QCOMPARE(folder.counter(first.ID, "gong"), 2);
        QCOMPARE(folder.counter(third.ID, "cuo"), 1);
        QCOMPARE(folder.counter(third.ID, "gong"), 1);
        QCOMPARE(folder.counter(form->bank.Item(4).ID, "gong"), 0);

        const STRUCT_SYS &sys = *form->sysRecord;
        QCOMPARE(sys.lishi_shu, 1);
        const STRUCT_SHIJUAN &paper = sys.lishi[1];
        QCOMPARE(paper.fenshu, 1);
        QCOMPARE(paper.tishu, 10);
        QCOMPARE(paper.ti[1].ti_id, first.ID);
        QCOMPARE(int(paper.ti[1].zhengque), 1);
        QCOMPARE(paper.ti[2].daan, wrongFor(second));
        QCOMPARE(int(paper.ti[2].zhengque), 1); // right at first: recorded so, scored nothing
        QCOMPARE(int(paper.ti[3].zhengque), 0);
        QCOMPARE(paper.ti[4].daan, 0);
        QCOMPARE(Gbk::readField(paper.leixing, 32), QStringLiteral("TKxiaoche"));

        // The questions just missed, in the error collection.
        form->Button1->click();
        QVERIFY(form->pnl1->isVisible());
        QCOMPARE(form->lastMode, 4);
        QCOMPARE(form->pnl1->lv1->topLevelItemCount(), 2);
        QCOMPARE(form->pnl1->lv1->topLevelItem(0)->text(0).toInt(), second.ID);
        QCOMPARE(form->pnl1->lv1->topLevelItem(1)->text(0).toInt(), third.ID);
    }

    void perfectPaperHidesTheRetry()
    {
        Folder folder(Fixture::sampleQuestions(100), [](STRUCT_SYS &s) { s.kaoshi_tishu = 100; });
        auto form = TrainerFixture::openForm();
        form->KaoShiClick();
        QCOMPARE(form->bank.Count(), 100);
        for (int i = 1; i <= 100; ++i)
            answerEntry(*form, i, form->bank.Item(i).ti_daan);
        form->JIAOJUANClick();
        QCOMPARE(form->LabelMessage->text(), QStringLiteral("呀！\n你的分数是:100分！\n可惜啊！在我这考试不算事。"));
        QVERIFY(!form->btn3->isVisible());
    }

    void retryGoesThroughThePaperAsPractice()
    {
        Folder folder(Fixture::sampleQuestions(6), [](STRUCT_SYS &s) { s.kaoshi_tishu = 6; });
        auto form = TrainerFixture::openForm();
        form->KaoShiClick();
        const int paperFirst = form->bank.Item(1).ID;
        answerEntry(*form, 1, wrongFor(form->bank.Item(1)));
        form->JIAOJUANClick();
        form->CheckBox2->setChecked(false);
        form->btn3->click();
        QVERIFY(form->pnl2->isVisible());
        QVERIFY(!form->Panel2->isVisible());
        QVERIFY(!form->JIAOJUAN->isVisible());
        QCOMPARE(form->current, 1);
        QCOMPARE(form->answerMode, 2);
        QCOMPARE(form->lastMode, 1);
        QVERIFY(form->CheckBox2->isChecked());
        QCOMPARE(form->bank.Item(1).ID, paperFirst); // the same paper, not a new list
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("初步练习     ")));
    }

    void countdownFollowsTheClock()
    {
        Folder folder(Fixture::sampleQuestions(5), [](STRUCT_SYS &s) { s.kaoshi_tishu = 5; });
        auto form = TrainerFixture::openForm();
        form->KaoShiClick();
        QVERIFY(form->tmruptime->isActive());
        form->examStart = QDateTime::currentSecsSinceEpoch() - 1;
        form->tmruptimeTimer();
        QCOMPARE(form->lbl1->text(), QStringLiteral("据考试结束还有：44分钟59秒，时间充足"));
        form->examStart = QDateTime::currentSecsSinceEpoch() - 2705;
        form->tmruptimeTimer();
        QCOMPARE(form->lbl1->text(), QStringLiteral("你看看！时间都变成负数了！-5秒"));
        form->btnErrorLianXClick(); // leaving the exam stops its clock
        QVERIFY(!form->tmruptime->isActive());
        QVERIFY(!form->lbl1->isVisible());
    }

    void bankBrowserListsAndSearches()
    {
        Folder folder(Fixture::sampleQuestions(12));
        auto form = TrainerFixture::openForm();
        form->btn2Click();
        QVERIFY(form->souPNL->isVisible());
        QCOMPARE(form->lastMode, 5);
        QCOMPARE(form->souPNL->lv2->topLevelItemCount(), 12);
        form->souPNL->edtchazhao->setText(QStringLiteral("第7题"));
        form->souPNL->sou->click();
        QCOMPARE(form->souPNL->lv2->topLevelItemCount(), 1);
        QCOMPARE(form->souPNL->lv2->topLevelItem(0)->text(0), QStringLiteral("7"));
    }

    // Keys act on the question list whatever has the focus, the search box included.
    void typingInTheSearchBoxAnswers()
    {
        Folder folder(TrainerFixture::singles(6), [](STRUCT_SYS &s) { s.xiayiti_jiange = 600000; });
        auto form = TrainerFixture::openForm();
        form->btn2Click();
        form->souPNL->edtchazhao->setFocus();
        QTest::keyClick(form->souPNL->edtchazhao, Qt::Key_C);
        QCOMPARE(form->souPNL->edtchazhao->text(), QStringLiteral("c"));
        QCOMPARE(form->bank.Item(form->current).answer, 3);
    }

    void settingsSwitchTheBankAtOnce()
    {
        Folder folder(Fixture::sampleQuestions(8));
        QList<Fixture::Question> other = Fixture::sampleQuestions(3);
        for (auto &q : other)
            q.text.prepend(QStringLiteral("另一题库 "));
        Fixture::makeBank(QStringLiteral("other.stk"), other);
        auto form = TrainerFixture::openForm();
        QCOMPARE(form->bankTotal, 8);

        whenDialogShows<TForm6>([](TForm6 *dialog) {
            dialog->waijia->setChecked(true);
            dialog->tiku_te->setCurrentText(QStringLiteral("other.stk"));
            dialog->Button1->click();
        });
        form->SETClick();
        QCOMPARE(form->bank.Path(), QStringLiteral("other.stk"));
        QCOMPARE(form->bankTotal, 3);
        QCOMPARE(form->sysRecord->tiku_xuanze, 4);
        QVERIFY(form->bank.Item(1).ti_neirong.startsWith(QStringLiteral("另一题库"))); // the mode restarted

        // Cancelling keeps the bank and still restarts the mode.
        form->bank.Item(1).answer = 99;
        whenDialogShows<TForm6>([](TForm6 *dialog) { dialog->Button2->click(); });
        form->SETClick();
        QCOMPARE(form->bank.Path(), QStringLiteral("other.stk"));
        QCOMPARE(form->bank.Item(1).answer, 0);
    }

    void historyDialogOpensOnThePapers()
    {
        Folder folder(Fixture::sampleQuestions(3), [](STRUCT_SYS &s) { s.kaoshi_tishu = 3; });
        auto form = TrainerFixture::openForm();
        form->KaoShiClick();
        form->JIAOJUANClick();
        int rows = -1;
        whenDialogShows<Tlishidlg>([&rows](Tlishidlg *dialog) {
            rows = dialog->findChild<QTreeWidget *>()->topLevelItemCount();
            dialog->reject();
        });
        form->btn6Click();
        QCOMPARE(rows, 1);
    }

    void commandLineExam_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("entry");   // menu entry chosen; empty: the window is closed
        QTest::addColumn<bool>("examShown");
        QTest::addColumn<bool>("processEnds");
        QTest::newRow("closed") << QStringLiteral("KAOSHI") << QString() << true << true;
        QTest::newRow("exit entry") << QStringLiteral("KAOSHI") << QStringLiteral("退出(&E)") << true << true;
        QTest::newRow("on to the trainer") << QStringLiteral("KAOSHI") << QStringLiteral("切换完整版……(&Q)") << true << false;
        QTest::newRow("other letter case") << QStringLiteral("kaoshi") << QString() << false << false;
        QTest::newRow("no argument") << QString() << QString() << false << false;
    }
    void commandLineExam()
    {
        QFETCH(QString, argument);
        QFETCH(QString, entry);
        QFETCH(bool, examShown);
        QFETCH(bool, processEnds);
        Folder folder(Fixture::sampleQuestions(5));
        TForm1 form;
        int exitCode = -1;
        ProcessExit::setHandler([&exitCode](int code) { exitCode = code; });
        bool shown = false;
        whenExamShows([&](TForm_moni *exam) {
            shown = true;
            QVERIFY(!form.isVisible()); // the main window is never shown behind the exam
            if (entry.isEmpty())
                exam->close();
            else
                menuEntry(exam, entry)->trigger();
        });
        QStringList arguments{QStringLiteral("明途学驾")};
        if (!argument.isEmpty())
            arguments << argument;
        bool ended = false;
        try {
            form.RunCommandLineExam(arguments);
        } catch (const ProcessExitRequested &) {
            ended = true;
        }
        QCOMPARE(shown, examShown);
        QCOMPARE(ended, processEnds);
        QCOMPARE(exitCode, processEnds ? 0 : -1);
        QVERIFY(!form.isVisible());
        QApplication::processEvents();
    }

    // As a real process: closing the exam ends it with code 0 before the trainer appears.
    void commandLineExamEndsTheProcess()
    {
        Folder folder(Fixture::sampleQuestions(5));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--kaoshi-child"), folder.path()});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QByteArray out = child.readAllStandardOutput();
        QVERIFY2(out.contains("exam shown"), out.constData());
        QVERIFY(!out.contains("trainer shown"));
    }
};

// Child mode: the trainer's start with KAOSHI in the given program folder; the exam is
// closed as soon as it shows.
static int kaoshiChild(const QString &folder)
{
    QDir::setCurrent(folder);
    MessageBox::startCapture();
    TForm1 form;
    whenExamShows([](TForm_moni *exam) {
        std::printf("exam shown\n");
        std::fflush(stdout);
        exam->close();
    });
    form.RunCommandLineExam({QStringLiteral("明途学驾"), QStringLiteral("KAOSHI")});
    std::printf("trainer shown\n");
    return 3;
}

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--kaoshi-child")
        return kaoshiChild(QString::fromLocal8Bit(argv[2]));
    TestWholeWindow tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_wholewindow.moc"
