// SkinPicture: a skin picture read at the screen's pixel ratio, its twice-size twin where one is shipped.
#pragma once

#include <QImage>
#include <QString>

namespace SkinPicture {

// The file a picture is read from at ratio device pixels a pixel: "pifu/a@2x.png" beside
// "pifu/a.png" above a ratio of 1, where it exists; the file itself otherwise.
QString fileFor(const QString &file, qreal ratio);
// The picture of file, its pixel ratio set so it keeps its own size on the screen.
QImage read(const QString &file, qreal ratio);
// The ratio of the screens the program shows on (the largest).
qreal screenRatio();

} // namespace SkinPicture
