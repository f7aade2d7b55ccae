// Drawing the paper of the real exam.
#include "core/OfficialPaper.h"

#include "core/Answer.h"
#include "core/BankGuard.h"
#include "core/QuestionBank.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <map>

namespace OfficialPaper {

int singleChoiceOf(int size)
{
    return (size * SinglePercent + 50) / 100;
}

namespace {

// Shares of total over the groups in proportion to their sizes, largest remainders first.
std::vector<int> proportional(const std::vector<int> &sizes, int total)
{
    long long all = 0;
    for (int s : sizes)
        all += s;
    std::vector<int> share(sizes.size(), 0);
    if (all == 0)
        return share;
    std::vector<std::pair<long long, size_t>> remainders;
    int given = 0;
    for (size_t g = 0; g < sizes.size(); ++g) {
        const long long exact = (long long)sizes[g] * total;
        share[g] = int(exact / all);
        given += share[g];
        remainders.push_back({exact % all, g});
    }
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (size_t k = 0; given < total && k < remainders.size(); ++k) {
        ++share[remainders[k].second];
        ++given;
    }
    return share;
}

// take equal slices of ids (in ID order), one question to be drawn from each.
void slice(const std::vector<int> &ids, int take, std::vector<std::vector<int>> &into)
{
    const qint64 n = qint64(ids.size());
    for (qint64 i = 0; i < take; ++i) {
        const qint64 from = i * n / take;
        const qint64 to = (i + 1) * n / take; // never empty while take <= n
        into.emplace_back(ids.begin() + from, ids.begin() + to);
    }
}

void sliceKind(const std::vector<Candidate> &pool, Kind kind, int take, std::vector<std::vector<int>> &into)
{
    std::map<int, std::vector<int>> byChapter;
    for (const Candidate &c : pool) {
        if (c.kind == kind)
            byChapter[c.chapter].push_back(c.id);
    }
    std::vector<int> sizes;
    for (auto &[chapter, ids] : byChapter) {
        std::sort(ids.begin(), ids.end());
        sizes.push_back(int(ids.size()));
    }
    const std::vector<int> shares = proportional(sizes, take);
    size_t g = 0;
    for (const auto &[chapter, ids] : byChapter)
        slice(ids, shares[g++], into);
}

} // namespace

std::vector<std::vector<int>> slices(const std::vector<Candidate> &pool, int size)
{
    int singles = 0;
    int trueFalse = 0;
    for (const Candidate &c : pool)
        (c.kind == Kind::SingleChoice ? singles : trueFalse) += 1;
    // A bank short of one kind gets a smaller paper, never another mix.
    size = std::clamp(size, 0, QuestionBank::MaxPaper);
    while (size > 0 && (singleChoiceOf(size) > singles || size - singleChoiceOf(size) > trueFalse))
        --size;
    std::vector<std::vector<int>> out;
    sliceKind(pool, Kind::TrueFalse, size - singleChoiceOf(size), out);
    sliceKind(pool, Kind::SingleChoice, singleChoiceOf(size), out);
    return out;
}

std::vector<int> draw(const std::vector<Candidate> &pool, int size, QRandomGenerator &random)
{
    const std::vector<std::vector<int>> parts = slices(pool, size);
    std::vector<int> paper;
    paper.reserve(parts.size());
    for (const std::vector<int> &part : parts)
        paper.push_back(part[size_t(random.bounded(qint64(part.size())))]);
    const auto singleChoice = paper.end() - singleChoiceOf(int(paper.size()));
    std::sort(paper.begin(), singleChoice);
    std::sort(singleChoice, paper.end());
    return paper;
}

std::optional<Candidate> candidate(int id, int kind, int answer, int chapter)
{
    if (kind == Answer::MultipleChoice)
        return std::nullopt;
    const bool trueFalse = Answer::isTrueFalse(kind, answer);
    if (!trueFalse && (answer < Answer::A || answer > Answer::D))
        return std::nullopt;
    return Candidate{id, trueFalse ? Kind::TrueFalse : Kind::SingleChoice, chapter};
}

std::vector<Candidate> candidates(QuestionBank &bank)
{
    std::vector<Candidate> pool;
    const QString name = QStringLiteral("official-paper-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(bank.path());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        // Its own connection reads the bank as the accessor's does: nothing of the bank's runs.
        if (db.open() && BankGuard::harden(db)) {
            QSqlQuery q(db);
            const bool chapters = q.exec(QStringLiteral("SELECT t.ID, t.daanleixing, t.ti_daan, f.zhangjie FROM tiku t "
                                                        "LEFT JOIN fenlei f ON f.ID = t.ID ORDER BY t.ID"));
            if (!chapters)
                q.exec(QStringLiteral("SELECT ID, daanleixing, ti_daan, 0 FROM tiku ORDER BY ID"));
            while (q.next()) {
                if (const auto c = candidate(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                                             q.value(3).toInt()))
                    pool.push_back(*c);
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return pool;
}

} // namespace OfficialPaper
