/*
 * Builds the table that ties a sub-command's name to its usage text and its handler. The handlers
 * come from the group headers included above the namespace, except the one for version, which sits
 * here. A handler receives Args and returns the exit status, or throws. Building the table only
 * stores text and function pointers, so it opens no database and reads no settings. A new command
 * needs its header included and a row added here.
 */
#include "AdminCommand.h"
#include "AmcCommand.h"
#include "DatabaseCommands.h"
#include "DbCommands.h"
#include "DemoCommand.h"
#include "DwCommands.h"
#include "ExportCommand.h"
#include "ExpiryCommand.h"
#include "HospitalCommands.h"
#include "PackageCommands.h"
#include "ReportCommands.h"
#include "ScriptCommand.h"
#include "SettingsCommands.h"
#include "SummaryCommand.h"
#include "UpgradeCommand.h"

#include "core/Version.h"

#include <iostream>

namespace orvane::admin {

namespace {
// The parameter has no name because nothing reads it: extra arguments after version are accepted
// and ignored. It must stay in the signature to fit AdminCommand::run.
int printVersion(const Args&)
{
    std::cout << "orvane-admin " << kVersionLabel << '\n';
    return 0;
}
}  // namespace

// Hands out a reference to one shared table. It stays valid until the program's static objects are
// destroyed, so callers may keep pointers to rows.
const std::vector<AdminCommand>& adminCommands()
{
    // Built on the first call and reused afterwards. The usage texts repeat by hand the options
    // that the handlers take, so an option added to or dropped from a handler must be changed here
    // too. Long texts are adjacent literals that the language joins without a separator, hence the
    // space kept at the end of a piece.
    static const std::vector<AdminCommand> commands = {
        {"version", "version", printVersion},
        {"settings",
         "settings get SECTION KEY [--secret] | settings set SECTION KEY VALUE | settings set SECTION KEY - "
         "--secret",
         runSettings},
        {"encipher", "encipher -", runEncipher},
        {"decipher", "decipher TEXT", runDecipher},
        {"db", "db create NAME | db apply-schema [--his-fixture] [--data-centre] [--portal] [--db NAME]",
         runDb},
        {"demo-data",
         "demo-data --hospital DB --unit DB [--portal DB] [--scale N] [--dw-port P] [--net-user PREFIX]",
         runDemoData},
        {"verify-ledger", "verify-ledger [--store ID] [--card main|sub|online] [--db NAME]", runVerifyLedger},
        {"expiry", "expiry [--months N] [--store ID] [--db NAME]", runExpiry},
        {"tool-passcode", "tool-passcode   (new passcode from standard input; stores its hash)",
         runToolPasscode},
        {"sql", "sql STATEMENT [--param VALUE]... [--save FILE]", runSql},
        {"serial", "serial NAME", runSerial},
        {"peek-serial", "peek-serial NAME", runPeekSerial},
        {"dw-sql", "dw-sql STATEMENT [--param V]... [--dw-host H --dw-port P --dw-user U]", runDwSql},
        {"dw-serial", "dw-serial NAME [--dw-host H --dw-port P --dw-user U]", runDwSerial},
        {"access", "access LOGIN RIGHT", runAccess},
        {"report", "report NAME [--value V]... --pdf OUT.pdf [--dw] [--db NAME]", runReport},
        {"report-load", "report-load FILE|FOLDER... [--db NAME]", runReportLoad},
        {"script", "script FILE [--dw] [--db NAME]   (questions answered no, inputs cancelled)", runScript},
        {"hospital", "hospital accept-requisition ID [--issue] [--staff NAME] [--db NAME]", runHospital},
        {"amc", "amc --department D [--month BE-YYYY-MM] [--target-months N] [--dw] [--db NAME]", runAmc},
        {"summary",
         "summary online --department D --month BE-YYYY-MM [--item ICODE] [--begin-stock] [--db NAME] "
         "[--dw-host H --dw-port P --dw-user U] | summary local --month BE-YYYY-MM [--db NAME]",
         runSummary},
        {"export", "export drug-catalog --out FILE | export claim AN --out FILE   [--db NAME]", runExport},
        {"upgrade", "upgrade [--package FILE] [--db NAME]   (FILE.sig beside FILE)", runUpgrade},
        {"package",
         "package new-key SECRET_FILE | package public-key SECRET_FILE | package sign FILE --key SECRET_FILE "
         "| "
         "package build OUT.zip [--schema DIR]",
         runPackage},
    };
    return commands;
}

}  // namespace orvane::admin
