// The question page: what reaches the page, the picture address, the answer panels, and
// question text that tries to run script or leave the page.
#include "gui/MessageBox.h"
#include "gui/Sound.h"
#include "tests/trainer/TrainerFixture.h"
#include "trainer/QuestionView.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>

#include <algorithm>
#include <iterator>

using namespace TrainerFixture;
using Fixture::question;

namespace {

// Fills the list up to n questions, each numbered by its place: after one question of the test's
// own come 第2题 to 第10题, and an empty list gives 第1题 to 第10题. Tests rely on these texts to tell
// which question is on the page. A list that already has n or more is returned unchanged.
QList<Fixture::SampleQuestion> padded(QList<Fixture::SampleQuestion> qs, int n = 10)
{
    while (qs.size() < n)
        qs << question(1, 1, QStringLiteral("第%1题").arg(qs.size() + 1));
    return qs;
}

const QString TextHtml = QStringLiteral("document.getElementById('text').innerHTML");
// getAttribute() gives the address as it was written. The src property would give it resolved to a
// full address, which depends on where the program folder lies.
const QString ImgSrc = QStringLiteral("document.getElementById('id_img').getAttribute('src')");

} // namespace

// Where a test needs a program folder, it makes the folder before the window or view that reads
// from it. Locals are destroyed in reverse order, so the folder outlasts its reader.
class TestQuestionPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TrainerFixture::silenceSeams(); }
    // Messages captured in an earlier test or row are dropped, so the later checks for a message,
    // or for none, speak of the current row alone.
    void init() { MessageBox::takeCaptured(); }

    void lineBreaksArriveAsBreaks()
    {
        // The two characters \r\n have to become a single <br>, not one for each.
        Folder folder(padded({question(1, 1, QStringLiteral("A\r\nB"))}));
        auto form = openForm();
        QCOMPARE(pageValue(*form, TextHtml).toString(), QStringLiteral("A<br>B"));
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "questionIdLabel")->text(), QStringLiteral("本题ID：1"));
    }

    // An answer leaves the question's text on the page as it stands (written again, the renderer
    // lays it all out again before the explanation shows); another question writes its own.
    void answerLeavesTheTextAsItStands()
    {
        // A delay of 600000 ms is ten minutes, so no timed move to the next question can happen
        // during the test.
        Folder folder(padded({}), [](SysRecord &s) { s.setNextDelayMs(600000); });
        auto form = openForm();
        // A property set on the text's first node lives only as long as that node. If the text is
        // written again, even with the same content, a new node stands there without it. String()
        // turns a missing property into the text "undefined", which can be compared.
        const QString kept = QStringLiteral("String(document.getElementById('text').firstChild.kept)");
        pageValue(*form, QStringLiteral("document.getElementById('text').firstChild.kept = 1; true"));
        form->answer(2); // wrong: the explanation shows under the question
        QVERIFY(waitRendered(*form));
        QCOMPARE(pageValue(*form, kept).toString(), QStringLiteral("1"));
        QCOMPARE(pageValue(*form, TextHtml).toString(), QStringLiteral("第1题"));
        form->showQuestion(2);
        QVERIFY(waitRendered(*form));
        QCOMPARE(pageValue(*form, TextHtml).toString(), QStringLiteral("第2题"));
        // Going back to question 1 brings the same text on a new node. The mark is gone, which
        // shows that the check after the answer could have told a rewrite.
        form->showQuestion(1);
        QVERIFY(waitRendered(*form));
        QCOMPARE(pageValue(*form, TextHtml).toString(), QStringLiteral("第1题"));
        QCOMPARE(pageValue(*form, kept).toString(), QStringLiteral("undefined"));
    }

    // A question too long for the page shows a line saying so, not a blank page; the next
    // question shows as ever.
    void hugeQuestionIsSaidSo()
    {
        // Fifty million characters take 100 million bytes as UTF-16, before any escaping or
        // wrapping for the page.
        Folder folder(padded({question(1, 1, QString(50 * 1000 * 1000, QLatin1Char('x')))}));
        auto form = openForm();
        QCOMPARE(pageValue(*form, QStringLiteral("document.getElementById('text').textContent")).toString(),
                 QStringLiteral("这道题的内容太长，无法显示。"));
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        QVERIFY(waitRendered(*form));
        QCOMPARE(pageValue(*form, TextHtml).toString(), QStringLiteral("第2题"));
    }

    void pictureAddress_data()
    {
        // clang-format off
        QTest::addColumn<QString>("img");
        QTest::addColumn<QString>("src");
        // Addresses are relative to the template, which lies in mingtudata: "../pics/" goes up to
        // the program folder and into the bank's pictures, "../mingtudata/" comes back to the
        // template's own folder.
        QTest::newRow("none") << QString() << "../mingtudata/imgnull.jpg";
        QTest::newRow("a single blank") << " " << "../mingtudata/imgnull.jpg";
        QTest::newRow("a picture of the bank") << "sign.png" << "../pics/sign.png";
        // The name is a file name, not an address: "#" and "%" stay part of it.
        QTest::newRow("hash and percent") << "a#1%41.png" << "../pics/a%231%2541.png";
        // Nothing is read from outside the bank's folder.
        QTest::newRow("climbing out") << "../../etc/passwd" << "../mingtudata/imgnull.jpg";
        // clang-format on
    }
    void pictureAddress()
    {
        QFETCH(QString, img);
        Folder folder(padded({question(1, 1, QStringLiteral("看图"), img)}));
        auto form = openForm();
        QTEST(pageValue(*form, ImgSrc).toString(), "src");
        // Only the rows without a picture go on to check loading. The other rows name files that
        // this test doesn't create.
        if (img.trimmed().isEmpty()) {
            // The placeholder is found from the template's folder.
            QVERIFY(waitUntil([&] {
                return pageValue(*form, QStringLiteral("document.getElementById('id_img').complete")).toBool();
            }));
            // complete is also true for an image that failed to load, so only a width above 0
            // proves that the placeholder was found.
            QVERIFY(pageValue(*form, QStringLiteral("document.getElementById('id_img').naturalWidth")).toInt() > 0);
        }
    }

    // A picture whose name holds "#" and "%xx" reaches the learner, as it does in the editor.
    void oddPictureNameLoads()
    {
        // Put into an address as it is, this name would end at "#", and "%41" would be read as
        // "A". Escaped as a%231%2541.png, it leads back to the file saved below.
        Folder folder(padded({question(1, 1, QStringLiteral("看图"), QStringLiteral("a#1%41.png"))}));
        QDir().mkpath(QStringLiteral("pics"));
        // The width of 20 is checked at the end, so that a load of some other picture isn't taken
        // for this one.
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(QStringLiteral("pics/a#1%41.png"), "PNG"));
        auto form = openForm();
        QVERIFY(waitUntil(
            [&] { return pageValue(*form, QStringLiteral("document.getElementById('id_img').complete")).toBool(); }));
        QCOMPARE(pageValue(*form, QStringLiteral("document.getElementById('id_img').naturalWidth")).toInt(), 20);
    }

    // Question text is HTML from a file: its markup shows, its script never runs, its links go nowhere.
    void questionTextRunsNothing()
    {
        // The text tries script in two ways, because a script element set through innerHTML
        // doesn't run anyway while an onerror handler would. Both leave their mark in data-ran.
        // The second broken image has no handler and only helps to time the check.
        const QString hostile = QStringLiteral(
            "H<sub>2</sub>O"
            "<img id=\"bad\" src=\"nowhere.png\" onerror=\"document.body.setAttribute('data-ran','onerror')\">"
            "<script>document.body.setAttribute('data-ran','script')</script>"
            "<a id=\"go\" href=\"http://example.invalid/\">链接</a>"
            "<img id=\"probe\" src=\"nowhere-either.png\">");
        Folder folder(padded({question(1, 1, hostile)}));
        auto form = openForm();
        const QUrl page = TrainerFixture::child<QuestionView>(*form, "questionView")->url();
        QVERIFY(page.path().endsWith(QLatin1String("mingtudata/htm.htm")));
        QCOMPARE(pageValue(*form, QStringLiteral("document.querySelector('#text sub').textContent")).toString(),
                 QStringLiteral("2"));
        // Once a broken image has failed, the other one's onerror would have run.
        QVERIFY(waitUntil(
            [&] { return pageValue(*form, QStringLiteral("document.getElementById('probe').complete")).toBool(); }));
        QVERIFY(waitUntil(
            [&] { return pageValue(*form, QStringLiteral("document.getElementById('bad').complete")).toBool(); }));
        QCOMPARE(pageValue(*form, QStringLiteral("String(document.body.getAttribute('data-ran'))")).toString(),
                 QStringLiteral("null"));

        form->setCurrentQuestion(3); // a reloaded page would show entry 1 again
        // Set up after the first load has ended, so any count here means that the page was loaded
        // again.
        QSignalSpy completes(TrainerFixture::child<QuestionView>(*form, "questionView"),
                             &QuestionView::documentComplete);
        auto *questionPage = qobject_cast<QuestionPage *>(
            TrainerFixture::child<QuestionView>(*form, "questionView")->page());
        QSignalSpy refused(questionPage, &QuestionPage::navigationRefused);
        // Each navigation's load ends: stopped when refused, failed or done had the page gone on
        // (the first one, let go, would be cut short by the second and never end on its own).
        // Once the last has ended, nothing is still on its way when the page is checked.
        QHash<QUrl, QWebEngineLoadingInfo::LoadStatus> loadEnds;
        // A started load says nothing of how it ends, so only the later states are stored, by
        // address.
        connect(questionPage, &QWebEnginePage::loadingChanged, form.get(),
                [&loadEnds](const QWebEngineLoadingInfo &info) {
                    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                        loadEnds.insert(info.url(), info.status());
                });
        const QUrl link(QStringLiteral("http://example.invalid/")), file(QStringLiteral("file:///etc/hostname"));
        // The link is clicked first and the file asked for second. The refusals are checked in
        // that order.
        pageValue(*form, QStringLiteral("document.getElementById('go').click(); true"));
        pageValue(*form, QStringLiteral("window.location.href = 'file:///etc/hostname'; true"));
        QVERIFY(waitUntil([&] { return refused.count() >= 2; })); // both asked, both refused
        QCOMPARE(refused.at(0).at(0).toUrl(), link);
        QCOMPARE(refused.at(1).at(0).toUrl(), file);
        QVERIFY(waitUntil([&] { return loadEnds.contains(file); }));
        // value() gives the zero state, LoadStartedStatus, for an address that isn't in the table.
        // A load whose end was not seen therefore fails here too.
        QCOMPARE(loadEnds.value(link), QWebEngineLoadingInfo::LoadStoppedStatus);
        QCOMPARE(loadEnds.value(file), QWebEngineLoadingInfo::LoadStoppedStatus);
        QCOMPARE(completes.count(), 0);
        QCOMPARE(TrainerFixture::child<QuestionView>(*form, "questionView")->url(), page);
        QCOMPARE(form->currentQuestion(), 3);
        QCOMPARE(pageValue(*form, QStringLiteral("document.getElementById('text') !== null")).toBool(), true);
        QVERIFY(MessageBox::takeCaptured().isEmpty());
    }

    // Once answered wrong (or right with 是否显示答案 ticked) the page shows the right answer and
    // the whole explanation under the question, as plain text.
    void explanationUnderTheQuestion_data()
    {
        // clang-format off
        QTest::addColumn<int>("given");
        QTest::addColumn<bool>("showAnswer");
        QTest::addColumn<bool>("shown");
        QTest::newRow("wrong") << 2 << true << true;
        QTest::newRow("wrong, answer not to be shown") << 2 << false << true;
        QTest::newRow("right, answer shown") << 1 << true << true;
        QTest::newRow("right, answer not to be shown") << 1 << false << false;
        // clang-format on
    }
    void explanationUnderTheQuestion()
    {
        QFETCH(int, given);
        QFETCH(bool, showAnswer);
        QFETCH(bool, shown);
        // A line break, markup and 300 more characters in one explanation: the break has to
        // survive, the markup has to show as plain characters, and nothing may be cut off.
        const QString jiexi =
            QStringLiteral("第一句解释。\r\n<img src=\"x\" onerror=\"document.body.setAttribute('data-ran','1')\">")
            + QString(300, QChar(0x89e3));
        Fixture::SampleQuestion q = question(1, 1, QStringLiteral("题目"));
        q.jiexi = jiexi;
        Folder folder(padded({q}), [](SysRecord &s) { s.setNextDelayMs(600000); });
        auto form = openForm();
        const QString hidden = QStringLiteral("document.getElementById('explain').hidden");
        QCOMPARE(pageValue(*form, hidden).toBool(), true);
        // The box is set before the answer is clicked, so the answer is handled with the row's
        // setting in force.
        TrainerFixture::child<QCheckBox>(*form, "showAnswerBox")->setChecked(showAnswer);
        clickAnswer(*form, given);
        QCOMPARE(pageValue(*form, hidden).toBool(), !shown);
        if (shown) {
            QCOMPARE(
                pageValue(*form, QStringLiteral("document.getElementById('explain_answer').textContent")).toString(),
                QStringLiteral("正确答案：A"));
            // textContent gives back the markup's own characters if it was put in as text, and
            // would leave them out if it had become an element. The line break is expected as a
            // single \n.
            QCOMPARE(pageValue(*form, QStringLiteral("document.getElementById('explain_text').textContent")).toString(),
                     QString(jiexi).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            QCOMPARE(pageValue(*form, QStringLiteral("document.querySelector('#explain img') === null")).toBool(),
                     true);
        }
        QCOMPARE(TrainerFixture::child<QPlainTextEdit>(*form, "answerMemo")->geometry(),
                 QRect(475, 274, 208, 43)); // the memo stays as it was
        // The next, unanswered question shows none.
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        // The explanation has to be put away when the question changes. In the row where it wasn't
        // shown, it simply stays hidden.
        QCOMPARE(pageValue(*form, hidden).toBool(), true);
        QCOMPARE(pageValue(*form, QStringLiteral("String(document.body.getAttribute('data-ran'))")).toString(),
                 QStringLiteral("null"));
    }

    void missingTemplateIsReported()
    {
        // The last argument, false, leaves the page template out of the folder, and {} changes no
        // settings.
        Folder folder(padded({}), {}, false);
        auto form = std::make_unique<MainWindow>();
        form->show();
        // captured() is used for the repeated look, while takeCaptured() is what the other tests
        // use to empty the list.
        QVERIFY(waitUntil([] { return MessageBox::captured().contains(QStringLiteral("ie控件出现错误")); }, 60000));
        // The rest of the practice page works.
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text(), QStringLiteral("1/10"));
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text(), QStringLiteral("2/10"));
    }

    // Modes started one after the other reload the page while it loads: no false alarm, and
    // the last mode's first question ends up on the page.
    void quickModeChangesReportNothing()
    {
        Folder folder(padded({}, 30));
        auto form = openForm();
        // Set up once the form is open, so the first question's rendering isn't counted as that of
        // a later mode.
        QSignalSpy rendered(TrainerFixture::child<QuestionView>(*form, "questionView"), &QuestionView::rendered);
        form->startSequentialPractice();
        form->startDifficultPractice();
        form->startInitialPractice();
        // Both conditions are needed: a rendering may belong to one of the earlier modes while the
        // page is already loading for the next.
        QVERIFY(waitUntil([&] {
            return rendered.count() > 0 && !TrainerFixture::child<QuestionView>(*form, "questionView")->loading();
        }));
        // A last round trip: every script sent to the page before it has answered by now.
        QVERIFY(pageValue(*form, QStringLiteral("true")).toBool());
        QVERIFY(MessageBox::takeCaptured().isEmpty());
        QCOMPARE(form->mode(), MainWindow::Mode::Initial);
        // The expected text is read from the paper instead of being written out, so the test
        // doesn't depend on which question the mode puts first.
        QCOMPARE(pageValue(*form, TextHtml).toString(), form->paper().item(1).text);
    }

    void answerPanelOfTheKind_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("panel");
        QTest::newRow("single choice") << 1 << 3 << "choicePanel";
        // The answer outweighs the kind: a single choice question holding 6 or 5 gets the same
        // panel as a true/false question.
        QTest::newRow("single choice holding true") << 1 << 6 << "trueFalsePanel";
        QTest::newRow("single choice holding false") << 1 << 5 << "trueFalsePanel";
        QTest::newRow("true/false") << 2 << 6 << "trueFalsePanel";
        QTest::newRow("multiple choice") << 3 << 10 << "multiChoicePanel";
        // clang-format on
    }
    void answerPanelOfTheKind()
    {
        QFETCH(int, kind);
        QFETCH(int, answer);
        QFETCH(QString, panel);
        Folder folder(padded({question(kind, answer, QStringLiteral("题"))}));
        auto form = openForm();
        // isVisibleTo() asks whether the panel would show if practicePage did, so the result
        // depends on the panel and what lies between the two, not on the window's own state.
        for (const char *name : {"choicePanel", "trueFalsePanel", "multiChoicePanel"})
            QCOMPARE(form->findChild<QWidget *>(QLatin1String(name))
                         ->isVisibleTo(TrainerFixture::child<QWidget>(*form, "practicePage")),
                     panel == QLatin1String(name));
    }

    // Entries past the bank's end are empty: ID 0, the placeholder, the previous text, no buttons.
    void emptyEntry()
    {
        // The bank is deliberately not padded: with three questions and a paper of five, entries 4
        // and 5 have nothing behind them.
        QList<Fixture::SampleQuestion> qs{question(1, 1, QStringLiteral("第一题")),
                                          question(2, 6, QStringLiteral("第二题")),
                                          question(1, 2, QStringLiteral("第三题"), QStringLiteral("sign.png"))};
        Folder folder(qs, [](SysRecord &s) { s.setInitialCount(5); });
        auto form = openForm();
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text(), QStringLiteral("1/5"));
        // Question 3 is visited first because it has both a text and a picture. At entry 4 its
        // text is still there but its picture has given way to the placeholder, so the two are
        // told apart.
        form->showQuestion(3);
        QVERIFY(waitRendered(*form));
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        QVERIFY(waitRendered(*form));
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "questionIdLabel")->text(), QStringLiteral("本题ID：0"));
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text(), QStringLiteral("4/5"));
        QCOMPARE(pageValue(*form, TextHtml).toString(), QStringLiteral("第三题"));
        QCOMPARE(pageValue(*form, ImgSrc).toString(), QStringLiteral("../mingtudata/imgnull.jpg"));
        // isHidden() is about the panel itself, so a hidden parent alone wouldn't satisfy it.
        for (QWidget *panel : {TrainerFixture::child<QWidget>(*form, "choicePanel"),
                               TrainerFixture::child<QWidget>(*form, "trueFalsePanel"),
                               TrainerFixture::child<QWidget>(*form, "multiChoicePanel")})
            QVERIFY(panel->isHidden());
    }

    // Each of the page's two script guards stops question text's handlers on its own: the
    // page's script switch, and its security policy. Only with both gone does one run.
    void eachScriptGuardHoldsAlone_data()
    {
        // clang-format off
        QTest::addColumn<bool>("scriptSwitchOff");
        QTest::addColumn<bool>("policy");
        QTest::addColumn<QString>("ran");
        QTest::newRow("both guards") << true << true << "null";
        QTest::newRow("script switch alone") << true << false << "null";
        QTest::newRow("policy alone") << false << true << "null";
        // Without this row the three "null" results would prove little, since a probe that can't
        // run at all would give them too.
        QTest::newRow("neither (the probe works)") << false << false << "onerror";
        // clang-format on
    }
    void eachScriptGuardHoldsAlone()
    {
        QFETCH(bool, scriptSwitchOff);
        QFETCH(bool, policy);
        // The template is copied into a folder of the test's own, so the policy can be cut out of
        // the copy.
        Fixture::ProgramFolder pf;
        pf.copyData(QStringLiteral("mingtudata/htm.htm"));
        if (!policy) {
            QFile f(QStringLiteral("mingtudata/htm.htm"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QString html = QString::fromUtf8(f.readAll());
            f.close();
            const QRegularExpression meta(QStringLiteral("<meta http-equiv=\"Content-Security-Policy\"[^>]*>"));
            // If the tag were written differently in the template, nothing would be removed and
            // the row would run with the policy still in place. The check stops the test there
            // instead.
            QVERIFY(html.contains(meta));
            html.remove(meta);
            // The text is shorter without the tag, so the file is emptied first. Otherwise the end
            // of the old text would remain after the new.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(html.toUtf8());
        }
        QuestionView view;
        // The rows with the switch off leave the view as it was built. The switch is turned on
        // before the template is loaded, so that it holds for that load.
        if (!scriptSwitchOff)
            view.page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
        view.resize(600, 300);
        view.show();
        // The spy comes before loadTemplate(), so the end of the load can't slip by unseen.
        QSignalSpy complete(&view, &QuestionView::documentComplete);
        view.loadTemplate(QStringLiteral("mingtudata/htm.htm"));
        QVERIFY(complete.wait(30000));
        QSignalSpy rendered(&view, &QuestionView::rendered);
        view.render(
            QStringLiteral(
                "<img id=\"bad\" src=\"nowhere.png\" onerror=\"document.body.setAttribute('data-ran','onerror')\">"
                "<img id=\"probe\" src=\"nowhere-either.png\">"),
            QStringLiteral("nowhere-at-all.png"));
        QVERIFY(rendered.wait(30000));
        // The script's result comes through a callback, so this waits for it and makes the call
        // look like a plain one. Without an answer the result stays an invalid QVariant, which
        // reads as false. It has to work with the page's own script switch off as well, as two of
        // the rows read their result that way.
        const auto value = [&view](const QString &script) {
            QVariant result;
            bool done = false;
            view.runIsolated(script, [&](const QVariant &v) {
                result = v;
                done = true;
            });
            waitUntil([&] { return done; });
            return result;
        };
        QVERIFY(waitUntil([&] { return value(QStringLiteral("document.getElementById('probe').complete")).toBool(); }));
        QVERIFY(waitUntil([&] { return value(QStringLiteral("document.getElementById('bad').complete")).toBool(); }));
        QTEST(value(QStringLiteral("String(document.body.getAttribute('data-ran'))")).toString(), "ran");
    }

    // The page loads files of its own folder and of the bank's picture folder only: absolute
    // addresses, ".." steps and style sheets' url(file:...) elsewhere are refused.
    void pageReadsOnlyItsFolders()
    {
        // The pictures outside really exist and are valid, so one that doesn't load was refused
        // and not merely missing.
        QTemporaryDir outside;
        const auto picture = [](const QString &path) {
            QImage img(12, 10, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(path));
        };
        picture(outside.filePath(QStringLiteral("absolute.png")));
        picture(outside.filePath(QStringLiteral("stepped.png")));
        picture(outside.filePath(QStringLiteral("styled.png")));
        const QString absolute = QUrl::fromLocalFile(outside.filePath(QStringLiteral("absolute.png"))).toString();
        const QString styled = QUrl::fromLocalFile(outside.filePath(QStringLiteral("styled.png"))).toString();
        // The text reaches outside in four ways: a full address, steps upwards, a system file and
        // a style's background. The background belongs to no img element, so only the list of
        // refusals can tell of it.
        const QString html = QStringLiteral(
            "<img id=\"own\" src=\"../pics/own.png\">"
            "<img id=\"absolute\" src=\"%1\">"
            "<img id=\"stepped\" src=\"%2\">"
            "<img id=\"etc\" src=\"file:///etc/hostname\">"
            "<span style=\"display:inline-block;width:9px;height:9px;background-image:url(%3)\"></span>");
        // The picture own.png is both the entry's picture and an image within the text, so both
        // ways to the bank's folder are tried. The text here is replaced further down.
        QList<Fixture::SampleQuestion> qs = padded({question(1, 1, QStringLiteral("占位"), QStringLiteral("own.png"))});
        Folder folder(qs);
        picture(QStringLiteral("pics/own.png"));
        const QString stepped = QDir(folder.file(QStringLiteral("mingtudata")))
                                    .relativeFilePath(outside.filePath(QStringLiteral("stepped.png")));
        // From mingtudata the first step up reaches the program folder and the second leaves it. A
        // path with fewer steps wouldn't test climbing out.
        QVERIFY(stepped.startsWith(QLatin1String("../../")));
        // The stepped address depends on where the folder was made, so the text can be written
        // only after the bank exists. The HTML uses double quotes throughout, which lets it stand
        // inside the single quotes of the SQL. Giving arg() all three addresses at once keeps a
        // "%" in one of them from being filled by the next.
        Fixture::exec(
            Folder::bank(),
            QStringLiteral("UPDATE tiku SET ti_neirong='%1' WHERE ID=1").arg(html.arg(absolute, stepped, styled)));

        auto form = std::make_unique<MainWindow>();
        // The window is built by hand here, so that the spy sits on the guard before show() and
        // the waiting that follows let the page ask for its files.
        QSignalSpy refused(TrainerFixture::child<QuestionView>(*form, "questionView")->guard(),
                           &PageRequestGuard::refused);
        form->show();
        QVERIFY(waitRendered(*form, 60000));
        // The addresses as the guard sees them: the stepped one is expected resolved to its full
        // path, without "..".
        const QUrl expected[] = {QUrl(absolute), QUrl::fromLocalFile(outside.filePath(QStringLiteral("stepped.png"))),
                                 QUrl(styled), QUrl(QStringLiteral("file:///etc/hostname"))};
        const auto refusedUrls = [&refused] {
            QList<QUrl> urls;
            for (const QList<QVariant> &args : refused)
                urls << args.at(0).toUrl();
            return urls;
        };
        // The requests may arrive in any order and more than once, so each expected address only
        // has to be somewhere in the list.
        QVERIFY2(waitUntil([&] {
                     return std::all_of(std::begin(expected), std::end(expected),
                                        [&](const QUrl &u) { return refusedUrls().contains(u); });
                 }),
                 qPrintable(QDebug::toString(refusedUrls())));
        // Tells whether an image really arrived: complete ends the wait on success and failure
        // alike, and the width tells them apart. If the wait runs out, the width decides as well.
        const auto loaded = [&](const char *id) {
            const QString img = QStringLiteral("document.getElementById('%1')").arg(QLatin1String(id));
            waitUntil([&] { return pageValue(*form, img + QStringLiteral(".complete")).toBool(); });
            return pageValue(*form, img + QStringLiteral(".naturalWidth")).toInt() > 0;
        };
        QVERIFY(loaded("own"));
        QVERIFY(loaded("id_img"));
        QVERIFY(!loaded("absolute"));
        QVERIFY(!loaded("stepped"));
        // The other side of the rule: nothing in the bank's picture folder may be among the
        // refusals.
        for (const QUrl &u : refusedUrls())
            QVERIFY2(!u.toLocalFile().startsWith(folder.path() + QStringLiteral("/pics/")), qPrintable(u.toString()));
    }

    void requestGuardAllows_data()
    {
        // clang-format off
        QTest::addColumn<QString>("address"); // "pf:" stands for the program folder
        QTest::addColumn<bool>("allowed");
        QTest::newRow("the template") << "pf:/mingtudata/htm.htm" << true;
        QTest::newRow("a page picture") << "pf:/mingtudata/imgnull.jpg" << true;
        QTest::newRow("a bank picture") << "pf:/pics/sign.png" << true;
        // Lying in an allowed folder isn't enough: a file that doesn't exist is refused.
        QTest::newRow("a missing bank picture") << "pf:/pics/none.png" << false;
        QTest::newRow("another folder of the program") << "pf:/private/secret.png" << false;
        // "/pics2/" begins with the same letters as "/pics", so comparing the start of the path
        // has to stop at a folder's end.
        QTest::newRow("a folder sharing the name's start") << "pf:/pics2/sign.png" << false;
        // The link itself lies in pics but points to a file elsewhere. The target counts, not the
        // place of the link.
        QTest::newRow("a link out of the bank's folder") << "pf:/pics/link.png" << false;
        QTest::newRow("a system file") << "file:///etc/hostname" << false;
        QTest::newRow("a web address") << "http://example.invalid/sign.png" << false;
        // Inline data carries its content in the address itself, so no file is read and nothing is
        // fetched.
        QTest::newRow("inline data") << "data:image/png;base64,iVBORw0KGgo=" << true;
        // clang-format on
    }
    void requestGuardAllows()
    {
        QFETCH(QString, address);
        Fixture::ProgramFolder pf;
        // Empty files will do, as the guard is asked about addresses and no picture is decoded.
        // The files in private and pics2 exist too, so their refusal is owed to the folder and not
        // to a missing file.
        for (const char *file : {"mingtudata/htm.htm", "mingtudata/imgnull.jpg", "pics/sign.png", "private/secret.png",
                                 "pics2/sign.png"}) {
            QDir().mkpath(QFileInfo(QLatin1String(file)).path());
            QFile f{QLatin1String(file)};
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(QStringLiteral("/etc/hostname"), QStringLiteral("pics/link.png")));
        PageRequestGuard guard;
        guard.setFolders({pf.file(QStringLiteral("mingtudata")), pf.file(QStringLiteral("pics"))});
        // mid(3) drops "pf:", so "pf:/pics/sign.png" becomes the program folder's path followed by
        // "/pics/sign.png".
        const QUrl url = address.startsWith(QLatin1String("pf:")) ? QUrl::fromLocalFile(pf.path() + address.mid(3))
                                                                  : QUrl(address);
        QTEST(guard.allows(url), "allowed");
    }

    void guardAllowsOnlyTheTemplate()
    {
        // Nothing is loaded here: allows() is asked directly, and the /pf paths needn't exist.
        QuestionPage page;
        const QUrl tpl = QUrl::fromLocalFile(QStringLiteral("/pf/mingtudata/htm.htm"));
        page.setTemplateUrl(tpl);
        QVERIFY(page.allows(tpl, true));
        // A fragment only moves within the template, so it doesn't make the address a different
        // page.
        QVERIFY(page.allows(QUrl(tpl.toString() + QStringLiteral("#top")), true));
        // The right address isn't enough by itself: with false as the second argument, even the
        // template is refused.
        QVERIFY(!page.allows(tpl, false));
        // Being in the template's folder doesn't help another page. The request guard lets files
        // of that folder be loaded, but the page may go only to the template.
        QVERIFY(!page.allows(QUrl::fromLocalFile(QStringLiteral("/pf/mingtudata/other.htm")), true));
        QVERIFY(!page.allows(QUrl(QStringLiteral("http://example.invalid/")), true));
        QVERIFY(!page.allows(QUrl(QStringLiteral("javascript:alert(1)")), true));
    }
};

TRAINER_TEST_MAIN(TestQuestionPage)
#include "test_questionpage.moc"
