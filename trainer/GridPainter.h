// The question-number grid: 20 cells of 40 × 30 to a row, 7180 px or as tall as its list.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStaticText>

#include <functional>

class QPainter;
#include <vector>

class GridPainter
{
public:
    static constexpr int Width = 800;       // 20 whole cells: a 3-digit number fits the last column too
    static constexpr int Height = 7180;     // the least height; a longer list makes it taller
    static constexpr int MaxCells = 100000; // as many as the longest list
    static constexpr int CellWidth = 40;
    static constexpr int CellHeight = 30;
    static constexpr int PerRow = 20;

    // drawGrid's "how".
    enum How { Normal = 0, Hover = 1, BankCell = 3, Full = 4, BankDrawn = 5, Current = 6 };
    // The state of an entry of the list, as the grid colours it.
    enum class Mark { None, Answered, Right, Wrong };
    using MarkOf = std::function<Mark(int n)>;

    static const QColor Face, Blue, Red, Green, Black;
    // Fills are lighter shades of their colour so the numbers on them stay readable.
    static const QColor BlueFill, RedFill, GreenFill;

    GridPainter();

    // Draws cell n (or the whole grid for Full and Current) of a list of count entries.
    void draw(int n, How how, int count, const MarkOf &markOf);
    // The area changed since the last call.
    QRect takeDirty();
    // The height the grid needs for what it shows now.
    int height() const;
    // Paints the cells that meet area (grid coordinates); only those are painted, however
    // long the list.
    void render(QPainter &p, const QRect &area);
    // Forgets what is painted, so the next full redraw paints every cell again.
    void invalidate();
    // The face of a plain cell and the ink of its number and lines (Face and Black unless a
    // skin gives its own); takes effect at the next full redraw.
    void setPlainColours(const QColor &face, const QColor &ink);

    // The whole grid as a picture (for checks; the view paints only what it shows).
    const QImage &image();
    static QRect cellRect(int n);
    // The number of the cell at an image point (may be past the list's end), 0 outside.
    static int cellAt(const QPoint &p);

private:
    struct Look
    {
        QRgb fill = 0;
        QRgb outline = 0; // 0: none
        QRgb number = 0;  // 0: no number (a blank cell past the list)
        bool operator==(const Look &o) const { return fill == o.fill && outline == o.outline && number == o.number; }
        bool operator!=(const Look &o) const { return !(*this == o); }
    };
    Look blankLook() const;
    Look listLook(int n, How how, int count, const MarkOf &markOf) const;
    Look lookOf(int n) const;
    void paint(QPainter &p, int n, const Look &look);
    const QStaticText &numberText(int n);
    const QFont &numberFont(int digits);

    QColor face_ = Face;
    QColor ink_ = Black;
    std::vector<Look> painted_; // index = cell number; what the grid shows (blank past the end)
    std::vector<QStaticText> numbers_;
    QFont fonts_[7]; // by digit count, shrunk to fit a cell
    bool fontFitted_[7] = {};
    int extent_ = 0; // the last cell that may be shown
    QImage image_;   // image()'s picture, brought up to date on demand
    QRect imageDirty_;
    int current_ = 0; // the cell marked as the current entry
    QRect dirty_;
};
