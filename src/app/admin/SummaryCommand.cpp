/*
 * Recalculates and saves a month summary, either a department's or the local sub-stock's, then
 * prints its line count and the time taken. runSummary looks for "local" first because the two
 * forms take different options. Both then check the month, set up the sources, open an editor on
 * that month, and have it recalculate and save.
 */
#include "SummaryCommand.h"

#include "CommandLine.h"
#include "DwCommands.h"

#include "online/DwSummaryCheckPointEditor.h"
#include "substock/SummaryCheckPointEditor.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <cstdio>
#include <iostream>

namespace orvane::admin {

// The month stays 0 when the text does not match, so one range test refuses both a bad form and a
// bad month. "2567-02" gives {2567, 2}; "2567-2" fails the pattern, and "2567-13" matches it but
// fails the range.
std::pair<int, int> buddhistMonth(const std::string& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(QString::fromStdString(text));
    const int month = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (month < 1 || month > 12)
        throw UsageError("--month takes a Buddhist-era year and month, BE-YYYY-MM (2567-02), not '" + text +
                         "'");
    return {m.captured(1).toInt(), month};
}

namespace {

void printDone(const QString& code, const std::string& whose, std::size_t lines, qint64 elapsedMs)
{
    // Formatting into a buffer leaves the number format of std::cout unchanged; 1234 ms prints as
    // 1.23.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", double(elapsedMs) / 1000.0);
    std::cout << "summary " << code.toStdString() << whose << ": " << lines << " line(s) in " << seconds
              << " s\n";
}

// summary local --month BE-YYYY-MM: the local sub-stock's month.
int runLocalSummary(Args args)
{
    const std::string month = takeOption(args, "month");
    if (month.empty())
        throw UsageError("--month is required");
    const auto [year, monthNumber] = buddhistMonth(month);
    CommandSources sources(args);
    // The word "local" is still in the arguments, hence a count of one and not zero.
    expectPositional(args, 1);

    // The timer starts after the sources object is built, so its construction is not part of the
    // printed seconds.
    QElapsedTimer timer;
    timer.start();
    SummaryCheckPointEditor editor(sources.local(), false);
    editor.open(year, monthNumber);
    editor.recalculateAndSave(QStringLiteral("orvane-admin"));
    printDone(editor.code(), " local sub-stock", editor.summary().lines().size(), timer.elapsed());
    return 0;
}

}  // namespace

int runSummary(const Args& given)
{
    Args args = given;
    // "local" is recognised only as the first argument. "online" may follow its options, because
    // it is looked for after they have been taken out.
    if (!args.empty() && args[0] == "local")
        return runLocalSummary(args);
    const std::optional<qint64> department = takeWholeNumber(args, "department");
    const std::string month = takeOption(args, "month");
    MonthSummaryRequest request;
    request.icode = QString::fromStdString(takeOption(args, "item"));
    request.beginStock = takeFlag(args, "begin-stock");
    // An absent department is told apart from a given 0 by the optional, so only a missing one is
    // refused here.
    if (!department || month.empty())
        throw UsageError("--department and --month are required");
    request.departmentId = *department;
    std::tie(request.year, request.month) = buddhistMonth(month);
    // The arguments are checked before anything connects.
    CommandSources sources(args, true);
    expectPositional(args, 1);
    if (args[0] != "online")
        throw UsageError("unknown sub-command " + args[0]);

    QElapsedTimer timer;
    timer.start();
    SummaryProgress quiet;
    DwSummaryCheckPointEditor editor(sources.remote(), sources.local(), quiet, false);
    // The request must be complete before this call: department, year, month, item and the
    // begin-stock flag all reach the editor through it.
    editor.open(request);
    editor.recalculateAndSave(QStringLiteral("orvane-admin"));
    printDone(request.code(), " department " + std::to_string(request.departmentId),
              editor.summary().lines().size(), timer.elapsed());
    return 0;
}

}  // namespace orvane::admin
