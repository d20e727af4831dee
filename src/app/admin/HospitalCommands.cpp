#include "HospitalCommands.h"

#include "AdminDatabase.h"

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
    if (args.size() != 2 || args[0] != "accept-requisition")
        throw std::runtime_error(
            "usage: hospital accept-requisition ID [--issue] [--staff NAME] [--db NAME]");
    const qint64 id = std::stoll(args[1]);

    MysqlSession session;
    session.open(params);
    LocalSource source(session);
    const RequisitionAcceptance::Result result =
        RequisitionAcceptance(source).accept(id, QString::fromStdString(staff), issue);
    std::cout << "requisition " << id << " accepted\n";
    if (issue) {
        std::cout << "issue " << result.stockoutId << " " << result.docNo.toStdString() << ": "
                  << result.lines << " line(s)\n";
        for (const QString& shortage : result.shortages)
            std::cout << "short " << shortage.toStdString() << '\n';
    }
    return 0;
}

}  // namespace orvane::admin
