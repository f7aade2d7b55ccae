// Faults met by trying the trainer as an attacker would: damaged and hostile banks, a store
// that cannot be written, counters at their limit, texts too long to lay out.
#include "gui/MessageBox.h"
#include "tests/trainer/TrainerFixture.h"
#include "trainer/ImageControl.h"
#include "trainer/QuestionView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineSettings>

#include <climits>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace TrainerFixture;

namespace {

const QString StoreMessage = QStringLiteral("答题结果无法保存：%1。答案照常判断和显示，但不会记入题库。");

void damageBank(const QString &path, const QString &how)
{
    if (how == QLatin1String("tiku without ID")) {
        for (const char *statement :
             {"ALTER TABLE tiku RENAME TO old",
              "CREATE TABLE tiku (ti_neirong TEXT, ti_daan INTEGER, daanleixing INTEGER, img TEXT, jiexi TEXT,"
              " dui INTEGER DEFAULT 0, cuo INTEGER DEFAULT 0, gong INTEGER DEFAULT 0)",
              "INSERT INTO tiku SELECT ti_neirong, ti_daan, daanleixing, img, jiexi, dui, cuo, gong FROM old",
              "DROP TABLE old"})
            Fixture::exec(path, QString::fromUtf8(statement));
        return;
    }
    if (how == QLatin1String("IDs above int")) {
        Fixture::exec(path, QStringLiteral("UPDATE tiku SET ID = ID + 4294967296"));
        return;
    }
    if (how == QLatin1String("trigger on the counters")) {
        Fixture::exec(path, QStringLiteral("CREATE TRIGGER slow AFTER UPDATE OF dui, cuo ON tiku BEGIN "
                                           "SELECT COUNT(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                                           "SELECT x + 1 FROM c) SELECT x FROM c); END"));
        return;
    }
    if (how == QLatin1String("keys without values")) {
        Fixture::exec(path, QStringLiteral("DROP TABLE jiegou"));
        Fixture::exec(path, QStringLiteral("CREATE TABLE jiegou (str_name TEXT)"));
        return;
    }
    // A damaged page among the questions; the schema stays readable, so the bank opens.
    const int pageSize = Fixture::scalar(path, QStringLiteral("PRAGMA page_size")).toInt();
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || f.size() < 6 * pageSize || !f.seek(3 * pageSize))
        qFatal("cannot damage the bank");
    f.write(QByteArray(2 * pageSize, '\xa5'));
}

// Makes a file read-only, even for root (immutable), until it goes out of scope.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString &path)
        : path_(path)
    {
        on_ = set(true);
    }
    ~ReadOnlyFile()
    {
        if (on_)
            set(false);
    }
    bool on() const { return on_; }

private:
    bool set(bool on) const
    {
        if (geteuid() != 0)
            return QFile::setPermissions(path_, on ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
        return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), path_})
               == 0;
    }
    QString path_;
    bool on_ = false;
};

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TrainerFixture::silenceSeams(); }
    void init() { MessageBox::takeCaptured(); }

    // A bank that opens but fails when read goes the way of one that fails to open; one that
    // lacks a column the programs read is refused with its own message.
    void unreadableBankOpensTheFallback_data()
    {
        // clang-format off
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("keys without values") << "keys without values"
            << QStringLiteral("题库“%1”缺少必需的列（jiegou.str_value），无法使用。\n已改用程序自带的题库。");
        QTest::newRow("tiku without ID") << "tiku without ID"
            << QStringLiteral("题库“%1”缺少必需的列（tiku.ID），无法使用。\n已改用程序自带的题库。");
        QTest::newRow("IDs above int") << "IDs above int"
            << QStringLiteral("题库“%1”的题目ID超出范围（4294969296），无法使用；ID须是1到2147483647之间的整数。\n"
                              "已改用程序自带的题库。");
        QTest::newRow("trigger on the counters") << "trigger on the counters"
            << QStringLiteral("题库“%1”含有本程序以外的触发器“slow”，为了安全没有打开。\n已改用程序自带的题库。");
        QTest::newRow("damaged page") << "damaged page" << QStringLiteral("错误代码:30,");
        // clang-format on
    }
    void unreadableBankOpensTheFallback()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        Folder folder(singles(2000));
        Fixture::makeBank(QuestionBank::FallbackBank, singles(3));
        damageBank(Folder::bank(), damage);
        auto form = openForm();
        QVERIFY(form->isVisible());
        QCOMPARE(form->questionBank().path(), QuestionBank::FallbackBank);
        QCOMPARE(form->questionBank().countRows(), 3);
        const QStringList shown = MessageBox::takeCaptured();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(message.arg(QFileInfo(Folder::bank()).fileName())),
                 qPrintable(shown.first()));
        // The first mode starts on the fallback as on a good bank.
        QVERIFY(waitUntil([&] { return form->mode() == MainWindow::Mode::Initial; }));
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("初步练习")));
    }

    // A bank cut short after it opened, found when the first list is drawn from it:
    // one message, and the first mode starts on the fallback bank as it would have on this one.
    void bankDamagedBeforeTheFirstModeStartsItOnTheFallback()
    {
        Folder folder(singles(2000));
        Fixture::makeBank(QuestionBank::FallbackBank, singles(3));
        auto form = std::make_unique<MainWindow>(); // the bank is open, no list drawn yet
        QCOMPARE(form->questionBank().path(), Folder::bank());
        QVERIFY(QFile::resize(Folder::bank(), QFileInfo(Folder::bank()).size() / 3));
        QSignalSpy rendered(TrainerFixture::child<QuestionView>(*form, "questionView"), &QuestionView::rendered);
        form->show();
        QVERIFY(waitUntil([&] { return form->questionBank().path() == QuestionBank::FallbackBank; }));
        QVERIFY(waitUntil([&] { return form->mode() == MainWindow::Mode::Initial && rendered.count() > 0; }));
        const QStringList shown = MessageBox::takeCaptured();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().endsWith(QStringLiteral("已改用程序自带的题库。")), qPrintable(shown.first()));
        QVERIFY(form->windowTitle().startsWith(QStringLiteral("初步练习")));
        QCOMPARE(form->paper().item(1).id, 1);
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "questionIdLabel")->text(), QStringLiteral("本题ID：1"));
    }

    // The bank is replaced or cut short while a practice runs: the next answer finds it, one
    // message says so, and the practice starts again on the fallback bank.
    void bankChangedUnderThePracticeFallsBack_data()
    {
        // clang-format off
        QTest::addColumn<QString>("change");
        QTest::newRow("replaced") << "replaced";
        QTest::newRow("cut short") << "cut short";
        // clang-format on
    }
    void bankChangedUnderThePracticeFallsBack()
    {
        QFETCH(QString, change);
        Folder folder(singles(2000));
        Fixture::makeBank(QuestionBank::FallbackBank, singles(3));
        auto form = openForm();
        QCOMPARE(form->questionBank().path(), Folder::bank());
        if (change == QLatin1String("replaced")) {
            Fixture::makeBank(QStringLiteral("new.stk"), singles(2000));
            QVERIFY(std::rename("new.stk", "test.stk") == 0); // as a copy tool renames its new file in
        } else {
            QVERIFY(QFile::resize(Folder::bank(), QFileInfo(Folder::bank()).size() / 3));
        }
        clickAnswer(*form, 1);
        QVERIFY(waitUntil([&] { return form->questionBank().path() == QuestionBank::FallbackBank; }));
        QVERIFY(waitRendered(*form));
        QCOMPARE(MessageBox::takeCaptured(),
                 QStringList{QStringLiteral("题库“test.stk”在使用中被改动、截断或替换，已停止使用。\n"
                                            "已改用程序自带的题库。")});
        QCOMPARE(form->questionBank().countRows(), 3);
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "questionIdLabel")->text(), QStringLiteral("本题ID：1"));
    }

    // A logo the bank names outside its picture folder is refused by its name (the box named
    // no picture at all: "无法加载图片“”"); a bank that names none shows none.
    void refusedLogoIsNamed_data()
    {
        // clang-format off
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("message");
        QTest::newRow("a step out") << "pics" << "../../etc/passwd"
            << QStringLiteral("题库图标“../../etc/passwd”不在题库的图片文件夹里，没有显示。");
        QTest::newRow("a folder out") << "/etc" << "logo.png"
            << QStringLiteral("题库的图片文件夹“/etc”不在程序文件夹里，题库图标“logo.png”没有显示。");
        QTest::newRow("no logo") << "pics" << "" << QString();
        // clang-format on
    }
    void refusedLogoIsNamed()
    {
        QFETCH(QString, folder);
        QFETCH(QString, logo);
        QFETCH(QString, message);
        Folder f(singles(3));
        Fixture::exec(Folder::bank(),
                      QStringLiteral("UPDATE jiegou SET str_value = '%1' WHERE str_name = 'mulu'").arg(folder));
        Fixture::exec(Folder::bank(),
                      QStringLiteral("UPDATE jiegou SET str_value = '%1' WHERE str_name = 'tikuLOGO'").arg(logo));
        auto form = openForm();
        QCOMPARE(MessageBox::takeCaptured(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(TrainerFixture::child<ImageControl>(*form, "bankLogo")->pictureFile().isEmpty());
    }

    // The author line of a bank, and every other label of the window, is plain text.
    void bankTextsArePlainText()
    {
        Folder folder(singles(10));
        const QString author = QStringLiteral("<b>作者</b><img src=\"nowhere.png\">");
        Fixture::exec(Folder::bank(),
                      QStringLiteral("UPDATE jiegou SET str_value='%1' WHERE str_name='tikuZuoZhe'").arg(author));
        auto form = openForm();
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "bankAuthorLabel")->text(), author);
        // Labels the code writes to carry object names; the unnamed ones are fixed captions.
        for (const QLabel *label : form->findChildren<QLabel *>()) {
            if (label->pixmap().isNull() && !label->objectName().isEmpty())
                QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        }
    }

    void messageBoxesArePlainText()
    {
        MessageBox::stopCapture();
        Qt::TextFormat format = Qt::AutoText;
        QString text;
        whenModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box) {
                format = box->textFormat();
                text = box->text();
                box->accept();
            }
            return box != nullptr;
        });
        MessageBox::information(QStringLiteral("无法打开图片文件“<b>x</b>.png”。"));
        TrainerFixture::silenceSeams();
        QCOMPARE(text, QStringLiteral("无法打开图片文件“<b>x</b>.png”。"));
        QCOMPARE(format, Qt::PlainText);
    }

    // A store that refuses the write: the answer is judged and shown all the same, and the
    // learner is told once, in words, why nothing is counted.
    void answersAreJudgedWhenTheStoreFails_data()
    {
        // clang-format off
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only bank file") << "read-only" << "题库文件是只读的";
        QTest::newRow("a write the bank refuses") << "refused" << "题库无法写入";
        // clang-format on
    }
    void answersAreJudgedWhenTheStoreFails()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        Folder folder(singles(10));
        std::unique_ptr<ReadOnlyFile> readOnly;
        if (failure == QLatin1String("refused")) {
            // A constraint of the bank's own that no counter meets (a bank's triggers never run).
            for (const char *statement :
                 {"ALTER TABLE tiku RENAME TO old",
                  "CREATE TABLE tiku (ID INTEGER PRIMARY KEY AUTOINCREMENT, ti_neirong TEXT, ti_daan INTEGER,"
                  " daanleixing INTEGER, img TEXT, jiexi TEXT, dui INTEGER DEFAULT 0, cuo INTEGER DEFAULT 0,"
                  " gong INTEGER DEFAULT 0 CHECK (gong = 0))",
                  "INSERT INTO tiku SELECT * FROM old", "DROP TABLE old"})
                Fixture::exec(Folder::bank(), QString::fromUtf8(statement));
        } else {
            readOnly = std::make_unique<ReadOnlyFile>(folder.file(Folder::bank()));
            if (!readOnly->on())
                QSKIP("this file system cannot make a file read-only for root");
        }
        auto form = openForm();
        clickAnswer(*form, 2); // entry 1 wants A: wrong
        QCOMPARE(form->paper().item(1).given, 2);
        QVERIFY(TrainerFixture::child<QPlainTextEdit>(*form, "answerMemo")->isVisible());
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "accuracyLabel")->text(), QStringLiteral("正确率为：0/1(0%)"));
        QCOMPARE(MessageBox::takeCaptured(), QStringList{StoreMessage.arg(reason)});

        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        QVERIFY(waitRendered(*form));
        clickAnswer(*form, 2); // entry 2 wants B: right
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "scoreLabel")->text(), QStringLiteral("你的分数是:1"));
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "accuracyLabel")->text(), QStringLiteral("正确率为：1/2(50%)"));
        QVERIFY(MessageBox::takeCaptured().isEmpty()); // once is enough

        // A mock exam is scored and kept in the history although its counts cannot be.
        form->startMockExam();
        QVERIFY(waitRendered(*form));
        const int right = form->paper().item(1).rightAnswer;
        clickAnswer(*form, right);
        form->handIn();
        QVERIFY(TrainerFixture::child<QWidget>(*form, "resultsPanel")->isVisible());
        QCOMPARE(form->record().paperCount(), 1);
        QCOMPARE(form->record().lishi[1].fenshu, 1);
        form.reset();
        QCOMPARE(
            Fixture::scalar(Folder::bank(), QStringLiteral("SELECT SUM(dui)+SUM(cuo)+SUM(gong) FROM tiku")).toInt(), 0);
    }

    void countersStopAtTheLargestInt()
    {
        QList<Fixture::SampleQuestion> qs = singles(10);
        for (Fixture::SampleQuestion &q : qs)
            q.dui = q.cuo = q.gong = INT_MAX;
        Folder folder(qs);
        auto form = openForm();
        clickAnswer(*form, 1); // right
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        QVERIFY(waitRendered(*form));
        clickAnswer(*form, 1); // wrong
        QCOMPARE(form->paper().item(1).timesRight, INT_MAX);
        QCOMPARE(form->paper().item(1).timesAnswered, INT_MAX);
        QCOMPARE(form->paper().item(2).timesWrong, INT_MAX);
        form.reset();
        QCOMPARE(Fixture::scalar(Folder::bank(), QStringLiteral("SELECT dui FROM tiku WHERE ID=1")).toLongLong(),
                 qlonglong(INT_MAX));
        QCOMPARE(Fixture::scalar(Folder::bank(), QStringLiteral("SELECT gong FROM tiku WHERE ID=1")).toLongLong(),
                 qlonglong(INT_MAX));
        QCOMPARE(Fixture::scalar(Folder::bank(), QStringLiteral("SELECT cuo FROM tiku WHERE ID=2")).toLongLong(),
                 qlonglong(INT_MAX));
    }

    // An explanation without break points is cut for the small memo; a normal one shows whole.
    void longExplanationIsCutInTheMemo_data()
    {
        // clang-format off
        QTest::addColumn<QString>("jiexi");
        QTest::addColumn<QString>("shown");
        const QString normal = QStringLiteral("机动车在道路上发生故障，需要停车排除故障时，驾驶人应当立即开启危险报警闪光灯。");
        QTest::newRow("normal") << normal << normal;
        QTest::newRow("100 000 characters") << QString(100000, QLatin1Char('x'))
                                            << QString(2000, QLatin1Char('x')) + QStringLiteral("……");
        // clang-format on
    }
    void longExplanationIsCutInTheMemo()
    {
        QFETCH(QString, jiexi);
        QFETCH(QString, shown);
        QList<Fixture::SampleQuestion> qs = singles(10);
        qs[0].jiexi = jiexi;
        Folder folder(qs);
        auto form = openForm();
        clickAnswer(*form, 3); // wrong
        QCOMPARE(TrainerFixture::child<QPlainTextEdit>(*form, "answerMemo")->toPlainText(), shown);
    }

    // A view destroyed with a script result still on its way hears nothing of it.
    void destroyedViewDeliversNothing()
    {
        Folder folder(singles(1));
        auto *view = new QuestionView;
        QSignalSpy complete(view, &QuestionView::documentComplete);
        view->loadTemplate(QStringLiteral("mingtudata/htm.htm"));
        QVERIFY(complete.wait(30000));
        int delivered = 0;
        view->runIsolated(QStringLiteral("1 + 1"), [&delivered](const QVariant &) { ++delivered; });
        delete view;
        QCOMPARE(delivered, 0);
    }
};

TRAINER_TEST_MAIN(TestFaults)
#include "test_faults.moc"
