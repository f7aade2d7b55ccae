// The question edit window: answers, saving, stepping, pictures from the dialog and drops.
#include "editor/Formtianjia.h"
#include "editorfixture.h"
#include "platform/filedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace EditorFixture;

class TestEditWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newQuestion_data();
    void newQuestion();
    void saveTwiceInsertsTwo();
    void multiAnswerStoresSameAgain();
    void storedAnswerSetsControls_data();
    void storedAnswerSetsControls();
    void stepping();
    void stepInAddModeIsRefused();
    void stepToMissingId();
    void droppedFilesInAddMode();
    void droppedFilesInEditMode();
    void pictureFromDialog();
    void animation_data();
    void animation();
    void missingPicture();
    void lastTypeAndPositionRemembered();
    void clipboardBoxMirrored();
    void failedWriteIsReported();
    void insertPanelFollowsWindow();

private:
    TTianjia *add();
    TTianjia *edit(int row);

    std::unique_ptr<Fixture::ProgramFolder> pf_;
    std::unique_ptr<TForm1> form_;
};

static const QString bank = QStringLiteral("e.stk");

// A tiny picture file in a folder of its own (the "file manager").
static QString pictureFile(const QString &name, const char *format = "PNG")
{
    QDir().mkpath(QStringLiteral("src"));
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("src/") + name);
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Two frames of 1×1 GIF, so it can be played.
static QString gifFile(const QString &name)
{
    static const unsigned char gif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00,
        0x00, 0x00, 0x00, 0xff, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x21, 0xf9, 0x04,
        0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
        0x02, 0x02, 0x4c, 0x01, 0x00, 0x3b};
    QFile f(QStringLiteral("pics/") + name);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char *>(gif), sizeof gif);
    return name;
}

static QVariant column(const QString &column, int id)
{
    return Fixture::scalar(bank, QStringLiteral("SELECT %1 FROM tiku WHERE ID=%2").arg(column).arg(id));
}

void TestEditWindow::init()
{
    EditorFixture::init();
    pf_ = std::make_unique<Fixture::ProgramFolder>();
    QDir().mkdir(QStringLiteral("pics"));
    QList<Fixture::Question> qs = Fixture::sampleQuestions(3);
    Fixture::Question multi;
    multi.kind = 3;
    multi.answer = 2 + 16;
    multi.text = QStringLiteral("多选\r\nA、一\r\nB、二\r\nC、三\r\nD、四");
    multi.jiexi = QStringLiteral("选A和D");
    qs << multi;
    Fixture::makeBank(bank, qs);
    form_ = openList(bank);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestEditWindow::cleanup()
{
    form_.reset();
    pf_.reset();
}

TTianjia *TestEditWindow::add()
{
    QTest::mouseClick(form_->btntianjia, Qt::LeftButton);
    return form_->editWindow();
}

TTianjia *TestEditWindow::edit(int row)
{
    form_->lv1->selectRow(row);
    form_->N3->trigger();
    return form_->editWindow();
}

void TestEditWindow::newQuestion_data()
{
    QTest::addColumn<int>("downs"); // key presses on the type list
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("answer");
    QTest::newRow("single choice, untouched") << 0 << 1 << 1;
    QTest::newRow("true/false, untouched") << 1 << 2 << 6;
    QTest::newRow("multiple, nothing checked") << 2 << 3 << 0;
}

void TestEditWindow::newQuestion()
{
    QFETCH(int, downs);
    QFETCH(int, kind);
    QFETCH(int, answer);
    TTianjia *w = add();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("添加"));
    QCOMPARE(w->lblID->text(), QStringLiteral("本题ID:"));
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(w->cbb1, Qt::Key_Down);
    QCOMPARE(w->questionType(), kind);
    QFrame *const panels[] = {w->pnlxuanze, w->pnlpnpanduan, w->pnlduoxuan};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(panels[i]->isVisible(), i == downs);
    w->mmo_ti->setPlainText(QStringLiteral("第一行\n第二行"));
    w->mmojiexi->setPlainText(QStringLiteral("解析"));
    QTest::mouseClick(w->btn1, Qt::LeftButton);

    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    QVERIFY(w->lbl4->isVisible());
    QCOMPARE(w->lbl4->text(), QStringLiteral("保存成功！"));
    QVERIFY(w->tmr1->isActive());
    QCOMPARE(w->tmr1->interval(), 1000);
    w->tmr1Timer();
    QVERIFY(!w->lbl4->isVisible());
    QVERIFY(!w->tmr1->isActive());

    QCOMPARE(column(QStringLiteral("daanleixing"), 5).toInt(), kind);
    QCOMPARE(column(QStringLiteral("ti_daan"), 5).toInt(), answer);
    QCOMPARE(column(QStringLiteral("ti_neirong"), 5).toString(), QStringLiteral("第一行\r\n第二行"));
    QCOMPARE(column(QStringLiteral("jiexi"), 5).toString(), QStringLiteral("解析"));
    QCOMPARE(column(QStringLiteral("gong"), 5).toInt(), 0);
    QCOMPARE(form_->lv1->rowCount(), 5);
    QCOMPARE(form_->lv1->item(4, TForm1::ColId)->text(), QStringLiteral("5"));
}

void TestEditWindow::saveTwiceInsertsTwo()
{
    TTianjia *w = add();
    w->mmo_ti->setPlainText(QStringLiteral("同样的题"));
    w->rb3->setChecked(true);
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(rows(bank), 6);
    QCOMPARE(form_->lv1->rowCount(), 6);
    for (int id : {5, 6}) {
        QCOMPARE(column(QStringLiteral("ti_neirong"), id).toString(), QStringLiteral("同样的题"));
        QCOMPARE(column(QStringLiteral("ti_daan"), id).toInt(), 3);
    }
    QCOMPARE(w->mode(), TTianjia::Add);
}

void TestEditWindow::multiAnswerStoresSameAgain()
{
    const QPoint cell = form_->lv1->visualItemRect(form_->lv1->item(3, 1)).center();
    QTest::mouseClick(form_->lv1->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(form_->selectedRow(), 3);
    QTest::mouseDClick(form_->lv1->viewport(), Qt::LeftButton, {}, cell);
    TTianjia *w = form_->editWindow();
    QVERIFY(w);
    QCOMPARE(w->mode(), TTianjia::Edit);
    QCOMPARE(w->lblID->text(), QStringLiteral("本题ID:4"));
    QCOMPARE(w->cbb1->currentText(), QStringLiteral("多选题"));
    QVERIFY(w->pnlduoxuan->isVisible());
    QCheckBox *const boxes[] = {w->chkA, w->chkB, w->chkC, w->chkD, w->chkE, w->chkF, w->chkG, w->chkH};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(boxes[i]->isChecked(), i == 0 || i == 3);
    QCOMPARE(w->mmo_ti->toPlainText(), QStringLiteral("多选\nA、一\nB、二\nC、三\nD、四"));
    QCOMPARE(w->mmojiexi->toPlainText(), QStringLiteral("选A和D"));
    QTest::mouseClick(w->btnsave, Qt::LeftButton);
    QTRY_VERIFY(!form_->editWindow());
    QCOMPARE(column(QStringLiteral("ti_daan"), 4).toInt(), 18);
    QCOMPARE(column(QStringLiteral("ti_neirong"), 4).toString(), QStringLiteral("多选\r\nA、一\r\nB、二\r\nC、三\r\nD、四"));
    QCOMPARE(rows(bank), 4);
}

void TestEditWindow::storedAnswerSetsControls_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("savedKind");
    QTest::newRow("single C") << 1 << 3 << "选择题" << "rb3" << 1;
    QTest::newRow("single stored as 6") << 1 << 6 << "判断题" << "rb5" << 2;
    QTest::newRow("single stored as 5") << 1 << 5 << "判断题" << "rb6" << 2;
    QTest::newRow("true/false 5") << 2 << 5 << "判断题" << "rb6" << 2;
}

void TestEditWindow::storedAnswerSetsControls()
{
    QFETCH(int, kind);
    QFETCH(int, answer);
    QFETCH(QString, typeText);
    QFETCH(QString, checked);
    QFETCH(int, savedKind);
    Fixture::exec(bank, QStringLiteral("UPDATE tiku SET daanleixing=%1, ti_daan=%2 WHERE ID=1").arg(kind).arg(answer));
    TTianjia *w = edit(0);
    QCOMPARE(w->cbb1->currentText(), typeText);
    QVERIFY(w->findChild<QRadioButton *>(checked)->isChecked());
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(column(QStringLiteral("daanleixing"), 1).toInt(), savedKind);
    QCOMPARE(column(QStringLiteral("ti_daan"), 1).toInt(), answer);
    QCOMPARE(rows(bank), 4);
}

void TestEditWindow::stepping()
{
    TTianjia *w = edit(1);
    QCOMPARE(w->currentId(), QStringLiteral("2"));
    QTest::mouseClick(w->btnNe, Qt::LeftButton);
    QCOMPARE(w->lblID->text(), QStringLiteral("本题ID:3"));
    QVERIFY(w->mmo_ti->toPlainText().startsWith(QStringLiteral("第3题")));
    QCOMPARE(w->cbb1->currentIndex(), 2);
    QTest::mouseClick(w->btnUp, Qt::LeftButton);
    QTest::mouseClick(w->btnUp, Qt::LeftButton);
    QCOMPARE(w->currentId(), QStringLiteral("1"));
    QVERIFY(w->mmo_ti->toPlainText().startsWith(QStringLiteral("第1题")));

    // A save after stepping changes the question shown, not the row selected in the list.
    w->mmo_ti->setPlainText(QStringLiteral("改第一题"));
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(form_->lv1->item(0, TForm1::ColText)->text(), QStringLiteral("改第一题"));
    QVERIFY(form_->lv1->item(1, TForm1::ColText)->text().startsWith(QStringLiteral("第2题")));
    QCOMPARE(column(QStringLiteral("ti_neirong"), 1).toString(), QStringLiteral("改第一题"));
}

void TestEditWindow::stepInAddModeIsRefused()
{
    TTianjia *w = add();
    w->mmo_ti->setPlainText(QStringLiteral("未保存"));
    QTest::mouseClick(w->btnNe, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured().size(), 1);
    QCOMPARE(w->currentId(), QString());
    QCOMPARE(w->mmo_ti->toPlainText(), QStringLiteral("未保存"));
    QCOMPARE(w->mode(), TTianjia::Add);
}

void TestEditWindow::stepToMissingId()
{
    TTianjia *w = edit(3);
    QTest::mouseClick(w->btnNe, Qt::LeftButton);
    QCOMPARE(w->lblID->text(), QStringLiteral("本题ID:5"));
    QCOMPARE(w->mmo_ti->toPlainText(), QString());
    QCOMPARE(w->mmojiexi->toPlainText(), QString());
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(rows(bank), 4);
    QCOMPARE(form_->lv1->rowCount(), 4);
}

static void drop(QWidget *target, const QStringList &files)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &f : files)
        urls << QUrl::fromLocalFile(f);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

void TestEditWindow::droppedFilesInAddMode()
{
    const QStringList files{pictureFile(QStringLiteral("一.png")), pictureFile(QStringLiteral("二.jpg"), "JPEG"),
                            pictureFile(QStringLiteral("三.bmp"), "BMP")};
    TTianjia *w = add();
    w->mmo_ti->setPlainText(QStringLiteral("看图"));
    drop(w, files);
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    QCOMPARE(rows(bank), 7);
    QCOMPARE(form_->lv1->rowCount(), 7);
    QStringList names;
    for (int id = 5; id <= 7; ++id) {
        const QString img = column(QStringLiteral("img"), id).toString();
        QCOMPARE(column(QStringLiteral("ti_neirong"), id).toString(), QStringLiteral("看图"));
        QVERIFY2(QFileInfo::exists(QStringLiteral("pics/") + img), qPrintable(img));
        names << img;
    }
    QVERIFY(names[0].endsWith(QStringLiteral("一.png")));
    QVERIFY(names[1].endsWith(QStringLiteral("二.jpg")));
    QVERIFY(names[2].endsWith(QStringLiteral("三.bmp")));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+一\\.png$")).match(names[0]).hasMatch());
    QCOMPARE(w->edtTupian_Edit->text(), names[2]);
}

void TestEditWindow::droppedFilesInEditMode()
{
    const QStringList files{pictureFile(QStringLiteral("a.png")), pictureFile(QStringLiteral("b.png"))};
    TTianjia *w = edit(0);
    drop(w, files);
    QCOMPARE(rows(bank), 4);
    QVERIFY(column(QStringLiteral("img"), 1).toString().endsWith(QStringLiteral("b.png")));
    QCOMPARE(form_->lv1->item(0, TForm1::ColPicture)->text(), column(QStringLiteral("img"), 1).toString());
}

void TestEditWindow::pictureFromDialog()
{
    const QString file = pictureFile(QStringLiteral("图.png"));
    TTianjia *w = add();
    FileDialog::setNextFileName(file);
    QTest::mouseClick(w->Button3, Qt::LeftButton);
    const QString name = w->edtTupian_Edit->text();
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+图\\.png$")).match(name).hasMatch());
    QCOMPARE(w->pictureName(), name);
    QVERIFY(QFileInfo::exists(QStringLiteral("pics/") + name));
    QVERIFY(w->Image1->isVisible());
    QVERIFY(!w->Image1->pixmap().isNull());

    // Cancelling changes nothing.
    FileDialog::setNextFileName(QString());
    QTest::mouseClick(w->Button3, Qt::LeftButton);
    QCOMPARE(w->edtTupian_Edit->text(), name);
    QCOMPARE(QDir(QStringLiteral("pics")).entryList(QDir::Files).size(), 1);
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
}

void TestEditWindow::animation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("animated");
    QTest::newRow("gif") << "a.gif" << true;
    QTest::newRow("GIF") << "b.GIF" << true;
    QTest::newRow("Gif") << "c.Gif" << false;
}

void TestEditWindow::animation()
{
    QFETCH(QString, name);
    QFETCH(bool, animated);
    TTianjia *w = add();
    w->SetPicture(gifFile(name));
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    QVERIFY(w->Image1->isVisible());
    QCOMPARE(w->Image1->movie() != nullptr, animated);
    if (animated)
        QCOMPARE(w->Image1->movie()->state(), QMovie::Running);
}

void TestEditWindow::missingPicture()
{
    const QString file = pictureFile(QStringLiteral("有.png"));
    TTianjia *w = add();
    FileDialog::setNextFileName(file);
    QTest::mouseClick(w->Button3, Qt::LeftButton);
    const QString shown = w->edtTupian_Edit->text();
    w->SetPicture(QStringLiteral("没有.png"));
    QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("error404")});
    QVERIFY(!w->Image1->isVisible());
    QVERIFY(w->mage1tufangimg->isVisible());
    QCOMPARE(w->edtTupian_Edit->text(), shown);
    // Saving stores what the picture field shows.
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(column(QStringLiteral("img"), 5).toString(), shown);
}

void TestEditWindow::lastTypeAndPositionRemembered()
{
    TTianjia *w = add();
    QTest::keyClick(w->cbb1, Qt::Key_Down);
    QTest::keyClick(w->cbb1, Qt::Key_Down);
    QCOMPARE(form_->lastQuestionType, 2);
    w->move(123, 77);
    w->close();
    QTRY_VERIFY(!form_->editWindow());
    QCOMPARE(form_->lastEditPosition, QPoint(123, 77));

    w = add();
    QCOMPARE(w->cbb1->currentIndex(), 2);
    QVERIFY(w->pnlduoxuan->isVisible());
    QCOMPARE(w->pos(), QPoint(123, 77));
    QVERIFY(!form_->clipboardTextAllowed);
    w->close();
    QTRY_VERIFY(!form_->editWindow());
    QVERIFY(form_->clipboardTextAllowed);
    QVERIFY(!form_->editWindowOpen());
}

void TestEditWindow::clipboardBoxMirrored()
{
    TTianjia *w = add();
    QVERIFY(w->chkjiantieban->isChecked());
    QTest::mouseClick(w->chkjiantieban, Qt::LeftButton, {}, QPoint(8, w->chkjiantieban->height() / 2));
    QVERIFY(!form_->chkjiantieban->isChecked());
    w->close();
    w = add();
    QVERIFY(!w->chkjiantieban->isChecked());
}

void TestEditWindow::failedWriteIsReported()
{
    TTianjia *w = edit(0);
    Fixture::exec(bank, QStringLiteral("DROP TABLE tiku"));
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured().size(), 1);
    QVERIFY(!w->lbl4->isVisible());
    QTest::mouseClick(w->btnsave, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured().size(), 1);
    QVERIFY(w->isVisible());
    QVERIFY(form_->lv1->item(0, TForm1::ColText)->text().startsWith(QStringLiteral("第1题")));
}

void TestEditWindow::insertPanelFollowsWindow()
{
    TTianjia *w = add();
    QVERIFY(w->Panel1->isHidden());
    w->resize(900, 600);
    QCOMPARE(w->Panel1->geometry(), QRect(0, 0, 900, 600 + 39 - 63));
    // Below the threshold the panel keeps its height.
    w->resize(800, 330);
    QCOMPARE(w->Panel1->width(), 800);
    QCOMPARE(w->Panel1->height(), 330);
}

QTEST_MAIN(TestEditWindow)
#include "tst_editwindow.moc"
