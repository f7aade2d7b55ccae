// SkinLook: a palette whole in every role, so no colour is left to the system's theme.
#include "gui/SkinLook.h"

#include "core/SkinTable.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QWidget>

#include <algorithm>

namespace {
double lastScale = 1.0;
int designPixelSize = 0; // the application font's size before any skin enlarged it
} // namespace

QColor SkinLook::colour(const SkinTable &skin, const char *key, const QColor &fallback)
{
    const QColor c = QColor::fromString(skin.get(QLatin1String(key)));
    return c.isValid() ? c : fallback;
}

QPalette SkinLook::palette(const SkinTable &skin)
{
    // The light default is what a skin without the keys looked like on a light desktop.
    const QColor window = colour(skin, "pal_window", QColor(0xef, 0xef, 0xef));
    const QColor text = colour(skin, "pal_text", Qt::black);
    const QColor base = colour(skin, "pal_base", Qt::white);
    const QColor button = colour(skin, "pal_button", window);
    const QColor border = colour(skin, "pal_border", QColor(0xa0, 0xa0, 0xa0));
    const QColor disabled = colour(skin, "pal_disabled", QColor(0x78, 0x78, 0x78));
    QPalette p(button, window); // derives light, mid and dark from the two
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, off ? disabled : text);
        p.setColor(g, QPalette::Base, off ? window : base);
        p.setColor(g, QPalette::AlternateBase, colour(skin, "pal_alternate", base.darker(105)));
        p.setColor(g, QPalette::Text, off ? disabled : text);
        p.setColor(g, QPalette::PlaceholderText, disabled);
        p.setColor(g, QPalette::Button, button);
        p.setColor(g, QPalette::ButtonText, off ? disabled : colour(skin, "pal_buttonText", text));
        p.setColor(g, QPalette::BrightText, colour(skin, "pal_brightText", Qt::red));
        p.setColor(g, QPalette::Highlight, off ? disabled : colour(skin, "pal_highlight", QColor(0x30, 0x8c, 0xc6)));
        p.setColor(g, QPalette::HighlightedText, colour(skin, "pal_highlightText", Qt::white));
        p.setColor(g, QPalette::Link, colour(skin, "pal_link", QColor(0x00, 0x00, 0xff)));
        p.setColor(g, QPalette::LinkVisited, colour(skin, "pal_link", QColor(0x80, 0x00, 0x80)));
        p.setColor(g, QPalette::ToolTipBase, colour(skin, "pal_toolTip", QColor(0xff, 0xff, 0xdc)));
        p.setColor(g, QPalette::ToolTipText, colour(skin, "pal_toolTipText", Qt::black));
        p.setColor(g, QPalette::Mid, border);
        p.setColor(g, QPalette::Dark, border.darker(130));
        p.setColor(g, QPalette::Shadow, colour(skin, "pal_shadow", border.darker(200)));
        p.setColor(g, QPalette::Light, colour(skin, "pal_light", button.lighter(150)));
        p.setColor(g, QPalette::Midlight, button.lighter(115));
    }
    return p;
}

double SkinLook::textScale(const SkinTable &skin)
{
    bool ok = false;
    const double scale = skin.get(QStringLiteral("text_scale")).toDouble(&ok);
    return ok ? std::clamp(scale, 1.0, 2.0) : 1.0;
}

QString SkinLook::pageStyle(const SkinTable &skin)
{
    return QStringLiteral("html, body { background: %1; } body { color: %2; } #explain { background: %3; }")
        .arg(colour(skin, "page_background", Qt::white).name(),
             colour(skin, "page_text", QColor(0x1f, 0x2d, 0x3d)).name(),
             colour(skin, "page_explain", QColor(0xff, 0xf5, 0xf5)).name());
}

QEvent::Type SkinLook::skinChangeEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void SkinLook::apply()
{
    SkinTable skin;
    skin.load();
    QApplication::setPalette(palette(skin));
    lastScale = textScale(skin);
    QFont f = QApplication::font();
    if (designPixelSize == 0)
        designPixelSize = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    f.setPixelSize(int(designPixelSize * lastScale + 0.5));
    QApplication::setFont(f);
    // Told in so many words: Qt's own palette events wait for the event loop to run.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QEvent changed(skinChangeEvent());
        QCoreApplication::sendEvent(window, &changed);
    }
}

double SkinLook::appliedTextScale()
{
    return lastScale;
}
