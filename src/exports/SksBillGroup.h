#pragma once

#include "core/source/DataSource.h"
#include "core/util/UiServices.h"

#include <QDate>
#include <QDir>

namespace orvane {

// The clearing office's billing groups behind sks_csvForm: the billable
// items (active items with a bill code, and every drug of the catalogue)
// with their office group, unit and rate, exported to a file and kept in
// ds_sks_billgroup for the claim documents. The references outlive it.
class SksBillGroup {
public:
    static const QString kFile;     // "HC73519N001_Billgroup.csv"
    static const QString kSavedAt;  // "file excel save ไว้ที่ "

    SksBillGroup(DataSource& his, UiServices& ui, QDir clientFolder);

    // "นำเข้าจาก HOSxP": the billing-group rows, effective `today`.
    void import(const QDate& today);
    RecordSet& rows() { return rows_; }

    // "ส่งออก CSV" (nothing without rows): writes kFile in the client's
    // folder, then rebuilds ds_sks_billgroup from the query run again, in
    // one transaction; returns the path written ("" without rows).
    QString exportRows(const QDate& today);

private:
    DataSource& his_;
    UiServices& ui_;
    QDir clientFolder_;
    RecordSet rows_;
};

}  // namespace orvane
