/*
 * Applies a signed definition package to the database and reports what changed. The package comes
 * from --package or is downloaded, its signature is checked, and only then are its definitions
 * read. All of this happens before the session opens, so a package that fails a step leaves the
 * database untouched.
 */
#include "UpgradeCommand.h"

#include "AdminDatabase.h"
#include "ConsoleUiServices.h"

#include "core/Version.h"
#include "core/source/LocalSource.h"
#include "core/util/DeploymentSettings.h"
#include "maintenance/DefinitionPackage.h"
#include "maintenance/PackageDownload.h"
#include "maintenance/PackageSignature.h"
#include "maintenance/ServiceClient.h"
#include "maintenance/StructureUpgrade.h"

#include <iostream>
#include <stdexcept>

namespace orvane::admin {

int runUpgrade(const Args& input)
{
    Args args = input;
    const std::string file = takeOption(args, "package");
    const MysqlParams params = connectionFromSettings(args);
    expectPositional(args, 0);

    // The deployment settings supply both the address of the download service and the public key
    // for the signature check.
    const DeploymentSettings deployment = DeploymentSettings::load();
    const QString programName = QString::fromLatin1(kProgramName);
    SignedFile package;
    // A package given by file skips the download but goes through the same signature check. A
    // download that yields nothing ends the run with an exception.
    if (!file.empty()) {
        package = readSigned(argText(file));
    } else {
        const auto downloaded = downloadSigned(ServiceClient(deployment.serviceBaseUrl()),
                                               DefinitionPackage::fileName(programName));
        if (!downloaded)
            throw std::runtime_error("Error Can not download file Check Internet Connection ");
        package = *downloaded;
    }
    // Nothing of the package is used before its signature holds.
    PackageSignature::check(package.name, package.content, package.signature, deployment.packagePublicKey());
    // A signature that does not hold ends the run by an exception from the check above, so this
    // line sees only content that passed.
    const DefinitionPackage definitions = DefinitionPackage::read(package.content);

    MysqlSession session;
    session.open(params);
    LocalSource source(session);
    ConsoleUiServices ui;
    // The steps are the window's memo; a script wants what changed.
    const UpgradeResult result = StructureUpgrade(source, ui, [](const QString&) {}).run(definitions);
    for (const QString& change : result.changes)
        std::cout << change.toStdString() << '\n';
    std::cout << result.changes.size() << " changes, " << result.importedRows << " rows imported, "
              << result.failures.size() << " failed\n";
    for (const QString& failure : result.failures)
        std::cerr << "failed: " << failure.toStdString() << '\n';
    // Failures are collected in the result and listed on standard error, apart from the changes on
    // standard output. A single failure gives status 1 even when other changes were made, so a
    // script should read both.
    return result.failures.isEmpty() ? 0 : 1;
}

}  // namespace orvane::admin
