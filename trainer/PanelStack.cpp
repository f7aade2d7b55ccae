// PanelStack: the pages of the window's panels, and which one is in front.
#include "trainer/PanelStack.h"

#include <QEvent>

PanelStack::PanelStack(QWidget *window)
    : QStackedWidget(window)
{
    setObjectName(QStringLiteral("panels"));
    setGeometry(DesignOrigin.x(), DesignOrigin.y(), 960, 513);
    setAccessibleName(QStringLiteral("主区"));
}

void PanelStack::addPanel(QWidget *panel, const QString &name)
{
    panel->setAccessibleName(name);
    const QRect inWindow = panel->geometry();
    const bool shown = !panel->isHidden();
    auto *page = new QWidget(this);
    page->setObjectName(panel->objectName() + QStringLiteral("Page"));
    page->setAccessibleName(name);
    panel->setParent(page);
    // A panel is placed in the window's design; the stack may sit elsewhere in a larger window.
    panel->setGeometry(inWindow.translated(-DesignOrigin));
    panel->setVisible(shown);
    addWidget(page);
    panel->installEventFilter(this);
    if (shown)
        setCurrentWidget(page);
}

void PanelStack::hidePanels()
{
    for (int i = 0; i < count(); ++i) {
        for (QWidget *panel : widget(i)->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            panel->hide();
    }
}

bool PanelStack::eventFilter(QObject *watched, QEvent *event)
{
    auto *panel = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::ShowToParent && panel && panel->parentWidget()
        && panel->parentWidget()->parentWidget() == this) {
        // A focus left on a panel hidden before stays where hiding it left it: the stack must
        // not hand it to the new page's first box (as separate panels, none took it).
        QWidget *shell = window();
        if (QWidget *focus = shell->focusWidget(); focus && !focus->isVisibleTo(shell))
            focus->clearFocus();
        setCurrentWidget(panel->parentWidget());
    }
    return QStackedWidget::eventFilter(watched, event);
}
