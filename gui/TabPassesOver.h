// TabPassesOver: a web view a click may give the focus but Tab passes over, and leaves at once.
#pragma once

#include <QObject>

class QWidget;

class TabPassesOver : public QObject
{
    Q_OBJECT
public:
    // Made a child of view. The web engine's page keeps Tab among its own elements (and a page
    // with none keeps it for ever): the learner could not get out of it by keyboard.
    explicit TabPassesOver(QWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeIn(QWidget *content);

    QWidget *view_;
};
