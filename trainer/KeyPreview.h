// The window's key preview: every key released in one window reaches a handler once, whichever
// control has the focus, before that control and its parents see it.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

class KeyPreview : public QObject
{
    Q_OBJECT
public:
    // handler gets the Windows virtual-key code of each key released in window.
    KeyPreview(QWidget *window, std::function<void(int)> handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    std::function<void(int)> handler_;
    // A key the control ignores travels on to its parents: only its first delivery counts.
    const QEvent *last_ = nullptr;
    QPointer<QWidget> lastReceiver_;
};
