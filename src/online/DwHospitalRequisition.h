#pragma once

#include "core/source/DataSource.h"
#include "core/util/SessionState.h"
#include "core/util/UiServices.h"
#include "online/DwSubStockInList.h"
#include "online/RequisitionAcceptance.h"

namespace orvane {

// The hospital store's desk for the units' requisitions, behind
// DwHospitalRequisitionForm: the requisitions units confirmed and the store
// has not issued yet, accepting one, and issuing it from a proposal of lots
// first expiry first that the staff may edit line by line. Accepting and
// issuing are RequisitionAcceptance's, the same as `orvane-admin hospital
// accept-requisition`. `dw` (the data-centre database), `session` and `ui`
// outlive the object. Server errors are DatabaseError; a refusal under the
// save's locks (a lot that no longer holds the quantity, a requisition issued
// meanwhile) is UserError and writes nothing.
class DwHospitalRequisition {
public:
    // The delivery form the unit prints when it receives the issue, too.
    static inline const QString& kReportName = DwSubStockInList::kDeliveryForm;
    static const QString kChooseFirst;  // "เลือกใบเบิกก่อน"

    DwHospitalRequisition(DataSource& dw, const SessionState& session, UiServices& ui);

    // Requisitions confirmed by their unit (approve_yn "Y") without an issue,
    // oldest first, with the unit's and the store's names.
    void showPending();
    RecordSet& requisitions() { return requisitions_; }

    // Reads the requisition's lines and proposes its issue; an id of 0
    // clears both.
    void choose(qint64 requisitionId);
    qint64 chosen() const { return chosen_; }
    // What the unit asked for: icode, product_name, qty_in, issued (the
    // proposal's sum, kept up to date by refreshShortages()), short.
    RecordSet& asked() { return asked_; }
    // The proposed issue: icode, product_name, ds_stockin_detail_id, lot_no,
    // expire_date, available, qty_out (editable), price.
    RecordSet& proposal() { return proposal_; }
    // Recomputes issued and short of the asked lines from the proposal.
    void refreshShortages();
    // "icode: asked n, issued m" per item the proposal leaves short.
    QStringList shortages() const;

    // Marks the chosen requisition accepted without issuing. False after the
    // message when none is chosen.
    bool accept();
    // Accepts and issues the proposal as edited (lines of 0 left out). The
    // issue's id, or 0 after the message when none is chosen; UserError when
    // no line is left or a quantity is below 0.
    qint64 issue();

private:
    RequisitionAcceptance::IssueLine lineAt(int row) const;

    DataSource& dw_;
    const SessionState& session_;
    UiServices& ui_;
    RequisitionAcceptance acceptance_;
    RecordSet requisitions_;
    RecordSet asked_;
    RecordSet proposal_;
    qint64 chosen_ = 0;
};

}  // namespace orvane
