/*
 * Keeps one table of named colour sets and turns the chosen row into the application's Qt style
 * and palette. applyTheme() finds the row by name and hands it to paletteOf(), which derives the
 * remaining shades from the row's two colours and its dark flag. themeNames() lists the same
 * table, so a row added there is at once both offered and applicable. "NoSkin" has a row only for
 * its name: its colours are not read.
 */
#include "core/ui/Themes.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace orvane {

namespace {

// Colours are written 0xRRGGBB; the alpha byte stays 0 because QColor's QRgb constructor ignores
// it and makes the colour opaque.
struct Theme {
    const char* name;
    QRgb window;     // window and button background
    QRgb highlight;  // selection
    // Picks light text on a darkened input background instead of near-black text on white.
    bool dark;
};

// clang-format off
const Theme kThemes[] = {
    {"Black",            0x3a3a3a, 0x5a8ad8, true},
    {"Blue",             0xd6e4f5, 0x3d7bd9, false},
    {"Caramel",          0xeadbc2, 0xb5793a, false},
    {"GlassOceans",      0xd3e7ee, 0x2e8ba8, false},
    {"iMaginary",        0xf0f0f0, 0x6a8fbf, false},
    {"Lilian",           0xf0e6f4, 0x9a5fb5, false},
    {"LiquidSky",        0xdceefa, 0x3590d8, false},
    {"LondonLiquidSky",  0xe2e8ef, 0x4a78a8, false},
    {"McSkin",           0xe8e8e8, 0x707070, false},
    {"MoneyTwins",       0xdfe8f2, 0x4f7fbf, false},
    {"Office2007Black",  0x4b4b4b, 0xf0a830, true},
    {"Office2007Blue",   0xd5e4f7, 0xf5c560, false},
    {"Office2007Green",  0xdcebd8, 0x6aa84f, false},
    {"Office2007Pink",   0xf7dfe8, 0xd06b94, false},
    {"Office2007Silver", 0xe6e9ee, 0x8aa0b8, false},
    {"Silver",           0xe4e4e4, 0x7f8ea0, false},
    {"Stardust",         0xe9e4d8, 0x8c7a5a, false},
    {"Valentine",        0xfbe3e6, 0xd03c5a, false},
    {"Xmas2008Blue",     0xd0e0f2, 0x2f64b0, false},
    {"Summer2008",       0xfaf0d2, 0xe0a020, false},
    {"DarkSide",         0x2e2e2e, 0x7a4fbf, true},
    {"Pumpkin",          0xf6e0c6, 0xe07a10, false},
    {"NoSkin",           0,        0,        false},
};
// clang-format on

QPalette paletteOf(const Theme& theme)
{
    const QColor window(theme.window);
    const QColor text = theme.dark ? QColor(0xeeeeee) : QColor(0x101010);
    // Built from the window colour so that the roles not set below, such as the bevel shades,
    // still suit the theme.
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, window);
    // darker(130) divides the brightness by 1.3: for "Black", 0x3a (58) becomes about 45, so input
    // fields look sunken.
    palette.setColor(QPalette::Base, theme.dark ? window.darker(130) : QColor(Qt::white));
    palette.setColor(QPalette::AlternateBase, theme.dark ? window.lighter(115) : window.lighter(108));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Highlight, QColor(theme.highlight));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xffffdc));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    return palette;
}

}  // namespace

const QStringList& themeNames()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QStringList names = [] {
        QStringList list;
        for (const Theme& theme : kThemes)
            list << QString::fromLatin1(theme.name);
        return list;
    }();
    return names;
}

// The name must match exactly, case included; the first matching row ends the search.
void applyTheme(const QString& name)
{
    for (const Theme& theme : kThemes) {
        if (name != QLatin1String(theme.name))
            continue;
        if (name == QLatin1String("NoSkin")) {
            QApplication::setStyle(QStyleFactory::create(QStyleFactory::keys().value(0)));
            // Asked of the style just set, so the style has to be changed before the palette.
            QApplication::setPalette(QApplication::style()->standardPalette());
            return;
        }
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(paletteOf(theme));
        return;
    }
}

}  // namespace orvane
