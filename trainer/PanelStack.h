// PanelStack: the window's body under the top bar, one page for each panel; showing a panel
// brings its page to the front.
#pragma once

#include <QPoint>
#include <QStackedWidget>

class PanelStack : public QStackedWidget
{
    Q_OBJECT
public:
    explicit PanelStack(QWidget *window);
    // Where the stack sits in the window's design, under the top bar.
    static constexpr QPoint DesignOrigin{0, 82};

    // Puts panel on a page of its own. It keeps its place in the window (its geometry is the
    // window's) and its own shown or hidden state; a screen reader names panel and page name.
    void addPanel(QWidget *panel, const QString &name);
    // Hides every panel; the one shown next comes to the front.
    void hidePanels();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
