// ScreenFit: how far a window too large for its screen is scaled down, and the look at the screen.
#include "gui/ScreenFit.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <vector>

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

void ScreenFit::apply(int argc, char **argv)
{
    bool userSet = false;
    const double userFactor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&userSet);
    double factor = userSet && userFactor > 0 ? userFactor : 1.0;
    {
        // The probe takes its own copy of the arguments: it removes the Qt options it reads.
        std::vector<char *> args(argv, argv + argc);
        args.push_back(nullptr);
        int probeArgc = argc;
        QGuiApplication probe(probeArgc, args.data());
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        factor = scaleFactor(screen->availableGeometry().size(), screen->devicePixelRatio(), factor);
    }
    if (!userSet && factor == 1.0)
        return;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 6));
}
