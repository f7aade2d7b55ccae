// Tests of the shipped skin: every key the windows read names a usable picture, sound, colour or text.
#include "core/SkinTable.h"
#include "gui/SkinLook.h"
#include "gui/SkinPicture.h"
#include "platform/Gbk.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstdlib>

namespace {

struct Picture
{
    const char *key;
    int width;
    int height;
};

// Every picture key with the size of the image that shows it.
const Picture Pictures[] = {
    // answer buttons, normal and hover/chosen
    {"a.png", 59, 45},
    {"a0.png", 59, 45},
    {"b.png", 59, 45},
    {"b0.png", 59, 45},
    {"c.png", 59, 45},
    {"c0.png", 59, 45},
    {"d.png", 59, 45},
    {"d0.png", 59, 45},
    {"cuo.png", 59, 45},
    {"cuo0.png", 59, 45},
    {"dui.png", 59, 45},
    {"dui0.png", 59, 45},
    // top bar, normal, hover and pressed
    {"ima_sunxu", 77, 77},
    {"ima_sunxu0", 77, 77},
    {"ima_sunxuDown", 77, 77},
    {"ima_chuji", 82, 80},
    {"ima_chuji0", 82, 80},
    {"ima_chujiDown", 82, 80},
    {"ima_nanti", 77, 77},
    {"ima_nantiMove", 77, 77},
    {"ima_nantiDown", 77, 77},
    {"ima_ima_monikaoshi", 77, 77},
    {"ima_ima_monikaoshiMove", 77, 77},
    {"ima_ima_monikaoshiDown", 77, 77},
    {"ima_cuowuji", 77, 77},
    {"ima_cuowuji_m", 77, 77},
    {"ima_cuowuji_d", 77, 77},
    {"Ima_tiku", 77, 77},
    {"Ima_tiku_m", 77, 77},
    {"Ima_tiku_d", 77, 77},
    {"img_lishi", 77, 77},
    {"img_lishi_m", 77, 77},
    {"img_lishi_d", 77, 77},
    {"img_shezhi", 77, 77},
    {"img_shezhi_m", 77, 77},
    {"img_shezhi_d", 77, 77},
    {"imgzhuozhe", 77, 77},
    {"imgzhuozhe_m", 77, 77},
    {"imgzhuozhe_d", 77, 77},
    {"close.png", 43, 43},
    {"close0.png", 43, 43},
    // window backgrounds of the four modes
    {"PIFU_shunxu", 960, 594},
    {"PIFU_chubulianxi", 960, 594},
    {"PIFU_nantilianxi", 960, 594},
    {"PIFU_kaoshi", 960, 594},
    // menu image of the full-simulation exam
    {"moni_close", 91, 65},
};

// Cell states of the exam grid: 1 wrong after hand-in, 2 answered, 3 not answered, 4 current.
const char *const CellStates[] = {"moni_d1", "moni_d2", "moni_d3", "moni_d4"};
const char *const ColourParts[] = {"_fon", "_pen", "_br"};

const char *const Texts[] = {"str_xuanze", "str_panduan", "lblS_name", "lblS_xingbie", "lblS_yuanyin", "lblS_chexing"};

const char *const SoundKey = "shengyintexiao";

// The colours of every window and of the question page, and the text size (our own keys).
const char *const LookKeys[] = {
    "pal_window",      "pal_text",      "pal_base",          "pal_alternate", "pal_button",  "pal_border",
    "pal_disabled",    "pal_highlight", "pal_highlightText", "pal_link",      "pal_brightText", "pal_toolTip", "pal_toolTipText",
    "page_background", "page_text",     "page_explain",      "text_scale",    "tile_face",   "tile_faceBottom",
    "tile_stroke",     "tile_caption",  "tile_captionHover", "close_ink"};

// The shipped skins, the default first.
const char *const SkinFiles[] = {"皮肤.ini", "皮肤_夜间.ini", "皮肤_高对比度.ini"};

QSet<QString> allKeys()
{
    QSet<QString> keys;
    for (const Picture &p : Pictures)
        keys << QLatin1String(p.key);
    for (const char *state : CellStates)
        for (const char *part : ColourParts)
            keys << QLatin1String(state) + QLatin1String(part);
    for (const char *text : Texts)
        keys << QLatin1String(text);
    keys << QLatin1String(SoundKey);
    for (const char *key : LookKeys)
        keys << QLatin1String(key);
    return keys;
}

QString skinPath()
{
    return Fixture::dataDir() + QStringLiteral("/皮肤.ini");
}

QString skinPath(const QString &file)
{
    return Fixture::dataDir() + QLatin1Char('/') + file;
}

// WCAG's contrast ratio of two colours, 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A file named by the skin, as the program finds it from its folder.
QString resolve(const QString &value)
{
    return QDir(Fixture::dataDir()).filePath(value);
}

// Windows colour value 0x00BBGGRR → perceived brightness 0..255.
double brightness(int bgr)
{
    const int r = bgr & 0xff, g = (bgr >> 8) & 0xff, b = (bgr >> 16) & 0xff;
    return 0.299 * r + 0.587 * g + 0.114 * b;
}

} // namespace

class TestSkin : public QObject
{
    Q_OBJECT

    SkinTable skin;

    int colour(const QString &key) const { return skin.get(key).toInt(nullptr, 10); }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(skinPath()), qPrintable(skinPath()));
        skin.load(skinPath());
    }

    // A mistyped key, a blank before "=" or a line too long for the reader would leave a
    // window without its picture: every line is a known key in the exact form.
    void everyLineIsAKnownKey_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *file : SkinFiles)
            QTest::newRow(file) << QString::fromUtf8(file);
    }
    // Every shipped skin is complete: each has every key.
    void everyLineIsAKnownKey()
    {
        QFETCH(QString, file);
        SkinTable skin;
        skin.load(skinPath(file));
        QFile f(skinPath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QSet<QString> known = allKeys();
        const QRegularExpression form(QStringLiteral("^([^\\s=\"]+)=\"([^\"]*)\"$"));
        QSet<QString> seen;
        for (QByteArray line : f.readAll().split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            QVERIFY2(line.size() <= 199, line.constData());
            const QString text = Gbk::decode(line);
            if (text.isEmpty() || text.startsWith(QLatin1Char(';'))) {
                QVERIFY2(!text.contains(QLatin1Char('=')), qPrintable(text)); // a note must define nothing
                continue;
            }
            const auto m = form.match(text);
            QVERIFY2(m.hasMatch(), qPrintable(text));
            QVERIFY2(known.contains(m.captured(1)), qPrintable(QStringLiteral("unknown key ") + m.captured(1)));
            QVERIFY2(!seen.contains(m.captured(1)), qPrintable(QStringLiteral("twice: ") + m.captured(1)));
            seen << m.captured(1);
        }
        QCOMPARE(seen, known);
        QCOMPARE(skin.used(), int(known.size()));
    }

    void pictures_data()
    {
        // clang-format off
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSize>("size");
        for (const char *file : SkinFiles)
            for (const Picture &p : Pictures)
                QTest::addRow("%s %s", file, p.key) << QString::fromUtf8(file) << QString::fromLatin1(p.key) << QSize(p.width, p.height);
        // clang-format on
    }
    void pictures()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        QFETCH(QSize, size);
        SkinTable skin;
        skin.load(skinPath(file));
        const QString value = skin.get(key);
        QVERIFY2(value != QLatin1String("null"), "key missing");
        // Relative and inside the program folder, so the folder can be moved or copied whole.
        QVERIFY2(QDir::isRelativePath(value) && !value.contains(QLatin1String("..")), qPrintable(value));
        const QImage image(resolve(value));
        QVERIFY2(!image.isNull(), qPrintable(resolve(value) + QStringLiteral(" does not load")));
        QCOMPARE(image.size(), size);
        // Its twin for screens of 1.5 and 2 device pixels a pixel, drawn from the same source.
        const QString twin = SkinPicture::fileFor(resolve(value), 2);
        QVERIFY2(twin != resolve(value), qPrintable(twin));
        QCOMPARE(QImage(twin).size(), size * 2);
        const QImage read = SkinPicture::read(resolve(value), 2);
        QCOMPARE(read.devicePixelRatio(), 2.0);
        QCOMPARE(read.deviceIndependentSize(), QSizeF(size));
        QCOMPARE(SkinPicture::fileFor(resolve(value), 1), resolve(value));
    }

    // Each skin's colours read well: the text against the window and the page at least 7 : 1
    // (WCAG AAA), 夜间 dark, 高对比度 black on white with its text larger, the default light.
    void look_data()
    {
        // clang-format off
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("largeText");
        QTest::addColumn<double>("accents"); // the least contrast of the warning red and the note blue
        QTest::newRow("默认")     << QStringLiteral("皮肤.ini")          << false << false << 3.0; // pure red and blue on grey, as designed
        QTest::newRow("夜间")     << QStringLiteral("皮肤_夜间.ini")     << true  << false << 7.0;
        QTest::newRow("高对比度") << QStringLiteral("皮肤_高对比度.ini") << false << true  << 7.0;
        // clang-format on
    }
    void look()
    {
        QFETCH(QString, file);
        QFETCH(bool, dark);
        QFETCH(bool, largeText);
        QFETCH(double, accents);
        SkinTable skin;
        skin.load(skinPath(file));
        for (const char *key : LookKeys) {
            if (QByteArray(key) != "text_scale")
                QVERIFY2(QColor::fromString(skin.get(QLatin1String(key))).isValid(), key);
        }
        const QPalette p = SkinLook::palette(skin);
        QVERIFY(contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)) >= 7);
        QVERIFY(contrast(p.color(QPalette::Text), p.color(QPalette::Base)) >= 7);
        QVERIFY(contrast(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)) >= 3);
        QVERIFY(contrast(p.color(QPalette::BrightText), p.color(QPalette::Window)) >= accents);
        QVERIFY(contrast(p.color(QPalette::Link), p.color(QPalette::Window)) >= accents);
        QVERIFY(contrast(SkinLook::colour(skin, "page_text", {}), SkinLook::colour(skin, "page_background", {})) >= 7);
        QCOMPARE(p.color(QPalette::Window).lightness() < 80, dark);
        QCOMPARE(p.color(QPalette::Base).lightness() < 80, dark);
        QCOMPARE(SkinLook::textScale(skin) > 1, largeText);
        if (largeText) {
            QCOMPARE(p.color(QPalette::Window), QColor(Qt::white));
            QCOMPARE(p.color(QPalette::WindowText), QColor(Qt::black));
        }
    }

    // The answer sound: a 16-bit PCM WAV of 0.1 to 0.2 s, audible but soft, without a hard edge.
    void sound()
    {
        const QString value = skin.get(QLatin1String(SoundKey));
        QVERIFY(QDir::isRelativePath(value));
        QFile f(resolve(value));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const QByteArray wav = f.readAll();
        QVERIFY(wav.size() > 44);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(wav.size() - 8));
        QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));

        int channels = 0, rate = 0, bits = 0, format = 0;
        QByteArray samples;
        for (int at = 12; at + 8 <= wav.size();) {
            const QByteArray id = wav.mid(at, 4);
            const int size = int(qFromLittleEndian<quint32>(wav.constData() + at + 4));
            QVERIFY2(at + 8 + size <= wav.size(), "chunk runs past the end");
            const char *body = wav.constData() + at + 8;
            if (id == "fmt ") {
                format = qFromLittleEndian<quint16>(body);
                channels = qFromLittleEndian<quint16>(body + 2);
                rate = int(qFromLittleEndian<quint32>(body + 4));
                bits = qFromLittleEndian<quint16>(body + 14);
            } else if (id == "data") {
                samples = QByteArray(body, size);
            }
            at += 8 + size + (size & 1);
        }
        QCOMPARE(format, 1);
        QCOMPARE(bits, 16);
        QVERIFY(channels == 1 || channels == 2);
        QVERIFY(rate >= 8000);
        const int frames = int(samples.size()) / (2 * channels);
        QVERIFY(frames > 0);
        const double seconds = double(frames) / rate;
        QVERIFY2(seconds >= 0.1 && seconds <= 0.2, qPrintable(QString::number(seconds)));

        int peak = 0;
        for (int i = 0; i + 1 < samples.size(); i += 2)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(samples.constData() + i))));
        QVERIFY2(peak > 32767 / 20 && peak < 32767 / 2, qPrintable(QString::number(peak)));
        const auto sampleAt = [&](int i) {
            return std::abs(int(qFromLittleEndian<qint16>(samples.constData() + 2 * i)));
        };
        QVERIFY(sampleAt(0) < 100);
        QVERIFY(sampleAt(samples.size() / 2 - 1) < 100);
    }

    void colours_data()
    {
        // clang-format off
        QTest::addColumn<QString>("state");
        for (const char *state : CellStates)
            QTest::newRow(state) << QString::fromLatin1(state);
        // clang-format on
    }
    // Decimal Windows colour values, and a cell number that stands out from its fill.
    void colours()
    {
        QFETCH(QString, state);
        for (const char *part : ColourParts) {
            const QString value = skin.get(state + QLatin1String(part));
            bool ok = false;
            const int v = value.toInt(&ok, 10);
            QVERIFY2(ok && v >= 0 && v <= 0xffffff, qPrintable(state + QLatin1String(part) + QLatin1Char('=') + value));
        }
        const double contrast = std::abs(brightness(colour(state + QLatin1String("_fon")))
                                         - brightness(colour(state + QLatin1String("_br"))));
        QVERIFY2(contrast > 90, qPrintable(QString::number(contrast)));
    }

    // The four cell states must be told apart at a glance: no two share a fill.
    void cellStatesDiffer()
    {
        QSet<int> fills;
        for (const char *state : CellStates)
            fills << colour(QLatin1String(state) + QLatin1String("_br"));
        QCOMPARE(fills.size(), 4);
    }

    void texts_data()
    {
        // clang-format off
        QTest::addColumn<QString>("key");
        for (const char *text : Texts)
            QTest::newRow(text) << QString::fromLatin1(text);
        // clang-format on
    }
    void texts()
    {
        QFETCH(QString, key);
        const QString value = skin.get(key);
        QVERIFY(value != QLatin1String("null"));
        QVERIFY(!value.trimmed().isEmpty());
        // Shipped as GBK: a UTF-8 file would read back as replacement characters.
        QVERIFY2(!value.contains(QChar::ReplacementCharacter), qPrintable(value));
    }

    void dataPictures_data()
    {
        // clang-format off
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        // The verdict pictures share one 137 × 131 image; the placeholder goes into the page.
        QTest::newRow("right") << QStringLiteral("mingtudata/select.png") << QSize(137, 131);
        QTest::newRow("right later") << QStringLiteral("mingtudata/gantan.png") << QSize(137, 131);
        QTest::newRow("wrong") << QStringLiteral("mingtudata/fileclose.png") << QSize(137, 131);
        QTest::newRow("no picture") << QStringLiteral("mingtudata/imgnull.jpg") << QSize();
        // clang-format on
    }
    void dataPictures()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        const QImage image(resolve(file));
        QVERIFY2(!image.isNull(), qPrintable(resolve(file)));
        if (size.isValid())
            QCOMPARE(image.size(), size);
    }
};

QTEST_MAIN(TestSkin)
#include "test_skin.moc"
