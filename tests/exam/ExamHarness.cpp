// Manual harness: the exam window on a sample bank of 300 questions, in a fresh folder.
// exam_harness [--demo] [--handin] [--stock FILE [--longest]] [--question N] — --demo confirms
// the login card and answers a few questions by itself, --handin then hands the paper in;
// --stock sits the built bank FILE instead, --longest then shows its longest question and
// --question N shows question N of the paper (4 has six options).
#include "core/SkinTable.h"
#include "gui/Application.h"
#include "core/SysRecord.h"
#include "exam/ExamLoginCard.h"
#include "exam/ExamTerminal.h"
#include "tests/exam/ExamControls.h"
#include "tests/support/Fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace ExamControls;

int main(int argc, char **argv)
{
    Application app(argc, argv);
    const QStringList args = app.arguments();
    const bool demo = args.contains(QStringLiteral("--demo"));
    const bool handIn = args.contains(QStringLiteral("--handin"));

    Fixture::ProgramFolder folder;
    folder.copyAllData();
    QList<Fixture::SampleQuestion> questions = Fixture::sampleQuestions(300);
    questions[2].img = QStringLiteral("sign.png");
    questions[2].text = QStringLiteral(
        "如图所示，这个标志是何含义？\r\nA、停车让行\r\nB、减速让行\r\nC、禁止通行\r\nD、会车让行");
    questions[2].kind = 1;
    questions[2].answer = 1;
    questions[3].kind = 3;
    questions[3].text = QStringLiteral("下列哪些做法是正确的？\r\nA、系好安全带\r\nB、酒后驾车\r\nC、疲劳驾驶\r\nD、超"
                                       "速行驶\r\nE、礼让行人\r\nF、按规定停车");
    questions[3].answer = (2 << 0) + (2 << 4) + (2 << 5);
    Fixture::makeBank(folder.file(QStringLiteral("样例.stk")), questions);
    QDir(folder.path()).mkpath(QStringLiteral("pics"));
    QImage sign(200, 200, QImage::Format_ARGB32);
    sign.fill(Qt::transparent);
    {
        QPainter p(&sign);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(200, 30, 30));
        p.setPen(QPen(Qt::white, 8));
        p.drawEllipse(QRect(10, 10, 180, 180));
        p.setPen(Qt::white);
        QFont f;
        f.setPixelSize(64);
        f.setBold(true);
        p.setFont(f);
        p.drawText(sign.rect(), Qt::AlignCenter, QStringLiteral("停"));
    }
    sign.save(folder.file(QStringLiteral("pics/sign.png")));

    auto sys = std::make_unique<SysRecord>();
    initFreshSys(sys.get());
    const int stockAt = int(args.indexOf(QStringLiteral("--stock")));
    sys->setBankPath(stockAt > 0 ? args.value(stockAt + 1) : QStringLiteral("样例.stk"));
    const bool longest = args.contains(QStringLiteral("--longest"));
    const int questionAt = int(args.indexOf(QStringLiteral("--question")));
    const int question = questionAt > 0 ? args.value(questionAt + 1).toInt() : 0;
    SkinTable skin;
    skin.load();

    ExamTerminal exam(nullptr, sys.get(), &skin);
    if (longest || question > 0) {
        auto *poll = new QTimer(&exam);
        poll->setInterval(300);
        QObject::connect(poll, &QTimer::timeout, [&exam, poll, longest, question] {
            auto *card = exam.findChild<ExamLoginCard *>();
            if (!card || !card->isVisible())
                return;
            poll->stop();
            card->confirmButton->click();
            QTimer::singleShot(300, &exam, [&exam, longest, question] {
                int shown = question;
                if (longest) {
                    const int n = exam.bank().countRows();
                    Paper &paper = exam.paper();
                    paper = Paper::build(exam.bank(), QuestionBank::ById, n);
                    shown = 1;
                    for (int i = 2; i <= n; ++i) {
                        if (paper.item(i).text.size() > paper.item(shown).text.size())
                            shown = i;
                    }
                    std::printf("longest: ID %d, %lld characters\n", paper.item(shown).id,
                                (long long)paper.item(shown).text.size());
                    std::fflush(stdout);
                }
                exam.goToQuestion(shown);
            });
        });
        poll->start();
    }
    if (demo) {
        auto *poll = new QTimer(&exam);
        poll->setInterval(300);
        QObject::connect(poll, &QTimer::timeout, [&exam, poll, handIn] {
            auto *card = exam.findChild<ExamLoginCard *>();
            if (!card || !card->isVisible())
                return;
            poll->stop();
            QTimer::singleShot(1500, card, [card] { card->confirmButton->click(); });
            QTimer::singleShot(1800, &exam, [&exam, handIn] {
                for (int i = 1; i <= 12; ++i) {
                    const ListEntry &e = exam.paper().item(i);
                    QPushButton *b = e.rightAnswer >= 5
                                         ? (i % 4 ? button(exam, "trueButton") : button(exam, "falseButton"))
                                         : (i % 4 ? button(exam, "btnA") : button(exam, "btnB"));
                    if (e.kind == 3)
                        b = button(exam, "btnC");
                    b->click();
                    button(exam, "nextButton")->click();
                }
                control<QCheckBox>(exam, "autoNextBox")->setChecked(true);
                if (handIn)
                    QTimer::singleShot(500, button(exam, "handInButton"), &QPushButton::click);
            });
        });
        poll->start();
    }
    exam.exec();
    return exam.stayInExam() ? 0 : 3;
}
