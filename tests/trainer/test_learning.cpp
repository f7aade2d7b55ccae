// Tests of the learning loop in the main window: answers recorded in every practice mode,
// 错题复习 over days, topic practice on the stock bank, favourites and an unwritable store.
#include "core/ProgressStore.h"
#include "core/Topics.h"
#include "tests/support/StoreClock.h"
#include "gui/MessageBox.h"
#include "platform/LearnerOptions.h"
#include "trainer/ImageControl.h"
#include "trainer/SettingsDialog.h"
#include "trainer/TopicPracticePanel.h"
#include "TrainerFixture.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QLabel>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace TrainerFixture;

namespace {

// 600000 ms is ten minutes, far longer than a test runs, so a page turn that waits for this delay
// cannot come between two key presses. The tests move on themselves with Key_Down.
void slowNext(SysRecord &s)
{
    s.setNextDelayMs(600000);
}

// (question, correct, mode) of every row of answers, in order.
QStringList answerRows(MainWindow &form)
{
    // Reads through the store's own connection, found by its name, so no second connection to the
    // database is opened. A query that fails gives an empty list, because next() then returns
    // false.
    QStringList rows;
    QSqlQuery q(QSqlDatabase::database(form.progressStore()->connectionName()));
    q.exec(QStringLiteral("SELECT question, correct, mode FROM answers ORDER BY id"));
    while (q.next())
        rows << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
    // One string per row, so a whole run compares as a list: "2 0 topic" is question 2 answered
    // wrong in topic practice.
    return rows;
}

// The position returned is the one that TopicPracticePanel::start() takes. Names must match in
// full; a topic that is not listed gives -1.
int groupIndex(TopicPracticePanel *panel, const QString &topic)
{
    const auto &groups = panel->groups();
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].topic == topic)
            return int(i);
    }
    // A test that is not sure of its topic checks for this value before calling start().
    return -1;
}

// The key goes to the window itself, whatever widget has the focus. It also serves for Key_Down
// and Key_S, which answer nothing but move on and mark a favourite.
void answerByKey(MainWindow &form, Qt::Key key)
{
    QTest::keyClick(&form, key);
}
} // namespace

// Each test first builds a Folder with its own questions, seeds the store or moves StoreClock if
// it needs a past, and only then opens the window, which reads all of that at its start. Message
// boxes are captured rather than shown, so a test counts them with takeCaptured(), which also
// empties the list. A second openForm() in the same test stands for a restart of the program.
class TestLearning : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { silenceSeams(); }
    // Runs before each test and each data row. Messages left by the row before are dropped, or the
    // tests that expect exactly one would count them too.
    void init()
    {
        MessageBox::takeCaptured();
        StoreClock::install();
    }
    // Qt Test calls this after a failed check as well, so a clock moved by days does not reach the
    // next test.
    void cleanup() { StoreClock::remove(); }

    // A skin's own pictures of the learning tiles show from the start, not only after a hover.
    void skinTilePicturesShowFromTheStart()
    {
        Folder folder(singles(4));
        // The skin must be complete on disk before openForm(). No hover event is sent below, so
        // the pictures checked can only come from the start.
        writeSkin();
        QByteArray lines;
        // Each key is also the name of its picture file, which lets one loop write both the file
        // and the ini line.
        for (const char *key : {"imgzhuanxiang", "imgfuxi", "imgtongji"}) {
            const QString file = QStringLiteral("skin/%1.png").arg(QLatin1String(key));
            QImage picture(70, 25, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            QVERIFY(picture.save(file));
            // For imgfuxi this adds the line imgfuxi="skin/imgfuxi.png", ended by CR LF.
            lines += QByteArray(key) + "=\"" + file.toLatin1() + "\"\r\n";
        }
        QFile ini(QStringLiteral("皮肤.ini"));
        // Append puts the three lines after what the ini already holds; opening it for plain
        // writing would empty it first.
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(lines);
        // Closing writes the buffered lines out, so the window opened next finds them in the file.
        ini.close();
        auto form = openForm();
        QCOMPARE(TrainerFixture::child<ImageControl>(*form, "topicTile")->pictureFile(),
                 QStringLiteral("skin/imgzhuanxiang.png"));
        QCOMPARE(TrainerFixture::child<ImageControl>(*form, "reviewTile")->pictureFile(),
                 QStringLiteral("skin/imgfuxi.png"));
        QCOMPARE(form->findChild<ImageControl *>(QStringLiteral("statsTile"))->pictureFile(),
                 QStringLiteral("skin/imgtongji.png"));
    }

    // Two answers by key in each practice mode: two rows with the right flags and the mode.
    void twoAnswersByKeyLeaveTwoRows_data()
    {
        // clang-format off
        QTest::addColumn<QString>("mode");
        // The string does two jobs: it picks the way the practice is started, and it is the text
        // expected in the mode column of answers.
        QTest::newRow("sequential") << "practice";
        QTest::newRow("topic") << "topic";
        QTest::newRow("review") << "review";
        // clang-format on
    }
    void twoAnswersByKeyLeaveTwoRows()
    {
        QFETCH(QString, mode);
        Folder folder(singles(6), slowNext);
        // Questions 2 and 3 both belong to 交警手势; question 3 has a second topic after the comma, so
        // the group is found only if the field is split.
        Fixture::exec(Folder::bank(), QStringLiteral("INSERT INTO fenlei(ID, zhangjie, zhuanti) VALUES"
                                                     " (2, 2, '交警手势'), (3, 2, '交警手势,信号灯')"));
        // Review needs questions that are due. Answer 1 is wrong for both 2 and 3, whose right
        // answers, 2 and 3, go into the fingerprint together with the question's text. The seeding
        // store is closed at the end of this block, before the window opens its own.
        if (mode == QLatin1String("review")) {
            ProgressStore seed;
            for (int id : {2, 3})
                seed.recordAnswer(Folder::bank(), id,
                                  ProgressStore::fingerprint(QStringLiteral("第%1题").arg(id), id == 2 ? 2 : 3), 1,
                                  false, ProgressStore::Mode::Practice);
            // The store's clock counts in seconds, so this is one day: the wrong answers were
            // given yesterday and are due now.
            StoreClock::now() += 86400;
        }
        auto form = openForm();
        // The seeded rows are already in the table in review mode. With two of them, mid(2) below
        // leaves just the rows written through the window.
        const int before = answerRows(*form).size();
        if (mode == QLatin1String("topic")) {
            form->showTopicPractice();
            TrainerFixture::child<TopicPracticePanel>(*form, "topicPanel")
                ->start(groupIndex(TrainerFixture::child<TopicPracticePanel>(*form, "topicPanel"),
                                   QStringLiteral("交警手势")));
        } else if (mode == QLatin1String("review")) {
            form->startReview();
        } else {
            form->startSequentialPractice();
        }
        // Makes sure the practice asked for was really entered; otherwise the keys below would
        // answer in some other mode and the rows would be compared for nothing.
        QCOMPARE(form->mode(), mode == QLatin1String("topic")    ? MainWindow::Mode::Topic
                               : mode == QLatin1String("review") ? MainWindow::Mode::Review
                                                                 : MainWindow::Mode::Sequential);
        // The ID is read from the paper instead of being assumed, since the first question differs
        // between the modes.
        const int first = form->paper().item(1).id;
        answerByKey(*form, Qt::Key_A); // the first question's answer is A only for ID 1
        answerByKey(*form, Qt::Key_Down);
        // Position 2 is on show after Key_Down. The long delay of slowNext matters here: a page
        // turned by itself as well would put the second key on another question.
        const int second = form->paper().item(2).id;
        answerByKey(*form, Qt::Key_B);
        const QStringList rows = answerRows(*form).mid(before);
        // Key A is right only for ID 1 and key B only for ID 2. If the sequential list opens with
        // 1 and 2, the rows are "1 1 practice" and "2 1 practice"; a topic list of 2 and 3 gives
        // "2 0 topic" and "3 0 topic".
        QCOMPARE(rows, (QStringList{QStringLiteral("%1 %2 %3").arg(first).arg(first == 1 ? 1 : 0).arg(mode),
                                    QStringLiteral("%1 %2 %3").arg(second).arg(second == 2 ? 1 : 0).arg(mode)}));
    }

    // Topic practice and review have no background of their own: 顺序练习's, which names its
    // mode, must not stand behind them.
    void learningListsShowNoOtherModesBackground_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("topic") << "topic";
        QTest::newRow("review") << "review";
    }
    void learningListsShowNoOtherModesBackground()
    {
        QFETCH(QString, mode);
        Folder folder(singles(6), slowNext);
        Fixture::exec(Folder::bank(), QStringLiteral("INSERT INTO fenlei(ID, zhangjie, zhuanti) VALUES (2, 2, '交警手势')"));
        {
            // The block ends the seeding store's life before the window opens the same database.
            ProgressStore seed;
            seed.recordAnswer(Folder::bank(), 2, ProgressStore::fingerprint(QStringLiteral("第2题"), 2), 1, false,
                              ProgressStore::Mode::Practice);
        }
        // Yesterday's wrong answer becomes due, so startReview() below has a question to list.
        StoreClock::now() += 86400;
        auto form = openForm();
        // The sequential practice comes first so that there is a background to get rid of. Without
        // the check on it, the isNull() at the end would also pass for a skin that has no
        // background at all.
        form->startSequentialPractice();
        QVERIFY(!form->modeBackground().isNull());
        if (mode == QLatin1String("topic")) {
            form->showTopicPractice();
            auto *panel = TrainerFixture::child<TopicPracticePanel>(*form, "topicPanel");
            panel->start(groupIndex(panel, QStringLiteral("交警手势")));
        } else {
            form->startReview();
        }
        // A mode that failed to start would leave the sequential one in place, so the mode is
        // checked before its background.
        QCOMPARE(form->mode(), mode == QLatin1String("topic") ? MainWindow::Mode::Topic : MainWindow::Mode::Review);
        QVERIFY(form->modeBackground().isNull());
    }

    // A double-click on a chapter starts it once, and the hidden list gives the keys back: ↓
    // moves on in the practice list, not to another topic.
    void topicListGivesTheKeysToThePracticePage()
    {
        Folder folder(singles(6), slowNext);
        // Chapter 1 holds questions 1 to 3 and chapter 2 holds 4 and 5, so a paper of three can
        // only be chapter 1. The topics stay empty.
        Fixture::exec(Folder::bank(), QStringLiteral("INSERT INTO fenlei(ID, zhangjie, zhuanti) VALUES"
                                                     " (1, 1, ''), (2, 1, ''), (3, 1, ''), (4, 2, ''), (5, 2, '')"));
        auto form = openForm();
        // QApplication::focusWidget(), used further down, gives a widget only while a window of
        // the program is active.
        form->activateWindow();
        form->showTopicPractice();
        auto *panel = TrainerFixture::child<TopicPracticePanel>(*form, "topicPanel");
        QTreeWidget *list = panel->list;
        // The search is by the start of the text, so a longer caption still matches, and
        // recursive, because findItems() otherwise looks at top-level rows alone.
        const QList<QTreeWidgetItem *> found =
            list->findItems(QStringLiteral("第1章"), Qt::MatchStartsWith | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        list->setFocus();
        list->setCurrentItem(found.first());
        // The spy is in place before the first click, so a start made by the single click would be
        // counted too.
        QSignalSpy starts(panel, &TopicPracticePanel::startRequested);
        // visualItemRect() is in the viewport's coordinates, so the mouse events go to viewport()
        // and not to the tree itself.
        const QPoint at = list->visualItemRect(found.first()).center();
        // A real double-click begins with an ordinary click. Sending both shows that the pair
        // starts the chapter once, and not once for each.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(starts.count(), 1);
        QCOMPARE(form->mode(), MainWindow::Mode::Topic);
        QCOMPARE(form->paper().count(), 3);

        QWidget *page = TrainerFixture::child<QWidget>(*form, "practicePage");
        QWidget *focus = QApplication::focusWidget();
        // isAncestorOf() is false for the widget itself, so the page having the focus is tested on
        // its own beside one of its children having it.
        QVERIFY(focus && (focus == page || page->isAncestorOf(focus)));
        // Sent to the focus widget and not through answerByKey(), because who receives the key is
        // the point here: a list that kept the focus would move its own selection.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(form->currentQuestion(), 2);
        QCOMPARE(list->currentItem(), found.first());
    }

    // A wrong answer is due the next day; right moves it up, wrong sends it back.
    void wrongAnswerComesBackNextDay()
    {
        Folder folder(singles(5), slowNext);
        {
            // The window of the first day is gone at the end of this block, so what the second one
            // shows has come from the store.
            auto form = openForm();
            answerByKey(*form, Qt::Key_B); // question 1 is A
            // The wrong answer just given is due tomorrow, so the tile still counts nothing for
            // today.
            QCOMPARE(TrainerFixture::child<ImageControl>(*form, "reviewTile")->property("due").toInt(), 0);
            form->startReview();
            QCOMPARE(MessageBox::takeCaptured().size(), 1); // nothing due today
        }
        StoreClock::now() += 86400;
        auto form = openForm();
        QCOMPARE(TrainerFixture::child<ImageControl>(*form, "reviewTile")->property("due").toInt(), 1);
        form->startReview();
        QCOMPARE(form->mode(), MainWindow::Mode::Review);
        QCOMPARE(form->paper().count(), 1);
        QCOMPARE(form->paper().item(1).id, 1);
        auto *remove = TrainerFixture::child<QPushButton>(*form, "removeReviewButton");
        QVERIFY(remove->isVisible());
        // Clear of everything the page shows (本题ID sat under it), before an answer and after.
        const auto overlapped = [remove] {
            // Collects names instead of a yes or no, so a failed comparison prints which widgets
            // lie under the button.
            QStringList names;
            // Only siblings are looked at: geometry() is relative to the parent, so two rectangles
            // compare directly only when the parent is the same.
            for (QWidget *other : remove->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                // A label without text may cover the place, since it shows nothing there.
                const auto *label = qobject_cast<QLabel *>(other);
                if (other != remove && other->isVisible() && !(label && label->text().isEmpty())
                    && other->geometry().intersects(remove->geometry()))
                    names << other->objectName();
            }
            return names;
        };
        QCOMPARE(overlapped(), QStringList());
        // Key A is right for question 1 and moves it from box 1 to box 2, which takes it off
        // today's count.
        answerByKey(*form, Qt::Key_A);
        QVERIFY(remove->isVisible());
        QCOMPARE(overlapped(), QStringList());
        auto state = form->progressStore()->reviewState(Folder::bank(), 1);
        QVERIFY(state);
        QCOMPARE(state->box, 2);
        QCOMPARE(TrainerFixture::child<ImageControl>(*form, "reviewTile")->property("due").toInt(), 0);

        // Two days on, the question in box 2 is due again. The same window stays open, so
        // startReview() has to look at the new day by itself.
        StoreClock::now() += 2 * 86400;
        form->startReview();
        QCOMPARE(form->paper().count(), 1);
        // C is wrong for question 1: from box 2 it goes back to box 1 and is due tomorrow, as
        // after its first wrong answer.
        answerByKey(*form, Qt::Key_C);
        state = form->progressStore()->reviewState(Folder::bank(), 1);
        QCOMPARE(state->box, 1);
        QCOMPARE(state->due, ProgressStore::today().addDays(1));

        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "removeReviewButton"), Qt::LeftButton);
        // An empty result means that the question is no longer under review at all, not merely
        // that it is not due.
        QVERIFY(!form->progressStore()->reviewState(Folder::bank(), 1));
        QVERIFY(!TrainerFixture::child<QPushButton>(*form, "removeReviewButton")->isVisible());
    }

    // 设置 → 确定 with nothing changed leaves 错题复习 as it stands: the answered question stays
    // answered and no "nothing due" box comes up.
    void unchangedSettingsKeepTheReviewList()
    {
        // Folder takes one function for the settings, so slowNext is called from inside it.
        Folder folder(singles(5), [](SysRecord &s) {
            slowNext(s);
            s.setBankChoice(4); // the dialog opens on the bank in use
            s.setExtraBank(true);
        });
        {
            ProgressStore seed;
            // Answer 2 is wrong for question 1, whose right answer is 1; that puts it on the
            // review list a day later.
            seed.recordAnswer(Folder::bank(), 1, ProgressStore::fingerprint(QStringLiteral("第1题"), 1), 2, false,
                              ProgressStore::Mode::Practice);
        }
        StoreClock::now() += 86400;
        auto form = openForm();
        form->startReview();
        QCOMPARE(form->mode(), MainWindow::Mode::Review);
        answerByKey(*form, Qt::Key_A); // right: nothing is due any more
        // Drops what came up so far, so the last check sees only the messages that the settings
        // cause.
        MessageBox::takeCaptured();
        // Must be set up before openSettings(), because a modal dialog holds that call until it is
        // closed. The function presses 确定 and returns true only when the modal widget is the
        // settings dialog.
        TrainerFixture::whenModal([](QWidget *modal) {
            auto *dialog = qobject_cast<SettingsDialog *>(modal);
            if (dialog)
                dialog->okButton->click();
            return dialog != nullptr;
        });
        form->openSettings();
        QCOMPARE(form->mode(), MainWindow::Mode::Review);
        // The 1 is the answer given with Key_A. A list built anew would have lost it, and as
        // nothing is due any more it would have had no question to show.
        QCOMPARE(form->paper().item(1).given, 1);
        QCOMPARE(MessageBox::takeCaptured(), QStringList());
    }

    // With an exam date 错题复习 is today's task: its tile counts the due reviews and the day's new
    // questions, it starts them in that order, and the count follows what the learner does. Without
    // the date the tile is the review boxes' again.
    void examDateMakesTodaysTask()
    {
        Folder folder(singles(20), slowNext);
        // Counted from the store's own day and not from the system's, because the clock is moved
        // on by a day further down.
        QVERIFY(LearnerOptions::setExamDate(ProgressStore::today().addDays(10)));
        // Joins the count and the tool tip into one string, so that both are compared at the same
        // moment and cannot agree at different times.
        const auto tile = [](MainWindow &form) {
            auto *t = TrainerFixture::child<ImageControl>(form, "reviewTile");
            return QStringLiteral("%1 %2").arg(t->property("due").toInt()).arg(t->toolTip());
        };
        {
            // 20 unseen, 10 days to go and the last 3 for review only: 3 new questions a day.
            auto form = openForm();
            // Of the 10 days 7 remain for new questions, and 20 / 7 is about 2.9, hence 3.
            // QTRY_COMPARE keeps trying while events are handled, so the tile may be brought up to
            // date a little later.
            QTRY_COMPARE(tile(*form), QStringLiteral("3 今日任务：复习 0 题，新题 3 题"));
            form->startReview();
            QCOMPARE(form->mode(), MainWindow::Mode::Review);
            QCOMPARE(form->paper().count(), 3);
            answerByKey(*form, Qt::Key_B); // question 1 is A
            // The wrong answer uses up one of the new questions, 3 - 1 = 2, but adds no review
            // today, since it is due tomorrow.
            QTRY_COMPARE(tile(*form), QStringLiteral("2 今日任务：复习 0 题，新题 2 题"));
            // Question 1 is still on show, so each round first moves down and then answers.
            for (Qt::Key right : {Qt::Key_B, Qt::Key_C}) { // questions 2 and 3
                answerByKey(*form, Qt::Key_Down);
                answerByKey(*form, right);
            }
            QTRY_COMPARE(tile(*form), QStringLiteral("0 今日任务：复习 0 题，新题 0 题"));
            form->startReview();
            QCOMPARE(MessageBox::takeCaptured().size(), 1); // today's task is done
        }
        StoreClock::now() += 86400;
        {
            auto form = openForm();
            // The wrong one is due; the two right ones come forward to even the days ahead.
            QTRY_COMPARE(tile(*form), QStringLiteral("6 今日任务：复习 3 题，新题 3 题"));
            form->startReview();
            QList<int> ids;
            for (int i = 1; i <= form->paper().count(); ++i)
                ids << form->paper().item(i).id;
            // Questions 1 to 3 are the reviews and 4 to 6 the new ones, so the list also proves
            // that the reviews come first.
            QCOMPARE(ids, (QList<int>{1, 2, 3, 4, 5, 6}));
        }
        // A null date takes the exam date away. Of the three questions answered yesterday only the
        // wrong one is due by its box, so the count drops from 6 to 1.
        QVERIFY(LearnerOptions::setExamDate(QDate()));
        auto form = openForm();
        QTRY_COMPARE(tile(*form), QStringLiteral("1 错题复习：今天有 1 道题要复习"));
    }

    // On the stock 小车 bank, 交警手势 lists exactly the questions fenlei tags so.
    void topicPracticeOnStockBank()
    {
        Folder folder(singles(1), slowNext);
        // QFile::copy() does not overwrite, so the small bank that Folder made has to go first.
        QFile::remove(Folder::bank());
        QVERIFY(QFile::copy(Fixture::dataDir() + QStringLiteral("/小车.stk"), Folder::bank()));
        QList<int> expected;
        {
            // The expected list is read over a separate connection, independent of the window. The
            // inner block matters: db and the query must be gone before removeDatabase(), or Qt
            // warns that the connection is still in use.
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("expected"));
            db.setDatabaseName(Folder::bank());
            QVERIFY(db.open());
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT ID, zhuanti FROM fenlei ORDER BY ID"));
            while (q.next()) {
                // Compares the split topics and not the raw field, so a longer topic that merely
                // contains these characters is not counted.
                if (Topics::splitTopics(q.value(1).toString()).contains(QStringLiteral("交警手势")))
                    expected << q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("expected"));
        if (expected.isEmpty())
            QSKIP("the built 小车 bank has no question tagged 交警手势 yet");

        auto form = openForm();
        form->showTopicPractice();
        QVERIFY(TrainerFixture::child<TopicPracticePanel>(*form, "topicPanel")->isVisible());
        const int index = groupIndex(TrainerFixture::child<TopicPracticePanel>(*form, "topicPanel"),
                                     QStringLiteral("交警手势"));
        QVERIFY(index >= 0);
        TrainerFixture::child<TopicPracticePanel>(*form, "topicPanel")->start(index);
        QList<int> listed;
        for (int i = 1; i <= form->paper().count(); ++i)
            listed << form->paper().item(i).id;
        // The order counts as well: the expected IDs are sorted, so the paper has to list them by
        // ascending ID.
        QCOMPARE(listed, expected);
        QVERIFY(TrainerFixture::child<QWidget>(*form, "practicePage")->isVisible());
    }

    // Each learning tile is the widget under its own centre, overlaps no other control of the top
    // bar, and a click there opens its page.
    void learningTilesAreReachable_data()
    {
        // clang-format off
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("page");
        QTest::newRow("专项练习") << "topicTile" << "topicPanel";
        // No page name: with no wrong answers recorded there is nothing to review, so a click on
        // this tile opens no page.
        QTest::newRow("错题复习") << "reviewTile" << QString();
        QTest::newRow("学习统计") << "statsTile" << "statsPanel";
        // clang-format on
    }

    void learningTilesAreReachable()
    {
        QFETCH(QString, tile);
        QFETCH(QString, page);
        Folder folder(singles(4), slowNext);
        auto form = openForm();
        form->show();
        auto *control = form->findChild<ImageControl *>(tile);
        QVERIFY(control && control->isVisible());
        QCOMPARE(control->parentWidget(), TrainerFixture::child<QWidget>(*form, "topBar"));
        // The tile's geometry is in the bar's coordinates, the same as the bar's own rect(), so
        // the two compare without mapping.
        QVERIFY(TrainerFixture::child<QWidget>(*form, "topBar")->rect().contains(control->geometry()));
        for (QWidget *other : TrainerFixture::child<QWidget>(*form, "topBar")
                                  ->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other != control && other->isVisible())
                QVERIFY2(!other->geometry().intersects(control->geometry()), qPrintable(other->objectName()));
        }
        const QPoint centre = control->mapTo(form.get(), control->rect().center());
        // childAt() returns the topmost visible widget at the point. An invisible-looking widget
        // laid over the tile would be returned instead, and would also take the learner's clicks.
        QCOMPARE(form->childAt(centre), control);
        if (page.isEmpty())
            return;
        // This click is sent straight to the tile and so tests its reaction alone; the next test
        // goes through the window.
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        auto *shown = form->findChild<QWidget *>(page);
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
    }

    // A learner's click: pressed and released on the window at the tile's place, so the
    // window's own hit-testing picks the control, opens the tile's page (错题复习 with an empty
    // book says so instead).
    void tileOpensItsPageFromAClickOnTheWindow_data() { learningTilesAreReachable_data(); }
    void tileOpensItsPageFromAClickOnTheWindow()
    {
        QFETCH(QString, tile);
        QFETCH(QString, page);
        Folder folder(singles(4), slowNext);
        auto form = openForm();
        form->show();
        // The native window has to be on the screen before events sent to windowHandle() are
        // passed on to a widget.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto *control = form->findChild<ImageControl *>(tile);
        QVERIFY(control);
        const QPoint centre = control->mapTo(form.get(), control->rect().center());
        // The pointer is moved to the tile first, as a real mouse would arrive there before it
        // clicks.
        QTest::mouseMove(form->windowHandle(), centre);
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, centre);
        if (page.isEmpty()) {
            const QStringList messages = MessageBox::takeCaptured();
            QCOMPARE(messages.size(), 1);
            QVERIFY(messages.first().contains(QStringLiteral("今天没有要复习的错题")));
            return;
        }
        auto *shown = form->findChild<QWidget *>(page);
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        QVERIFY(!TrainerFixture::child<QWidget>(*form, "practicePage")->isVisible());
    }

    void favouritesSurviveRestart()
    {
        Folder folder(singles(4), slowNext);
        {
            auto form = openForm();
            // Moves to question 2, so the favourite is not the question that a new window shows
            // first.
            answerByKey(*form, Qt::Key_Down);
            answerByKey(*form, Qt::Key_S);
            QVERIFY(TrainerFixture::child<QPushButton>(*form, "favouriteButton")->text().contains(QStringLiteral("★")));
            form->close();
        }
        auto form = openForm();
        // Read from the store by a new window, so the mark was written and did not merely live in
        // the first one.
        QCOMPARE(form->progressStore()->favourites(Folder::bank()), QList<int>{2});
        QVERIFY(TrainerFixture::child<QPushButton>(*form, "favouriteButton")
                    ->text()
                    .contains(QStringLiteral("☆"))); // question 1 shows
        form->showTopicPractice();
        TrainerFixture::child<TopicPracticePanel>(*form, "topicPanel")->favouritesBox->setChecked(true);
        // With the box ticked just one question may be left in these two groups together. The sum
        // leaves open which of the two holds it.
        QCOMPARE(TrainerFixture::child<TopicPracticePanel>(*form, "topicPanel")->groups().front().ids.size()
                     + TrainerFixture::child<TopicPracticePanel>(*form, "topicPanel")->groups()[4].ids.size(),
                 size_t(1));
    }

    // A store that cannot be written: one message, and practice goes on as before.
    void unwritableStoreDoesNotBlockPractice()
    {
        Folder folder(singles(4), slowNext);
        // A directory with the database's name makes it impossible for SQLite to open a file
        // there. It has to exist before the window opens the store.
        QVERIFY(QDir().mkpath(QStringLiteral("mingtudata/progress.db")));
        auto form = openForm();
        answerByKey(*form, Qt::Key_A);
        answerByKey(*form, Qt::Key_Down);
        answerByKey(*form, Qt::Key_S);
        answerByKey(*form, Qt::Key_A);
        const QStringList messages = MessageBox::takeCaptured();
        // Two answers and a favourite had something to store, yet the learner is told once.
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().contains(QStringLiteral("无法写入学习记录")));
        QCOMPARE(form->practice().answered(), 2);
        // A is right for question 1 and wrong for question 2, so one counter of each goes up
        // although the progress store failed.
        QCOMPARE(folder.counter(1, "dui"), 1);
        QCOMPARE(folder.counter(2, "cuo"), 1);
    }
};

TRAINER_TEST_MAIN(TestLearning)
#include "test_learning.moc"
