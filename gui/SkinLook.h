// SkinLook: the colours and text size of every window, from the chosen skin and nothing of the
// system's theme, so a dark desktop leaves the light skin light.
#pragma once

#include <QColor>
#include <QEvent>
#include <QPalette>

class SkinTable;

namespace SkinLook {

// The colour of a skin key written "#rrggbb"; fallback when the key is missing or unreadable.
QColor colour(const SkinTable &skin, const char *key, const QColor &fallback);
// Every role of every colour group, from the skin's pal_* keys over a light default.
QPalette palette(const SkinTable &skin);
// How much larger than the design the skin wants the text (text_scale), 1 to 2.
double textScale(const SkinTable &skin);

// The question page's colours (page_background, page_text, page_explain) as a style sheet.
QString pageStyle(const SkinTable &skin);

// Sent to every top-level window after apply(): the windows that show the skin's pictures
// read them again.
QEvent::Type skinChangeEvent();

// Reads the chosen skin from the working directory and sets the application's palette and
// its font's size from it. Called at start, after the program folder is entered, and when
// the learner picks another skin.
void apply();
// The text scale of the skin last applied.
double appliedTextScale();

} // namespace SkinLook
