// Drawing the learning tiles: the skin tile's card, stroke and caption at a third of its height.
#include "trainer/LearningTiles.h"

#include "gui/SkinPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace LearningTiles {

namespace {

void drawGlyph(QPainter &p, Glyph glyph, const QColor &ink)
{
    QPen pen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (glyph == Glyph::Topics) {
        // Three tagged lines: a list sorted by topic.
        for (int i = 0; i < 3; ++i) {
            const qreal y = 11 + i * 6.5;
            p.drawPoint(QPointF(6, y));
            p.drawLine(QPointF(10, y), QPointF(i == 1 ? 15 : 18, y));
        }
    } else if (glyph == Glyph::Stats) {
        // Three rising bars: progress.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(6 + i * 5, 24), QPointF(6 + i * 5, 19 - i * 4));
    } else {
        // A circular arrow: come back to it.
        p.drawArc(QRectF(4, 10, 14, 14), 60 * 16, 270 * 16);
        p.drawLine(QPointF(16.5, 11), QPointF(17.5, 15.5));
        p.drawLine(QPointF(17.5, 15.5), QPointF(13, 14.5));
    }
}

QFont countFont()
{
    QFont small(QStringLiteral("Noto Sans CJK SC"));
    small.setBold(true);
    small.setPixelSize(8);
    return small;
}

QString countText(int badge)
{
    return badge > 99 ? QStringLiteral("99+") : QString::number(badge);
}

qreal countWidth(int badge)
{
    return std::max<qreal>(13, QFontMetricsF(countFont()).horizontalAdvance(countText(badge)) + 5);
}

// A red pill with the count, centred on `centre`.
void drawCount(QPainter &p, QPointF centre, int badge)
{
    const qreal w = countWidth(badge);
    const QRectF pill(centre.x() - w / 2, centre.y() - 6.5, w, 13);
    p.save();
    p.setFont(countFont());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xdc, 0x3f, 0x48));
    p.drawRoundedRect(pill, 6.5, 6.5);
    p.setPen(Qt::white);
    p.drawText(pill, Qt::AlignCenter, countText(badge));
    p.restore();
}

} // namespace

QPixmap tile(const QString &caption, Glyph glyph, const QColor &accent, State state, int badge, const Colours &colours)
{
    // Drawn at the screen's pixel ratio, so the tile stays sharp at a scale of 1.5 or 2.
    const qreal ratio = SkinPicture::screenRatio();
    QPixmap pm(QSize(Width, Height) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0.5, 0.5 + (state == State::Pressed ? 1 : 0), Width - 1, Height - 3);

    QPainterPath shape;
    shape.addRoundedRect(card, 8, 8);
    p.fillPath(shape.translated(0, 1.5), QColor(28, 42, 58, state == State::Normal ? 40 : 52));
    QLinearGradient face(card.topLeft(), card.bottomLeft());
    face.setColorAt(0, colours.faceTop);
    face.setColorAt(1, colours.faceBottom);
    p.fillPath(shape, face);
    if (state != State::Normal) {
        QColor wash = accent;
        wash.setAlphaF(state == State::Hover ? 0.13 : 0.2);
        p.fillPath(shape, wash);
    }
    p.setPen(QPen(state == State::Normal ? colours.stroke : accent, state == State::Normal ? 1 : 1.6));
    p.drawPath(shape);

    if (badge > 0) {
        // The count takes the glyph's place: in the corner it would cover the caption.
        drawCount(p, QPointF(12, card.center().y()), badge);
    } else {
        p.save();
        // The glyphs are drawn around y = 17; centre them on the card.
        p.translate(0, card.top() - 0.5 + card.height() / 2 - 17);
        drawGlyph(p, glyph, accent);
        p.restore();
    }

    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(state == State::Normal ? colours.caption : colours.captionHover);
    const qreal captionLeft = badge > 0 ? 24 : 22; // a count is wider than a glyph
    p.drawText(QRectF(captionLeft, card.top(), Width - captionLeft - 1, card.height()),
               Qt::AlignVCenter | Qt::AlignLeft, caption);

    p.end();
    return pm;
}

QPixmap withBadge(const QPixmap &picture, int badge)
{
    if (badge <= 0)
        return picture;
    QPixmap pm = picture;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = countWidth(badge);
    drawCount(p, QPointF(pm.deviceIndependentSize().width() - w / 2 - 1, 6.5), badge);
    return pm;
}

} // namespace LearningTiles
