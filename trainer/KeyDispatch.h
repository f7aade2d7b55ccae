// Which practice command a released key gives, by the fixed letters and the configured keys.
#pragma once

struct SysRecord;

namespace KeyDispatch {

enum class Command {
    None,
    Answer,  // value: the answer
    Tick,    // value: the box to tick or untick, 0 = A
    Confirm, // 完成 of the ticked boxes
    Previous,
    Next
};

// The answer panel on show: what the letters and the answer keys mean.
enum class Panel { Choice, TrueFalse, Multiple };

struct Action
{
    Command command = Command::None;
    int value = 0;
};

// vk is the Windows virtual-key code of the released key. On the choice and true/false panels A
// to D and the four configured answer keys answer (A and B then mean √ and ×); on the
// multiple-choice boxes the letters A to H and the configured keys tick and untick the boxes and
// Enter confirms. The first matching rule wins, so a configured key equal to an earlier letter
// acts as that letter.
Action forKey(int vk, const SysRecord &sys, Panel panel);

} // namespace KeyDispatch
