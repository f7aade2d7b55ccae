// The voice in use, silent unless one is set.
#include "platform/Speech.h"

#include <QPointer>

namespace {

class SilentVoice : public Voice
{
public:
    bool available() const override { return false; }
    void say(const QString &) override {}
    void stop() override {}
};

QPointer<Voice> &current()
{
    static QPointer<Voice> v;
    return v;
}

bool missingTold = false;

} // namespace

namespace Speech {

Voice &voice()
{
    static SilentVoice silent;
    // A voice deleted elsewhere falls back to silence rather than dangling.
    return current() ? *current() : silent;
}

void setVoice(Voice *v)
{
    current() = v;
    missingTold = false;
}

QString missingVoiceNotice()
{
    if (voice().available() || missingTold)
        return QString();
    missingTold = true;
    return QStringLiteral("无法朗读：未找到语音服务");
}

} // namespace Speech
