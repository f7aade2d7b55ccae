// WindowSkin: which skin picture each image shows as the pointer moves over it, and the cache.
#include "trainer/WindowSkin.h"

#include "gui/MessageBox.h"
#include "gui/Sound.h"
#include "trainer/ImageControl.h"
#include "gui/SkinPicture.h"
#include "trainer/TopBar.h"

namespace {
// Skin keys of each image's normal, hover and pressed pictures.
struct PictureKeys
{
    const char *normal, *hover, *pressed;
};
// A, B, C, D, × (answer 5) and √ (answer 6).
const PictureKeys AnswerPictureKeys[6] = {
    {"a.png", "a0.png", ""}, {"b.png", "b0.png", ""},     {"c.png", "c0.png", ""},
    {"d.png", "d0.png", ""}, {"cuo.png", "cuo0.png", ""}, {"dui.png", "dui0.png", ""},
};
// The top bar's tiles, left to right, and the close image (no pressed picture).
const PictureKeys BarPictureKeys[TopBar::SkinTileCount] = {
    {"ima_sunxu", "ima_sunxu0", "ima_sunxuDown"},
    {"ima_chuji", "ima_chuji0", "ima_chujiDown"},
    {"ima_nanti", "ima_nantiMove", "ima_nantiDown"},
    {"ima_ima_monikaoshi", "ima_ima_monikaoshiMove", "ima_ima_monikaoshiDown"},
    {"ima_cuowuji", "ima_cuowuji_m", "ima_cuowuji_d"},
    {"Ima_tiku", "Ima_tiku_m", "Ima_tiku_d"},
    {"img_lishi", "img_lishi_m", "img_lishi_d"},
    {"img_shezhi", "img_shezhi_m", "img_shezhi_d"},
    {"imgzhuozhe", "imgzhuozhe_m", "imgzhuozhe_d"},
    {"close.png", "close0.png", ""},
};
} // namespace

WindowSkin::WindowSkin(QObject *parent)
    : QObject(parent)
{
    table_.load();
    QStringList files;
    for (const PictureKeys &k : AnswerPictureKeys)
        files << table_.get(QLatin1String(k.normal));
    for (const PictureKeys &k : BarPictureKeys)
        files << table_.get(QLatin1String(k.normal));
    files.removeDuplicates();
    const qreal ratio = SkinPicture::screenRatio();
    picturesAhead_ = std::async(std::launch::async, [files, ratio] {
        QHash<QString, QImage> decoded;
        for (const QString &file : files) {
            QImage image = SkinPicture::read(file, ratio);
            if (!image.isNull())
                decoded.insert(file, std::move(image));
        }
        return decoded;
    });
}

WindowSkin::~WindowSkin() = default;

void WindowSkin::bindAnswerImages(const std::array<ImageControl *, 6> &images, std::function<int()> answerOnShow,
                                  std::function<bool()> soundOn)
{
    answerOnShow_ = std::move(answerOnShow);
    soundOn_ = std::move(soundOn);
    answerImages_.clear();
    for (int i = 0; i < 6; ++i) {
        const PictureKeys &k = AnswerPictureKeys[i];
        answerImages_.push_back(
            {images[i], QLatin1String(k.normal), QLatin1String(k.hover), QLatin1String(k.pressed), i + 1});
    }
    for (size_t i = 0; i < answerImages_.size(); ++i) {
        ImageControl *img = answerImages_[i].image;
        connect(img, &ImageControl::mouseMoved, this, [this, i] { answerImageMove(answerImages_[i]); });
        connect(img, &ImageControl::mouseLeft, this, [this, i] { answerImageLeave(answerImages_[i]); });
        connect(img, &ImageControl::mousePressed, this, [this, i] { answerImageLeave(answerImages_[i]); });
    }
}

void WindowSkin::bindBarImages(const TopBar &bar)
{
    barImages_.clear();
    for (int i = 0; i < TopBar::SkinTileCount; ++i) {
        const PictureKeys &k = BarPictureKeys[i];
        barImages_.push_back(
            {bar.tile(TopBar::Tile(i)), QLatin1String(k.normal), QLatin1String(k.hover), QLatin1String(k.pressed), 0});
    }
    for (size_t i = 0; i < barImages_.size(); ++i) {
        const SkinImage &s = barImages_[i];
        connect(s.image, &ImageControl::mouseMoved, this, [this, i] { barImageMove(barImages_[i]); });
        connect(s.image, &ImageControl::mouseLeft, this, [this, i] { barImageLeave(barImages_[i]); });
        if (!s.pressed.isEmpty())
            connect(s.image, &ImageControl::mousePressed, this,
                    [this, i] { loadSkinPicture(barImages_[i].image, barImages_[i].pressed); });
    }
}

void WindowSkin::reload()
{
    table_ = SkinTable();
    table_.load();
    if (picturesAhead_.valid())
        picturesAhead_.wait();
    picturesAhead_ = {};
    pictures_.clear();
    showDesignPictures();
}

void WindowSkin::showDesignPictures()
{
    for (const auto *set : {&barImages_, &answerImages_}) {
        for (const SkinImage &s : *set) {
            QPixmap pm;
            if (readPicture(table_.get(s.normal), &pm))
                s.image->setPicture(pm, table_.get(s.normal));
        }
    }
}

bool WindowSkin::readPicture(const QString &file, QPixmap *out)
{
    if (picturesAhead_.valid()) {
        const QHash<QString, QImage> decoded = picturesAhead_.get();
        for (auto it = decoded.cbegin(); it != decoded.cend(); ++it)
            pictures_.insert(it.key(), QPixmap::fromImage(it.value()));
    }
    // The skin never changes while the program runs, so a picture read once is kept.
    const auto it = pictures_.constFind(file);
    if (it != pictures_.constEnd()) {
        *out = *it;
        return true;
    }
    const QImage image = file.isEmpty() ? QImage() : SkinPicture::read(file, SkinPicture::screenRatio());
    if (image.isNull())
        return false;
    const QPixmap pm = QPixmap::fromImage(image);
    pictures_.insert(file, pm);
    *out = pm;
    return true;
}

bool WindowSkin::loadPicture(ImageControl *image, const QString &file)
{
    QPixmap pm;
    if (!readPicture(file, &pm)) {
        MessageBox::information(QStringLiteral("无法加载图片“%1”").arg(file));
        return false;
    }
    image->setPicture(pm, file);
    return true;
}

bool WindowSkin::loadSkinPicture(ImageControl *image, const QString &key)
{
    return loadPicture(image, table_.get(key));
}

const WindowSkin::SkinImage *WindowSkin::answerImageFor(int answer) const
{
    for (const SkinImage &s : answerImages_) {
        if (s.answer == answer)
            return &s;
    }
    return nullptr;
}

void WindowSkin::resetAnswerImages(int answer)
{
    for (const SkinImage &s : answerImages_) {
        if (!loadSkinPicture(s.image, s.normal))
            return;
    }
    if (const SkinImage *chosen = answerImageFor(answer)) {
        hoverArmed_ = false;
        loadSkinPicture(chosen->image, chosen->hover);
    }
}

void WindowSkin::answerFeedback()
{
    if (soundOn_ && soundOn_())
        Sound::play(table_.get(QStringLiteral("shengyintexiao")));
    if (const SkinImage *chosen = answerImageFor(answerOnShow_ ? answerOnShow_() : 0))
        loadSkinPicture(chosen->image, chosen->hover);
}

void WindowSkin::answerImageMove(const SkinImage &s)
{
    if (!hoverArmed_)
        return;
    // Disarmed first, so a picture that fails is reported once, not on every move.
    hoverArmed_ = false;
    if (!loadSkinPicture(s.image, s.hover))
        return;
    answerFeedback();
}

void WindowSkin::answerImageLeave(const SkinImage &s)
{
    if (!loadSkinPicture(s.image, s.normal))
        return;
    hoverArmed_ = true;
    answerFeedback();
}

void WindowSkin::barImageMove(const SkinImage &s)
{
    if (!hoverArmed_)
        return;
    hoverArmed_ = false;
    loadSkinPicture(s.image, s.hover);
}

void WindowSkin::barImageLeave(const SkinImage &s)
{
    hoverArmed_ = true;
    loadSkinPicture(s.image, s.normal);
}
