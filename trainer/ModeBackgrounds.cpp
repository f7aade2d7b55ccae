// ModeBackgrounds: checking, decoding and keeping the modes' backgrounds.
#include "trainer/ModeBackgrounds.h"

#include "core/SkinTable.h"
#include "gui/MessageBox.h"
#include "platform/AppConfig.h"
#include "gui/SkinPicture.h"

#include <QFileInfo>
#include <QImageReader>

namespace {
const char *const BackgroundKeys[4] = {"PIFU_shunxu", "PIFU_chubulianxi", "PIFU_nantilianxi", "PIFU_kaoshi"};
} // namespace

ModeBackgrounds::ModeBackgrounds(const SkinTable *skin)
    : skin_(skin)
{}

ModeBackgrounds::~ModeBackgrounds() = default;

void ModeBackgrounds::decodeAhead(int mode)
{
    const int i = mode - 1;
    if (i < 0 || i > 3 || shownMode_ == mode || decoding_[i].valid())
        return;
    const QString file = QFileInfo(skin_->get(QLatin1String(BackgroundKeys[i]))).absoluteFilePath();
    const qreal ratio = SkinPicture::screenRatio();
    decoding_[i] = std::async(std::launch::async, [file, ratio] { return SkinPicture::read(file, ratio); });
}

void ModeBackgrounds::reportFailure()
{
    if (failureReported_)
        return;
    failureReported_ = true;
    MessageBox::information(AppConfig::withSupport(QStringLiteral("加载皮肤出错！,或者请以管理员身份运行；")));
}

void ModeBackgrounds::reload()
{
    const int mode = shownMode_;
    checked_ = false;
    failureReported_ = false;
    for (int i = 0; i < 4; ++i) {
        usable_[i] = false;
        decoding_[i] = {};
    }
    shownMode_ = 0;
    show(mode);
}

void ModeBackgrounds::show(int mode)
{
    if (!checked_) {
        checked_ = true; // checked once; a failure is not retried
        // All four are checked at the first mode, as before, but by their headers only: each is a
        // large picture, and a start shows just one of them.
        for (int i = 0; i < 4; ++i) {
            if (!QImageReader(skin_->get(QLatin1String(BackgroundKeys[i]))).canRead()) {
                reportFailure();
                break;
            }
            usable_[i] = true;
        }
    }
    // Only the background on show stays decoded: each is 2.3 MB, and a mode's start can spare
    // the few milliseconds of decoding its own again.
    const int i = mode - 1;
    if (i < 0 || i > 3 || !usable_[i]) {
        background_ = QPixmap();
        shownMode_ = 0;
    } else if (shownMode_ != mode) {
        QImage image = decoding_[i].valid() ? decoding_[i].get()
                                            : SkinPicture::read(skin_->get(QLatin1String(BackgroundKeys[i])),
                                                                SkinPicture::screenRatio());
        background_ = QPixmap::fromImage(std::move(image));
        shownMode_ = background_.isNull() ? 0 : mode;
        if (background_.isNull()) {
            usable_[i] = false;
            reportFailure();
        }
    }
}
