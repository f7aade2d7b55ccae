// Reading aloud (a stand-in voice) and the learner's text size in the full-screen exam.
#include "core/SkinTable.h"
#include "gui/SpokenText.h"
#include "core/SysRecord.h"
#include "exam/ExamTerminal.h"
#include "tests/exam/ExamControls.h"
#include "gui/MessageBox.h"
#include "platform/Speech.h"
#include "platform/ReadingOptions.h"
#include "tests/support/Fixture.h"
#include "tests/support/RecordingVoice.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

using namespace ExamControls;

namespace {

// Question i: a choice "第i题…" with two options, or (even i) a true/false question. More
// questions than a paper holds, so the paper is a draw.
QList<Fixture::SampleQuestion> paper()
{
    QList<Fixture::SampleQuestion> qs;
    for (int i = 1; i <= 150; ++i) {
        Fixture::SampleQuestion q;
        q.kind = i % 2 ? 1 : 2;
        q.answer = i % 2 ? 1 : 6;
        q.text = i % 2 ? QStringLiteral("第%1题车速多少？\r\nA、%1km/h\r\nB、20公里").arg(i)
                       : QStringLiteral("第%1题可以超速√").arg(i);
        qs << q;
    }
    return qs;
}

class Exam
{
public:
    Exam()
        : sys(std::make_unique<SysRecord>())
    {
        Fixture::makeBank(folder.file(QStringLiteral("考试.stk")), paper());
        initFreshSys(sys.get());
        sys->setBankPath(QStringLiteral("考试.stk"));
    }
    ExamTerminal &open()
    {
        w = std::make_unique<ExamTerminal>(nullptr, sys.get(), &skin);
        timer(*w, "loginTimer")->stop(); // the paper behind the login card is drawn already
        w->show();
        return *w;
    }
    int shownId() const { return w->paper().item(w->currentQuestion()).id; }

    Fixture::ProgramFolder folder;
    std::unique_ptr<SysRecord> sys;
    SkinTable skin;
    std::unique_ptr<ExamTerminal> w;
};

// Question id as the voice reads it.
QString spoken(int id)
{
    const QString n = SpokenText::integerWords(qulonglong(id));
    return id % 2 ? QStringLiteral("第%1题车速多少？\nA，%1公里每小时。\nB，二十公里。").arg(n)
                  : QStringLiteral("第%1题可以超速对。\n对，还是错？").arg(n);
}

} // namespace

class TestExamReading : public QObject
{
    Q_OBJECT

private slots:
    void init() { MessageBox::startCapture(); }
    void cleanup() { MessageBox::stopCapture(); }

    // Without a voice the button is hidden, and R says once that there is none.
    void withoutAVoiceTheButtonIsHidden()
    {
        Speech::setVoice(nullptr); // the silent voice, not yet told of
        Exam exam;
        ExamTerminal &w = exam.open();
        QVERIFY(button(w, "readAloudButton")->isHidden());
        QTest::keyClick(&w, Qt::Key_R);
        QCoreApplication::processEvents();
        QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("无法朗读：未找到语音服务")});
        QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
        QCOMPARE(w.currentQuestion(), 2);
        QTest::keyClick(&w, Qt::Key_R);
        QCoreApplication::processEvents();
        QVERIFY(MessageBox::takeCaptured().isEmpty());
    }

    // The button and R read the question on show as plain text; a move stops the voice.
    void readsTheQuestionAndStopsOnAMove()
    {
        RecordingVoice voice;
        Exam exam;
        ExamTerminal &w = exam.open();
        QVERIFY(!button(w, "readAloudButton")->isHidden());
        QVERIFY(voice.said.isEmpty()); // 自动朗读 is off
        QTest::mouseClick(button(w, "readAloudButton"), Qt::LeftButton);
        QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
        QVERIFY(!voice.reading);
        QTest::keyClick(&w, Qt::Key_R);
        QVERIFY(voice.reading);
        QCOMPARE(voice.said.size(), 2);
        for (const QString &said : voice.said) {
            QVERIFY2(!said.contains(QStringLiteral("、")) && !said.contains(QStringLiteral("√")), qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("，还是错？")) || said.contains(QStringLiteral("\nA，")),
                     qPrintable(said));
        }
        QCOMPARE(voice.said.last(), spoken(exam.shownId()));
    }

    void autoReadReadsEveryNewQuestion()
    {
        RecordingVoice voice;
        Exam exam;
        QVERIFY(ReadingOptions::setAutoRead(true));
        ExamTerminal &w = exam.open();
        QCOMPARE(voice.said.size(), 1);
        QCOMPARE(voice.said.first(), spoken(exam.shownId()));
        QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
        QCOMPARE(voice.said.size(), 2);
        QCOMPARE(voice.said.last(), spoken(exam.shownId()));
    }

    // The practice page's text size scales the question here too; the answer buttons keep theirs.
    void textSizeScalesTheQuestionOnly_data()
    {
        // clang-format off
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("pixels");
        QTest::newRow("100 %") << 1.0 << 16;
        QTest::newRow("200 %") << 2.0 << 32;
        QTest::newRow("80 %") << 0.8 << 13;
        // clang-format on
    }
    void textSizeScalesTheQuestionOnly()
    {
        QFETCH(double, zoom);
        QFETCH(int, pixels);
        Exam exam;
        ReadingOptions::setTextZoom(zoom);
        ExamTerminal &w = exam.open();
        QCOMPARE(label(w, "questionLabel")->font().pixelSize(), pixels);
        QCOMPARE(button(w, "btnA")->font().pixelSize(), 24);
        QCOMPARE(button(w, "btnA")->height(), 40);
    }

    // Ctrl + wheel over the question enlarges it; what no longer fits scrolls.
    void ctrlWheelEnlargesAndScrolls()
    {
        Exam exam;
        ExamTerminal &w = exam.open();
        const int before = label(w, "questionLabel")->font().pixelSize();
        for (int i = 0; i < 10; ++i) {
            const QPointF at(20, 20);
            QWheelEvent e(at, label(w, "questionLabel")->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(label(w, "questionLabel"), &e);
        }
        QCOMPARE(ReadingOptions::textZoom(), ReadingOptions::MaxZoom);
        QCOMPARE(label(w, "questionLabel")->font().pixelSize(), 2 * before);
        QVERIFY(label(w, "questionLabel")->heightForWidth(label(w, "questionLabel")->width())
                <= label(w, "questionLabel")->height());
    }
};

QTEST_MAIN(TestExamReading)
#include "test_exam_reading.moc"

