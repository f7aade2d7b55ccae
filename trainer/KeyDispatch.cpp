// The practice keys: letters A to H, Enter, the arrows and the keys configured in sys.dat.
#include "trainer/KeyDispatch.h"

#include "core/Answer.h"
#include "core/SysRecord.h"

namespace KeyDispatch {

namespace {
constexpr int KeyA = 65, KeyH = 72, KeyEnter = 13;
constexpr SysRecord::Key AnswerKeys[4] = {SysRecord::Key::A, SysRecord::Key::B, SysRecord::Key::C, SysRecord::Key::D};

// The letter (0 = A … 3 = D) a key stands for among the four answers, or -1.
int answerLetter(int vk, const SysRecord &sys)
{
    for (int i = 0; i < 4; ++i) {
        if (vk == KeyA + i || vk == sys.keyCode(AnswerKeys[i]))
            return i;
    }
    return -1;
}
} // namespace

Action forKey(int vk, const SysRecord &sys, Panel panel)
{
    if (vk == 0)
        return {};
    if (panel == Panel::Multiple) {
        if (vk >= KeyA && vk <= KeyH)
            return {Command::Tick, vk - KeyA};
        if (const int letter = answerLetter(vk, sys); letter >= 0)
            return {Command::Tick, letter};
        if (vk == KeyEnter)
            return {Command::Confirm, 0};
    } else if (const int letter = answerLetter(vk, sys); letter >= 0) {
        static constexpr int TrueFalse[2] = {Answer::True, Answer::False};
        return {Command::Answer, panel == Panel::TrueFalse && letter < 2 ? TrueFalse[letter] : Answer::A + letter};
    }
    if (vk == 38 || vk == sys.keyCode(SysRecord::Key::Previous))
        return {Command::Previous, 0};
    if (vk == 40 || vk == sys.keyCode(SysRecord::Key::Next))
        return {Command::Next, 0};
    return {};
}

} // namespace KeyDispatch
