#pragma once

#include "core/data/RecordSet.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvane {

// One bill of an admission in the claim document, with its item rows.
struct ClaimInvoice {
    QString number;    // InvNumber
    QString dateTime;  // InvDT (yyyymmddhhmmss), "" when the bill has no date
    QString total;     // InvTotal
    QString discount;  // InvAddDiscount
    RecordSet items;   // the invoice item rows, written as row text
};

// Everything the inpatient claim document (CIPN) of one admission says.
struct ClaimContent {
    QString hospitalCode;
    QString hospitalName;
    QString an;
    QDateTime effectiveTime;  // when the document is made
    QString authCode;         // the clearing office's pre-authorisation reply
    QDateTime authDateTime;   // invalid: an empty AuthDT
    RecordSet ipadt;
    RecordSet ipdxop;
    std::vector<ClaimInvoice> invoices;
};

// The claim document: the XML text the clearing office reads, declared as
// windows-874, closed by the end note carrying the MD5 digest of the
// document's Windows-874 bytes (the bytes the office receives). Every line
// ends with CR LF.
class ClaimDocument {
public:
    // The fixed blocks after the invoices, line by line, blanks included.
    static const QStringList kCipnClaim;
    static const QStringList kCoInsurance;
    static const QStringList kPatCopay;

    // Throws UnencodableCharacter when a value has no Windows-874 byte.
    explicit ClaimDocument(const ClaimContent& content);

    const QString& text() const { return text_; }
    // The file's bytes: text() in Windows-874.
    const QByteArray& bytes() const { return bytes_; }
    // 32 upper-case hexadecimal digits.
    const QString& digest() const { return digest_; }

    // <hospital code>-CIPN-<AN>-<yyyymmddhhmmss>.xml
    static QString fileName(const QString& hospitalCode, const QString& an, const QDateTime& when);

private:
    QString text_;
    QByteArray bytes_;
    QString digest_;
};

}  // namespace orvane
