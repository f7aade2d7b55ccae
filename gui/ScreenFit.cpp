// ScreenFit: how far a window too large for its screen is scaled down, and the start again at that scale.
#include "gui/ScreenFit.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <vector>

#include <unistd.h>

double ScreenFit::scaleFactor(QSize available, double deviceRatio, double userFactor, QSize design)
{
    if (available.isEmpty() || design.isEmpty() || deviceRatio <= 0 || userFactor <= 0)
        return userFactor;
    const double fits = std::min(available.width() * deviceRatio / design.width(),
                                 available.height() * deviceRatio / design.height());
    if (deviceRatio <= fits)
        return userFactor;
    // Down to a twentieth, so the factor is one a person would choose; half is the least that reads.
    const double ratio = std::max(0.5, std::floor(fits * 20) / 20);
    return userFactor * ratio / deviceRatio;
}

void ScreenFit::restartIfTooLarge(char **originalArgv)
{
    // Set for the second start: its scale is the one that fits, whatever the screen says then.
    static const char Fitted[] = "MINGTU_SCALE_FITTED";
    if (qEnvironmentVariableIsSet(Fitted)) {
        qunsetenv(Fitted); // for the programs this one starts
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    bool userSet = false;
    const double userFactor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&userSet);
    const double running = userSet && userFactor > 0 ? userFactor : 1.0;
    const double factor = scaleFactor(screen->availableGeometry().size(), screen->devicePixelRatio(), running);
    if (factor == running)
        return;
    // The scale is read once, when the application is made, so only a new start can change it.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 6));
    qputenv(Fitted, "1");
    ::execv("/proc/self/exe", originalArgv);
    qunsetenv(Fitted); // not started again: go on at the scale there is
}
