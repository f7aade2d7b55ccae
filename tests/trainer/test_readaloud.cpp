// Reading the question aloud on the practice page (a stand-in voice) and the question's text size.
#include "gui/MessageBox.h"
#include "platform/ReadingOptions.h"
#include "platform/Speech.h"
#include "tests/support/RecordingVoice.h"
#include "tests/trainer/TrainerFixture.h"
#include "trainer/QuestionView.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QWheelEvent>

using namespace TrainerFixture;
using Fixture::question;

namespace {

// 1 a choice with numbers, 2 true/false, 3 a choice in markup, then plain ones.
QList<Fixture::SampleQuestion> questions()
{
    QList<Fixture::SampleQuestion> qs{
        question(
            1, 2,
            QStringLiteral(
                "高速公路上最高车速是多少？\r\nA、100km/h\r\nB、120公里/小时\r\nC、60公里/小时\r\nD、150公里/小时")),
        question(2, 5, QStringLiteral("饮酒后血液中酒精含量达到20mg/100ml，仍可驾驶。")),
        question(1, 1, QStringLiteral("<b>标志</b>√是什么意思？<br>A、可以通行<br>B、×禁止通行")),
    };
    for (int i = 4; i <= 10; ++i)
        qs << question(1, 1, QStringLiteral("第%1题").arg(i));
    return qs;
}

const QString SpokenFirst = QStringLiteral("高速公路上最高车速是多少？\nA，一百公里每小时。\nB，一百二十公里每小时。\nC"
                                           "，六十公里每小时。\nD，一百五十公里每小时。");
const QString SpokenSecond = QStringLiteral("饮酒后血液中酒精含量达到二十毫克每一百毫升，仍可驾驶。\n对，还是错？");
const QString SpokenThird = QStringLiteral("标志对是什么意思？\nA，可以通行。\nB，错禁止通行。");

void slowNext(SysRecord &s)
{
    s.setNextDelayMs(600000);
}

void wheel(QWidget *w, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestReadAloud : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TrainerFixture::silenceSeams(); }
    void init() { MessageBox::takeCaptured(); }

    // No speech service (the offscreen tests have none): no button, no hint; R, or 自动朗读,
    // says once that there is no voice, and practice goes on as before.
    void withoutAVoiceItSaysSoOnce_data()
    {
        QTest::addColumn<bool>("autoRead");
        QTest::newRow("R") << false;
        QTest::newRow("自动朗读") << true;
    }
    void withoutAVoiceItSaysSoOnce()
    {
        QFETCH(bool, autoRead);
        Speech::setVoice(nullptr); // the silent voice, not yet told of
        Folder folder(questions(), slowNext);
        QVERIFY(ReadingOptions::setAutoRead(autoRead));
        auto form = openForm();
        QVERIFY(TrainerFixture::child<QPushButton>(*form, "readAloudButton")->isHidden());
        QVERIFY(!TrainerFixture::child<QLabel>(*form, "keyHintLabel")->text().contains(QStringLiteral("朗读")));
        if (!autoRead)
            QTest::keyClick(form.get(), Qt::Key_R);
        QCoreApplication::processEvents();
        QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("无法朗读：未找到语音服务")});
        QTest::keyClick(form.get(), Qt::Key_R);
        clickAnswer(*form, 2);
        QCOMPARE(form->practice().answered(), 1);
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        QCOMPARE(form->currentQuestion(), 2);
        QCoreApplication::processEvents();
        QVERIFY(MessageBox::takeCaptured().isEmpty()); // once is enough
    }

    void readsThePlainQuestion_data()
    {
        // clang-format off
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("options and numbers, button") << 1 << false << SpokenFirst;
        QTest::newRow("options and numbers, R key") << 1 << true << SpokenFirst;
        QTest::newRow("true/false, button") << 2 << false << SpokenSecond;
        QTest::newRow("markup, √ and ×, R key") << 3 << true << SpokenThird;
        // clang-format on
    }
    void readsThePlainQuestion()
    {
        QFETCH(int, index);
        QFETCH(bool, byKey);
        RecordingVoice voice;
        Folder folder(questions(), slowNext);
        auto form = openForm();
        QVERIFY(!TrainerFixture::child<QPushButton>(*form, "readAloudButton")->isHidden());
        QVERIFY(TrainerFixture::child<QLabel>(*form, "keyHintLabel")->text().contains(QStringLiteral("R 朗读")));
        for (int i = 1; i < index; ++i)
            QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        QCOMPARE(form->currentQuestion(), index);
        if (byKey)
            QTest::keyClick(form.get(), Qt::Key_R);
        else
            QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "readAloudButton"), Qt::LeftButton);
        QFETCH(QString, spoken);
        QCOMPARE(voice.said, QStringList{spoken});
    }

    // A move to another question stops the voice; with 自动朗读 off nothing more is read.
    void movingStopsTheReading()
    {
        RecordingVoice voice;
        Folder folder(questions(), slowNext);
        auto form = openForm();
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "readAloudButton"), Qt::LeftButton);
        QVERIFY(voice.reading);
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        QCOMPARE(form->currentQuestion(), 2);
        QVERIFY(!voice.reading);
        QTest::keyClick(form.get(), Qt::Key_R);
        QVERIFY(voice.reading);
        QTest::keyClick(form.get(), Qt::Key_Up);
        QCOMPARE(form->currentQuestion(), 1);
        QVERIFY(!voice.reading);
        QCOMPARE(voice.said, (QStringList{SpokenFirst, SpokenSecond}));
    }

    // 自动朗读 reads every new question once: answering redraws the question, it is not read again.
    void autoReadReadsEveryNewQuestion()
    {
        RecordingVoice voice;
        Folder folder(questions(), slowNext);
        QVERIFY(ReadingOptions::setAutoRead(true));
        auto form = openForm();
        QCOMPARE(voice.said, QStringList{SpokenFirst});
        clickAnswer(*form, 2);
        QCOMPARE(form->practice().answered(), 1);
        QCOMPARE(voice.said.size(), 1);
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        QCOMPARE(voice.said, (QStringList{SpokenFirst, SpokenSecond}));
        QVERIFY(voice.reading);
    }

    // A service that answers after the window opened brings the button and the hint.
    void aLateVoiceShowsTheButton()
    {
        RecordingVoice voice(false);
        Folder folder(questions(), slowNext);
        auto form = openForm();
        QVERIFY(TrainerFixture::child<QPushButton>(*form, "readAloudButton")->isHidden());
        QTest::keyClick(form.get(), Qt::Key_R);
        QVERIFY(voice.said.isEmpty());
        voice.setAvailable(true);
        QVERIFY(!TrainerFixture::child<QPushButton>(*form, "readAloudButton")->isHidden());
        QVERIFY(TrainerFixture::child<QLabel>(*form, "keyHintLabel")->text().contains(QStringLiteral("R 朗读")));
    }

    // Ctrl + wheel and Ctrl + +/−/0 change the page's size in steps of 10 %, within 80–200 %;
    // the answer panel and the grid keep their size, and the size is kept for the next start.
    void zoomWithinBoundsAndKept()
    {
        Folder folder(questions(), slowNext);
        QRect choice, grid;
        {
            auto form = openForm();
            choice = TrainerFixture::child<QWidget>(*form, "choicePanel")->geometry();
            grid = TrainerFixture::child<QScrollArea>(*form, "gridScroll")->geometry();
            QWidget *page = TrainerFixture::child<QuestionView>(*form, "questionView")->focusProxy();
            QVERIFY(page);
            wheel(page, 120, Qt::ControlModifier);
            QCOMPARE(TrainerFixture::child<QuestionView>(*form, "questionView")->zoomFactor(), 1.1);
            wheel(page, -120, Qt::NoModifier); // a plain wheel scrolls, it does not zoom
            QCOMPARE(TrainerFixture::child<QuestionView>(*form, "questionView")->zoomFactor(), 1.1);
            QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier);
            QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(TrainerFixture::child<QuestionView>(*form, "questionView")->zoomFactor(), 0.9);
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(TrainerFixture::child<QuestionView>(*form, "questionView")->zoomFactor(), ReadingOptions::MinZoom);
            QTest::keyClick(form.get(), Qt::Key_0, Qt::ControlModifier);
            QCOMPARE(TrainerFixture::child<QuestionView>(*form, "questionView")->zoomFactor(), 1.0);
            for (int i = 0; i < 15; ++i)
                wheel(page, 120, Qt::ControlModifier);
            QCOMPARE(TrainerFixture::child<QuestionView>(*form, "questionView")->zoomFactor(), ReadingOptions::MaxZoom);
            QCOMPARE(TrainerFixture::child<QWidget>(*form, "choicePanel")->geometry(), choice);
            QCOMPARE(TrainerFixture::child<QScrollArea>(*form, "gridScroll")->geometry(), grid);
            QCOMPARE(form->currentQuestion(), 1); // the keys neither answered nor moved
            QCOMPARE(form->practice().answered(), 0);
        }
        auto again = openForm();
        QCOMPARE(TrainerFixture::child<QuestionView>(*again, "questionView")->zoomFactor(), ReadingOptions::MaxZoom);
        QCOMPARE(TrainerFixture::child<QWidget>(*again, "choicePanel")->geometry(), choice);
    }

    // At 200 % a long question with a picture fits the page's width and scrolls down.
    void nothingClippedAtTheLargestSize()
    {
        QList<Fixture::SampleQuestion> qs = questions();
        qs[0] = question(1, 1,
                         QStringLiteral("机动车在道路上发生故障需要停车排除故障时，驾驶人应当立即开启危险报警闪光灯，"
                                        "将机动车移至不妨碍交通的地方停放，难以移动的，应当持续开启危险报警闪光灯，"
                                        "并在来车方向设置警告标志等措施扩大示警距离。\r\nA、正确做法\r\nB、错误做法\r\n"
                                        "C、视情况而定\r\nD、以上都不对"),
                         QStringLiteral("sign.png"));
        Folder folder(qs, slowNext);
        QDir(folder.path()).mkpath(QStringLiteral("pics"));
        QImage sign(250, 232, QImage::Format_RGB32);
        sign.fill(Qt::darkRed);
        QVERIFY(sign.save(folder.file(QStringLiteral("pics/sign.png"))));
        ReadingOptions::setTextZoom(ReadingOptions::MaxZoom);
        auto form = openForm();
        QCOMPARE(TrainerFixture::child<QuestionView>(*form, "questionView")->zoomFactor(), ReadingOptions::MaxZoom);
        const auto right = [&](const char *id) {
            return pageValue(*form, QStringLiteral("document.getElementById('%1').getBoundingClientRect().right")
                                        .arg(QLatin1String(id)))
                .toDouble();
        };
        QTRY_VERIFY(pageValue(*form, QStringLiteral("document.getElementById('id_img').complete")).toBool());
        const double width = pageValue(*form, QStringLiteral("document.documentElement.clientWidth")).toDouble();
        QVERIFY2(right("text") <= width, qPrintable(QString::number(right("text"))));
        QVERIFY2(right("pic") <= width, qPrintable(QString::number(right("pic"))));
        QCOMPARE(pageValue(*form, QStringLiteral("document.documentElement.scrollWidth")).toDouble(), width);
        QVERIFY(
            pageValue(*form, QStringLiteral("document.documentElement.scrollHeight > window.innerHeight")).toBool());
    }
};

TRAINER_TEST_MAIN(TestReadAloud)
#include "test_readaloud.moc"
