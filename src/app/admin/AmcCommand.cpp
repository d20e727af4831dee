/*
 * Prints a department's order suggestion as tab-separated text. The options are read first, then
 * CommandSources picks the local or the data-centre database, and ConsumptionSuggestion computes
 * the figures as of one date. The helpers turn the month option into that date and format the
 * averages. The run only reads unless --target-months is given.
 */
#include "AmcCommand.h"

#include "CommandLine.h"
#include "DwCommands.h"
#include "SummaryCommand.h"

#include "core/util/ThaiCalendar.h"
#include "online/ConsumptionSuggestion.h"

#include <cstdio>
#include <iostream>

namespace orvane::admin {

namespace {

QDate asOfDate(const std::string& month)
{
    const QDate today = QDate::currentDate();
    if (month.empty())
        return today;
    const auto [year, m] = buddhistMonth(month);
    const QDate first(gregorianYear(year), m, 1);
    // The current month is taken as of today, another month as of its first day. If today is 17
    // May 2024, May 2567 BE gives 2024-05-17 and March 2567 BE gives 2024-03-01.
    return first.year() == today.year() && first.month() == today.month() ? today : first;
}

std::string figure(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

int runAmc(const Args& given)
{
    Args args = given;
    const std::optional<qint64> department = takeWholeNumber(args, "department");
    const QDate asOf = asOfDate(takeOption(args, "month"));
    const std::optional<qint64> target = takeWholeNumber(args, "target-months");
    if (!department)
        throw UsageError("--department is required");
    // Takes --db, --dw and, with --dw, the server options out of args, so it must come before
    // expectPositional.
    CommandSources sources(args, false);
    expectPositional(args, 0);

    DataSource& dw = sources.active();
    // Stored only after the arguments have passed, and before the computation, so that the figures
    // below can follow the new setting. The setting remains after the run.
    if (target)
        ConsumptionSuggestion::writeTargetMonths(dw, *department, int(*target));
    ConsumptionSuggestion amc(dw, *department);
    amc.compute(asOf);

    std::cout << "department " << *department << " as of " << asOf.toString(Qt::ISODate).toStdString()
              << ", target " << amc.targetMonths() << " month(s), closed months:";
    for (const QString& period : amc.closedMonths())
        std::cout << ' ' << period.toStdString();
    std::cout << "\nicode\tmonths (* stock-out)\tAMC\tstock\tusable\tsuggested\n";
    for (const ConsumptionSuggestion::Item& item : amc.items()) {
        std::string months;
        for (const ConsumptionSuggestion::Month& m : item.months)
            months += (months.empty() ? "" : " ") + std::to_string(m.used) + (m.stockOut ? "*" : "");
        // An item without months prints "-", which keeps the column filled.
        std::cout << item.icode.toStdString() << '\t' << (months.empty() ? "-" : months) << '\t'
                  << figure(item.amc) << '\t' << item.stock << '\t' << item.usable << '\t' << item.suggested
                  << '\n';
    }
    return 0;
}

}  // namespace orvane::admin
