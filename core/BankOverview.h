// BankOverview: what 专项练习 and 学习统计 read of the open bank, kept between their opens.
#pragma once

#include "core/OfficialPaper.h"
#include "core/TopicSummary.h"

#include <QHash>
#include <QString>

#include <future>
#include <optional>
#include <vector>

class QuestionBank;
class ProgressStore;

// The questions' outline is read once (on a worker after the start, when asked to) and the
// learner's totals once; the answers the store keeps from then on are added as they come, to a
// copy of the store's totals of the bank. The outline is read again when another connection
// changed the bank (SQLite's data version: the editor's save, another trainer's counters) or it
// was opened anew; the totals when another connection changed them (another program's answers,
// a restored backup), which a look at their sums tells apart from the store's other writes (the
// saved state of a running exam). A summary read afresh at any moment is the same as the one kept.
class BankOverview
{
public:
    // The bank is the window's own (it may be opened again on another file); the store may be null.
    BankOverview(QuestionBank &bank, ProgressStore *store);
    ~BankOverview();
    BankOverview(const BankOverview &) = delete;
    BankOverview &operator=(const BankOverview &) = delete;

    // Starts reading the open bank's outline on a worker thread; the first use takes it.
    void readAhead();

    // The inputs as they stand now; empty while no bank is open.
    const TopicSummary::Inputs &inputs();
    // TopicSummary::summarise(inputs(), filter); without a filter, the groups are kept too.
    std::vector<TopicSummary::Group> groups(const TopicSummary::Filter &filter = {});

    // The questions the real exam's paper draws from (OfficialPaper::candidates), from the outline.
    std::vector<OfficialPaper::Candidate> candidates();
    // Whether fingerprint is that of question id as the bank holds it now.
    bool isCurrent(int id, const QString &fingerprint);

    QuestionBank &bank() { return bank_; }
    ProgressStore *store() const { return store_; }
    QString bankName() const; // the bank's name in the store

private:
    void bringUpToDate();
    void readTotals();
    bool totalsChangedElsewhere();
    void answerKept(const ProgressStore::KeptAnswer &answer);
    qint64 dataVersion(const QString &connection) const;

    QuestionBank &bank_;
    ProgressStore *store_;
    int listener_ = 0;
    TopicSummary::Inputs in_;
    QHash<int, int> indexOf_; // ID → position in the outline
    // Every row of the store's totals of the bank, current or not, as the store has them.
    QHash<int, ProgressStore::QuestionStats> totals_;

    // What each part was read from: the bank's path and connection (the store's connection)
    // and that connection's data version then.
    struct Source
    {
        QString path, connection;
        qint64 version = -1;
        bool operator==(const Source &o) const
        {
            return path == o.path && connection == o.connection && version == o.version;
        }
    };
    std::optional<Source> outlineFrom_, learnerFrom_;
    std::optional<Source> aheadFrom_; // the read ahead's bank, as it was when it started
    std::future<std::vector<TopicSummary::QuestionOutline>> ahead_;
    std::optional<std::vector<TopicSummary::Group>> groups_; // without a filter
};
