// QuestionBlocks: a list of question IDs and their rows, read from the bank a block at a time on first use.
#include "core/QuestionBlocks.h"

#include <algorithm>

QuestionBlocks::QuestionBlocks(QuestionBank *bank, int blockSize)
    : bank_(bank)
    , blockSize_(blockSize)
{}

void QuestionBlocks::setIds(std::vector<int> ids)
{
    ids_ = std::move(ids);
    blocks_.clear();
}

void QuestionBlocks::append(int id)
{
    ids_.push_back(id);
    forgetRow(size() - 1);
}

void QuestionBlocks::forgetRow(int row)
{
    blocks_.remove(row / blockSize_);
}

void QuestionBlocks::remove(const std::vector<int> &gone)
{
    ids_.erase(std::remove_if(ids_.begin(), ids_.end(),
                              [&gone](int id) { return std::find(gone.begin(), gone.end(), id) != gone.end(); }),
               ids_.end());
    blocks_.clear();
}

const Question &QuestionBlocks::at(int row) const
{
    const int block = row / blockSize_;
    auto it = blocks_.find(block);
    if (it == blocks_.end()) {
        const size_t first = size_t(block) * size_t(blockSize_);
        const size_t end = std::min(first + size_t(blockSize_), ids_.size());
        const std::vector<int> wanted(ids_.begin() + qsizetype(first), ids_.begin() + qsizetype(end));
        std::vector<Question> found;
        try {
            found = bank_->rowsById(wanted);
        } catch (const BankError &) {
            // A bank gone from under the list shows empty rows rather than stop the window.
        }
        std::vector<Question> rows(wanted.size());
        size_t f = 0;
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (f < found.size() && found[f].id == wanted[i])
                rows[i] = std::move(found[f++]);
            else
                rows[i].id = wanted[i];
        }
        it = blocks_.insert(block, std::move(rows));
    }
    return it.value()[size_t(row % blockSize_)];
}
