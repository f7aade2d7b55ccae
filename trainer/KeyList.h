// KeyList: the text F1 shows: every key of the trainer's window, the learner's own keys included.
#pragma once

#include <QString>

struct SysRecord;

namespace KeyList {

// readAloud: the R key is listed only where a voice can read.
QString text(const SysRecord &sys, bool readAloud);

} // namespace KeyList
