// ReadAloudController: reads the practice page's question aloud (its button, the R key and
// 自动朗读) through the voice seam; another question or leaving the page silences it.
#pragma once

#include <QObject>

#include <functional>

struct ListEntry;
class PracticePage;

class ReadAloudController : public QObject
{
    Q_OBJECT
public:
    // R reads the question aloud: fixed, beside the configurable answer and move keys.
    static constexpr int Key = 82;
    // The entry on the page and its position, null when there is none.
    using OnShow = std::function<const ListEntry *(int *index)>;

    ReadAloudController(PracticePage *page, OnShow onShow);

    // The question on show, from its start; nothing while the page is hidden. Without a voice
    // the learner is told so, once.
    void read();
    // Told of every entry drawn: a new question stops the reading, or starts it with 自动朗读.
    void questionShown(int index, const ListEntry &e);
    // The key hint's part, while a voice is there.
    QString keyHint() const;

signals:
    void keyHintChanged(); // a voice came or went

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PracticePage *page_;
    OnShow onShow_;
    int readIndex_ = 0, readId_ = 0; // the question the voice belongs to
};
