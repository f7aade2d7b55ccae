// The answer sheet: built from the bank, judged, kept for another round.
#include "session/Paper.h"

#include "core/OfficialPaper.h"
#include "core/SysRecord.h"

#include <QRandomGenerator>

#include <algorithm>

void Paper::copyRow(ListEntry &entry, const Question &row)
{
    entry = ListEntry{};
    entry.id = row.id;
    entry.rightAnswer = row.rightAnswer;
    entry.text = row.text;
    entry.picture = row.picture;
    entry.explanation = row.explanation;
    entry.kind = row.kind;
    entry.timesRight = row.timesRight;
    entry.timesWrong = row.timesWrong;
    entry.timesAnswered = row.timesAnswered;
}

Paper Paper::build(QuestionBank &bank, int kind, int n)
{
    Paper paper;
    paper.bankPath_ = bank.path();
    paper.count_ = std::clamp(n, 0, QuestionBank::MaxList);
    paper.entries_.resize(size_t(paper.count_) + 10);
    if (kind == QuestionBank::RandomPaper) {
        // Rank r (1..N) in ID order stands for the r-th question, so gaps left by deleted
        // questions never give an empty entry.
        const int total = bank.countRows();
        const int size = std::min({paper.count_, total, QuestionBank::MaxPaper});
        auto *random = QRandomGenerator::global();
        std::vector<int> ranks;
        int previous = 0;
        for (int i = 1; i <= size; ++i) {
            int rank = 0;
            do {
                const qint64 r = random->bounded(total);
                const qint64 b = r + qint64(i - 1) * total + 1;
                rank = int((2 * b + size) / (2 * qint64(size))); // b / count rounded half up
            } while (rank == previous);
            previous = rank;
            ranks.push_back(rank);
        }
        return unread(bank, bank.idsAtRanks(ranks), size);
    }
    if (kind != QuestionBank::ById && kind != QuestionBank::MostWrong && kind != QuestionBank::LeastAnswered)
        return paper;
    // Only the IDs of the first rows are sorted; their rows are read as they are shown.
    return unread(bank, bank.orderedIds(kind, paper.count_), paper.count_);
}

Paper Paper::unread(QuestionBank &bank, const std::vector<int> &ids, int count)
{
    Paper paper;
    paper.bankPath_ = bank.path();
    paper.bank_ = &bank;
    paper.count_ = count;
    paper.entries_.resize(size_t(count) + 10);
    paper.read_.assign(paper.entries_.size(), true);
    for (size_t i = 0; i < ids.size() && i < size_t(count); ++i) {
        paper.entries_[i + 1].id = ids[i];
        paper.read_[i + 1] = ids[i] == 0;
    }
    return paper;
}

void Paper::readBlockOf(size_t index) const
{
    if (index >= read_.size() || read_[index])
        return;
    const size_t first = (index - 1) / Block * Block + 1, last = std::min(first + Block - 1, size_t(count_));
    std::vector<int> ids;
    for (size_t i = first; i <= last; ++i) {
        if (!read_[i])
            ids.push_back(entries_[i].id);
    }
    // A paper whose bank was closed or opened on another file keeps what it has read.
    if (!bank_ || !bank_->connected || bank_->path() != bankPath_)
        return;
    const std::vector<Question> rows = bank_->rowsById(ids);
    size_t r = 0;
    for (size_t i = first; i <= last; ++i) {
        if (read_[i])
            continue;
        read_[i] = true;
        ListEntry &e = entries_[i];
        if (r < rows.size() && rows[r].id == e.id) {
            // The learner's part of the entry stays as it is.
            ListEntry read;
            copyRow(read, rows[r++]);
            read.given = e.given;
            read.firstRight = e.firstRight;
            read.recorded = e.recorded;
            e = std::move(read);
        } else {
            e = ListEntry{}; // no longer in the bank: an empty entry
        }
    }
}

Paper Paper::ofIds(QuestionBank &bank, const std::vector<int> &ids, int *missing)
{
    Paper paper = unread(bank, ids, int(std::min(ids.size(), size_t(QuestionBank::MaxList))));
    if (missing) {
        // Telling how many are gone means reading them all.
        int lost = 0;
        for (int i = 1; i <= paper.count_; ++i)
            lost += paper.item(i).id == 0 ? 1 : 0;
        *missing = lost;
    }
    return paper;
}

Paper Paper::official(QuestionBank &bank, int size, QRandomGenerator *random)
{
    return ofIds(bank, OfficialPaper::draw(OfficialPaper::candidates(bank), size,
                                           random ? *random : *QRandomGenerator::global()));
}

ListEntry &Paper::item(int i)
{
    if (i < 0 || size_t(i) >= entries_.size())
        throw BankError(QStringLiteral("题目序号越界：%1").arg(i));
    readBlockOf(size_t(i));
    return entries_[size_t(i)];
}

const ListEntry &Paper::item(int i) const
{
    return const_cast<Paper *>(this)->item(i);
}

const ListEntry &Paper::peek(int i) const
{
    if (i < 0 || size_t(i) >= entries_.size())
        throw BankError(QStringLiteral("题目序号越界：%1").arg(i));
    return entries_[size_t(i)];
}

ListEntry *Paper::find(int i)
{
    if (i < 0 || size_t(i) >= entries_.size())
        return nullptr;
    readBlockOf(size_t(i));
    return &entries_[size_t(i)];
}

int Paper::score() const
{
    int right = 0;
    for (int i = 1; i <= count_; ++i)
        right += entries_[size_t(i)].answeredRight() ? 1 : 0;
    return right;
}

int Paper::answered() const
{
    int n = 0;
    for (int i = 1; i <= count_; ++i)
        n += entries_[size_t(i)].given != 0 ? 1 : 0;
    return n;
}

std::vector<int> Paper::ids() const
{
    std::vector<int> out;
    for (int i = 1; i <= count_; ++i)
        out.push_back(entries_[size_t(i)].id);
    return out;
}

std::vector<int> Paper::answers() const
{
    std::vector<int> out;
    for (int i = 1; i <= count_; ++i)
        out.push_back(entries_[size_t(i)].given);
    return out;
}

std::vector<HistoryAnswer> Paper::history() const
{
    std::vector<HistoryAnswer> out;
    for (int i = 1; i <= count_; ++i) {
        const ListEntry &e = entries_[size_t(i)];
        out.push_back({e.id, e.given, e.firstRight});
    }
    return out;
}

bool Paper::keepWrong()
{
    std::vector<ListEntry> kept;
    std::vector<bool> keptRead;
    for (int i = 1; i <= count_; ++i) {
        const ListEntry &e = entries_[size_t(i)];
        // An entry not read yet was never answered.
        const bool read = size_t(i) >= read_.size() || read_[size_t(i)];
        if (!read || e.given != e.rightAnswer) {
            ListEntry k = e;
            k.given = 0;
            k.firstRight = false;
            k.recorded = false;
            kept.push_back(std::move(k));
            keptRead.push_back(read);
        }
    }
    if (kept.empty())
        return false;
    for (size_t j = 0; j < kept.size(); ++j) {
        entries_[j + 1] = std::move(kept[j]);
        if (j + 1 < read_.size())
            read_[j + 1] = keptRead[j];
    }
    count_ = int(kept.size());
    return true;
}
