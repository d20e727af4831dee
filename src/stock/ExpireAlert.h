#pragma once

#include "core/source/DataSource.h"

#include <QDate>

namespace orvane {

// The lots of the main stores that are about to expire (ExpireAlertForm,
// orvane-admin expiry): lot groups (store, item, lot key) that still hold
// stock and whose oldest receipt line expires before today + `months`
// months; lots already expired count too. `source` outlives it.
class ExpireAlert {
public:
    static constexpr int kDefaultMonths = 6;
    // The settings entry (section Q) that holds the number of months.
    static const QString kSettingKey;  // "ExpireAlertMonths"

    explicit ExpireAlert(DataSource& source) : source_(source) {}

    // One row per item: icode, name (display name), lots (the number of its
    // lots that count), expired (how many of them have expired),
    // first_expiry (the earliest date). Items with expired lots first, then
    // by earliest expiry. `store` 0: every store.
    RecordSet items(int months, qint64 store = 0, const QDate& today = QDate::currentDate()) const;

    // The lots of one item that count: warehouse_name, lot_no, expire_date,
    // balance, expired ("Y" once expired); earliest first.
    RecordSet lots(const QString& icode, int months, qint64 store = 0,
                   const QDate& today = QDate::currentDate()) const;

private:
    QString lotsSql(qint64 store) const;

    DataSource& source_;
};

}  // namespace orvane
