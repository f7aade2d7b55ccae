// OfficialPaper: the paper of the real exam, 60 % single choice and 40 % true/false, no multiple choice.
#pragma once

#include <optional>
#include <vector>

class QRandomGenerator;
class QuestionBank;

namespace OfficialPaper {

enum class Kind { SingleChoice, TrueFalse };

// A question the draw may take; chapter 0 when the bank has no chapters.
struct Candidate
{
    int id = 0;
    Kind kind = Kind::SingleChoice;
    int chapter = 0;
};

constexpr int SinglePercent = 60;

// Single-choice questions of a paper of size questions (the rest are true/false).
int singleChoiceOf(int size);

// IDs of a paper of at most size questions (never more than the pool holds in the 60/40
// mix): true/false first, then single choice, each in bank order. Each kind's share is
// split over the chapters in proportion to the pool, and each chapter's share is one
// question from each equal slice of that chapter's questions in ID order.
std::vector<int> draw(const std::vector<Candidate> &pool, int size, QRandomGenerator &random);

// The equal slices draw takes one question from each of, true/false first: every paper it can draw
// holds one question of each slice, each as likely as the others of its slice.
std::vector<std::vector<int>> slices(const std::vector<Candidate> &pool, int size);

// A question as a candidate, or none for a multiple choice or a single choice whose answer is
// no single option (it could never be answered right).
std::optional<Candidate> candidate(int id, int kind, int answer, int chapter);

// The candidates of an open bank: its single-choice and true/false questions, with their
// chapters when the bank has a fenlei table.
std::vector<Candidate> candidates(QuestionBank &bank);

} // namespace OfficialPaper
