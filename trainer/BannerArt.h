// The banner under the practice page: drawn once at build time and shipped as a picture.
#pragma once

#include <QImage>

namespace BannerArt {

constexpr int Width = 729;
constexpr int Height = 25;
// The shipped picture, relative to the program folder.
constexpr char File[] = "mingtudata/banner.png";

// The banner as the build draws it. Drawing it at start would open the bold Chinese face
// (a few milliseconds and megabytes) for these few characters alone.
QImage draw();

} // namespace BannerArt
