// TopicSummary: grouping a bank's questions by chapter and topic with the learner's counts.
#include "core/TopicSummary.h"

#include "core/BankGuard.h"
#include "core/QuestionBank.h"
#include "core/Topics.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <climits>

namespace TopicSummary {

namespace {

QAtomicInt connectionSerial;

int clampedInt(const QVariant &v)
{
    return int(std::clamp<qlonglong>(v.toLongLong(), INT_MIN, INT_MAX));
}

constexpr int TopicCount = int(Topics::topicNames.size());
static_assert(TopicCount == 20 && Topics::chapterNames.size() == 5, "forEachGroup counts on these");

} // namespace

quint64 fingerprintValue(const QString &fingerprint)
{
    // ProgressStore::fingerprint is 16 lower-case hex digits: one number, compared exactly.
    if (fingerprint.size() != 16)
        return 0;
    quint64 value = 0;
    for (const QChar c : fingerprint) {
        const char16_t u = c.unicode();
        const int digit = u >= '0' && u <= '9' ? u - '0' : u >= 'a' && u <= 'f' ? u - 'a' + 10 : -1;
        if (digit < 0)
            return 0;
        value = value << 4 | quint64(digit);
    }
    return value;
}

quint32 topicBits(const QString &joined)
{
    quint32 bits = 0;
    for (const QString &t : Topics::splitTopics(joined))
        bits |= 1u << Topics::topicIndex(t);
    return bits;
}

QStringList topicNames(quint32 bits)
{
    // The names are made once and shared by every list, so a list per question costs little.
    static const QStringList all = Topics::allTopics();
    QStringList out;
    for (int i = 0; i < TopicCount; ++i) {
        if (bits & (1u << i))
            out << all[i];
    }
    return out;
}

std::vector<QuestionOutline> readOutline(const QString &bankPath)
{
    std::vector<QuestionOutline> out;
    const QString name = QStringLiteral("outline_%1").arg(connectionSerial.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QFileInfo(bankPath).absoluteFilePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        // Read as the accessor reads it: nothing of the bank's own runs.
        if (db.open() && BankGuard::harden(db)) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // One read in one statement: the outline is the file as one commit left it. A bank
            // without fenlei (or with one of another shape) reads as untagged.
            const bool tagged = q.exec(
                QStringLiteral("SELECT t.ID, t.daanleixing, t.ti_daan, t.img, t.ti_neirong, f.zhangjie, f.zhuanti"
                               " FROM tiku t LEFT JOIN fenlei f ON f.ID = t.ID ORDER BY t.ID"));
            if (tagged
                || q.exec(
                    QStringLiteral("SELECT ID, daanleixing, ti_daan, img, ti_neirong, 0, '' FROM tiku ORDER BY ID"))) {
                QHash<QString, quint32> topicsOf; // a bank repeats a few topic values many times
                while (q.next()) {
                    QuestionOutline o;
                    o.id = clampedInt(q.value(0));
                    o.kind = clampedInt(q.value(1));
                    o.rightAnswer = clampedInt(q.value(2));
                    o.picture = !q.value(3).toString().trimmed().isEmpty();
                    o.fingerprint = fingerprintValue(ProgressStore::fingerprint(q.value(4).toString(), o.rightAnswer));
                    o.chapter = clampedInt(q.value(5));
                    const QString topics = q.value(6).toString();
                    if (!topics.isEmpty()) {
                        auto found = topicsOf.constFind(topics);
                        if (found == topicsOf.constEnd())
                            found = topicsOf.insert(topics, topicBits(topics));
                        o.topics = *found;
                    }
                    out.push_back(o);
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

QHash<int, ProgressStore::QuestionStats> currentTotals(const std::vector<QuestionOutline> &outline,
                                                       const QHash<int, ProgressStore::QuestionStats> &all)
{
    QHash<int, ProgressStore::QuestionStats> out;
    out.reserve(all.size());
    for (const QuestionOutline &q : outline) {
        // Totals of an edited question no longer count: its fingerprint moved on.
        const auto found = all.constFind(q.id);
        if (found != all.constEnd() && q.fingerprint != 0 && q.fingerprint == fingerprintValue(found->fingerprint))
            out.insert(q.id, *found);
    }
    return out;
}

void readLearner(Inputs &in, ProgressStore *store, const QString &bankName)
{
    in.stats.clear();
    in.favourites.clear();
    if (!store)
        return;
    in.stats = currentTotals(in.outline, store->questionStats(bankName));
    const QList<int> favs = store->favourites(bankName);
    in.favourites = QSet<int>(favs.begin(), favs.end());
}

Inputs read(QuestionBank &bank, ProgressStore *store)
{
    Inputs in;
    in.outline = readOutline(bank.path());
    readLearner(in, store, ProgressStore::bankName(bank.path()));
    return in;
}

std::vector<Group> summarise(const Inputs &in, const Filter &filter)
{
    std::vector<Group> groups;
    for (int c = 1; c <= 4; ++c)
        groups.push_back({Topics::chapterName(c), c, QString(), {}, 0, 0, 0});
    groups.push_back({Topics::untaggedLabel(), -1, QString(), {}, 0, 0, 0});
    for (const char *t : Topics::topicNames)
        groups.push_back({QString::fromUtf8(t), 0, QString::fromUtf8(t), {}, 0, 0, 0});
    groups.push_back({Topics::untaggedLabel(), 0, QString(), {}, 0, 0, 0});

    static const ProgressStore::QuestionStats none;
    for (const QuestionOutline &q : in.outline) {
        if (filter.pictures && !q.picture)
            continue;
        if (filter.kinds != 0 && (q.kind < 0 || q.kind > 30 || !(filter.kinds & (1 << q.kind))))
            continue;
        if (filter.favourites && !in.favourites.contains(q.id))
            continue;
        const auto found = in.stats.constFind(q.id);
        const ProgressStore::QuestionStats &s = found != in.stats.constEnd() ? *found : none;
        if (filter.unanswered && s.answered > 0)
            continue;
        if (filter.wrongOnce && s.right >= s.answered)
            continue;
        forEachGroup(q, [&](int g) {
            Group &group = groups[size_t(g)];
            group.ids.push_back(q.id);
            if (s.answered > 0)
                ++group.answered;
            group.answers += s.answered;
            group.right += s.right;
        });
    }
    return groups;
}

} // namespace TopicSummary
