/*
 * Finds items by the display name that MySQL computes for each row, so the text searched for is
 * the text the user sees.
 */
#include "stock/ItemLookup.h"

#include "core/db/SqlText.h"
#include "stock/ItemDisplayName.h"

namespace orvane {

RecordSet ItemLookup::search(const QString& text, bool includeCancelled, int limit) const
{
    const QString name = itemDisplayNameSql(QStringLiteral("s"));
    const QString trimmed = text.trimmed();
    // The first arg() fills %1 and %2 together and leaves %3 for the limit; the search texts are
    // bound, not pasted in.
    return source_.getDataSet(
        QStringLiteral("select s.icode, %1 as name, s.cost from s_drugitems s"
                       " where s.icode<>\"\" and (%1 like ? or s.icode like ?)%2"
                       " order by name limit %3")
            .arg(name, includeCancelled ? QString() : QStringLiteral(" and s.istatus=\"Y\""))
            .arg(limit),
        {sql::likeContaining(trimmed), sql::likeStartingWith(trimmed)});
}

// No istatus filter here, so a cancelled item is found by its name too.
std::optional<ItemLookup::Item> ItemLookup::byDisplayName(const QString& displayName) const
{
    const RecordSet row = source_.getDataSet(
        QStringLiteral("select s.icode, %1 as name, s.cost from s_drugitems s where %1=? limit 1")
            .arg(itemDisplayNameSql(QStringLiteral("s"))),
        {displayName});
    if (row.isEmpty())
        return std::nullopt;
    return Item{row.asString(0), row.asString(1), row.value(2)};
}

}  // namespace orvane
