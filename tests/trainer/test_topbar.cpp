// The top bar on its own: each tile clicked tells its own command and no other; the review
// tile carries the count due.
#include "core/SkinTable.h"
#include "trainer/ImageControl.h"
#include "trainer/TopBar.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Every tile's signal, in the order the cases name them.
void (TopBar::*const Signals[])() = {
    &TopBar::sequentialClicked,      &TopBar::initialClicked,     &TopBar::difficultClicked, &TopBar::mockExamClicked,
    &TopBar::errorCollectionClicked, &TopBar::bankBrowserClicked, &TopBar::historyClicked,   &TopBar::settingsClicked,
    &TopBar::aboutClicked,           &TopBar::closeClicked,       &TopBar::topicClicked,     &TopBar::reviewClicked,
    &TopBar::statsClicked,           &TopBar::minimiseClicked,    &TopBar::barDoubleClicked,
};
constexpr int SignalCount = int(sizeof(Signals) / sizeof(Signals[0]));

struct Spies
{
    explicit Spies(TopBar &bar)
    {
        for (auto s : Signals)
            spies.push_back(std::make_unique<QSignalSpy>(&bar, s));
    }
    // How often each signal came, in Signals' order.
    QList<int> counts() const
    {
        QList<int> c;
        for (const auto &s : spies)
            c << int(s->count());
        return c;
    }
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

QList<int> onlyOnce(int signal)
{
    QList<int> c(SignalCount, 0);
    c[signal] = 1;
    return c;
}

} // namespace

class TestTopBar : public QObject
{
    Q_OBJECT
private slots:
    void tileTellsItsCommand_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<int>("signal");
        // clang-format off
        QTest::newRow("顺序练习") << "sequentialTile" << 0;
        QTest::newRow("初步练习") << "initialTile" << 1;
        QTest::newRow("难题练习") << "difficultTile" << 2;
        QTest::newRow("模拟考试") << "mockExamTile" << 3;
        QTest::newRow("错误集") << "errorCollectionTile" << 4;
        QTest::newRow("题库") << "bankBrowserTile" << 5;
        QTest::newRow("考试历史") << "historyTile" << 6;
        QTest::newRow("设置") << "settingsTile" << 7;
        QTest::newRow("关于") << "aboutTile" << 8;
        QTest::newRow("×") << "closeTile" << 9;
        QTest::newRow("专项练习") << "topicTile" << 10;
        QTest::newRow("错题复习") << "reviewTile" << 11;
        QTest::newRow("学习统计") << "statsTile" << 12;
        QTest::newRow("minimise") << "minimiseTile" << 13;
        // clang-format on
    }
    void tileTellsItsCommand()
    {
        QFETCH(QString, tile);
        QFETCH(int, signal);
        SkinTable skin; // no skin: the tiles show their captions
        TopBar bar(&skin);
        bar.resize(1146, 85);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        Spies spies(bar);
        auto *image = bar.findChild<ImageControl *>(tile);
        QVERIFY(image);
        QVERIFY(image->isVisible());
        // Pressing alone is no click: only the release over the tile tells the command.
        QTest::mousePress(image, Qt::LeftButton);
        QCOMPARE(spies.counts(), QList<int>(SignalCount, 0));
        QTest::mouseRelease(image, Qt::LeftButton);
        QCOMPARE(spies.counts(), onlyOnce(signal));
    }

    // 关于 answers a double click as well.
    void aboutTakesADoubleClick()
    {
        SkinTable skin;
        TopBar bar(&skin);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        Spies spies(bar);
        QTest::mouseDClick(bar.findChild<ImageControl *>(QStringLiteral("aboutTile")), Qt::LeftButton);
        QCOMPARE(spies.counts(), onlyOnce(8));
    }

    // A double click on the bar between its tiles maximises or restores the window; the drawn
    // minimise tile sits under ×, as wide.
    void barTakesADoubleClick()
    {
        SkinTable skin;
        TopBar bar(&skin);
        bar.resize(1146, 85);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        Spies spies(bar);
        const QPoint between(91, 40); // between 顺序练习 and 初步练习
        QCOMPARE(bar.childAt(between), nullptr);
        QTest::mouseDClick(&bar, Qt::LeftButton, {}, between);
        QCOMPARE(spies.counts(), onlyOnce(14));
        auto *close = bar.findChild<ImageControl *>(QStringLiteral("closeTile"));
        auto *minimise = bar.findChild<ImageControl *>(QStringLiteral("minimiseTile"));
        QCOMPARE(minimise->width(), close->width());
        QCOMPARE(minimise->x(), close->x());
        QVERIFY(minimise->y() >= close->geometry().bottom() - 8 && minimise->geometry().bottom() < bar.height());
        QVERIFY(!minimise->picture().isNull());
        QCOMPARE(minimise->picture().deviceIndependentSize(), QSizeF(minimise->size()));
    }

    // The review tile's badge and tooltip follow the count due; without skin pictures of their
    // own the learning tiles draw theirs.
    void reviewTileShowsTheCountDue()
    {
        SkinTable skin;
        TopBar bar(&skin);
        auto *review = bar.findChild<ImageControl *>(QStringLiteral("reviewTile"));
        for (const char *name : {"topicTile", "reviewTile", "statsTile"})
            QVERIFY2(!bar.findChild<ImageControl *>(QLatin1String(name))->picture().isNull(), name);
        const QImage none = review->picture().toImage();
        bar.setReviewDue({false, 3, 0});
        QCOMPARE(review->property("due").toInt(), 3);
        QCOMPARE(review->toolTip(), QStringLiteral("错题复习：今天有 3 道题要复习"));
        QVERIFY(review->picture().toImage() != none);
        bar.setReviewDue({});
        QCOMPARE(review->toolTip(), QStringLiteral("错题复习：今天有 0 道题要复习"));
        QCOMPARE(review->picture().toImage(), none);
    }
};

QTEST_MAIN(TestTopBar)
#include "test_topbar.moc"
