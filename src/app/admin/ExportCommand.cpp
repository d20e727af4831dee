/*
 * Writes either the drug catalogue or the claim document of one admission to the file named by
 * --out. runExport checks the output name and the kind of export before it sets up the data
 * sources, then hands the local source to the function for that kind. Each of the two prints its
 * summary line after the write.
 */
#include "ExportCommand.h"

#include "CommandLine.h"
#include "DwCommands.h"

#include "core/data/TableFile.h"
#include "core/util/WriteFile.h"
#include "exports/DrugCatalog.h"
#include "exports/SksExport.h"

#include <QDateTime>

#include <iostream>

namespace orvane::admin {

namespace {

int exportDrugCatalog(DataSource& his, const QString& out)
{
    const RecordSet rows = DrugCatalog::catalogQuery(his);
    TableFile::write(out, rows, TableFile::fieldColumns(rows));
    std::cout << "drug-catalog: " << rows.rowCount() << " drug(s) written to " << out.toStdString() << '\n';
    return 0;
}

int exportClaim(DataSource& his, const QString& an, const QString& out)
{
    const RecordSet unit =
        his.getDataSet(QStringLiteral("select hospitalcode, hospitalname from opdconfig limit 1"));
    SessionState session;
    // opdconfig may return no row; the code and name are then empty strings and the claim is still
    // built.
    session.hospitalCode = unit.isEmpty() ? QString() : unit.value(u"hospitalcode").toString();
    session.hospitalName = unit.isEmpty() ? QString() : unit.value(u"hospitalname").toString();
    const ClaimDocument document = SksExport::savedClaim(his, session, an, QDateTime::currentDateTime());
    writeFileBytes(out, document.bytes());
    std::cout << "claim " << an.toStdString() << ": " << document.bytes().size() << " bytes written to "
              << out.toStdString() << " (MD5 " << document.digest().toStdString() << ")\n";
    return 0;
}

}  // namespace

int runExport(const Args& given)
{
    Args args = given;
    const QString out = QString::fromStdString(takeOption(args, "out"));
    if (out.isEmpty())
        throw UsageError("--out FILE is required");
    if (args.empty())
        throw UsageError("export drug-catalog or export claim AN");
    // Only --out has been taken at this point, so the kind must stand before any connection
    // option.
    const std::string what = args[0];
    if (what != "drug-catalog" && what != "claim")
        throw UsageError("unknown export " + what);
    CommandSources sources(args);
    // A claim needs the admission number as a second argument, and the count is checked here so
    // that args[1] exists when it is read below.
    expectPositional(args, what == "claim" ? 2 : 1);
    if (what == "claim")
        return exportClaim(sources.local(), QString::fromStdString(args[1]), out);
    return exportDrugCatalog(sources.local(), out);
}

}  // namespace orvane::admin
