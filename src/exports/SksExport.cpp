/*
 * Gathers an inpatient claim's rows for display and writes the claim document. showAdmission loads
 * the PPA row that savePpa and exportDocument then work on, so it has to run first; in the same
 * way showInvoiceItems picks from the invoices that showValues loaded. savedClaim keeps no such
 * state: it reads the PPA row from the database, then shares the reply-number check and the
 * document builder with exportDocument.
 */
#include "exports/SksExport.h"

#include "core/data/ValueText.h"
#include "core/util/BusyGuard.h"
#include "core/util/UserError.h"
#include "core/util/WriteFile.h"
#include "exports/ClaimDocument.h"
#include "exports/ClaimQueries.h"

namespace orvane {

const QString SksExport::kNeedPpa = QStringLiteral("ระบุ ข้อมูล ppa ก่อน");
const QString SksExport::kPpaSaved = QStringLiteral("Done !!! ");
const QString SksExport::kSavedAt = QStringLiteral("file save ไว้ที่ ");

namespace {

// The row's own number must equal the requested one, so a PPA row loaded for one admission cannot
// lend its code to another typed later. A code of nothing but spaces counts as missing.
bool hasReplyNumber(const RecordSet& ppa, const QString& an)
{
    return !ppa.isEmpty() && ppa.value(u"an").toString() == an &&
           !ppa.value(u"ppa_code").toString().trimmed().isEmpty();
}

ClaimDocument claimDocument(DataSource& his, const SessionState& session, const QString& an,
                            const RecordSet& ppa, const QDateTime& now)
{
    ClaimContent content = claim::readContent(his, an);
    content.hospitalCode = session.hospitalCode;
    content.hospitalName = session.hospitalName;
    content.effectiveTime = now;
    content.authCode = ppa.value(u"ppa_code").toString();
    content.authDateTime = ppa.value(u"ppa_datetime").toDateTime();
    return ClaimDocument(content);
}

}  // namespace

SksExport::SksExport(DataSource& his, const SessionState& session, UiServices& ui, QDir clientFolder)
    : his_(his), session_(session), ui_(ui), clientFolder_(std::move(clientFolder))
{}

void SksExport::showAdmission(const QString& an)
{
    BusyGuard busy(ui_);
    an_ = an.trimmed();
    admission_ = claim::admission(his_, an_);
    ppa_ = claim::ppa(his_, an_);
    // The appended row stays unposted until savePpa or exportDocument posts it.
    if (ppa_.isEmpty()) {
        ppa_.append();
        ppa_.setValue(u"an", an_);
    }
}

void SksExport::savePpa()
{
    if (!ppa_.hasFields())
        return;
    // Posting first puts the edit still in progress into the change log. The log is merged only
    // after updateDelta returns, so if that throws, the changes are still there for another save.
    ppa_.post();
    his_.updateDelta(ppa_.changeLog(), QStringLiteral("select * from ds_sks_ppa"));
    ppa_.mergeChangeLog();
    ui_.message(kPpaSaved);
}

void SksExport::showValues(const QString& an)
{
    BusyGuard busy(ui_);
    an_ = an.trimmed();
    ipadt_ = claim::ipadt(his_, an_);
    ipdxop_ = claim::ipdxop(his_, an_);
    invoices_ = claim::invoices(his_, an_);
    // The old items belonged to an invoice of the previous list.
    items_ = RecordSet();
}

void SksExport::showInvoiceItems(int invoiceRow)
{
    if (invoiceRow < 0 || invoiceRow >= invoices_.rowCount())
        return;
    items_ = claim::invoiceItems(
        his_, an_, exportValueText(invoices_.valueAt(invoiceRow, invoices_.requireField(u"finance_number"))));
}

std::optional<QString> SksExport::exportDocument(const QString& an, const QDateTime& now)
{
    // A reply number is what the office checks the claim against: a row
    // started but never given one is no PPA data either.
    const QString typed = an.trimmed();
    // Lets the check below see a code just typed; this does not write the row to ds_sks_ppa.
    ppa_.post();
    if (!hasReplyNumber(ppa_, typed)) {
        ui_.message(kNeedPpa);
        return std::nullopt;
    }
    BusyGuard busy(ui_);
    const ClaimDocument document = claimDocument(his_, session_, typed, ppa_, now);
    // The same `now` goes into the document and its file name, so the two agree.
    const QString path = clientFolder_.filePath(ClaimDocument::fileName(session_.hospitalCode, typed, now));
    writeFileBytes(path, document.bytes());
    ui_.message(kSavedAt + path);
    return document.text();
}

ClaimDocument SksExport::savedClaim(DataSource& his, const SessionState& session, const QString& an,
                                    const QDateTime& now)
{
    const RecordSet ppa = claim::ppa(his, an.trimmed());
    if (!hasReplyNumber(ppa, an.trimmed()))
        throw UserError(kNeedPpa);
    return claimDocument(his, session, an.trimmed(), ppa, now);
}

}  // namespace orvane
