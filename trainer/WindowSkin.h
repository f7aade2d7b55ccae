// WindowSkin: the skin on the main window's images: the normal, hover and pressed pictures of
// the answer buttons and the top bar's tiles, each file read once, and the click sound.
#pragma once

#include "core/SkinTable.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>

#include <array>
#include <functional>
#include <future>
#include <vector>

class ImageControl;
class TopBar;

class WindowSkin : public QObject
{
    Q_OBJECT
public:
    // Loads the skin table and starts decoding the pictures the window opens with on a worker
    // thread, while the rest of the window is built.
    explicit WindowSkin(QObject *parent = nullptr);
    ~WindowSkin() override;

    const SkinTable &table() const { return table_; }
    // Reads the skin chosen now and shows its pictures on every bound image.
    void reload();

    // The answer buttons A, B, C, D, × and √ (answers 1 … 6). Moving over one plays the click
    // (while soundOn()) and shows the answer on show, answerOnShow() (0 for none), as chosen.
    void bindAnswerImages(const std::array<ImageControl *, 6> &images, std::function<int()> answerOnShow,
                          std::function<bool()> soundOn);
    void bindBarImages(const TopBar &bar);
    // Each bound image's normal picture, where the skin has one.
    void showDesignPictures();
    // Every answer button at its normal picture, the chosen answer's at its hover one.
    void resetAnswerImages(int answer);
    // A hover picture shows until the pointer leaves: only one image at a time takes one.
    bool hoverArmed() const { return hoverArmed_; }

    // Loads a picture file into an image; a failure is reported and the old picture stays.
    bool loadPicture(ImageControl *image, const QString &file);

private:
    struct SkinImage
    {
        ImageControl *image;
        QString normal, hover, pressed;
        int answer; // the answer of an answer button, 0 for the top bar
    };
    bool loadSkinPicture(ImageControl *image, const QString &key);
    bool readPicture(const QString &file, QPixmap *out);
    const SkinImage *answerImageFor(int answer) const;
    void answerFeedback();
    void answerImageMove(const SkinImage &s);
    void answerImageLeave(const SkinImage &s);
    void barImageMove(const SkinImage &s);
    void barImageLeave(const SkinImage &s);

    SkinTable table_;
    std::vector<SkinImage> answerImages_;
    std::vector<SkinImage> barImages_;
    std::function<int()> answerOnShow_;
    std::function<bool()> soundOn_;
    bool hoverArmed_ = true;
    QHash<QString, QPixmap> pictures_;
    std::future<QHash<QString, QImage>> picturesAhead_;
};
