// ModeBackgrounds: the backgrounds of the four question modes from the skin, tiled behind the
// window's controls; only the one on show stays decoded.
#pragma once

#include <QImage>
#include <QPixmap>

#include <future>

class SkinTable;

class ModeBackgrounds
{
public:
    explicit ModeBackgrounds(const SkinTable *skin);
    ~ModeBackgrounds();

    // Starts decoding mode's background on a worker thread, for show() to take.
    void decodeAhead(int mode);
    // Mode 1 … 4 (顺序, 初步, 难题, 模拟考试) or 0 for none. A skin whose backgrounds cannot be read
    // is reported once, and the window shows its plain face instead.
    void show(int mode);
    const QPixmap &current() const { return background_; }
    // After the skin changed: the mode on show takes the new skin's background.
    void reload();

private:
    void reportFailure();

    const SkinTable *skin_;
    bool checked_ = false;
    bool usable_[4] = {false, false, false, false};
    bool failureReported_ = false;
    std::future<QImage> decoding_[4];
    QPixmap background_;
    int shownMode_ = 0; // whose background_ is, 0 for none
};
