#pragma once

#include "core/source/DataSource.h"

#include <QDate>

#include <map>
#include <vector>

namespace orvane::demo {

struct DemoOptions {
    int scale = 0;  // 0: the hand-made demo; N: a large generated data set (N x 500 items, 24 months)
    QDate today = QDate::currentDate();
    QString userPassword;  // password of the demo users of the unit
    // Where the unit finds its data centre (the portal's hospital_host row).
    QString dwHost = QStringLiteral("127.0.0.1");
    int dwPort = 0;
    QString netUser;
};

// Fills realistic demo data: one hospital's data-centre database (stores,
// three primary care units, items, main-stock receipts and issues to the
// units with their card lines, receipts of those issues, period summaries)
// and the HIS database of its first unit (users, identity, items, patients,
// months of dispensing). The same seed gives the same data.
class DemoData {
public:
    explicit DemoData(DemoOptions options);

    void fillHospital(DataSource& dw);
    void fillUnit(DataSource& his);
    // After both: closes the first unit's past months with the period
    // summary's own computation over the hospital's documents and the unit's
    // dispensing, locks all but the latest, and issues to the unit's service
    // points since it.
    void closeMonths(DataSource& dw, DataSource& his);
    void fillPortal(DataSource& portal);

    struct ItemRow {
        QString icode, name, strength, units, dosageform, mainUnit;
        int perMainUnit;
        double cost;
        bool drug;
        int dailyUse;
    };
    struct Dispensing {
        QString icode;
        QString hn;
        int qty;
        QDateTime at;
        bool rxTime;  // the HIS recorded rxdate/rxtime
    };

private:
    struct Lot {
        qint64 id;
        QString icode;
        QString lotNo;
        QDate expire;
        double inPrice;
        int remaining;
    };
    struct UnitLot {  // one received line of a unit
        qint64 substockinDetailId;
        qint64 stockinDetailId;
        QString icode, lotNo;
        QDate expire;
        double inPrice;
        int qty;
        QDate received;
    };

    void fillReference(DataSource& dw);
    void receiveIntoMainStore(DataSource& dw, const QDate& date, int round);
    void issueToUnit(DataSource& dw, int departmentId, const QDate& date, bool received, int round);
    void fillUnitSetup(DataSource& dw, int departmentId);
    void receiveFromElsewhere(DataSource& dw, int departmentId, const QDate& date);
    void issueToServicePoint(DataSource& dw, int departmentId, const QDate& date, const QString& receiver,
                             std::size_t firstLot);

    DemoOptions options_;
    std::vector<ItemRow> items_;
    std::vector<Dispensing> dispensing_;
    std::vector<QString> hns_;
    std::map<QString, std::vector<Lot>> lots_;  // by item, in order of receipt
    std::map<int, std::vector<UnitLot>> unitLots_;
    std::map<QString, int> carried_;  // unit receipt line -> balance of the last summary
    std::vector<QDate> closedMonths_;
    int months_;
};

}  // namespace orvane::demo
