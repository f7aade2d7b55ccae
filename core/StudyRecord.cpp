// StudyRecord: reading a bank's answers from the progress store and writing them out as CSV.
#include "core/StudyRecord.h"

#include "core/Answer.h"
#include "core/CsvText.h"
#include "core/OfficialPaper.h"
#include "core/QuestionBank.h"
#include "core/Topics.h"

#include <QDateTime>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace StudyRecord {

namespace {

QSqlQuery query(ProgressStore &store)
{
    return QSqlQuery(QSqlDatabase::database(store.connectionName(), false));
}

bool writeCsv(const QString &path, const QList<QStringList> &rows)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(CsvText::write(rows));
    return file.commit();
}

QString timeText(qint64 seconds)
{
    return seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                       : QString();
}

} // namespace

QHash<int, QString> fingerprints(const std::vector<Question> &outline)
{
    QHash<int, QString> out;
    out.reserve(int(outline.size()));
    for (const Question &q : outline)
        out.insert(q.id, ProgressStore::fingerprint(q.text, q.rightAnswer));
    return out;
}

QHash<int, std::vector<bool>> answerHistory(const QHash<int, ProgressStore::QuestionStats> &stats,
                                            const QHash<int, QString> &current)
{
    // The totals keep each question's answers to its latest text: one row per question.
    QHash<int, std::vector<bool>> out;
    for (auto it = stats.cbegin(); it != stats.cend(); ++it) {
        const auto found = current.constFind(it.key());
        if (found == current.constEnd() || *found != it->fingerprint || it->history.isEmpty())
            continue; // a deleted or edited question starts fresh
        std::vector<bool> &history = out[it.key()];
        history.reserve(size_t(it->history.size()));
        for (QChar c : it->history)
            history.push_back(c != QLatin1Char('0'));
    }
    return out;
}

QHash<int, std::vector<bool>> answerHistory(const TopicSummary::Inputs &in)
{
    QHash<int, std::vector<bool>> out;
    out.reserve(in.stats.size());
    for (auto it = in.stats.cbegin(); it != in.stats.cend(); ++it) {
        if (it->history.isEmpty())
            continue;
        std::vector<bool> &history = out[it.key()];
        history.reserve(size_t(it->history.size()));
        for (QChar c : it->history)
            history.push_back(c != QLatin1Char('0'));
    }
    return out;
}

std::vector<int> answersPerDay(ProgressStore &store, const QString &bank, int days)
{
    std::vector<int> out(size_t(std::max(days, 0)), 0);
    if (days <= 0 || !store.available())
        return out;
    // One count per local day from the (bank, time) index: turning each answer's time into a
    // local date costs more than the whole read for a learner who answers a lot.
    const QDate first = ProgressStore::today().addDays(1 - days);
    QSqlQuery q = query(store);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM answers WHERE bank=? AND time>=? AND time<?"));
    qint64 from = first.startOfDay().toSecsSinceEpoch();
    for (int d = 0; d < days; ++d) {
        const qint64 to = first.addDays(d + 1).startOfDay().toSecsSinceEpoch();
        q.bindValue(0, bank);
        q.bindValue(1, from);
        q.bindValue(2, to);
        if (q.exec() && q.next())
            out[size_t(d)] = q.value(0).toInt();
        from = to;
    }
    return out;
}

std::vector<Readiness::Question> readinessInput(const TopicSummary::Inputs &in,
                                                const QHash<int, std::vector<bool>> &history, bool officialRules)
{
    std::vector<Readiness::Question> out;
    out.reserve(in.outline.size());
    QHash<quint32, QStringList> topicLists; // one list per set of topics, shared by its questions
    for (const TopicSummary::QuestionOutline &q : in.outline) {
        int group = 0;
        if (officialRules) {
            const auto c = OfficialPaper::candidate(q.id, q.kind, q.rightAnswer, q.chapter);
            if (!c)
                continue;
            group = int(c->kind) * 100 + c->chapter;
        }
        auto topics = topicLists.constFind(q.topics);
        if (topics == topicLists.constEnd())
            topics = topicLists.insert(q.topics, TopicSummary::topicNames(q.topics));
        Readiness::Question r;
        r.id = q.id;
        r.topics = *topics;
        r.group = group;
        const auto answers = history.constFind(q.id);
        if (answers != history.constEnd())
            r.answers = *answers;
        out.push_back(std::move(r));
    }
    return out;
}

QString modeText(const QString &storedMode)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("practice"), QStringLiteral("练习")},  {QStringLiteral("topic"), QStringLiteral("专项练习")},
        {QStringLiteral("review"), QStringLiteral("错题复习")}, {QStringLiteral("mock"), QStringLiteral("模拟考试")},
        {QStringLiteral("exam"), QStringLiteral("全真模拟考试")},
    };
    return names.value(storedMode, storedMode);
}

bool exportAnswerLog(ProgressStore &store, const std::vector<TopicSummary::QuestionOutline> &outline, const QString &bank,
                     const QString &path)
{
    QHash<int, int> kinds;
    for (const TopicSummary::QuestionOutline &q : outline)
        kinds.insert(q.id, Answer::isTrueFalse(q.kind, q.rightAnswer) ? int(Answer::TrueFalse) : q.kind);
    QList<QStringList> rows{{QStringLiteral("时间"), QStringLiteral("题库"), QStringLiteral("题号"),
                             QStringLiteral("所选答案"), QStringLiteral("对错"), QStringLiteral("方式")}};
    if (store.available()) {
        QSqlQuery q = query(store);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT time, bank, question, given, correct, mode FROM answers WHERE bank=?"
                                 " ORDER BY time, id"));
        q.addBindValue(bank);
        q.exec();
        while (q.next()) {
            const int id = q.value(2).toInt();
            const int given = q.value(3).toInt();
            // A question the bank no longer holds keeps its stored code: its kind is unknown.
            const QString answer = kinds.contains(id) ? Answer::text(kinds.value(id), given) : QString();
            rows << QStringList{timeText(q.value(0).toLongLong()),
                                q.value(1).toString(),
                                QString::number(id),
                                answer.isEmpty() ? QString::number(given) : answer,
                                q.value(4).toInt() ? QStringLiteral("对") : QStringLiteral("错"),
                                modeText(q.value(5).toString())};
        }
    }
    return writeCsv(path, rows);
}

bool exportQuestionSummary(const TopicSummary::Inputs &in, const QHash<int, std::vector<bool>> &history,
                           const QString &path)
{
    QList<QStringList> rows{{QStringLiteral("题号"), QStringLiteral("章节"), QStringLiteral("专题"),
                             QStringLiteral("作答次数"), QStringLiteral("答对次数"), QStringLiteral("正确率"),
                             QStringLiteral("最近作答")}};
    for (const TopicSummary::QuestionOutline &q : in.outline) {
        const std::vector<bool> answers = history.value(q.id);
        const int right = int(std::count(answers.begin(), answers.end(), true));
        const ProgressStore::QuestionStats stats = in.stats.value(q.id);
        rows << QStringList{QString::number(q.id),
                            Topics::chapterName(q.chapter),
                            TopicSummary::topicNames(q.topics).join(QStringLiteral("、")),
                            QString::number(answers.size()),
                            QString::number(right),
                            answers.empty()
                                ? QString()
                                : QString::number(100.0 * right / double(answers.size()), 'f', 0) + QLatin1Char('%'),
                            answers.empty() ? QString() : timeText(stats.last)};
    }
    return writeCsv(path, rows);
}

} // namespace StudyRecord
