#pragma once

#include <QDate>
#include <QString>

namespace orvane {

class UiServices;

// A document date more than a year from today is most often a slip (a
// Gregorian year, a wrong digit), and a document dated there drops out of
// the lists, which show recent days: it looks lost. Editors call this on
// save and save only when it answers true.
namespace DocumentDate {

// %1: the date as day/month/Buddhist-era year.
extern const QString kFarFromToday;

// True when the date is within a year of today (or not set), or the user
// confirms it.
bool confirm(const QDate& date, UiServices& ui, const QDate& today = QDate::currentDate());

}  // namespace DocumentDate

}  // namespace orvane
