// TopBar: the tiles, where they sit, their captions, and the pictures of the learning tiles.
#include "trainer/TopBar.h"

#include "core/SkinTable.h"
#include "trainer/ImageControl.h"
#include "trainer/LearningTiles.h"
#include "gui/SkinLook.h"
#include "gui/SkinPicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

namespace {

const QColor TopicAccent(0x2b, 0x9a, 0x5c);
const QColor ReviewAccent(0xdc, 0x3f, 0x48);
const QColor StatsAccent(0x2f, 0x6f, 0xd6);
// Under the close tile, as wide, above the mode's name the background shows in the corner.
const QRect MinimisePlace(918, 37, 43, 21);

// The minimise tile as the close tile is drawn: a bar on a faint disc, white on blue under the mouse.
QPixmap minimisePicture(bool hover, const QColor &ink)
{
    const qreal ratio = SkinPicture::screenRatio();
    QPixmap picture(MinimisePlace.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(hover ? QColor(0x2f, 0x7d, 0xe1) : QColor(0x1c, 0x2a, 0x3a, 18));
    p.drawEllipse(QPointF(20.5, 10.5), 9.5, 9.5);
    p.setPen(QPen(hover ? QColor(Qt::white) : ink, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16.5, 10.5), QPointF(24.5, 10.5));
    return picture;
}

bool loadPicture(const QString &file, QPixmap *out)
{
    const QImage image = SkinPicture::read(file, SkinPicture::screenRatio());
    if (image.isNull())
        return false;
    *out = QPixmap::fromImage(image);
    return true;
}

struct TilePlace
{
    const char *name;
    QRect geometry;
    const char *caption;
};
// In TopBar::Tile's order.
const TilePlace Places[TopBar::SkinTileCount] = {
    {"sequentialTile", QRect(5, 2, 77, 77), "顺序练习"},
    {"initialTile", QRect(101, 0, 82, 80), "初步练习"},
    {"difficultTile", QRect(206, 3, 77, 77), "难题练习"},
    {"mockExamTile", QRect(299, 3, 77, 77), "模拟考试"},
    {"errorCollectionTile", QRect(391, 3, 77, 77), "错误集"},
    {"bankBrowserTile", QRect(483, 3, 77, 77), "题库"},
    {"historyTile", QRect(577, 5, 77, 77), "考试历史"},
    {"settingsTile", QRect(674, 4, 77, 77), "设置"},
    {"aboutTile", QRect(767, 3, 77, 77), "关于"},
    {"closeTile", QRect(918, 0, 43, 43), "×"},
};

} // namespace

TopBar::TopBar(const SkinTable *skin, QWidget *parent)
    : QWidget(parent)
    , skin_(skin)
{
    setObjectName(QStringLiteral("topBar"));
    setAccessibleName(QStringLiteral("功能栏"));
    for (int i = 0; i < SkinTileCount; ++i) {
        auto *tile = new ImageControl(this);
        tile->setObjectName(QLatin1String(Places[i].name));
        tile->setGeometry(Places[i].geometry);
        tile->setFallbackText(QString::fromUtf8(Places[i].caption));
        tile->setCursor(Qt::PointingHandCursor);
        tile->makeButton(i == Close ? QStringLiteral("关闭") : QString::fromUtf8(Places[i].caption));
        tiles_[i] = tile;
    }
    void (TopBar::*const clicked[SkinTileCount])() = {&TopBar::sequentialClicked,      &TopBar::initialClicked,
                                                      &TopBar::difficultClicked,       &TopBar::mockExamClicked,
                                                      &TopBar::errorCollectionClicked, &TopBar::bankBrowserClicked,
                                                      &TopBar::historyClicked,         &TopBar::settingsClicked,
                                                      &TopBar::aboutClicked,           &TopBar::closeClicked};
    for (int i = 0; i < SkinTileCount; ++i)
        connect(tiles_[i], &ImageControl::clicked, this, clicked[i]);
    connect(tiles_[About], &ImageControl::doubleClicked, this, &TopBar::aboutClicked);

    // Stacked right of 关于, before the close tile.
    topicTile_ = learningTile("topicTile", 0, QStringLiteral("专项练习"));
    reviewTile_ = learningTile("reviewTile", 1, QStringLiteral("错题复习"));
    statsTile_ = learningTile("statsTile", 2, QStringLiteral("学习统计"));
    statsTile_->setToolTip(QStringLiteral("学习统计：正确率、考试成绩和考试准备度"));
    for (ImageControl *tile : {topicTile_, reviewTile_, statsTile_})
        showLearningTile(tile, 0);
    connect(topicTile_, &ImageControl::clicked, this, &TopBar::topicClicked);
    connect(reviewTile_, &ImageControl::clicked, this, &TopBar::reviewClicked);
    connect(statsTile_, &ImageControl::clicked, this, &TopBar::statsClicked);

    minimiseTile_ = new ImageControl(this);
    minimiseTile_->setObjectName(QStringLiteral("minimiseTile"));
    minimiseTile_->setGeometry(MinimisePlace);
    minimiseTile_->setFallbackText(QStringLiteral("－"));
    minimiseTile_->setCursor(Qt::PointingHandCursor);
    showMinimiseTile(false);
    connect(minimiseTile_, &ImageControl::mouseMoved, this, [this] { showMinimiseTile(true); });
    connect(minimiseTile_, &ImageControl::mouseLeft, this, [this] { showMinimiseTile(false); });
    connect(minimiseTile_, &ImageControl::clicked, this, &TopBar::minimiseClicked);
    minimiseTile_->makeButton(QStringLiteral("最小化"));

    // Tab goes along the bar as it looks: the mode tiles, the stacked learning tiles, then ×
    // and the minimise tile under it.
    const QList<QWidget *> order = focusOrder();
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QList<QWidget *> TopBar::focusOrder() const
{
    QList<QWidget *> order(tiles_.begin(), tiles_.begin() + Close);
    order << topicTile_ << reviewTile_ << statsTile_ << tiles_[Close] << minimiseTile_;
    return order;
}

LearningTiles::Colours TopBar::drawnColours() const
{
    const LearningTiles::Colours d;
    return {SkinLook::colour(*skin_, "tile_face", d.faceTop), SkinLook::colour(*skin_, "tile_faceBottom", d.faceBottom),
            SkinLook::colour(*skin_, "tile_stroke", d.stroke), SkinLook::colour(*skin_, "tile_caption", d.caption),
            SkinLook::colour(*skin_, "tile_captionHover", d.captionHover)};
}

void TopBar::showSkin()
{
    for (ImageControl *tile : {topicTile_, reviewTile_, statsTile_})
        showLearningTile(tile, 0);
    showMinimiseTile(false);
}

void TopBar::showMinimiseTile(bool hover)
{
    // A skin may bring its own (min.png, min0.png under the mouse); the default draws it.
    const QString file = skin_->get(QLatin1String(hover ? "min0.png" : "min.png"));
    QPixmap picture;
    if (file.isEmpty() || file == QLatin1String("null") || !loadPicture(file, &picture))
        picture = minimisePicture(hover, SkinLook::colour(*skin_, "close_ink", QColor(0x4a, 0x56, 0x66)));
    minimiseTile_->setPicture(picture, file);
}

void TopBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit barDoubleClicked();
}

ImageControl *TopBar::learningTile(const char *name, int row, const QString &caption)
{
    auto *tile = new ImageControl(this);
    tile->setObjectName(QLatin1String(name));
    tile->setGeometry(LearningTiles::Left, LearningTiles::Top + row * LearningTiles::Pitch, LearningTiles::Width,
                      LearningTiles::Height);
    tile->setFallbackText(caption);
    tile->setCursor(Qt::PointingHandCursor);
    tile->makeButton(caption);
    connect(tile, &ImageControl::mouseMoved, this, [this, tile] { showLearningTile(tile, 1); });
    connect(tile, &ImageControl::mouseLeft, this, [this, tile] { showLearningTile(tile, 0); });
    connect(tile, &ImageControl::mousePressed, this, [this, tile] { showLearningTile(tile, 2); });
    tile->setProperty("tileState", 0);
    return tile;
}

void TopBar::showLearningTile(ImageControl *tile, int state)
{
    tile->setProperty("tileState", state);
    struct Look
    {
        const char *skinKey;
        LearningTiles::Glyph glyph;
        QColor accent;
    };
    const Look look = tile == reviewTile_  ? Look{"imgfuxi", LearningTiles::Glyph::Review, ReviewAccent}
                      : tile == statsTile_ ? Look{"imgtongji", LearningTiles::Glyph::Stats, StatsAccent}
                                           : Look{"imgzhuanxiang", LearningTiles::Glyph::Topics, TopicAccent};
    static const char *const suffixes[3] = {"", "_m", "_d"};
    // A skin may bring its own pictures (imgzhuanxiang, imgfuxi, imgtongji and their _m, _d forms).
    const QString file = skin_->get(QLatin1String(look.skinKey) + QLatin1String(suffixes[state]));
    const int due = tile == reviewTile_ ? tile->property("due").toInt() : 0;
    QPixmap picture;
    if (file == QLatin1String("null") || !loadPicture(file, &picture))
        picture = LearningTiles::tile(tile->fallbackText(), look.glyph, look.accent, LearningTiles::State(state), due,
                                      drawnColours());
    else
        picture = LearningTiles::withBadge(picture, due);
    tile->setPicture(picture, file);
}

void TopBar::setReviewDue(const LearnerPlan::ReviewCount &count)
{
    const int due = count.total();
    if (reviewTile_->property("due").toInt() != due || reviewTile_->picture().isNull()) {
        reviewTile_->setProperty("due", due);
        showLearningTile(reviewTile_, reviewTile_->property("tileState").toInt());
    }
    reviewTile_->setToolTip(LearnerPlan::toolTip(count));
}
