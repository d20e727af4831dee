/*
 * Builds the claim XML from top to bottom in the constructor: header, authorisation, row blocks,
 * invoices, fixed blocks, end note. Lines gathers the text, which is then encoded once to
 * Windows-874; the digest is taken from those bytes and the end note is appended to both forms.
 * Text, bytes and digest therefore come from one pass and belong together. Blanks and line ends
 * count towards the digest, so a change in layout changes it too.
 */
#include "exports/ClaimDocument.h"

#include "core/util/Tis620Codec.h"
#include "exports/ExportText.h"

#include <QCryptographicHash>

namespace orvane {

namespace {

// For example 20240102:030405; the file name uses its own pattern without the colon, which Windows
// does not allow in file names.
const QString kStamp = QStringLiteral("yyyyMMdd:HHmmss");

// The document as lines; the fixed parts are written out as the office's
// layout has them, blanks included.
class Lines {
public:
    // Each << ends a line, so parts that share a line must be joined with + first; + binds tighter
    // than <<, so no parentheses are needed.
    Lines& operator<<(const QString& line)
    {
        text_ += line;
        text_ += QStringLiteral("\r\n");
        return *this;
    }
    Lines& operator<<(const char* line) { return *this << QString::fromUtf8(line); }
    const QString& text() const { return text_; }

private:
    QString text_;
};

// One element on one line: an indent of four blanks, "AuthCode" and "A1" give "
// <AuthCode>A1</AuthCode>". An empty value still gives the opening and closing tags.
QString element(const char* indent, const char* tag, const QString& value)
{
    const QString name = QString::fromLatin1(tag);
    return QString::fromLatin1(indent) + u'<' + name + u'>' + value + QStringLiteral("</") + name + u'>';
}

// The item rows bring their own CR LF, so the closing InvItems tag joined to them starts on a new
// line. Just the first row gets the eight-blank indent, and a bill without items has the closing
// tag right after that indent, with Reccount 0.
void writeInvoice(Lines& out, const ClaimInvoice& invoice)
{
    out << "    <Invoice>" << element("      ", "InvNumber", invoice.number)
        << element("      ", "InvDT", invoice.dateTime)
        << QStringLiteral("      <InvItems Reccount=\"%1\">").arg(invoice.items.rowCount())
        << QStringLiteral("        ") + rowText(invoice.items) + QStringLiteral("      </InvItems>")
        << element("      ", "InvTotal", invoice.total)
        << element("      ", "InvAddDiscount", invoice.discount) << "    </Invoice>";
}

}  // namespace

// The three blocks are written as they stand into each document and fall under the digest, so even
// a changed blank alters the digest of all later documents.
const QStringList ClaimDocument::kCipnClaim = {
    QStringLiteral("  <CIPNCliam>"),
    QStringLiteral("     <FeeScheduleItems>F1|F2</FeeScheduleItems>"),
    QStringLiteral("     <DeductRoomBoard>##1</DeductRoomBoard>"),
    QStringLiteral("     <nonDeductRoomBoard>##2</nonDeductRoomBoard>"),
    QStringLiteral("     <DeductMedDev>##3</DeductMedDev>"),
    QStringLiteral("     <nonDeductMedDev>##4</nonDeductMedDev>"),
    QStringLiteral("  </CIPNCliam>"),
};
const QStringList ClaimDocument::kCoInsurance = {
    QStringLiteral("  <CoInsurance>"),
    QStringLiteral("    <Insurance>"),
    QStringLiteral("     <InsuranceClass>##1</InsuranceClass>"),
    QStringLiteral("     <InsTotal>##2</InsTotal>"),
    QStringLiteral("     <InsRoomBoard>##3</InsRoomBoard>"),
    QStringLiteral("     <InsProfFee>##4</InsProfFee>"),
    QStringLiteral("     <InsOther>##5</InsOther>"),
    QStringLiteral("    </Insurance>"),
    QStringLiteral("  </CoInsurance>"),
};
const QStringList ClaimDocument::kPatCopay = {
    QStringLiteral("  <PatCopay>"),
    QStringLiteral("     <nonDeductRoomBoard>##1</nonDeductRoomBoard>"),
    QStringLiteral("     <nonDeductMedDev>##2</nonDeductMedDev>"),
    QStringLiteral("     <ProfFee>##3</ProfFee>"),
    QStringLiteral("     <Surcharge>##4</Surcharge>"),
    QStringLiteral("     <nonMedCare>##5</nonMedCare>"),
    QStringLiteral("  </PatCopay>"),
};

ClaimDocument::ClaimDocument(const ClaimContent& c)
{
    Lines out;
    out << "<?xml version=\"1.0\" encoding=\"windows-874\"?>"
        << "<CIPN>"
        << "  <Header>"
        << "    <Docclass>IPClaim</Docclass>"
        << "    <serviceEvent>ADT</serviceEvent>" << element("    ", "authorID", c.hospitalCode)
        << element("    ", "authorName", c.hospitalName) << element("    ", "DocumentRef", c.an)
        << element("    ", "effectiveTime", c.effectiveTime.toString(kStamp)) << "  </Header>"
        << "  <ClaimAuth>" << element("    ", "AuthCode", c.authCode)
        << element("    ", "AuthDT", c.authDateTime.isValid() ? c.authDateTime.toString(kStamp) : QString())
        << "  </ClaimAuth>" << QStringLiteral("  <IPADT>") + rowText(c.ipadt) + QStringLiteral("</IPADT>")
        << "  <IPDxOP>" << QStringLiteral("    ") + rowText(c.ipdxop) + QStringLiteral("  </IPDxOP>")
        << "  <Invoices>";
    for (const ClaimInvoice& invoice : c.invoices)
        writeInvoice(out, invoice);
    out << "  </Invoices>";
    // The order of this list is the order of the blocks in the document.
    for (const QStringList* block : {&kCipnClaim, &kCoInsurance, &kPatCopay})
        for (const QString& line : *block)
            out << line;
    out << "  <Referral />"
        << "  </CIPN>";

    // The digest covers the bytes the office receives: the declared code page.
    const QByteArray body = tis620::encode(out.text());
    // The digest covers the document up to and including the CR LF after the closing CIPN tag. The
    // end note stays outside, since it carries the digest itself. toHex() gives lower-case digits,
    // hence toUpper().
    digest_ = QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex().toUpper());
    const QString endNote = QStringLiteral("  <?EndNote HMAC=\"%1\"?>\r\n").arg(digest_);
    // The end note is plain ASCII, so its Latin-1 bytes equal its Windows-874 bytes and bytes_
    // stays the encoding of text_ without encoding the body again.
    text_ = out.text() + endNote;
    bytes_ = body + endNote.toLatin1();
}

// Hospital "12345", AN "660001234" and 2 January 2024 03:04:05 give
// 12345-CIPN-660001234-20240102030405.xml. The three values are filled in by one arg() call, so a
// "%" sequence inside one of them is not taken for a placeholder.
QString ClaimDocument::fileName(const QString& hospitalCode, const QString& an, const QDateTime& when)
{
    return QStringLiteral("%1-CIPN-%2-%3.xml")
        .arg(hospitalCode, an, when.toString(QStringLiteral("yyyyMMddHHmmss")));
}

}  // namespace orvane
