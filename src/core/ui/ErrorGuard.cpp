/*
 * Runs an action and turns what it throws into a message box, trying the general std::exception
 * handler last.
 */
#include "core/ui/ErrorGuard.h"

#include "core/db/DatabaseError.h"
#include "core/util/UiServices.h"
#include "core/util/UserError.h"

namespace orvane {

void runGuarded(UiServices& ui, const std::function<void()>& action)
{
    try {
        action();
    } catch (const DatabaseError& error) {
        ui.error(error.message());
    } catch (const UserError& error) {
        ui.warning(error.message());
    } catch (const std::exception& error) {
        // Read as UTF-8, which is what toStdString gives.
        ui.error(QString::fromUtf8(error.what()));
    }
}

}  // namespace orvane
