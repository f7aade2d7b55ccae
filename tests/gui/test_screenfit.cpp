// The trainer's starting scale: the user's own while the window fits the screen's free area,
// else the largest that fits, whatever part of the ratio the platform and the user brought.
#include "gui/ScreenFit.h"

#include <QTest>

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void scaleFactor_data()
    {
        QTest::addColumn<QSize>("available"); // logical pixels, a 40 px panel taken off
        QTest::addColumn<double>("deviceRatio");
        QTest::addColumn<double>("userFactor");
        QTest::addColumn<double>("factor");
        // clang-format off
        QTest::newRow("1920x1080 at 1 fits")      << QSize(1920, 1040) << 1.0 << 1.0 << 1.0;
        QTest::newRow("2560x1440 at 2 fits")      << QSize(1280, 700)  << 2.0 << 2.0 << 2.0;
        QTest::newRow("1366x768 at 1 fits")       << QSize(1366, 728)  << 1.0 << 1.0 << 1.0;
        QTest::newRow("1920x1080 at 2 too tall")  << QSize(960, 520)   << 2.0 << 2.0 << 1.75;
        QTest::newRow("1366x768 at 2 too tall")   << QSize(683, 364)   << 2.0 << 2.0 << 1.2;
        QTest::newRow("1280x800 at 1.5")          << QSize(853, 506)   << 1.5 << 1.5 << 1.25;
        QTest::newRow("platform ratio 2, user 1") << QSize(640, 380)   << 2.0 << 1.0 << 0.625;
        QTest::newRow("smaller than the design")  << QSize(800, 560)   << 1.0 << 1.0 << 0.8;
        QTest::newRow("never below half")         << QSize(320, 200)   << 1.0 << 1.0 << 0.5;
        QTest::newRow("no free area")             << QSize()           << 1.0 << 2.0 << 2.0;
        // clang-format on
    }
    void scaleFactor()
    {
        QFETCH(QSize, available);
        QFETCH(double, deviceRatio);
        QFETCH(double, userFactor);
        QFETCH(double, factor);
        QCOMPARE(ScreenFit::scaleFactor(available, deviceRatio, userFactor), factor);
        // The window at the new factor fits the free area.
        const double ratio = deviceRatio * factor / userFactor;
        if (!available.isEmpty() && factor > 0.5) {
            QVERIFY(ScreenFit::Design.width() * ratio <= available.width() * deviceRatio + 1e-9);
            QVERIFY(ScreenFit::Design.height() * ratio <= available.height() * deviceRatio + 1e-9);
        }
    }
};

QTEST_GUILESS_MAIN(TestScreenFit)
#include "test_screenfit.moc"
