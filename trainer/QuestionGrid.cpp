// QuestionGrid: the grid's scrolling, its hover mark and its clicks.
#include "trainer/QuestionGrid.h"

#include "trainer/GridView.h"

#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

QuestionGrid::QuestionGrid(QWidget *parent)
    : QScrollArea(parent)
    , view_(new GridView)
    , hoverTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("gridScroll"));
    view_->setObjectName(QStringLiteral("grid"));
    view_->setAccessibleName(QStringLiteral("题号表"));
    setWidget(view_);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(GridPainter::CellHeight);
    // Never the focus: the arrows move the question, the grid follows the question on show.
    setFocusPolicy(Qt::NoFocus);
    viewport()->installEventFilter(this);
    view_->installEventFilter(this);
    connect(view_, &GridView::mouseMoved, this, &QuestionGrid::mouseMoved);
    connect(view_, &GridView::clicked, this, &QuestionGrid::clicked);

    hoverTimer_->setObjectName(QStringLiteral("hoverTimer"));
    hoverTimer_->setInterval(5000);
    connect(hoverTimer_, &QTimer::timeout, this, &QuestionGrid::hoverTimeout);
}

void QuestionGrid::setList(std::function<int()> count, GridPainter::MarkOf marks)
{
    count_ = std::move(count);
    marks_ = std::move(marks);
}

void QuestionGrid::setPlainColours(const QColor &face, const QColor &ink)
{
    view_->painter().setPlainColours(face, ink);
    if (count_)
        draw(0, GridPainter::Full);
}

void QuestionGrid::draw(int n, GridPainter::How how)
{
    view_->painter().draw(n, how, count_(), marks_);
    view_->flush();
}

void QuestionGrid::drawUnshown(int n, GridPainter::How how)
{
    view_->painter().draw(n, how, count_(), marks_);
}

void QuestionGrid::showDrawn()
{
    view_->flush();
}

void QuestionGrid::keepInView(int n)
{
    const QRect cell = GridPainter::cellRect(n);
    ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2, cell.height() / 2);
}

void QuestionGrid::scrollToRowOf(int n)
{
    verticalScrollBar()->setValue(std::max(0, ((n - 1) / GridPainter::PerRow) * GridPainter::CellHeight - 35));
}

void QuestionGrid::mouseMoved(const QPoint &pos)
{
    const int count = count_();
    if (hover_ >= 1 && hover_ <= count)
        draw(hover_, GridPainter::Normal);
    const int m = pos.x() / GridPainter::CellWidth + (pos.y() / GridPainter::CellHeight) * GridPainter::PerRow;
    if (m + 1 <= count) {
        hover_ = m + 1;
        draw(hover_, GridPainter::Hover);
        hoverTimer_->start();
    }
}

void QuestionGrid::clicked()
{
    if (hover_ >= 1 && hover_ <= count_())
        emit cellChosen(hover_);
}

void QuestionGrid::hoverTimeout()
{
    if (hover_ >= 1 && hover_ <= count_())
        draw(hover_, GridPainter::Normal);
    hoverTimer_->stop();
}

bool QuestionGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && (watched == viewport() || watched == view_)) {
        // One line per turn of the wheel.
        QScrollBar *bar = verticalScrollBar();
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        bar->setValue(bar->value() + (delta < 0 ? bar->singleStep() : -bar->singleStep()));
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
