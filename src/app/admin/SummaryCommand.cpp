#include "SummaryCommand.h"

#include "CommandLine.h"
#include "DwCommands.h"

#include "online/DwSummaryCheckPointEditor.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <cstdio>
#include <iostream>

namespace orvane::admin {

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

int runSummary(const Args& given)
{
    Args args = given;
    const std::optional<qint64> department = takeWholeNumber(args, "department");
    const std::string month = takeOption(args, "month");
    MonthSummaryRequest request;
    request.icode = QString::fromStdString(takeOption(args, "item"));
    request.beginStock = takeFlag(args, "begin-stock");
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
    editor.open(request);
    editor.recalculateAndSave(QStringLiteral("orvane-admin"));
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", double(timer.elapsed()) / 1000.0);
    std::cout << "summary " << request.code().toStdString() << " department " << request.departmentId << ": "
              << editor.summary().lines().size() << " line(s) in " << seconds << " s\n";
    return 0;
}

}  // namespace orvane::admin
