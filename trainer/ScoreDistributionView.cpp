// ScoreDistributionView: bars, a line and the pass mark over the scores that have a chance.
#include "trainer/ScoreDistributionView.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr int PassScore = 90;
constexpr double ShownChance = 0.01;
} // namespace

ScoreDistributionView::ScoreDistributionView(QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(60);
}

void ScoreDistributionView::setDistributions(std::vector<double> today, std::vector<double> examDay)
{
    today_ = std::move(today);
    examDay_ = std::move(examDay);
    update();
}

void ScoreDistributionView::setBarColour(const QColor &colour)
{
    bars_ = colour;
    update();
}

int ScoreDistributionView::lowestScoreShown() const
{
    const int n = int(examDay_.size()) - 1;
    if (n <= 0)
        return 0;
    int lowest = 100;
    for (const std::vector<double> *d : {&today_, &examDay_}) {
        for (int k = 0; k < int(d->size()); ++k) {
            if ((*d)[size_t(k)] >= ShownChance) {
                lowest = std::min(lowest, k * 100 / n);
                break;
            }
        }
    }
    // Never closer than 20 points below the pass mark, so the mark stands where the eye expects it.
    return std::min(lowest / 10 * 10, PassScore - 20);
}

void ScoreDistributionView::paintEvent(QPaintEvent *)
{
    const int n = int(examDay_.size()) - 1;
    if (n <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont small = font();
    small.setPixelSize(10);
    p.setFont(small);
    const QRectF plot = QRectF(rect()).adjusted(12, 4, -12, -14); // room for the outer labels
    const int from = lowestScoreShown();
    const auto xOf = [&](double score) { return plot.left() + plot.width() * (score - from) / (100.0 - from); };
    double most = 0;
    for (const std::vector<double> *d : {&today_, &examDay_}) {
        for (double v : *d)
            most = std::max(most, v);
    }
    const auto yOf = [&](double chance) { return plot.bottom() - plot.height() * chance / most; };
    const double step = 100.0 / n;
    const double barWidth = std::max(1.0, xOf(from + step) - xOf(from) - 1);

    for (int k = 0; k <= n; ++k) {
        const double score = k * step;
        if (score < from)
            continue;
        const QRectF bar(xOf(score) - barWidth / 2, yOf(examDay_[size_t(k)]), barWidth,
                         plot.bottom() - yOf(examDay_[size_t(k)]));
        p.fillRect(bar, score >= PassScore ? bars_ : bars_.lighter(160));
    }
    if (int(today_.size()) == n + 1) {
        QPainterPath line;
        bool started = false;
        for (int k = 0; k <= n; ++k) {
            const double score = k * step;
            if (score < from)
                continue;
            const QPointF at(xOf(score), yOf(today_[size_t(k)]));
            started ? line.lineTo(at) : line.moveTo(at);
            started = true;
        }
        p.setPen(QPen(QColor(0x55, 0x5d, 0x68), 1.2));
        p.drawPath(line);
    }
    p.setPen(QPen(QColor(0xd0, 0x30, 0x30), 1, Qt::DashLine));
    p.drawLine(QPointF(xOf(PassScore - step / 2), plot.top()), QPointF(xOf(PassScore - step / 2), plot.bottom()));
    p.setPen(QColor(0x7a, 0x84, 0x91));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (int score = from; score <= 100; score += 10) {
        const QRectF label(xOf(score) - 12, plot.bottom() + 1, 24, 12);
        p.drawText(label, Qt::AlignCenter, QString::number(score));
    }
}
