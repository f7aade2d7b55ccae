// QuestionGrid: the grid of question numbers under the question, scrolled a row at a time; the
// cell under the pointer is marked for a while, and a click shows its question.
#pragma once

#include "trainer/GridPainter.h"

#include <QScrollArea>

#include <functional>

class GridView;
class QTimer;

class QuestionGrid : public QScrollArea
{
    Q_OBJECT
public:
    explicit QuestionGrid(QWidget *parent = nullptr);

    // The list the cells stand for: its length and how each entry is marked.
    void setList(std::function<int()> count, GridPainter::MarkOf marks);
    // Draws cell n (or the whole list, as how says).
    void draw(int n, GridPainter::How how);
    // Many cells at once: drawn first, then shown in one repaint.
    void drawUnshown(int n, GridPainter::How how);
    void showDrawn();
    // A plain cell's face and ink, from the skin; the grid is drawn again whole.
    void setPlainColours(const QColor &face, const QColor &ink);
    // Scrolls so that cell n shows.
    void keepInView(int n);
    // Scrolls the row of cell n to the top, less a little.
    void scrollToRowOf(int n);
    int hoveredCell() const { return hover_; }

signals:
    void cellChosen(int n); // a click shows the cell last hovered

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mouseMoved(const QPoint &pos);
    void clicked();
    void hoverTimeout();

    GridView *view_;
    QTimer *hoverTimer_;
    int hover_ = 0;
    std::function<int()> count_ = [] { return 0; };
    GridPainter::MarkOf marks_;
};
