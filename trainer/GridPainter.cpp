// Painting the question-number grid. The image keeps what each cell shows, so a full redraw
// repaints only the cells whose look changed; the result is the same as painting them all.
#include "trainer/GridPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int Rows = (GridPainter::Height + GridPainter::CellHeight - 1) / GridPainter::CellHeight;
constexpr int MaxCells = Rows * GridPainter::PerRow; // the last row is only partly visible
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
    : image_(Width, Height, QImage::Format_RGB32)
    , painted_(size_t(MaxCells) + 1)
    , numbers_(size_t(MaxCells) + 1)
{
    image_.fill(Face);
    {
        QPainter p(&image_);
        for (int y = 0; y < Height; y += CellHeight)
            p.fillRect(0, y, Width, 1, Black);
        for (int x = 0; x < Width; x += CellWidth)
            p.fillRect(x, 0, 1, Height, Black);
    }
    std::fill(painted_.begin(), painted_.end(), blankLook());

    // 13 points, made smaller where a longer number would not fit its cell.
    const int room = CellWidth - NumberOffset - 1;
    for (int digits = 1; digits <= 4; ++digits) {
        QFont f;
        f.setPointSize(13);
        const QString widest(digits, QLatin1Char('8'));
        while (f.pointSize() > 7 && QFontMetrics(f, &image_).horizontalAdvance(widest) > room)
            f.setPointSize(f.pointSize() - 1);
        fonts_[digits] = f;
    }
    fonts_[0] = fonts_[1];
}

QRect GridPainter::cellRect(int n)
{
    const int c = (n - 1) % PerRow;
    const int r = (n - 1) / PerRow;
    return QRect(CellWidth * c, CellHeight * r, CellWidth, CellHeight);
}

int GridPainter::cellAt(const QPoint &p)
{
    if (p.x() < 0 || p.y() < 0 || p.x() >= Width || p.y() >= Height)
        return 0;
    return p.x() / CellWidth + (p.y() / CellHeight) * PerRow + 1;
}

GridPainter::Look GridPainter::blankLook() const
{
    return Look{Face.rgb(), 0, 0};
}

GridPainter::Look GridPainter::listLook(int n, How how, int count, const MarkOf &markOf) const
{
    Look l{Face.rgb(), 0, Black.rgb()};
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

const QStaticText &GridPainter::numberText(int n)
{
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
    const QRect r = cell & image_.rect();
    if (r.isEmpty())
        return;
    p.fillRect(r, QColor(look.fill));
    if (look.outline) {
        const QRect frame = cell.adjusted(1, 1, 0, 0);
        const QColor c(look.outline);
        p.fillRect(frame.left(), frame.top(), frame.width(), 1, c);
        p.fillRect(frame.left(), frame.bottom(), frame.width(), 1, c);
        p.fillRect(frame.left(), frame.top(), 1, frame.height(), c);
        p.fillRect(frame.right(), frame.top(), 1, frame.height(), c);
    }
    p.fillRect(cell.left(), cell.top(), CellWidth, 1, Black);
    p.fillRect(cell.left(), cell.top(), 1, CellHeight, Black);
    if (look.number) {
        const int digits = n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1;
        p.setFont(fonts_[digits]);
        p.setPen(QColor(look.number));
        p.drawStaticText(QPointF(cell.left() + NumberOffset, cell.top() + NumberOffset), numberText(n));
    }
    dirty_ |= r;
}

void GridPainter::draw(int n, How how, int count, const MarkOf &markOf)
{
    QPainter p(&image_);
    const auto set = [this, &p](int cell, const Look &look) {
        if (painted_[size_t(cell)] != look) {
            paint(p, cell, look);
            painted_[size_t(cell)] = look;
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
        for (int i = listed + 1; i <= MaxCells; ++i) {
            if (painted_[size_t(i)] != blankLook())
                set(i, blankLook());
        }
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
        break;
    case BankDrawn:
        if (n >= 1 && n <= MaxCells)
            set(n, Look{GreenFill.rgb(), Red.rgb(), Blue.rgb()});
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
}
