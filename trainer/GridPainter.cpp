// Painting the question-number grid. The painter keeps the look of each cell, so a full redraw
// repaints only the cells whose look changed, and the view paints only the cells it shows.
#include "trainer/GridPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int Rows = (GridPainter::Height + GridPainter::CellHeight - 1) / GridPainter::CellHeight;
constexpr int MinCells = Rows * GridPainter::PerRow; // of the least height; the last row partly visible
constexpr int NumberOffset = 5;
} // namespace

const QColor GridPainter::Face(240, 240, 240);
const QColor GridPainter::Blue(0, 0, 255);
const QColor GridPainter::Red(212, 0, 0);
const QColor GridPainter::Green(0, 128, 0);
const QColor GridPainter::Black(0, 0, 0);
const QColor GridPainter::BlueFill(169, 203, 242);
const QColor GridPainter::RedFill(250, 208, 208);
const QColor GridPainter::GreenFill(168, 224, 168);

GridPainter::GridPainter()
    : painted_(size_t(MinCells) + 1, blankLook())
{}

const QFont &GridPainter::numberFont(int digits)
{
    // 13 points, made smaller where a longer number would not fit its cell; measured when
    // first needed, as each size opens a font.
    QFont &f = fonts_[digits];
    if (fontFitted_[digits])
        return f;
    const QImage device(1, 1, QImage::Format_RGB32); // measured as painted: on an image
    const int room = CellWidth - NumberOffset - 1;
    f.setPointSize(13);
    const QString widest(std::max(digits, 1), QLatin1Char('8'));
    while (f.pointSize() > 7 && QFontMetrics(f, &device).horizontalAdvance(widest) > room)
        f.setPointSize(f.pointSize() - 1);
    fontFitted_[digits] = true;
    return f;
}

QRect GridPainter::cellRect(int n)
{
    const int c = (n - 1) % PerRow;
    const int r = (n - 1) / PerRow;
    return QRect(CellWidth * c, CellHeight * r, CellWidth, CellHeight);
}

int GridPainter::cellAt(const QPoint &p)
{
    if (p.x() < 0 || p.y() < 0 || p.x() >= Width || p.y() >= (MaxCells / PerRow) * CellHeight)
        return 0;
    return p.x() / CellWidth + (p.y() / CellHeight) * PerRow + 1;
}

void GridPainter::setPlainColours(const QColor &face, const QColor &ink)
{
    if (face == face_ && ink == ink_)
        return;
    face_ = face;
    ink_ = ink;
    invalidate();
}

GridPainter::Look GridPainter::blankLook() const
{
    return Look{face_.rgb(), 0, 0};
}

GridPainter::Look GridPainter::listLook(int n, How how, int count, const MarkOf &markOf) const
{
    Look l{face_.rgb(), 0, ink_.rgb()};
    if (n == current_)
        l.fill = BlueFill.rgb();
    if (n <= count && markOf) {
        switch (markOf(n)) {
        case Mark::Answered: l = Look{GreenFill.rgb(), Red.rgb(), Green.rgb()}; break;
        case Mark::Wrong: l = Look{RedFill.rgb(), Green.rgb(), Red.rgb()}; break;
        case Mark::Right: l = Look{GreenFill.rgb(), Red.rgb(), Red.rgb()}; break;
        case Mark::None: break;
        }
    }
    if (how == Hover)
        l.number = Blue.rgb();
    return l;
}

GridPainter::Look GridPainter::lookOf(int n) const
{
    return size_t(n) < painted_.size() ? painted_[size_t(n)] : blankLook();
}

int GridPainter::height() const
{
    return std::max(Height, (extent_ + PerRow - 1) / PerRow * CellHeight);
}

const QStaticText &GridPainter::numberText(int n)
{
    if (size_t(n) >= numbers_.size())
        numbers_.resize(size_t(n) + 1);
    QStaticText &t = numbers_[size_t(n)];
    if (t.text().isEmpty()) {
        t.setText(QString::number(n));
        t.setTextFormat(Qt::PlainText);
    }
    return t;
}

void GridPainter::paint(QPainter &p, int n, const Look &look)
{
    const QRect cell = cellRect(n);
    p.fillRect(cell, QColor(look.fill));
    if (look.outline) {
        const QRect frame = cell.adjusted(1, 1, 0, 0);
        const QColor c(look.outline);
        p.fillRect(frame.left(), frame.top(), frame.width(), 1, c);
        p.fillRect(frame.left(), frame.bottom(), frame.width(), 1, c);
        p.fillRect(frame.left(), frame.top(), 1, frame.height(), c);
        p.fillRect(frame.right(), frame.top(), 1, frame.height(), c);
    }
    p.fillRect(cell.left(), cell.top(), CellWidth, 1, ink_);
    p.fillRect(cell.left(), cell.top(), 1, CellHeight, ink_);
    if (look.number) {
        const int digits = int(QString::number(n).size());
        p.setFont(numberFont(digits));
        p.setPen(QColor(look.number));
        p.drawStaticText(QPointF(cell.left() + NumberOffset, cell.top() + NumberOffset), numberText(n));
    }
}

void GridPainter::render(QPainter &p, const QRect &area)
{
    const QRect shown = area & QRect(0, 0, Width, height());
    if (shown.isEmpty())
        return;
    p.save();
    p.setClipRect(shown);
    const int first = shown.top() / CellHeight * PerRow + 1;
    const int last = (shown.bottom() / CellHeight + 1) * PerRow;
    for (int n = first; n <= last; ++n) {
        if (cellRect(n).intersects(shown))
            paint(p, n, lookOf(n));
    }
    p.restore();
}

const QImage &GridPainter::image()
{
    if (image_.height() != height()) {
        image_ = QImage(Width, height(), QImage::Format_RGB32);
        imageDirty_ = image_.rect();
    }
    if (!imageDirty_.isEmpty()) {
        QPainter p(&image_);
        render(p, imageDirty_);
        imageDirty_ = QRect();
    }
    return image_;
}

void GridPainter::draw(int n, How how, int count, const MarkOf &markOf)
{
    const auto set = [this](int cell, const Look &look) {
        if (lookOf(cell) != look) {
            if (size_t(cell) >= painted_.size())
                painted_.resize(size_t(cell) + 1, blankLook());
            painted_[size_t(cell)] = look;
            dirty_ |= cellRect(cell);
            imageDirty_ |= cellRect(cell);
        }
    };
    switch (how) {
    case Full:
    case Current: {
        current_ = how == Current ? n : 0;
        const int listed = std::clamp(count, 0, MaxCells);
        for (int i = 1; i <= listed; ++i)
            set(i, listLook(i, Normal, count, markOf));
        // Whatever was drawn past the list's end (a longer list, the bank view) goes.
        for (int i = listed + 1; i < int(painted_.size()); ++i) {
            if (painted_[size_t(i)] != blankLook())
                set(i, blankLook());
        }
        painted_.resize(size_t(std::max(listed, MinCells)) + 1, blankLook());
        extent_ = listed;
        if (how == Current && n >= 1 && n <= MaxCells)
            set(n, listLook(n, Current, count, markOf));
        break;
    }
    case Normal:
    case Hover:
        if (n >= 1 && n <= MaxCells)
            set(n, listLook(n, how, count, markOf));
        break;
    case BankCell:
        if (n >= 1 && n <= MaxCells)
            set(n, Look{Face.rgb(), Green.rgb(), Blue.rgb()});
        extent_ = std::clamp(n, extent_, MaxCells);
        break;
    case BankDrawn:
        if (n >= 1 && n <= MaxCells)
            set(n, Look{GreenFill.rgb(), Red.rgb(), Blue.rgb()});
        extent_ = std::clamp(n, extent_, MaxCells);
        break;
    }
}

QRect GridPainter::takeDirty()
{
    const QRect r = dirty_;
    dirty_ = QRect();
    return r;
}

void GridPainter::invalidate()
{
    std::fill(painted_.begin(), painted_.end(), Look{1, 1, 1});
    imageDirty_ = QRect(0, 0, Width, height());
}
