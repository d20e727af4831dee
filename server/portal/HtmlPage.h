#pragma once

#include <QString>

namespace orvane::portal {

// A whole HTML document (UTF-8, Thai fonts first) around a body fragment;
// the title is escaped here, the body is taken as it is.
QString htmlPage(const QString& title, const QString& body);

}  // namespace orvane::portal
