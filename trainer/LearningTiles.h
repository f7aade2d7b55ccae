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

// The colours a skin gives the drawn tiles (tile_face, tile_faceBottom, tile_stroke,
// tile_caption, tile_captionHover); these are the default skin's.
struct Colours
{
    QColor faceTop{Qt::white};
    QColor faceBottom{0xee, 0xf2, 0xf7};
    QColor stroke{0xd2, 0xda, 0xe5};
    QColor caption{0x36, 0x42, 0x4f};
    QColor captionHover{0x1f, 0x2a, 0x36};
};

// badge > 0 is drawn as a count in the glyph's place (the questions due today).
QPixmap tile(const QString &caption, Glyph glyph, const QColor &accent, State state, int badge = 0,
             const Colours &colours = {});
// A skin's own picture with a red count in its top right corner (nothing for 0).
QPixmap withBadge(const QPixmap &picture, int badge);

} // namespace LearningTiles
