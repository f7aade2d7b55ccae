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

// Looks at the primary screen with a short-lived application object and sets QT_SCALE_FACTOR
// for the real one; call before it exists. A screen without a free area leaves the scale as it is.
void apply(int argc, char **argv);

} // namespace ScreenFit
