// Tests of the official paper: the 60/40 mix without multiple choice, spread over the bank and its chapters.
#include "core/Answer.h"
#include "core/OfficialPaper.h"
#include "session/Paper.h"
#include "core/QuestionBank.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using OfficialPaper::Candidate;
using OfficialPaper::Kind;

namespace {

// count questions of a kind in chapters cycling through chapters (0: none), IDs from first.
std::vector<Candidate> pool(int first, int count, Kind kind, const std::vector<int> &chapters = {0})
{
    std::vector<Candidate> p;
    for (int i = 0; i < count; ++i)
        p.push_back({first + i, kind, chapters[size_t(i) % chapters.size()]});
    return p;
}

std::vector<Candidate> operator+(std::vector<Candidate> a, const std::vector<Candidate> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class TestOfficialPaper : public QObject
{
    Q_OBJECT
private slots:

    // 1 000 papers of the built 小车 bank: 60 single choice, 40 true/false, no multiple choice,
    // no question twice, chapters in proportion to the bank.
    void thousandPapersOfTheCarBank()
    {
        QDir::setCurrent(Fixture::dataDir());
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("小车.stk")));
        const int n = bank.countRows();
        const Paper all = Paper::build(bank, QuestionBank::ById, n);
        QHash<int, ListEntry> byId;
        for (int i = 1; i <= n; ++i)
            byId.insert(all.item(i).id, all.item(i));
        int multiples = 0;
        for (const ListEntry &e : byId)
            multiples += e.kind == Answer::MultipleChoice;
        QVERIFY(multiples > 0); // the bank has multiple choice to leave out

        const std::vector<Candidate> candidates = OfficialPaper::candidates(bank);
        QHash<int, int> chapterOf;
        QHash<int, int> singlesOf, trueFalseOf; // per chapter
        int allSingles = 0, allTrueFalse = 0;
        for (const Candidate &c : candidates) {
            chapterOf.insert(c.id, c.chapter);
            if (c.kind == Kind::SingleChoice) {
                ++singlesOf[c.chapter];
                ++allSingles;
            } else {
                ++trueFalseOf[c.chapter];
                ++allTrueFalse;
            }
        }
        QVERIFY(chapterOf.size() == int(candidates.size()));
        QSet<int> chapters;
        for (int c : chapterOf)
            chapters.insert(c);
        for (int chapter = 1; chapter <= 4; ++chapter) // the bank has its four chapters
            QVERIFY(singlesOf.value(chapter) + trueFalseOf.value(chapter) > 0);

        QRandomGenerator random(20261215);
        QSet<int> everSeen;
        for (int paper = 0; paper < 1000; ++paper) {
            const std::vector<int> ids = OfficialPaper::draw(candidates, 100, random);
            QCOMPARE(int(ids.size()), 100);
            int single = 0, trueFalse = 0;
            QHash<int, int> perChapter;
            QSet<int> seen;
            for (int id : ids) {
                QVERIFY(byId.contains(id));
                const ListEntry &e = byId[id];
                QVERIFY(e.kind != Answer::MultipleChoice);
                if (Answer::isTrueFalse(e.kind, e.rightAnswer))
                    ++trueFalse;
                else if (e.rightAnswer >= Answer::A && e.rightAnswer <= Answer::D)
                    ++single;
                seen.insert(id);
                ++perChapter[chapterOf[id]];
            }
            QCOMPARE(single, 60);
            QCOMPARE(trueFalse, 40);
            QCOMPARE(seen.size(), 100);
            for (int chapter : chapters) {
                // Each kind's share of a chapter is its exact share rounded down or up.
                const double expected = 60.0 * singlesOf.value(chapter) / allSingles
                                        + 40.0 * trueFalseOf.value(chapter) / allTrueFalse;
                QVERIFY2(qAbs(perChapter.value(chapter) - expected) < 2.0,
                         qPrintable(QStringLiteral("chapter %1: %2, not %3")
                                        .arg(chapter)
                                        .arg(perChapter.value(chapter))
                                        .arg(expected)));
            }
            everSeen += seen;
        }
        QVERIFY(everSeen.size() > candidates.size() * 9 / 10); // every part of the bank comes up

        // The paper as the exams sit it, true/false first.
        QRandomGenerator again(7);
        const Paper drawn = Paper::official(bank, 100, &again);
        QCOMPARE(drawn.count(), 100);
        QVERIFY(Answer::isTrueFalse(drawn.item(1).kind, drawn.item(1).rightAnswer));
        QVERIFY(!Answer::isTrueFalse(drawn.item(100).kind, drawn.item(100).rightAnswer));
        QVERIFY(!drawn.item(100).text.isEmpty());
    }

    void mixAndSpread_data()
    {
        // clang-format off
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("singles");
        QTest::addColumn<int>("trueFalse");
        for (int seed : {1, 2, 3}) {
            QTest::addRow("paper of 100, seed %d", seed) << seed << 100 << 60 << 40;
            QTest::addRow("paper of 10, seed %d", seed) << seed << 10 << 6 << 4;
            QTest::addRow("paper of 25, seed %d", seed) << seed << 25 << 15 << 10;
        }
        // clang-format on
    }
    void mixAndSpread()
    {
        QFETCH(int, seed);
        QFETCH(int, size);
        QFETCH(int, singles);
        QFETCH(int, trueFalse);
        // Singles 1..200, true/false 1001..1100: one from each equal slice of each kind.
        const auto candidates = pool(1, 200, Kind::SingleChoice) + pool(1001, 100, Kind::TrueFalse);
        QRandomGenerator random{quint32(seed)};
        const std::vector<int> ids = OfficialPaper::draw(candidates, size, random);
        QCOMPARE(int(ids.size()), size);
        // Entry i of a kind of n questions drawn take times lies in the i-th slice of its IDs.
        const auto inSlice = [](int rank, int i, int n, int take) {
            return rank > double(i) * n / take - 1 && rank < double(i + 1) * n / take;
        };
        for (int i = 0; i < trueFalse; ++i)
            QVERIFY2(inSlice(ids[size_t(i)] - 1001, i, 100, trueFalse), qPrintable(QString::number(i)));
        for (int i = 0; i < singles; ++i)
            QVERIFY2(inSlice(ids[size_t(trueFalse + i)] - 1, i, 200, singles), qPrintable(QString::number(i)));
    }

    void chaptersInProportion()
    {
        // Singles: chapter 1 holds half, 2 a quarter, 3 and 4 an eighth each.
        const auto candidates = pool(1, 80, Kind::SingleChoice, {1, 1, 1, 1, 2, 2, 3, 4})
                                + pool(501, 40, Kind::TrueFalse, {1, 2});
        QRandomGenerator random(11);
        const std::vector<int> ids = OfficialPaper::draw(candidates, 100, random);
        QHash<int, int> chapter;
        for (const Candidate &c : candidates)
            chapter.insert(c.id, c.chapter);
        QHash<int, int> singles, trueFalse;
        for (int id : ids)
            ++(id >= 501 ? trueFalse : singles)[chapter[id]];
        QCOMPARE(singles[1], 30);
        QCOMPARE(singles[2], 15);
        QCOMPARE(singles[3] + singles[4], 15);
        QVERIFY(qAbs(singles[3] - singles[4]) <= 1);
        QCOMPARE(trueFalse[1], 20);
        QCOMPARE(trueFalse[2], 20);
    }

    // A single-choice question can only be right with A-D: any other answer keeps it off the
    // paper, while a kind-1 question answered 对/错 is a true/false question.
    void candidatesOfABank_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("taken"); // "single", "true/false" or "no"
        QTest::newRow("single choice A") << int(Answer::SingleChoice) << int(Answer::A) << "single";
        QTest::newRow("single choice D") << int(Answer::SingleChoice) << int(Answer::D) << "single";
        QTest::newRow("single choice without an answer") << int(Answer::SingleChoice) << 0 << "no";
        QTest::newRow("single choice answered below A") << int(Answer::SingleChoice) << -1 << "no";
        QTest::newRow("single choice answered E") << int(Answer::SingleChoice) << 7 << "no";
        QTest::newRow("single choice with option bits") << int(Answer::SingleChoice) << Answer::optionBit(2) << "no";
        QTest::newRow("kind 1 answered 对") << int(Answer::SingleChoice) << int(Answer::True) << "true/false";
        QTest::newRow("true/false 错") << int(Answer::TrueFalse) << int(Answer::False) << "true/false";
        QTest::newRow("multiple choice") << int(Answer::MultipleChoice) << (Answer::optionBit(0) | Answer::optionBit(1)) << "no";
        // clang-format on
    }
    void candidatesOfABank()
    {
        QFETCH(int, kind);
        QFETCH(int, answer);
        QFETCH(QString, taken);
        Fixture::ProgramFolder pf;
        Fixture::makeBank(pf.file(QStringLiteral("t.stk")),
                          {Fixture::question(Answer::TrueFalse, Answer::True, QStringLiteral("判断")),
                           Fixture::question(kind, answer, QStringLiteral("题"))});
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("t.stk")));
        QStringList kinds;
        for (const Candidate &c : OfficialPaper::candidates(bank)) {
            if (c.id == 2)
                kinds << (c.kind == Kind::SingleChoice ? QStringLiteral("single") : QStringLiteral("true/false"));
        }
        QCOMPARE(kinds, taken == QLatin1String("no") ? QStringList() : QStringList{taken});
    }

    // The paper reads the bank on a connection of its own, bounded as the accessor's is: a bank
    // whose tables became endless views after it was opened cannot freeze the draw. Without the
    // chapters it draws from the questions alone; without the questions it draws nothing.
    void hostileBankCannotFreezeTheDraw_data()
    {
        QTest::addColumn<QString>("endless"); // the table that becomes an endless view
        QTest::addColumn<int>("candidates");
        QTest::newRow("chapters") << "fenlei" << 2;
        QTest::newRow("questions") << "tiku" << 0;
    }
    void hostileBankCannotFreezeTheDraw()
    {
        QFETCH(QString, endless);
        QFETCH(int, candidates);
        Fixture::ProgramFolder pf;
        Fixture::makeBank(pf.file(QStringLiteral("t.stk")),
                          {Fixture::question(Answer::TrueFalse, Answer::True, QStringLiteral("判断")),
                           Fixture::question(Answer::SingleChoice, Answer::A, QStringLiteral("单选"))});
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("t.stk")));
        Fixture::exec(QStringLiteral("t.stk"), QStringLiteral("DROP TABLE %1").arg(endless));
        Fixture::exec(QStringLiteral("t.stk"),
                      QStringLiteral("CREATE VIEW %1 AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                     "SELECT x AS ID, 0 AS daanleixing, 1 AS ti_daan, 0 AS zhangjie FROM c")
                          .arg(endless));
        QCOMPARE(int(OfficialPaper::candidates(bank).size()), candidates);
    }

    // A bank where every second single choice has an answer past D: the paper takes its 60
    // single choice from the others only.
    void paperTakesNoSingleChoiceOutsideAToD()
    {
        Fixture::ProgramFolder pf;
        QList<Fixture::SampleQuestion> questions;
        for (int i = 0; i < 120; ++i)
            questions << Fixture::question(Answer::SingleChoice, i % 2 ? 7 + i % 3 : Answer::A + i % 4,
                                           QStringLiteral("单选%1").arg(i));
        for (int i = 0; i < 40; ++i)
            questions << Fixture::question(Answer::TrueFalse, i % 2 ? Answer::True : Answer::False,
                                           QStringLiteral("判断%1").arg(i));
        Fixture::makeBank(pf.file(QStringLiteral("t.stk")), questions);
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("t.stk")));
        QRandomGenerator random(3);
        const Paper paper = Paper::official(bank, 100, &random);
        QCOMPARE(paper.count(), 100);
        QStringList outside;
        int singles = 0;
        for (int i = 1; i <= paper.count(); ++i) {
            const ListEntry &e = paper.item(i);
            if (Answer::isTrueFalse(e.kind, e.rightAnswer))
                continue;
            ++singles;
            if (e.kind != Answer::SingleChoice || e.rightAnswer < Answer::A || e.rightAnswer > Answer::D)
                outside << QString::number(e.id);
        }
        QCOMPARE(singles, 60);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char(','))));
    }

    void shortBankGivesSmallerPaperOfTheSameMix()
    {
        const auto candidates = pool(1, 30, Kind::SingleChoice) + pool(101, 10, Kind::TrueFalse);
        QRandomGenerator random(5);
        const std::vector<int> ids = OfficialPaper::draw(candidates, 100, random);
        QCOMPARE(int(ids.size()), 26); // 16 + 10: all true/false, the mix rounded as always
        QCOMPARE(int(std::count_if(ids.begin(), ids.end(), [](int id) { return id >= 101; })), 10);
        QVERIFY(OfficialPaper::draw({}, 100, random).empty());
    }
};

QTEST_MAIN(TestOfficialPaper)
#include "test_officialpaper.moc"
