/*
 * Answers whether the signed-in user holds a right by searching the user's rights text, and
 * registers each checked name on the way. The check stores the name in the session first, and the
 * denial message is later built from that stored name. Registration runs before any decision, so a
 * name is recorded even when the database has no users yet.
 */
#include "core/source/AccessRights.h"

#include "core/data/ChangeLog.h"
#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"

namespace orvane {

bool AccessRights::checkAccessRight(const QString& accessName)
{
    session_.lastAccessRight = accessName;
    registerRight(accessName);
    if (source_.sqlInteger(QStringLiteral("select count(*) from opduser")) == 0)
        return true;
    // With no row for the login the text is empty and nothing matches. Both sides are upper-cased,
    // so "ds_stockin" is found in "[][DS_StockIn]", and a text holding "[admin]" passes for every
    // name.
    const QString rights = source_
                               .sqlString(QStringLiteral("select accessright from opduser where loginname=?"),
                                          {session_.currentLoginName})
                               .toUpper();
    return rights.contains(accessName.toUpper()) || rights.contains(QLatin1String("ADMIN"));
}

void AccessRights::registerRight(const QString& accessName)
{
    if (source_.sqlInteger(QStringLiteral("select count(*) from accessoperation where rightname=?"),
                           {accessName}) > 0)
        return;
    const QString table = QStringLiteral("accessoperation");
    // The values added below follow the order of these fields. For DS_STOCKIN the row is
    // accessname "Access_DS_STOCKIN" and rightname "DS_STOCKIN".
    ChangeLog log({FieldDef{.name = QStringLiteral("accessname"),
                            .size = 50,
                            .key = true,
                            .originTable = table,
                            .originColumn = QStringLiteral("accessname")},
                   FieldDef{.name = QStringLiteral("rightname"),
                            .size = 50,
                            .originTable = table,
                            .originColumn = QStringLiteral("rightname")}});
    Change change;
    change.kind = ChangeKind::Insert;
    change.current = {QString(QStringLiteral("Access_") + accessName), accessName};
    log.add(std::move(change));
    // A registration that fails (say, the row exists under another right
    // name) must not stop the check itself.
    if (source_.inTransaction()) {
        // Inside a transaction updateDelta throws for a row it cannot apply, so the exception is
        // dropped here; outside one it returns a count, which is ignored below.
        try {
            source_.updateDelta(log, QStringLiteral("select * from accessoperation limit 0"));
        } catch (const std::exception&) {
        }
    } else {
        source_.updateDelta(log, QStringLiteral("select * from accessoperation limit 0"));
    }
}

QString AccessRights::accessDeniedText() const
{
    // Names the most recent check of the session, so build the text before another right is
    // checked.
    return QStringLiteral("Access denied\n") + session_.lastAccessRight;
}

void AccessRights::showAccessDenied(UiServices& ui) const
{
    ui.error(accessDeniedText());
}

}  // namespace orvane
