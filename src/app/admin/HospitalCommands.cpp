/*
 * Accepts one requisition by its id and, with --issue, issues goods against it in the same call.
 * The options are taken before the arguments are counted, so that only the sub-command and the id
 * remain, and both are checked before the session opens.
 */
#include "HospitalCommands.h"

#include "AdminDatabase.h"
#include "CommandLine.h"

#include "core/source/LocalSource.h"
#include "online/RequisitionAcceptance.h"

#include <iostream>
#include <stdexcept>

namespace orvane::admin {

int runHospital(const Args& input)
{
    Args args = input;
    const MysqlParams params = connectionFromSettings(args);
    const bool issue = takeFlag(args, "issue");
    std::string staff = takeOption(args, "staff");
    if (staff.empty())
        staff = "orvane-admin";
    expectPositional(args, 2);
    if (args[0] != "accept-requisition")
        throw UsageError("unknown sub-command " + args[0]);
    const qint64 id = wholeNumber(args[1], "the requisition id");

    MysqlSession session;
    session.open(params);
    LocalSource source(session);
    const RequisitionAcceptance::Result result =
        RequisitionAcceptance(source).accept(id, QString::fromStdString(staff), issue);
    std::cout << "requisition " << id << " accepted\n";
    // The issue's fields are printed only when an issue was asked for. Shortages follow one per
    // line and do not change the exit status, which stays 0.
    if (issue) {
        std::cout << "issue " << result.stockoutId << " " << result.docNo.toStdString() << ": "
                  << result.lines << " line(s)\n";
        for (const QString& shortage : result.shortages)
            std::cout << "short " << shortage.toStdString() << '\n';
    }
    return 0;
}

}  // namespace orvane::admin
