// The banner under the practice page: drawn once at build time and shipped as a picture.
#pragma once

#include <QImage>

namespace BannerArt {

constexpr int Width = 729;
constexpr int Height = 25;
// The shipped picture, relative to the program folder.
constexpr char File[] = "mingtudata/banner.png";

// The banner as the build draws it: a start then decodes a small picture instead of shaping
// and drawing this text in two faces (a few milliseconds).
QImage draw();

} // namespace BannerArt
