#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// Splits an SQL script into its statements at the ";" that end them, leaving
// alone semicolons inside quotes, back-quoted names and comments. Comment-only
// and empty pieces are dropped.
QStringList splitSqlScript(const QString& script);

}  // namespace orvane
