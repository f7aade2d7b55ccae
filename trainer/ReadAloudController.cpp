// ReadAloudController: which question the voice reads, and when it stops.
#include "trainer/ReadAloudController.h"

#include "gui/MessageBox.h"
#include "gui/SpokenText.h"
#include "platform/ReadingOptions.h"
#include "platform/Speech.h"
#include "session/Paper.h"
#include "trainer/PracticePage.h"

#include <QEvent>
#include <QTimer>

ReadAloudController::ReadAloudController(PracticePage *page, OnShow onShow)
    : QObject(page)
    , page_(page)
    , onShow_(std::move(onShow))
{
    connect(page, &PracticePage::readAloudClicked, this, &ReadAloudController::read);
    // Without a speech service the button is hidden and nothing else changes.
    Voice &voice = Speech::voice();
    page->setReadAloudShown(voice.available());
    connect(&voice, &Voice::availabilityChanged, this, [this](bool on) {
        page_->setReadAloudShown(on);
        emit keyHintChanged();
    });
    page->installEventFilter(this);
}

QString ReadAloudController::keyHint() const
{
    return Speech::voice().available() ? QStringLiteral("　R 朗读") : QString();
}

void ReadAloudController::read()
{
    if (page_->isHidden())
        return;
    if (!Speech::voice().available()) {
        // Queued: 自动朗读 asks from inside the drawing of a question.
        if (const QString notice = Speech::missingVoiceNotice(); !notice.isEmpty())
            QTimer::singleShot(0, page_, [notice] { MessageBox::information(notice); });
        return;
    }
    int index = 0;
    const ListEntry *e = onShow_(&index);
    if (!e || e->id == 0)
        return;
    readIndex_ = index;
    readId_ = e->id;
    Speech::voice().say(SpokenText::ofQuestion(e->text, e->kind, e->rightAnswer));
}

void ReadAloudController::questionShown(int index, const ListEntry &e)
{
    if (index == readIndex_ && e.id == readId_)
        return; // the same question drawn again (answered, explained)
    readIndex_ = index;
    readId_ = e.id;
    Speech::voice().stop();
    if (ReadingOptions::autoRead() && !page_->isHidden())
        read();
}

bool ReadAloudController::eventFilter(QObject *, QEvent *event)
{
    // Leaving the practice page silences the voice, as a move to another question does.
    if (event->type() == QEvent::Hide)
        Speech::voice().stop();
    return false;
}
