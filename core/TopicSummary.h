// TopicSummary: the groups of topic practice (chapters, topics, 未分类) with the learner's
// counts, from a bank's outline and tags and the progress store's totals. No widgets.
#pragma once

#include "core/ProgressStore.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class QuestionBank;

namespace TopicSummary {

struct Filter
{
    bool pictures = false;   // only questions with a picture
    int kinds = 0;           // bit (1 << daanleixing) per kind wanted; 0 = every kind
    bool unanswered = false; // never answered
    bool wrongOnce = false;  // answered wrong at least once
    bool favourites = false;
    bool isEmpty() const { return !pictures && kinds == 0 && !unanswered && !wrongOnce && !favourites; }
};

struct Group
{
    QString name;
    int chapter = 0;      // 1..4 for a chapter group, -1 for 未分类 of chapters, 0 for topic groups
    QString topic;        // the topic, or empty (untagged topic group has name 未分类 and chapter 0)
    std::vector<int> ids; // questions of the group that pass the filter, in ID order
    int answered = 0;     // of those, how many the learner has answered
    int answers = 0;      // answers given to them
    int right = 0;        // right answers among those
    bool isChapter() const { return chapter != 0; }
};

// One question as the summaries see it: no text, only what they filter and group by, and the
// fingerprint its text and answer have now.
struct QuestionOutline
{
    int id = 0;
    int kind = 0;
    int rightAnswer = 0;
    int chapter = 0;    // fenlei.zhangjie as stored, 0 for none
    quint32 topics = 0; // bit i: Topics::topicNames[i]; none is 未分类
    bool picture = false;
    quint64 fingerprint = 0; // ProgressStore::fingerprint as a number
};

// The fingerprint's number; 0 for a text that is none of ours.
quint64 fingerprintValue(const QString &fingerprint);
// The known topics of a stored "a,b" value as bits, and back in the list's order.
quint32 topicBits(const QString &joined);
QStringList topicNames(quint32 bits);

// The learner's record of the bank.
struct Inputs
{
    std::vector<QuestionOutline> outline; // every question, in ID order
    // The learner's totals of the questions as they stand: an edited question's totals (their
    // fingerprint moved on) are left out, so it starts fresh.
    QHash<int, ProgressStore::QuestionStats> stats;
    QSet<int> favourites;
};

// Every question of the bank file, read on a connection of its own (any thread may call it);
// empty when the file cannot be read.
std::vector<QuestionOutline> readOutline(const QString &bankPath);
// Of the store's totals of a bank, those of the outline's questions as they stand.
QHash<int, ProgressStore::QuestionStats> currentTotals(const std::vector<QuestionOutline> &outline,
                                                       const QHash<int, ProgressStore::QuestionStats> &all);
// The store's totals of the outline's questions as they stand, and the favourites.
void readLearner(Inputs &in, ProgressStore *store, const QString &bankName);
// Both, read afresh.
Inputs read(QuestionBank &bank, ProgressStore *store);

// Chapters 1..4, 未分类 (chapter), every topic of the fixed list, 未分类 (topic).
std::vector<Group> summarise(const Inputs &in, const Filter &filter);
// Calls fn with the index (in summarise's groups) of each group a question counts in: its
// chapter's, then its topics' (or 未分类's).
template<typename Fn>
void forEachGroup(const QuestionOutline &q, Fn &&fn)
{
    constexpr int chapterGroups = 5, topicCount = 20; // chapters 1..4 and their 未分类; Topics::topicNames
    fn(q.chapter >= 1 && q.chapter <= 4 ? q.chapter - 1 : chapterGroups - 1);
    if (q.topics == 0)
        fn(chapterGroups + topicCount);
    for (int i = 0; i < topicCount; ++i) {
        if (q.topics & (1u << i))
            fn(chapterGroups + i);
    }
}

} // namespace TopicSummary
