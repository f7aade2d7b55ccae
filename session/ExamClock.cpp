// The exams' clock.
#include "session/ExamClock.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace ExamClock {

namespace {
std::function<qint64()> &clock()
{
    static std::function<qint64()> c;
    return c;
}
std::function<qint64()> &wallClock()
{
    static std::function<qint64()> c;
    return c;
}
} // namespace

qint64 now()
{
    if (clock())
        return clock()();
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed() / 1000;
}

void setClock(std::function<qint64()> c)
{
    clock() = std::move(c);
}

qint64 wallNow()
{
    return wallClock() ? wallClock()() : QDateTime::currentSecsSinceEpoch();
}

void setWallClock(std::function<qint64()> c)
{
    wallClock() = std::move(c);
}

namespace {
int second = 1000;
}

int secondMs()
{
    return second;
}

void setSecondMs(int ms)
{
    second = ms;
}

} // namespace ExamClock
