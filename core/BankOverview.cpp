// BankOverview: the panels' summary of a bank, read once and kept in step with the answers.
#include "core/BankOverview.h"

#include "core/BackgroundWork.h"
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

BankOverview::BankOverview(QuestionBank &bank, ProgressStore *store)
    : bank_(bank)
    , store_(store)
{
    if (store_)
        listener_ = store_->addAnswerListener([this](const ProgressStore::KeptAnswer &a) { answerKept(a); });
}

BankOverview::~BankOverview()
{
    if (store_)
        store_->removeAnswerListener(listener_);
}

QString BankOverview::bankName() const
{
    return ProgressStore::bankName(bank_.path());
}

qint64 BankOverview::dataVersion(const QString &connection) const
{
    // Moves whenever another connection commits to the file; this connection's own writes
    // (the bank's counters, the store's answers) leave it alone.
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!q.exec(QStringLiteral("PRAGMA data_version")) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

void BankOverview::readAhead()
{
    if (ahead_.valid() || outlineFrom_ || !bank_.connected)
        return;
    // The version is taken before the read starts: a change after it is seen at the first use.
    aheadFrom_ = Source{bank_.path(), bank_.connectionName(), dataVersion(bank_.connectionName())};
    ahead_ = BackgroundWork::run(
        [path = QFileInfo(bank_.path()).absoluteFilePath()] { return TopicSummary::readOutline(path); });
}

void BankOverview::bringUpToDate()
{
    if (!bank_.connected) {
        in_ = {};
        indexOf_.clear();
        outlineFrom_.reset();
        learnerFrom_.reset();
        groups_.reset();
        return;
    }
    const Source bankNow{bank_.path(), bank_.connectionName(), dataVersion(bank_.connectionName())};
    if (!outlineFrom_ || !(*outlineFrom_ == bankNow)) {
        const bool aheadFits = ahead_.valid() && aheadFrom_ && *aheadFrom_ == bankNow;
        std::vector<TopicSummary::QuestionOutline> outline;
        if (ahead_.valid())
            outline = ahead_.get(); // waits for the read when it is not done yet
        if (!aheadFits)
            outline = TopicSummary::readOutline(bank_.path());
        in_.outline = std::move(outline);
        indexOf_.clear();
        indexOf_.reserve(int(in_.outline.size()));
        for (size_t i = 0; i < in_.outline.size(); ++i)
            indexOf_.insert(in_.outline[i].id, int(i));
        outlineFrom_ = bankNow;
        if (learnerFrom_) { // the totals matched to the fingerprints read now
            in_.stats = TopicSummary::currentTotals(in_.outline, totals_);
            groups_.reset();
        }
    }

    const bool storeOpen = store_ && store_->available();
    const Source storeNow{bankNow.path, storeOpen ? store_->connectionName() : QString(),
                          storeOpen ? dataVersion(store_->connectionName()) : -1};
    const bool sameStore = learnerFrom_ && learnerFrom_->path == storeNow.path
                           && learnerFrom_->connection == storeNow.connection;
    if (!sameStore || (learnerFrom_->version != storeNow.version && totalsChangedElsewhere())) {
        readTotals();
        groups_.reset();
    }
    learnerFrom_ = storeNow;
    in_.favourites.clear();
    if (storeOpen) {
        // Favourites are few and change without an answer: read each time.
        const QList<int> favs = store_->favourites(bankName());
        in_.favourites = QSet<int>(favs.begin(), favs.end());
    }
}

void BankOverview::readTotals()
{
    totals_ = store_ && store_->available() ? store_->questionStats(bankName())
                                            : QHash<int, ProgressStore::QuestionStats>{};
    in_.stats = TopicSummary::currentTotals(in_.outline, totals_);
}

bool BankOverview::totalsChangedElsewhere()
{
    // Sums the store's other writes leave alone and any answer moves: one more row, one more
    // answer, another time of the last answer.
    qint64 rows = totals_.size(), answered = 0, right = 0, last = 0;
    for (const ProgressStore::QuestionStats &s : totals_) {
        answered += s.answered;
        right += s.right;
        last += s.last;
    }
    QSqlQuery q(QSqlDatabase::database(store_->connectionName(), false));
    q.prepare(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(answered), 0), COALESCE(SUM(correct), 0),"
                             " COALESCE(SUM(last), 0) FROM question_totals WHERE bank=?"));
    q.addBindValue(bankName());
    if (!q.exec() || !q.next())
        return true;
    return q.value(0).toLongLong() != rows || q.value(1).toLongLong() != answered || q.value(2).toLongLong() != right
           || q.value(3).toLongLong() != last;
}

const TopicSummary::Inputs &BankOverview::inputs()
{
    bringUpToDate();
    return in_;
}

std::vector<TopicSummary::Group> BankOverview::groups(const TopicSummary::Filter &filter)
{
    bringUpToDate();
    if (!filter.isEmpty())
        return TopicSummary::summarise(in_, filter);
    if (!groups_)
        groups_ = TopicSummary::summarise(in_, filter);
    return *groups_;
}

std::vector<OfficialPaper::Candidate> BankOverview::candidates()
{
    bringUpToDate();
    std::vector<OfficialPaper::Candidate> pool;
    for (const TopicSummary::QuestionOutline &q : in_.outline) {
        if (const auto c = OfficialPaper::candidate(q.id, q.kind, q.rightAnswer, q.chapter))
            pool.push_back(*c);
    }
    return pool;
}

bool BankOverview::isCurrent(int id, const QString &fingerprint)
{
    bringUpToDate();
    const auto index = indexOf_.constFind(id);
    return index != indexOf_.constEnd() && in_.outline[size_t(*index)].fingerprint != 0
           && in_.outline[size_t(*index)].fingerprint == TopicSummary::fingerprintValue(fingerprint);
}

void BankOverview::answerKept(const ProgressStore::KeptAnswer &a)
{
    // Before the first read there is nothing to keep in step: that read takes the answer.
    if (!outlineFrom_ || !learnerFrom_ || a.bank != ProgressStore::bankName(outlineFrom_->path))
        return;
    // As the store keeps its totals: the same text adds to them, another one starts them again.
    ProgressStore::QuestionStats &row = totals_[a.id];
    if (row.answered == 0 || row.fingerprint != a.fingerprint)
        row = ProgressStore::QuestionStats{};
    row.fingerprint = a.fingerprint;
    ++row.answered;
    row.right += a.right ? 1 : 0;
    row.last = a.time;
    row.history += a.right ? QLatin1Char('1') : QLatin1Char('0');

    // Only the totals of the question as it stands now count.
    const auto index = indexOf_.constFind(a.id);
    if (index == indexOf_.constEnd())
        return; // a question the bank no longer holds has no totals to show
    const TopicSummary::QuestionOutline &q = in_.outline[size_t(*index)];
    const auto before = in_.stats.constFind(a.id);
    const ProgressStore::QuestionStats old = before != in_.stats.constEnd() ? *before : ProgressStore::QuestionStats{};
    std::optional<ProgressStore::QuestionStats> now;
    if (q.fingerprint != 0 && TopicSummary::fingerprintValue(a.fingerprint) == q.fingerprint) {
        now = row;
        in_.stats.insert(a.id, row);
    } else {
        in_.stats.remove(a.id);
    }

    if (groups_) {
        const int answeredBefore = old.answered > 0 ? 1 : 0;
        const int answeredNow = now && now->answered > 0 ? 1 : 0;
        TopicSummary::forEachGroup(q, [&](int g) {
            TopicSummary::Group &group = (*groups_)[size_t(g)];
            group.answered += answeredNow - answeredBefore;
            group.answers += (now ? now->answered : 0) - old.answered;
            group.right += (now ? now->right : 0) - old.right;
        });
    }
}
