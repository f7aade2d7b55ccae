// The list window: rows, answer texts, delete, writes for the edit window, the clipboard watch.
#include "editor/QuestionEditor.h"
#include "editor/BankInfoDialog.h"
#include "editor/BankChooser.h"
#include "EditorFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QSqlError>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace EditorFixture;

class TestList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyBankAndCaption();
    void rowsInBankOrder();
    void answerTexts_data();
    void answerTexts();
    void deleteNeedsSelection();
    void deleteAsksAndTakesTags_data();
    void deleteAsksAndTakesTags();
    void deleteFailureKeepsRow();
    void savesKeepTableInStep();
    void chooserRunsBeforeOpening();
    void noBankEndsEditor();
    void listFillsWindow();
    void clipboardText();
    void clipboardPictureOpensWindow();
    void clipboardPictureGoesToShowingWindow_data();
    void clipboardPictureGoesToShowingWindow();
    void clipboardIgnored_data();
    void clipboardIgnored();
    void clipboardPictureMakesItsFolder();
    void clipboardRefusesHugeContent_data();
    void clipboardRefusesHugeContent();
    void twoWritersAtFullSpeed();
    void waitsForAWriterHoldingTheBank();

private:
    std::unique_ptr<Fixture::ProgramFolder> pf_;
};

static QList<QuestionEditor *> editWindows(QuestionListWindow &form)
{
    QList<QuestionEditor *> shown;
    for (QuestionEditor *w : form.findChildren<QuestionEditor *>()) {
        if (w->isVisible())
            shown << w;
    }
    return shown;
}

static QStringList picsFiles()
{
    return QDir(QStringLiteral("pics")).entryList(QDir::Files);
}

static const QString deleteQuestion2 = QStringLiteral("确定要删除第2题吗？删除后无法恢复。");

static QImage redPicture()
{
    QImage image(24, 12, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

void TestList::init()
{
    EditorFixture::init();
    pf_ = std::make_unique<Fixture::ProgramFolder>();
    QDir().mkdir(QStringLiteral("pics"));
    QGuiApplication::clipboard()->clear();
}

void TestList::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
    pf_.reset();
}

void TestList::emptyBankAndCaption()
{
    Fixture::makeBank(QStringLiteral("空.stk"), {});
    setKey(QStringLiteral("空.stk"), QStringLiteral("tikuZuoZhe"), QStringLiteral("张老师"));
    setKey(QStringLiteral("空.stk"), QStringLiteral("tikuRUL"), QStringLiteral("http://example.com/"));
    auto form = openList(QStringLiteral("空.stk"));
    QCOMPARE(tableRows(*form), 0);
    QCOMPARE(form->windowTitle(), QStringLiteral("pics题库作者是：张老师----http://example.com/"));
    QCOMPARE(form->selectedRow(), -1);
    QVERIFY(form->watchClipboardBox->isChecked());
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
}

void TestList::rowsInBankOrder()
{
    QList<Fixture::SampleQuestion> qs = Fixture::sampleQuestions(3);
    qs[0].img = QStringLiteral("a.png");
    Fixture::makeBank(QStringLiteral("b.stk"), qs);
    auto form = openList(QStringLiteral("b.stk"));
    QCOMPARE(tableRows(*form), 3);
    const QStringList headers{"id", "内容", "答案", "解析", "图片", "问题"};
    QCOMPARE(form->table->model()->columnCount(), headers.size());
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(form->table->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(cell(*form, r, QuestionListWindow::ColId), QString::number(r + 1));
    QVERIFY(cell(*form, 0, QuestionListWindow::ColText).startsWith(QStringLiteral("第1题 单选")));
    QCOMPARE(cell(*form, 0, QuestionListWindow::ColText, Qt::ToolTipRole), qs[0].text);
    QCOMPARE(cell(*form, 1, QuestionListWindow::ColExplanation), qs[1].jiexi);
    QCOMPARE(cell(*form, 0, QuestionListWindow::ColPicture), QStringLiteral("a.png"));
}

void TestList::answerTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("multi ACH") << 3 << (2 + 8 + 256) << "ACH";
    QTest::newRow("multi 512") << 3 << 512 << "";
    QTest::newRow("multi bit 1") << 3 << 1 << "";
    QTest::newRow("multi J K") << 3 << (1024 + 2048) << "JK";
    QTest::newRow("multi all A-H") << 3 << 510 << "ABCDEFGH";
    QTest::newRow("single C") << 1 << 3 << "C";
    QTest::newRow("single stored 6") << 1 << 6 << "对";
    QTest::newRow("single stored 5") << 1 << 5 << "错";
    QTest::newRow("single 7") << 1 << 7 << "";
    QTest::newRow("true") << 2 << 6 << "对";
    QTest::newRow("false") << 2 << 5 << "错";
    QTest::newRow("true/false 0") << 2 << 0 << "";
}

void TestList::answerTexts()
{
    QFETCH(int, kind);
    QFETCH(int, answer);
    QFETCH(QString, text);
    Fixture::SampleQuestion q;
    q.kind = kind;
    q.answer = answer;
    q.text = QStringLiteral("题");
    Fixture::makeBank(QStringLiteral("a.stk"), {q});
    auto form = openList(QStringLiteral("a.stk"));
    QCOMPARE(cell(*form, 0, QuestionListWindow::ColAnswer), text);
}

void TestList::deleteNeedsSelection()
{
    Fixture::makeBank(QStringLiteral("d.stk"), Fixture::sampleQuestions(3));
    auto form = openList(QStringLiteral("d.stk"));
    QTest::mouseClick(form->deleteButton, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("请选择一道题")});
    QCOMPARE(rows(QStringLiteral("d.stk")), 3);

    form->table->selectRow(1);
    QCOMPARE(form->selectedRow(), 1);
    form->table->clearSelection(); // a click into empty space keeps the choice
    QCOMPARE(form->selectedRow(), 1);
    form->deleteAction->trigger();
    QCOMPARE(MessageBox::takeCaptured(), QStringList{deleteQuestion2});
    QCOMPARE(tableRows(*form), 2);
    QCOMPARE(cell(*form, 1, QuestionListWindow::ColId), QStringLiteral("3"));
    QCOMPARE(rows(QStringLiteral("d.stk")), 2);
    QCOMPARE(Fixture::scalar(QStringLiteral("d.stk"), QStringLiteral("SELECT COUNT(*) FROM tiku WHERE ID=2")).toInt(),
             0);
    QCOMPARE(form->selectedRow(), -1);

    QTest::mouseClick(form->deleteButton, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("请选择一道题")});
    QCOMPARE(rows(QStringLiteral("d.stk")), 2);
}

// Delete asks first; a yes takes the question and its chapter and topics, a no leaves both.
void TestList::deleteAsksAndTakesTags_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestList::deleteAsksAndTakesTags()
{
    QFETCH(bool, yes);
    Fixture::makeBank(QStringLiteral("d.stk"), Fixture::sampleQuestions(3));
    Fixture::exec(QStringLiteral("d.stk"), QStringLiteral("INSERT INTO fenlei VALUES (2, 1, '标志'), (3, 2, '')"));
    auto form = openList(QStringLiteral("d.stk"));
    form->table->selectRow(1);
    MessageBox::setNextAnswer(yes ? MessageBox::Yes : MessageBox::No);
    QTest::mouseClick(form->deleteButton, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured(), QStringList{deleteQuestion2});
    QCOMPARE(rows(QStringLiteral("d.stk")), yes ? 2 : 3);
    QCOMPARE(tableRows(*form), yes ? 2 : 3);
    QCOMPARE(Fixture::scalar(QStringLiteral("d.stk"), QStringLiteral("SELECT COUNT(*) FROM fenlei WHERE ID=2")).toInt(),
             yes ? 0 : 1);
    QCOMPARE(Fixture::scalar(QStringLiteral("d.stk"), QStringLiteral("SELECT COUNT(*) FROM fenlei")).toInt(),
             yes ? 1 : 2);
}

void TestList::deleteFailureKeepsRow()
{
    Fixture::makeBank(QStringLiteral("d.stk"), Fixture::sampleQuestions(2));
    auto form = openList(QStringLiteral("d.stk"));
    Fixture::exec(QStringLiteral("d.stk"), QStringLiteral("DROP TABLE tiku"));
    form->table->selectRow(0);
    QTest::mouseClick(form->deleteButton, Qt::LeftButton);
    const QStringList boxes = MessageBox::takeCaptured();
    QCOMPARE(boxes.size(), 2); // the question, then the failure
    QCOMPARE(boxes[1], QStringLiteral("题库出错：题库的格式不对")); // words, never SQLite's English
    QCOMPARE(tableRows(*form), 2);
}

void TestList::savesKeepTableInStep()
{
    Fixture::makeBank(QStringLiteral("s.stk"), Fixture::sampleQuestions(3));
    auto form = openList(QStringLiteral("s.stk"));
    const QString id = form->saveNew(3, QStringLiteral("新题"), 2 + 16, QStringLiteral("p.png"), QStringLiteral("解"));
    QCOMPARE(id, QStringLiteral("4"));
    QCOMPARE(tableRows(*form), 4);
    QCOMPARE(cell(*form, 3, QuestionListWindow::ColId), id);
    QCOMPARE(cell(*form, 3, QuestionListWindow::ColAnswer), QStringLiteral("AD"));
    QCOMPARE(
        Fixture::scalar(QStringLiteral("s.stk"), QStringLiteral("SELECT dui+cuo+gong FROM tiku WHERE ID=4")).toInt(),
        0);

    // The row of the saved ID changes, whichever row is selected.
    form->table->selectRow(0);
    form->saveChanged(QStringLiteral("2"), 1, QStringLiteral("改过"), 6, QString(), QString());
    QCOMPARE(cell(*form, 1, QuestionListWindow::ColText), QStringLiteral("改过"));
    QCOMPARE(cell(*form, 1, QuestionListWindow::ColAnswer), QStringLiteral("对"));
    QVERIFY(cell(*form, 0, QuestionListWindow::ColText).startsWith(QStringLiteral("第1题")));
    // No question has ID 99: the change is refused, never "saved", and the table stays.
    QVERIFY_THROWS_EXCEPTION(BankError,
                             form->saveChanged(QStringLiteral("99"), 1, QStringLiteral("无"), 1, QString(), QString()));
    QCOMPARE(tableRows(*form), 4);
    QCOMPARE(rows(QStringLiteral("s.stk")), 4);
}

void TestList::chooserRunsBeforeOpening()
{
    Fixture::makeBank(QStringLiteral("选.stk"), Fixture::sampleQuestions(2));
    // The real chooser, answered like a user would.
    bool sawChooser = false;
    QTimer::singleShot(0, [&sawChooser] {
        auto *chooser = qobject_cast<BankChooser *>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        sawChooser = chooser->bankCombo->currentText() == QStringLiteral("选.stk");
        QTest::mouseClick(chooser->openButton, Qt::LeftButton);
    });
    QuestionListWindow form;
    QVERIFY(sawChooser);
    QCOMPARE(form.bankPath(), QStringLiteral("选.stk"));
    QCOMPARE(tableRows(form), 2);
}

void TestList::noBankEndsEditor()
{
        auto form = openList(QString());
    QCOMPARE(form->exitCode(), std::optional<int>(0));
    QCOMPARE(MessageBox::takeCaptured(), QStringList{QString()});
}

// The list takes the window's room and follows it both ways: what the window grows by, the
// list grows by.
void TestList::listFillsWindow()
{
    Fixture::makeBank(QStringLiteral("w.stk"), Fixture::sampleQuestions(1));
    auto form = openList(QStringLiteral("w.stk"));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->resize(800, 500);
    QTRY_COMPARE(form->size(), QSize(800, 500));
    const QSize small = form->table->size();
    QVERIFY(small.height() > 500 / 2);
    form->resize(1200, 800);
    QTRY_COMPARE(form->size(), QSize(1200, 800));
    QCOMPARE(form->table->height() - small.height(), 300);
    QCOMPARE(form->table->width() - small.width(), 400);
}

void TestList::clipboardText()
{
    Fixture::makeBank(QStringLiteral("c.stk"), Fixture::sampleQuestions(2));
    auto form = openList(QStringLiteral("c.stk"));
    form->show();
    QGuiApplication::clipboard()->setText(QStringLiteral("剪贴板里的题\nA、一\nB、二"));
    QTRY_COMPARE(editWindows(*form).size(), 1);
    QuestionEditor *w = editWindows(*form).first();
    QCOMPARE(w->mode(), QuestionEditor::Add);
    QCOMPARE(w->textEdit->toPlainText(), QStringLiteral("剪贴板里的题\nA、一\nB、二"));
    QVERIFY(form->editWindowOpen());
    QVERIFY(!form->clipboardTextAllowed);

    // More text while the window shows is ignored.
    QGuiApplication::clipboard()->setText(QStringLiteral("第二段"));
    QCoreApplication::processEvents();
    QCOMPARE(editWindows(*form).size(), 1);
    QCOMPARE(w->textEdit->toPlainText(), QStringLiteral("剪贴板里的题\nA、一\nB、二"));

    QTest::mouseClick(w->saveAndCloseButton, Qt::LeftButton);
    QTRY_COMPARE(editWindows(*form).size(), 0);
    QVERIFY(!form->editWindowOpen());
    QVERIFY(form->clipboardTextAllowed);
    QCOMPARE(
        Fixture::scalar(QStringLiteral("c.stk"), QStringLiteral("SELECT ti_neirong FROM tiku WHERE ID=3")).toString(),
        QStringLiteral("剪贴板里的题\r\nA、一\r\nB、二"));
}

void TestList::clipboardPictureOpensWindow()
{
    Fixture::makeBank(QStringLiteral("c.stk"), Fixture::sampleQuestions(2));
    auto form = openList(QStringLiteral("c.stk"));
    form->show();
    QGuiApplication::clipboard()->setImage(redPicture());
    QTRY_COMPARE(editWindows(*form).size(), 1);
    QuestionEditor *w = editWindows(*form).first();
    QCOMPARE(w->mode(), QuestionEditor::Add);
    const QString name = w->pictureName();
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{24}\\.png$")).match(name).hasMatch(), qPrintable(name));
    QCOMPARE(w->pictureEdit->text(), name);
    QVERIFY(w->pictureView->isVisible());
    // Nothing is written until the user saves, not even the picture.
    QCOMPARE(rows(QStringLiteral("c.stk")), 2);
    QCOMPARE(picsFiles(), QStringList());
    w->typeCombo->setCurrentIndex(1);
    w->typeChanged();
    w->textEdit->setPlainText(QStringLiteral("看图"));
    QTest::mouseClick(w->saveButton, Qt::LeftButton);
    QCOMPARE(Fixture::scalar(QStringLiteral("c.stk"), QStringLiteral("SELECT img FROM tiku WHERE ID=3")).toString(),
             name);
    QCOMPARE(picsFiles(), QStringList{name});
    QImage saved(QStringLiteral("pics/") + name);
    QCOMPARE(saved.size(), QSize(24, 12));
    QCOMPARE(saved.pixelColor(3, 3), QColor(Qt::red));
}

void TestList::clipboardPictureGoesToShowingWindow_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::newRow("opened by 添加") << false;
    QTest::newRow("opened by double-click") << true;
}

void TestList::clipboardPictureGoesToShowingWindow()
{
    QFETCH(bool, editMode);
    Fixture::makeBank(QStringLiteral("c.stk"), Fixture::sampleQuestions(2));
    auto form = openList(QStringLiteral("c.stk"));
    form->show();
    if (editMode) {
        form->table->selectRow(1);
        form->rowDoubleClicked();
    } else {
        QTest::mouseClick(form->addButton, Qt::LeftButton);
    }
    QCOMPARE(editWindows(*form).size(), 1);
    QuestionEditor *w = editWindows(*form).first();
    QCOMPARE(w->mode(), editMode ? QuestionEditor::Edit : QuestionEditor::Add);

    const QString before = w->pictureName();
    QGuiApplication::clipboard()->setImage(redPicture());
    QTRY_VERIFY(w->pictureName() != before);
    QCoreApplication::processEvents();
    QCOMPARE(editWindows(*form).size(), 1);
    QVERIFY(w->pictureName().endsWith(QStringLiteral(".png")));
    QCOMPARE(w->pictureEdit->text(), w->pictureName());
    // Not saved until the user saves.
    QCOMPARE(picsFiles(), QStringList());
    QCOMPARE(
        Fixture::scalar(QStringLiteral("c.stk"), QStringLiteral("SELECT COUNT(*) FROM tiku WHERE img LIKE '%.png'"))
            .toInt(),
        0);
}

void TestList::clipboardIgnored_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("watch switched off") << "unchecked";
    QTest::newRow("before the bank is open") << "opening";
    QTest::newRow("bank information showing") << "info";
}

void TestList::clipboardIgnored()
{
    QFETCH(QString, situation);
    Fixture::makeBank(QStringLiteral("c.stk"), Fixture::sampleQuestions(2));
    const auto copyBoth = [] {
        QGuiApplication::clipboard()->setText(QStringLiteral("不要"));
        QGuiApplication::clipboard()->setImage(redPicture());
    };
    std::unique_ptr<QuestionListWindow> form;
    if (situation == QLatin1String("opening")) {
        form = std::make_unique<QuestionListWindow>([&copyBoth](QWidget *, std::optional<int> *) {
            copyBoth();
            return QStringLiteral("c.stk");
        });
    } else {
        form = openList(QStringLiteral("c.stk"));
        form->show();
        if (situation == QLatin1String("unchecked"))
            QTest::mouseClick(form->watchClipboardBox, Qt::LeftButton, {},
                              QPoint(8, form->watchClipboardBox->height() / 2));
        else
            QTest::mouseClick(form->bankInfoButton, Qt::LeftButton);
        copyBoth();
    }
    QCoreApplication::processEvents();
    QCOMPARE(editWindows(*form).size(), 0);
    QCOMPARE(picsFiles(), QStringList());
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    if (situation == QLatin1String("unchecked"))
        QVERIFY(!form->watchClipboardBox->isChecked());
}

// A picture folder that is missing is made when the question with the picture is saved.
void TestList::clipboardPictureMakesItsFolder()
{
    Fixture::makeBank(QStringLiteral("c.stk"), Fixture::sampleQuestions(1), QStringLiteral("没有的目录"));
    auto form = openList(QStringLiteral("c.stk"));
    form->show();
    QGuiApplication::clipboard()->setImage(redPicture());
    QTRY_COMPARE(editWindows(*form).size(), 1);
    QuestionEditor *w = editWindows(*form).first();
    QVERIFY(!QFileInfo::exists(QStringLiteral("没有的目录")));
    w->typeCombo->setCurrentIndex(1);
    w->typeChanged();
    w->textEdit->setPlainText(QStringLiteral("看图"));
    QTest::mouseClick(w->saveButton, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    QVERIFY(QFileInfo::exists(QStringLiteral("没有的目录/") + w->pictureName()));
}

// A huge copied text or picture is refused with a message and opens nothing.
void TestList::clipboardRefusesHugeContent_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("text") << "text"
                          << "剪贴板里的文字太长（20001字），一道题最多20000字，没有用作新题。";
    QTest::newRow("picture") << "picture"
                             << "无法使用剪贴板图片：图片太大（6000×6000像素）";
}

void TestList::clipboardRefusesHugeContent()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    Fixture::makeBank(QStringLiteral("c.stk"), Fixture::sampleQuestions(1));
    auto form = openList(QStringLiteral("c.stk"));
    form->show();
    if (what == QLatin1String("text")) {
        QGuiApplication::clipboard()->setText(QString(20001, QChar(u'字')));
    } else {
        QImage wide(6000, 6000, QImage::Format_Mono); // 4.5 MB here, 144 MB as a picture
        wide.fill(0);
        QGuiApplication::clipboard()->setImage(wide);
    }
    QTRY_COMPARE(MessageBox::captured().size(), 1);
    QCOMPARE(MessageBox::takeCaptured(), QStringList{message});
    QCOMPARE(editWindows(*form).size(), 0);
    QCOMPARE(picsFiles(), QStringList());
}

// Another program's connection to the bank, in a thread of its own: it runs rounds of
// counter updates (as the trainer does) and counts the rounds the bank refused.
namespace {
struct OtherProgram
{
    QString bank;
    int rounds = 0;
    int holdMs = 0; // > 0: one round that keeps the bank locked this long
    std::atomic<int> failures{0};
    std::atomic<bool> holding{false};
    QString lastError;

    void run()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(bank);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
            if (!db.open()) {
                failures = rounds;
                return;
            }
            QSqlQuery q(db);
            for (int i = 0; i < rounds; ++i) {
                const bool ok = q.exec(QStringLiteral("BEGIN IMMEDIATE"))
                                && q.exec(QStringLiteral("UPDATE tiku SET dui=dui+1, gong=gong+1 WHERE ID=1"));
                if (ok && holdMs > 0) {
                    holding = true;
                    QThread::msleep(ulong(holdMs));
                }
                if (!ok || !q.exec(QStringLiteral("COMMIT"))) {
                    lastError = q.lastError().text();
                    q.exec(QStringLiteral("ROLLBACK"));
                    ++failures;
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }
};
} // namespace

// The editor and another program write one bank at full speed: every editor operation lands
// whole (no "database is locked", no stray row) and so does every round of the other.
void TestList::twoWritersAtFullSpeed()
{
    Fixture::makeBank(QStringLiteral("w.stk"), Fixture::sampleQuestions(2));
    auto form = openList(QStringLiteral("w.stk"));
    OtherProgram other;
    other.bank = QStringLiteral("w.stk");
    other.rounds = 200;
    std::unique_ptr<QThread> thread(QThread::create([&other] { other.run(); }));
    thread->start();
    for (int round = 0; round < 100; ++round) {
        form->saveNew(1, QStringLiteral("临时"), 1, QString(), QString());
        form->table->selectRow(tableRows(*form) - 1);
        form->deleteQuestion();
    }
    QVERIFY(thread->wait(60000));
    // Only the delete's own question, once per delete.
    const QStringList boxes = MessageBox::takeCaptured();
    QCOMPARE(boxes.size(), 100);
    QCOMPARE(boxes.filter(QStringLiteral("确定要删除")).size(), 100);
    QVERIFY2(other.failures == 0, qPrintable(other.lastError));
    QCOMPARE(rows(QStringLiteral("w.stk")), 2);
    QCOMPARE(tableRows(*form), 2);
    QCOMPARE(Fixture::scalar(QStringLiteral("w.stk"), QStringLiteral("SELECT dui FROM tiku WHERE ID=1")).toInt(), 200);
}

// A bank another program keeps locked longer than the 3 s an operation used to wait: the
// save waits its turn and lands.
void TestList::waitsForAWriterHoldingTheBank()
{
    QVERIFY(QuestionBank::BusyTimeoutMs >= 3500 * 2);
    Fixture::makeBank(QStringLiteral("h.stk"), Fixture::sampleQuestions(2));
    auto form = openList(QStringLiteral("h.stk"));
    OtherProgram other;
    other.bank = QStringLiteral("h.stk");
    other.rounds = 1;
    other.holdMs = 3500;
    std::unique_ptr<QThread> thread(QThread::create([&other] { other.run(); }));
    thread->start();
    QTRY_VERIFY(other.holding);
    QCOMPARE(form->saveNew(1, QStringLiteral("等一等"), 1, QString(), QString()), QStringLiteral("3"));
    QVERIFY(thread->wait(60000));
    QCOMPARE(other.failures.load(), 0);
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    QCOMPARE(rows(QStringLiteral("h.stk")), 3);
}

QTEST_MAIN(TestList)
#include "test_editor_list.moc"
