// Tests of the exam history dialog: its rows, choosing and deleting papers.
#include "platform/Gbk.h"
#include "gui/MessageBox.h"
#include "core/SysRecord.h"
#include "trainer/HistoryDialog.h"
#include "tests/support/Fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstring>
#include <memory>

namespace {

struct Paper
{
    QString time;
    int score;
    QString tag;
};

std::unique_ptr<SysRecord> recordWith(const QList<Paper> &papers)
{
    auto sys = std::make_unique<SysRecord>();
    initFreshSys(sys.get());
    setSysDefaults(sys.get());
    for (int k = 1; k <= papers.size(); ++k) {
        ExamPaper &slot = sys->lishi[k];
        const Paper &p = papers.at(k - 1);
        Gbk::writeField(slot.shijian, sizeof slot.shijian, p.time);
        Gbk::writeField(slot.leixing, sizeof slot.leixing, p.tag);
        slot.fenshu = p.score;
        slot.tishu = 1;
        slot.ti[1].ti_id = 100 + k;
    }
    sys->lishi_shu = papers.size();
    return sys;
}

const QList<Paper> threePapers = {
    {QStringLiteral("2013年07月03日18点08分05秒"), 92, QStringLiteral("TKxiaoche")},
    {QStringLiteral("2013年07月04日09点15分00秒"), 78, QStringLiteral("TKkeche")},
    {QStringLiteral("2013年07月05日20点30分59秒"), 100, QStringLiteral("驾校自编.stk")},
};

QStringList row(const QTreeWidget *lv, int i)
{
    QStringList cells;
    for (int c = 0; c < lv->columnCount(); ++c)
        cells << lv->topLevelItem(i)->text(c);
    return cells;
}

void choose(QTreeWidget *lv, int i)
{
    const QRect r = lv->visualItemRect(lv->topLevelItem(i));
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, r.center());
}

const QString chooseFirst = QStringLiteral("请先选择，历史记录！");

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void init() { MessageBox::startCapture(); }
    void cleanup() { MessageBox::stopCapture(); }

    void looksAsDesigned()
    {
        auto sys = recordWith({});
        HistoryDialog dlg(sys.get());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("历史考试"));
        QCOMPARE(dlg.size(), QSize(631, 302));
        QCOMPARE(dlg.paperList->headerItem()->text(0), QStringLiteral("ID"));
        QCOMPARE(dlg.paperList->headerItem()->text(1), QStringLiteral("时间"));
        QCOMPARE(dlg.paperList->headerItem()->text(2), QStringLiteral("分数"));
        QCOMPARE(dlg.paperList->headerItem()->text(3), QStringLiteral("类型"));
        QCOMPARE(dlg.paperList->columnWidth(1), 210);
        QCOMPARE(dlg.paperList->columnWidth(3), 80);
        QCOMPARE(dlg.deleteButton->text(), QStringLiteral("删除本卷"));
        QCOMPARE(dlg.hintLabel->text(), QStringLiteral("你可以把多余的考试卷删除"));
        // Only the system menu (and its close box) in the title bar.
        const Qt::WindowFlags f = dlg.windowFlags();
        QVERIFY(f & Qt::CustomizeWindowHint);
        QVERIFY(f & Qt::WindowSystemMenuHint);
        QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
    }

    void rowsShowThePapers()
    {
        auto sys = recordWith(threePapers);
        HistoryDialog dlg(sys.get());
        dlg.fillList();
        QCOMPARE(dlg.paperList->topLevelItemCount(), 3);
        // The stock banks by the settings' names, not sys.dat's codes.
        QCOMPARE(row(dlg.paperList, 0), (QStringList{"1", "2013年07月03日18点08分05秒", "92", "小车类"}));
        QCOMPARE(row(dlg.paperList, 1), (QStringList{"2", "2013年07月04日09点15分00秒", "78", "客车类"}));
        QCOMPARE(row(dlg.paperList, 2), (QStringList{"3", "2013年07月05日20点30分59秒", "100", "驾校自编.stk"}));
        QCOMPARE(dlg.selectedPaper(), 0);
    }

    void damagedPaperCountIsBounded_data()
    {
        // clang-format off
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("rows");
        QTest::newRow("negative") << -5 << 0;
        QTest::newRow("beyond the slots") << 70000 << SysRecord::MaxPapers;
        // clang-format on
    }
    void damagedPaperCountIsBounded()
    {
        QFETCH(int, stored);
        QFETCH(int, rows);
        auto sys = recordWith({});
        sys->lishi_shu = stored;
        HistoryDialog dlg(sys.get());
        dlg.fillList();
        QCOMPARE(dlg.paperList->topLevelItemCount(), rows);
    }

    void deleteWithoutChoiceAsksForOne_data()
    {
        // clang-format off
        QTest::addColumn<int>("papers");
        QTest::newRow("no papers") << 0;
        QTest::newRow("papers, none chosen") << 3;
        // clang-format on
    }
    void deleteWithoutChoiceAsksForOne()
    {
        QFETCH(int, papers);
        Fixture::ProgramFolder pf;
        auto sys = recordWith(threePapers.mid(0, papers));
        HistoryDialog dlg(sys.get());
        dlg.fillList();
        dlg.show();
        QTest::mouseClick(dlg.deleteButton, Qt::LeftButton);
        QCOMPARE(MessageBox::takeCaptured(), QStringList{chooseFirst});
        QCOMPARE(sys->lishi_shu, papers);
        QVERIFY(!QFile::exists(QString::fromLatin1(SysFilePath)));
    }

    void deleteRenumbersAndSaves()
    {
        Fixture::ProgramFolder pf;
        auto sys = recordWith(threePapers);
        HistoryDialog dlg(sys.get());
        dlg.fillList();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        choose(dlg.paperList, 1);
        QCOMPARE(dlg.selectedPaper(), 2);
        QTest::mouseClick(dlg.deleteButton, Qt::LeftButton);
        QCOMPARE(MessageBox::takeCaptured(), QStringList{});

        QCOMPARE(dlg.paperList->topLevelItemCount(), 2);
        QCOMPARE(row(dlg.paperList, 0).first(), QStringLiteral("1"));
        QCOMPARE(row(dlg.paperList, 1), (QStringList{"2", "2013年07月05日20点30分59秒", "100", "驾校自编.stk"}));
        QCOMPARE(dlg.selectedPaper(), 0);

        QFile f(QString::fromLatin1(SysFilePath));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.size(), SysRecord::FileSize);
        auto disk = std::make_unique<SysRecord>();
        std::memcpy(static_cast<void *>(disk.get()), bytes.constData(), sizeof *disk);
        QCOMPARE(disk->lishi_shu, 2);
        QCOMPARE(Gbk::readField(disk->lishi[2].shijian, 32), threePapers.at(2).time);
        QCOMPARE(disk->lishi[2].fenshu, 100);
        QCOMPARE(disk->lishi[2].ti[1].ti_id, 103);
        QCOMPARE(Gbk::readField(disk->lishi[1].leixing, 32), QStringLiteral("TKxiaoche"));

        // A second deletion needs a new choice.
        QTest::mouseClick(dlg.deleteButton, Qt::LeftButton);
        QCOMPARE(MessageBox::takeCaptured(), QStringList{chooseFirst});
        QCOMPARE(sys->lishi_shu, 2);
        choose(dlg.paperList, 0);
        QTest::mouseClick(dlg.deleteButton, Qt::LeftButton);
        QCOMPARE(dlg.paperList->topLevelItemCount(), 1);
        QCOMPARE(row(dlg.paperList, 0).at(1), threePapers.at(2).time);
    }

    void openFillsAndIsModal()
    {
        Fixture::ProgramFolder pf;
        auto sys = recordWith(threePapers);
        HistoryDialog dlg(sys.get());
        int rowsWhileOpen = -1;
        QTimer::singleShot(0, &dlg, [&] {
            rowsWhileOpen = dlg.isModal() ? dlg.paperList->topLevelItemCount() : -2;
            dlg.close();
        });
        dlg.open();
        QCOMPARE(rowsWhileOpen, 3);
    }
};

QTEST_MAIN(TestHistory)
#include "test_history.moc"
