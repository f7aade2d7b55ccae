// Paper: the answer sheet of a practice list or an exam, the learner's answers beside the questions.
#pragma once

#include "core/QuestionBank.h"

#include <QString>

#include <vector>

class QRandomGenerator;
struct HistoryAnswer;

// One entry of a question list, with the learner's answer.
struct ListEntry
{
    int id = 0;
    int rightAnswer = 0;
    int given = 0; // the learner's answer, 0 = not answered
    bool firstRight = false;
    QString text;
    QString picture;
    int timesRight = 0;
    int timesWrong = 0;
    int timesAnswered = 0;
    QString explanation;
    int kind = 0;
    bool recorded = false; // statistics already written for this list

    bool answeredRight() const { return given != 0 && given == rightAnswer; }
};

class Paper
{
public:
    Paper() = default;

    // The first n questions of the bank in the kind's order, or a random paper of n
    // (QuestionBank::ListKind). Entries past the bank's last question stay empty while the
    // count stays as asked.
    static Paper build(QuestionBank &bank, int kind, int n);
    // The questions of ids, in that order (a drawn or a saved paper); missing tells how many of
    // them the bank no longer holds (their entries stay empty).
    static Paper ofIds(QuestionBank &bank, const std::vector<int> &ids, int *missing = nullptr);
    // The real exam's mix (OfficialPaper); random defaults to the system's.
    static Paper official(QuestionBank &bank, int size, QRandomGenerator *random = nullptr);

    // The bank the paper was read from, as it was opened.
    QString bankPath() const { return bankPath_; }
    int count() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    // Entry i, 1-based; a BankError for a slot the paper does not have. A list holds only its
    // IDs until an entry is asked for: then the rows of its block are read from the bank (a list
    // of the whole bank reads 64 rows, not 100 000).
    ListEntry &item(int i);
    const ListEntry &item(int i) const;
    // The entry, or null when the paper has no such slot.
    ListEntry *find(int i);
    // Entry i as far as it is read, without reading it: its ID and the learner's answer (an entry
    // is read before it can be answered), for the grid.
    const ListEntry &peek(int i) const;

    // Right answers, and answered questions.
    int score() const;
    int answered() const;
    // The IDs and the answers, in order.
    std::vector<int> ids() const;
    std::vector<int> answers() const;
    // What the exam history of sys.dat keeps of each question.
    std::vector<HistoryAnswer> history() const;

    // Only the entries answered wrong (or not at all) stay, unanswered again; false, and the
    // paper as it was, when every answer was right.
    bool keepWrong();

private:
    static void copyRow(ListEntry &entry, const Question &row);
    // A paper of these IDs whose rows are read when asked for.
    static Paper unread(QuestionBank &bank, const std::vector<int> &ids, int count);
    void readBlockOf(size_t index) const;

    static constexpr size_t Block = 64; // entries read together
    QString bankPath_;
    QuestionBank *bank_ = nullptr;           // where unread entries come from, while it holds bankPath_
    mutable std::vector<ListEntry> entries_; // index 0 unused
    mutable std::vector<bool> read_;         // per entry: its row is in (or it has none)
    int count_ = 0;
};
