// TabPassesOver: the view and the engine's widget inside it take the focus by click only; a Tab
// pressed inside goes to the view's parent, which moves the focus on as for any other control.
#include "gui/TabPassesOver.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

TabPassesOver::TabPassesOver(QWidget *view)
    : QObject(view)
    , view_(view)
{
    view->setFocusPolicy(Qt::ClickFocus);
    view->installEventFilter(this);
    for (QWidget *content : view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        takeIn(content);
}

void TabPassesOver::takeIn(QWidget *content)
{
    content->setFocusPolicy(Qt::ClickFocus);
    content->installEventFilter(this);
}

bool TabPassesOver::eventFilter(QObject *watched, QEvent *event)
{
    // The engine's widget is made, and made again, as pages load: each once it is whole.
    if (watched == view_ && event->type() == QEvent::ChildPolished) {
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            takeIn(static_cast<QWidget *>(child));
        return false;
    }
    if (event->type() == QEvent::KeyPress && (watched == view_ || watched->parent() == view_)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QWidget *onward = view_->parentWidget() ? view_->parentWidget() : view_->window();
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(onward, &copy);
            return true;
        }
    }
    return false;
}
