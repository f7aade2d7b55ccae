// ScreenFit: the scale the trainer starts at, so its window of fixed design fits the screen's free area.
#pragma once

#include <QSize>

namespace ScreenFit {

// The trainer's window at scale 1.
constexpr QSize Design(960, 594);

// The factor to start at (as QT_SCALE_FACTOR) on a screen whose free area is available logical
// pixels at deviceRatio device pixels each, when the user asked for userFactor: the user's own
// while the design fits at it, else the largest that fits (never below half the design).
double scaleFactor(QSize available, double deviceRatio, double userFactor, QSize design = Design);

// With the application made: when the window does not fit its primary screen's free area at the
// scale it runs at, starts this program again (the same arguments, as given before Qt took its
// own out) at the scale that fits. Returns only when the window fits, the program was started
// again once already, or it cannot be. A start on a screen the window fits pays nothing.
void restartIfTooLarge(char **originalArgv);

} // namespace ScreenFit
