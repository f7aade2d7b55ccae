// ExamClock: the seconds both exams count in, from a clock that never jumps; tests move it by hand.
#pragma once

#include <QtGlobal>

#include <functional>

namespace ExamClock {

// Whole seconds of a monotonic clock: the wall clock changing (a time sync, a learner setting
// the date) changes no exam's time.
qint64 now();
// Tests set a clock that moves only when they move it; an empty one restores the real one.
void setClock(std::function<qint64()> clock);

// Wall-clock seconds since the epoch, for what must outlive the program: the time a saved exam
// was saved, and its age at the next start. Tests set one; an empty one restores the system's.
qint64 wallNow();
void setWallClock(std::function<qint64()> clock);

// The milliseconds of the exams' timers' second (the clock's tick, the login's and the
// automatic move's wait): 1000; tests that move the clock by hand make it short, so that no
// test waits on real seconds.
int secondMs();
void setSecondMs(int ms);

} // namespace ExamClock
