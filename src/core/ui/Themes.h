#pragma once

#include <QStringList>

namespace orvane {

// The names of the "Theme" command, in the order offered, and their Qt
// style and palette. "NoSkin" is the platform's own look.
const QStringList& themeNames();
inline const QString kDefaultTheme = QStringLiteral("MoneyTwins");

// Applies the theme to the whole application; an unknown name is ignored.
void applyTheme(const QString& name);

}  // namespace orvane
