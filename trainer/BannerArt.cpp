// The banner's drawing, shared by the build tool that ships it and the trainer's fallback.
#include "trainer/BannerArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

QImage BannerArt::draw()
{
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, Width, 0);
    g.setColorAt(0, QColor(0x1d, 0x5e, 0x56));
    g.setColorAt(1, QColor(0x3f, 0xa9, 0x9b));
    p.fillRect(image.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Chinese in the Chinese face: the default face has no such glyphs, and its fallback is
    // the Japanese one.
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xff, 0xe0, 0x82));
    p.drawText(QRect(12, 0, 200, Height), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("明途学驾"));
    f.setBold(false);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(90, 0, 620, Height), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("最新科目一题库 · 模拟考试 · 学车心得，点这里访问明途学驾网站 »"));
    p.end();
    return image;
}
