#pragma once

#include <QString>

namespace orvane {

// Deletes every file that matches the mask ("*" and "?" in the file-name
// part; a relative mask is taken from the current folder). Folders are never
// deleted. Stops at the first file that cannot be deleted. True when the mask
// matched something and every deletion succeeded.
bool DeleteFiles(const QString& mask);

// The user's temporary folder, ending in a separator as Windows reports it,
// so that a file name can be appended directly.
QString GetTempFolder();

// Shell folders that the program uses.
enum class SpecialFolder {
    CommonAppData,  // machine-wide application data: C:/ProgramData; /var/lib on Linux
    AppData,        // the user's roaming application data (~/.config on Linux)
    LocalAppData,   // the user's local application data (~/.local/share on Linux)
    Documents,
    Desktop,
};

// The folder's path without a trailing separator; "" when the platform has none.
QString GetSpecialFolder(SpecialFolder folder);

// A file dialog's filter written as "description|pattern" pairs joined by
// "|" (patterns separated by ";"), as programs give it, in Qt's form:
// "Text|*.txt;*.csv|All|*.*" -> "Text (*.txt *.csv);;All (*.*)". A text
// without "|" is taken as a Qt filter already.
QString qtFileFilter(const QString& pairs);

}  // namespace orvane
