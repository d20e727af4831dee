#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"
#include "exports/ClaimDocument.h"

#include <QDateTime>
#include <QDir>

#include <optional>

namespace orvane {

// The inpatient claim export behind sksExportForm: an admission, its
// pre-authorisation (ds_sks_ppa), the rows of its claim document and the
// document itself, saved in the client's folder. Every step takes the typed
// admission number. The references outlive the object.
class SksExport {
public:
    static const QString kNeedPpa;   // "ระบุ ข้อมูล ppa ก่อน"
    static const QString kPpaSaved;  // "Done !!! "
    static const QString kSavedAt;   // "file save ไว้ที่ "

    SksExport(DataSource& his, const SessionState& session, UiServices& ui, QDir clientFolder);

    // "แสดงข้อมูล": the admission and its PPA row; a new row with `an` set
    // when it has none.
    void showAdmission(const QString& an);
    RecordSet& admission() { return admission_; }
    RecordSet& ppa() { return ppa_; }

    // "บันทึก PPA": posts and writes the PPA row.
    void savePpa();

    // "แสดงค่า": the IPADT, IPDxOP and invoice rows.
    void showValues(const QString& an);
    RecordSet& ipadt() { return ipadt_; }
    RecordSet& ipdxop() { return ipdxop_; }
    RecordSet& invoices() { return invoices_; }
    // The items of the invoice in that row of invoices().
    void showInvoiceItems(int invoiceRow);
    RecordSet& items() { return items_; }

    // "Export": the claim document of the admission as of `now`, saved as
    // <hospital code>-CIPN-<AN>-<yyyymmddhhmmss>.xml; returns its text for
    // the log, nullopt (after the message) without a PPA reply number.
    std::optional<QString> exportDocument(const QString& an, const QDateTime& now);

    // The claim document of an admission from its saved PPA row, for
    // orvane-admin; throws UserError (kNeedPpa) without a reply number.
    static ClaimDocument savedClaim(DataSource& his, const SessionState& session, const QString& an,
                                    const QDateTime& now);

private:
    DataSource& his_;
    const SessionState& session_;
    UiServices& ui_;
    QDir clientFolder_;
    QString an_;
    RecordSet admission_;
    RecordSet ppa_;
    RecordSet ipadt_;
    RecordSet ipdxop_;
    RecordSet invoices_;
    RecordSet items_;
};

}  // namespace orvane
