// QuestionBlocks: a list of question IDs and their rows, read from the bank a block at a time on first use.
#pragma once

#include "core/QuestionBank.h"

#include <QHash>

#include <vector>

// Lists of any length show at once: a view asks only for the rows it draws, and each block of
// rows is one query. A question gone from the bank since the list was made keeps its ID and
// shows no text; so does every row of a bank closed or changed under the list.
class QuestionBlocks
{
public:
    QuestionBlocks(QuestionBank *bank, int blockSize);

    // A new list; every row read before is forgotten.
    void setIds(std::vector<int> ids);
    const std::vector<int> &ids() const { return ids_; }
    int size() const { return int(ids_.size()); }
    int idAt(int row) const { return ids_.at(size_t(row)); }

    // Row `row`, its block read on first use.
    const Question &at(int row) const;
    // A row added at the end, or changed in the bank: its block is read again when next shown.
    void append(int id);
    void forgetRow(int row);
    // Questions taken out of the list.
    void remove(const std::vector<int> &gone);

private:
    QuestionBank *bank_;
    int blockSize_;
    std::vector<int> ids_;
    mutable QHash<int, std::vector<Question>> blocks_;
};
