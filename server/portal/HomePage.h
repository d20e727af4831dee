#pragma once

#include <QString>

#include <optional>

namespace orvane::portal {

// What the home page of a unit shows.
struct HomePageContent {
    QString hospitalCode;
    std::optional<QString> unitName;  // nothing: the code stands in for it
    QString programName;
    std::optional<QString> currentVersion;  // nothing: no version published
    QString newsHtml;                       // empty: no news
};

// The home page in Thai: the unit, the program's newest version, the news
// and a link to the user manual. Every value from the request is escaped.
QString renderHomePage(const HomePageContent& content);

}  // namespace orvane::portal
