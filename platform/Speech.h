// Reading text aloud, with a seam: the program speaks through Speech::voice(), tests put a stand-in there.
#pragma once

#include <QObject>
#include <QString>

class Voice : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // False while no speech service answers; readers hide their buttons then.
    virtual bool available() const = 0;
    // Starts reading and returns at once; a new text replaces one still being read.
    virtual void say(const QString &text) = 0;
    virtual void stop() = 0;

signals:
    // A service that comes up late (or goes away) shows or hides the readers' buttons.
    void availabilityChanged(bool available);
};

namespace Speech {

// The voice in use: a silent, unavailable one until the program or a test sets another.
Voice &voice();
// Not owned; null puts the silent voice back. The missing voice may be told again.
void setVoice(Voice *voice);

// A reading asked for while no voice speaks: the text to show, the first time only (a learner
// told once need not be told at every question); empty afterwards and while a voice speaks.
QString missingVoiceNotice();

} // namespace Speech
