// Built-in pictures of the top bar's learning tiles (专项练习, 错题复习, 学习统计), drawn like the
// skin's tiles, for skins that have no pictures of their own for them.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace LearningTiles {

enum class State { Normal, Hover, Pressed };
enum class Glyph { Topics, Review, Stats };

// Three tiles stacked in the top bar's free column right of 关于.
constexpr int Width = 70;
constexpr int Height = 25;
constexpr int Left = 846;
constexpr int Top = 4;
constexpr int Pitch = 26;

// badge > 0 is drawn as a count in the glyph's place (the questions due today).
QPixmap tile(const QString &caption, Glyph glyph, const QColor &accent, State state, int badge = 0);
// A skin's own picture with a red count in its top right corner (nothing for 0).
QPixmap withBadge(const QPixmap &picture, int badge);

} // namespace LearningTiles
