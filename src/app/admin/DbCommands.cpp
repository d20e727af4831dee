/*
 * Creates databases, applies the schema files and checks the stock card ledgers. runDb passes the
 * arguments after the sub-command's name to createDatabase or applySchema, which parse them on
 * their own copy. runVerifyLedger chooses the card books to check, prints what LedgerVerifier
 * finds in each and turns the count of unexplained breaks into the exit status.
 */
#include "DbCommands.h"

#include "AdminDatabase.h"

#include "core/db/SchemaFiles.h"
#include "core/source/LocalSource.h"
#include "stock/LedgerVerifier.h"

#include <iostream>
#include <stdexcept>
#include <vector>

namespace orvane::admin {

namespace {

int createDatabase(Args args)
{
    MysqlParams params = connectionFromSettings(args);
    expectPositional(args, 1);
    const QString name = QString::fromStdString(args[0]);
    // The name is placed between backticks in the statement below, where a backtick inside it
    // would end the quoting. An empty name is refused as well.
    if (name.isEmpty() || name.contains(u'`'))
        throw std::runtime_error("not a database name: " + args[0]);
    // Connects without a default database, since the one in the settings may not exist yet. This
    // also means that --db has no effect on create.
    params.database.clear();
    MysqlSession session;
    session.open(params);
    // IF NOT EXISTS makes a repeated run succeed; a database that is already there keeps its own
    // character set.
    session.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` DEFAULT CHARACTER SET tis620 "
                                   "COLLATE tis620_thai_ci")
                        .arg(name));
    return 0;
}

// The HIS base tables, the system's tables with their reference rows, and
// with --his-fixture the HIS tables the system reads (tests and the demo).
int applySchema(Args args)
{
    const MysqlParams params = connectionFromSettings(args);
    const bool hisFixture = takeFlag(args, "his-fixture");
    const bool dataCentre = takeFlag(args, "data-centre");
    const bool portal = takeFlag(args, "portal");
    expectPositional(args, 0);
    MysqlSession session;
    session.open(params);
    const auto files = schemaFiles(schemaDir(), SchemaSelection{hisFixture, dataCentre, portal});
    // Files run in the order schemaFiles returns them. An exception ends the command with the
    // earlier files already applied.
    for (const auto& file : files)
        runSqlFile(session, file);
    return 0;
}

}  // namespace

int runDb(const Args& args)
{
    if (args.empty())
        throw UsageError();
    // Building the range from begin() + 1 relies on the check above that args is not empty.
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "create")
        return createDatabase(rest);
    if (args[0] == "apply-schema")
        return applySchema(rest);
    throw UsageError("unknown db command: " + args[0]);
}

int runVerifyLedger(const Args& input)
{
    Args args = input;
    const std::optional<qint64> store = takeWholeNumber(args, "store");
    const std::string card = takeOption(args, "card");
    const MysqlParams params = connectionFromSettings(args);
    expectPositional(args, 0);

    MysqlSession session;
    session.open(params);
    LocalSource source(session);
    // Pointers to the card books that the CardBook functions return by reference; nothing here
    // owns them.
    std::vector<const CardBook*> books;
    if (card.empty() || card == "main")
        books.push_back(&CardBook::mainStock());
    // Without --card both the main book and one sub-stock book are checked. The sub-stock book is
    // the online one if ds_substockcard holds at least one IN line, else the local one. With
    // --card sub or online the name decides and no count is queried.
    if (card.empty() || card == "sub" || card == "online") {
        // Only the online card has receipt lines: local sub-stock receipts
        // write none. That tells which lot identity the card uses.
        const bool online =
            card == "online" || (card.empty() && source.sqlInteger("select count(*) from ds_substockcard "
                                                                   "where inv_type=\"IN\"") > 0);
        books.push_back(online ? &CardBook::onlineSubStock() : &CardBook::subStock());
    }
    // Reached with an empty list only when --card has some other value, because an absent --card
    // adds two books.
    if (books.empty())
        throw UsageError("--card is main, sub or online");

    int damaged = 0;
    int explained = 0;
    for (const CardBook* book : books) {
        for (const auto& b : LedgerVerifier(source, *book).verify(store)) {
            std::cout << book->table.toStdString() << " line " << b.lineId;
            if (b.previousLineId)
                std::cout << " (after line " << *b.previousLineId << ")";
            std::cout << " store " << b.store << " item " << b.icode.toStdString();
            if (!b.lot.isEmpty())
                std::cout << " lot " << b.lot.toStdString();
            std::cout << ": " << b.what.toStdString();
            if (b.explained()) {
                std::cout << " — " << b.cause.toStdString();
                ++explained;
            } else {
                std::cout << " — UNEXPLAINED";
                ++damaged;
            }
            std::cout << '\n';
        }
        // A separate pass over the same book. These findings are printed but enter neither count,
        // so they do not change the exit status.
        for (const auto& lot : LedgerVerifier(source, *book).negativeLots(store))
            std::cout << book->table.toStdString() << " store " << lot.store << " item "
                      << lot.icode.toStdString() << " lot " << lot.lot.toStdString()
                      << ": issues drove the lot below zero (from line " << lot.firstLineId << ", lowest "
                      << lot.lowest << ") — finding\n";
    }
    std::cout << damaged << " unexplained break(s), " << explained << " explained by the card rules\n";
    // Explained breaks alone still succeed: 0 unexplained and 3 explained exit with 0, while a
    // single unexplained break exits with 1.
    return damaged == 0 ? 0 : 1;
}

}  // namespace orvane::admin
