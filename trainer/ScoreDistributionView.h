// ScoreDistributionView: the chance of each score of an official paper, drawn small: the exam day's as
// bars, today's as a line over them, and the pass line at 90.
#pragma once

#include <QColor>
#include <QWidget>

#include <vector>

class ScoreDistributionView : public QWidget
{
    Q_OBJECT

public:
    explicit ScoreDistributionView(QWidget *parent = nullptr);

    // P(k right), k = 0..n, of the paper today and on the exam day (the same n).
    void setDistributions(std::vector<double> today, std::vector<double> examDay);
    const std::vector<double> &examDay() const { return examDay_; }
    // The lowest score drawn: the tens below the lowest score either day gives a chance of 1 % or more.
    int lowestScoreShown() const;

    void setBarColour(const QColor &colour);

    QSize sizeHint() const override { return {250, 78}; }

protected:
    void paintEvent(class QPaintEvent *event) override;

private:
    std::vector<double> today_, examDay_;
    QColor bars_{0x2f, 0x6f, 0xd6};
};
