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
        learnerFrom_.reset(); // the totals are matched to the fingerprints read now
    }

    const bool storeOpen = store_ && store_->available();
    const Source storeNow{bankNow.path, storeOpen ? store_->connectionName() : QString(),
                          storeOpen ? dataVersion(store_->connectionName()) : -1};
    if (!learnerFrom_ || !(*learnerFrom_ == storeNow)) {
        TopicSummary::readLearner(in_, storeOpen ? store_ : nullptr, bankName());
        learnerFrom_ = storeNow;
        groups_.reset();
    } else if (storeOpen) {
        // Favourites are few and change without an answer: read each time.
        const QList<int> favs = store_->favourites(bankName());
        in_.favourites = QSet<int>(favs.begin(), favs.end());
    }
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
    const auto index = indexOf_.constFind(a.id);
    if (index == indexOf_.constEnd())
        return; // a question the bank no longer holds has no totals to show
    const TopicSummary::QuestionOutline &q = in_.outline[size_t(*index)];
    const auto before = in_.stats.constFind(a.id);
    const ProgressStore::QuestionStats old = before != in_.stats.constEnd() ? *before : ProgressStore::QuestionStats{};

    // As the store keeps totals: the same text adds to them, another one starts them again. Only
    // totals of the question as it stands now are kept here.
    std::optional<ProgressStore::QuestionStats> now;
    if (q.fingerprint != 0 && TopicSummary::fingerprintValue(a.fingerprint) == q.fingerprint) {
        ProgressStore::QuestionStats s = old.answered > 0 ? old : ProgressStore::QuestionStats{};
        s.fingerprint = a.fingerprint;
        ++s.answered;
        s.right += a.right ? 1 : 0;
        s.last = a.time;
        s.history += a.right ? QLatin1Char('1') : QLatin1Char('0');
        now = s;
        in_.stats.insert(a.id, s);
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
