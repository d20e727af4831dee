/*
 * Tests writing record sets and change logs as packets and reading them back, in a binary and an
 * XML form, as well as saving them to files. The round-trip tests run once for each form through a
 * table of functions; the remaining ones deal with what is special to one form. Most start from a
 * set with a pending modify, delete and insert, so the changes have to survive along with the
 * rows. Damaged input must end in a PacketError or a readable result, never in another failure.
 */
#include "SampleRecordSets.h"

#include "core/data/PacketStream.h"
#include "core/data/RecordPacket.h"
#include "core/data/RecordSetFile.h"
#include "core/data/XmlDataPacket.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;
using namespace orvane::test;

namespace {

// Both packet forms behave alike; each test runs on both.
struct PacketForm {
    // Also becomes the end of the test's name, where GoogleTest accepts letters, digits and
    // underscores.
    const char* name;
    std::function<QByteArray(const RecordSet&)> write;
    std::function<RecordSet(const QByteArray&)> read;
    std::function<QByteArray(const ChangeLog&)> writeChangeLog;
    std::function<ChangeLog(const QByteArray&)> readChangeLog;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// PacketForm. Without it a failing test would print the raw bytes of the structure.
void PrintTo(const PacketForm& form, std::ostream* os)
{
    *os << form.name;
}

// The bytes that make the whole packet: an XML document is complete at its
// last '>' (a line end after it is no part of it).
qsizetype completeSize(const QByteArray& packet)
{
    // The truncation test stops at this size, because an XML packet that has lost just its final
    // line end is still complete.
    return packet.startsWith("<?xml") ? packet.lastIndexOf('>') + 1 : packet.size();
}

const PacketForm kBinary = {"binary", RecordPacket::write, RecordPacket::read, RecordPacket::writeChangeLog,
                            RecordPacket::readChangeLog};
const PacketForm kXml = {"xml", XmlDataPacket::write, XmlDataPacket::read, XmlDataPacket::writeChangeLog,
                         XmlDataPacket::readChangeLog};

// The sample rows with one row of each change kind pending.
RecordSet changedSet(bool withBigValues)
{
    // With the big values the set starts with four rows, otherwise with three; the tests that go
    // through a packet byte by byte leave them out to keep it short. One row is removed and one
    // added, so the row count ends where it began.
    RecordSet rs(everyTypeFields());
    auto rows = everyTypeRows();
    if (!withBigValues)
        rows.pop_back();
    // Rows added with false do not count as changes, which is why the tests find three changes and
    // not more.
    for (const auto& row : rows)
        rs.appendRow(row, false);
    rs.first();
    rs.edit();
    // Quotes, angle brackets and an ampersand have a meaning in XML, so this value comes back
    // right only if they are escaped.
    rs.setValue(u"name", QString::fromUtf8("ยาแก้ปวด \"ชนิดเม็ด\" <500> & co"));
    // Day 00 is no calendar date, and neither is the zero stamp further down. Both must pass
    // through unchanged, so a reader may not turn them into real dates or null.
    rs.setValue(u"rcvdate", QStringLiteral("2024-06-00"));
    rs.post();
    rs.moveTo(2);
    rs.remove();
    rs.append();
    rs.setValue(u"id", 5);
    rs.setValue(u"note", QString::fromUtf8("แทรกใหม่"));
    rs.setValue(u"stamp", QStringLiteral("0000-00-00 00:00:00"));
    rs.post();
    return rs;
}

void expectSameChanges(const ChangeLog& actual, const ChangeLog& expected)
{
    // The sizes must match before the loop indexes both logs. A failed assertion leaves this
    // function but not the test that called it.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const Change& a = actual.changes()[std::size_t(i)];
        const Change& e = expected.changes()[std::size_t(i)];
        EXPECT_EQ(a.kind, e.kind) << "change " << i;
        EXPECT_EQ(a.original, e.original) << "change " << i;
        EXPECT_EQ(a.current, e.current) << "change " << i;
    }
}

void expectSameSet(const RecordSet& actual, const RecordSet& expected)
{
    // Compares the fields, the current rows and the pending changes. Two sets with equal rows can
    // still differ in what cancelUpdates would bring back.
    EXPECT_EQ(actual.fields(), expected.fields());
    ASSERT_EQ(actual.rowCount(), expected.rowCount());
    for (int r = 0; r < expected.rowCount(); ++r) {
        for (int f = 0; f < expected.fieldCount(); ++f)
            EXPECT_EQ(actual.valueAt(r, f), expected.valueAt(r, f))
                << "row " << r << " field " << expected.field(f).name.toStdString();
    }
    EXPECT_EQ(actual.changeCount(), expected.changeCount());
    expectSameChanges(actual.changeLog(), expected.changeLog());
}

QByteArray withChecksum(QByteArray body)
{
    // Appends the checksum as four bytes in the machine's own byte order. With it, a packet
    // altered on purpose gets past the checksum and reaches the checks behind it.
    const std::uint32_t crc = packetCrc32(body.constData(), std::size_t(body.size()));
    body.append(reinterpret_cast<const char*>(&crc), 4);
    return body;
}

class PacketRoundTrip : public ::testing::TestWithParam<PacketForm> {};

}  // namespace

TEST_P(PacketRoundTrip, aRecordSetComesBackWithEveryValueAndItsChangeLog)
{
    const RecordSet original = changedSet(true);
    ASSERT_EQ(original.changeCount(), 3);
    const RecordSet copy = GetParam().read(GetParam().write(original));
    expectSameSet(copy, original);
    EXPECT_EQ(copy.position(), 0);

    // Undoing the changes in a copy shows that the packet carried enough to rebuild the four
    // original rows, not just the current ones.
    RecordSet undone = copy;
    undone.cancelUpdates();
    EXPECT_EQ(undone.rowCount(), 4);
    EXPECT_EQ(undone.changeCount(), 0);
}

TEST_P(PacketRoundTrip, aChangeLogComesBackAlone)
{
    const ChangeLog log = changedSet(false).changeLog();
    const ChangeLog copy = GetParam().readChangeLog(GetParam().writeChangeLog(log));
    EXPECT_EQ(copy.fields(), log.fields());
    expectSameChanges(copy, log);
}

TEST_P(PacketRoundTrip, theChangeLogOfARecordSetPacketCanBeReadDirectly)
{
    const RecordSet set = changedSet(false);
    // A packet of a whole record set also serves as a source for its change log; the reverse is
    // refused, as a later test shows.
    expectSameChanges(GetParam().readChangeLog(GetParam().write(set)), set.changeLog());
}

TEST_P(PacketRoundTrip, aSetWithoutRowsKeepsItsFields)
{
    const RecordSet empty(everyTypeFields());
    const RecordSet copy = GetParam().read(GetParam().write(empty));
    EXPECT_EQ(copy.fields(), empty.fields());
    EXPECT_EQ(copy.rowCount(), 0);
    // Without rows there is no current row, which position reports as -1.
    EXPECT_EQ(copy.position(), -1);
}

TEST_P(PacketRoundTrip, everyTruncatedPrefixIsRefused)
{
    const QByteArray whole = GetParam().write(changedSet(false));
    // Starts with an empty packet and ends one byte short of the complete one.
    for (qsizetype size = 0; size < completeSize(whole); ++size)
        EXPECT_THROW(GetParam().read(whole.left(size)), PacketError) << GetParam().name << " prefix " << size;
    const QByteArray log = GetParam().writeChangeLog(changedSet(false).changeLog());
    for (qsizetype size = 0; size < completeSize(log); ++size)
        EXPECT_THROW(GetParam().readChangeLog(log.left(size)), PacketError)
            << GetParam().name << " prefix " << size;
}

INSTANTIATE_TEST_SUITE_P(BothForms, PacketRoundTrip, ::testing::Values(kBinary, kXml),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordPacket, everyAlteredByteIsRefusedByTheChecksum)
{
    const QByteArray whole = RecordPacket::write(changedSet(false));
    for (qsizetype i = 0; i < whole.size(); ++i) {
        QByteArray bad = whole;
        // Exclusive-or with a value other than zero changes the byte in every case, so no round
        // tests an unaltered packet. A CRC-32 detects any error confined to a single byte.
        bad[i] = char(bad[i] ^ 0x5A);
        EXPECT_THROW(RecordPacket::read(bad), PacketError) << "byte " << i;
    }
}

TEST(RecordPacket, aConsistentButNonsensicalPacketIsRefusedNotTrusted)
{
    const QByteArray whole = RecordPacket::write(changedSet(false));
    // Drops the four checksum bytes, so that withChecksum can add new ones after each change.
    const QByteArray body = whole.left(whole.size() - 4);
    // Every byte set to a few extreme values with a fresh checksum: the
    // reader must either give a record set or refuse, never crash or run
    // away with a huge allocation.
    for (qsizetype i = 0; i < body.size(); ++i) {
        for (char value : {'\x00', '\x7f', '\xff'}) {
            QByteArray bad = body;
            bad[i] = value;
            try {
                RecordPacket::read(withChecksum(bad));
            } catch (const PacketError&) {
            }
        }
    }
    // A byte left over after the last record is refused even though the checksum covers it.
    QByteArray trailing = body;
    trailing.append('\0');
    EXPECT_THROW(RecordPacket::read(withChecksum(trailing)), PacketError);
    QByteArray newer = body;
    // The version follows the four letters "ORPK" at the start, so it is at index 4. The message
    // must name the version found.
    newer[4] = 2;
    try {
        RecordPacket::read(withChecksum(newer));
        FAIL() << "a newer version was read";
    } catch (const PacketError& e) {
        EXPECT_NE(std::string(e.what()).find("version 2"), std::string::npos) << e.what();
    }
    EXPECT_THROW(RecordPacket::read(QByteArray("<DATAPACKET/>")), PacketError);
    // A change log on its own has no rows, so it must not pass for an empty record set.
    EXPECT_THROW(RecordPacket::read(RecordPacket::writeChangeLog(changedSet(false).changeLog())),
                 PacketError);
}

TEST(XmlDataPacket, malformedPacketsAreRefusedWithTheirPosition)
{
    // Each packet is paired with a part of the message it must cause. The date 20241301 has the
    // right shape but a month 13, and the row with RowState 8 claims a change without giving the
    // row it came from.
    const std::vector<std::pair<const char*, const char*>> table = {
        {"<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"i4\"/></FIELDS>"
         "</METADATA><ROWDATA><ROW a=\"x\"/></ROWDATA></DATAPACKET>",
         "not a valid Int32"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"blob\"/></FIELDS></METADATA>"
         "</DATAPACKET>",
         "unknown fieldtype"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\" fieldtype=\"i4\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW RowState=\"8\" a=\"1\"/></ROWDATA></DATAPACKET>",
         "without its original"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"d\" fieldtype=\"date\"/></FIELDS></METADATA>"
         "<ROWDATA><ROW d=\"20241301\"/></ROWDATA></DATAPACKET>",
         "not a valid Date"},
        {"<DATAPACKET><METADATA>", "line 1"},
        {"<OTHER/>", "expected element DATAPACKET"},
    };
    for (const auto& [xml, message] : table) {
        try {
            XmlDataPacket::read(QByteArray(xml));
            ADD_FAILURE() << "accepted: " << xml;
        } catch (const PacketError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(XmlDataPacket, aDamagedPacketIsReadOrRefusedButNeverBreaksTheReader)
{
    const QByteArray whole = XmlDataPacket::write(changedSet(false));
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // The quote and the bracket upset the markup, while the digit and the letter mostly alter
        // names and values. Some results are still well formed, so reading without an error is
        // allowed.
        for (char value : {'"', '<', '9', 'T'}) {
            QByteArray bad = whole;
            bad[i] = value;
            try {
                XmlDataPacket::read(bad);
                XmlDataPacket::readChangeLog(bad);
            } catch (const PacketError&) {
            }
        }
    }
}

TEST(XmlDataPacket, fieldNamesThatAreNoXmlNamesStillRoundTrip)
{
    // "count(*)" is not a legal XML name, and "RowState" is also the attribute that marks a row's
    // change, so a field of that name must be kept apart from it. The Thai name checks letters
    // outside ASCII.
    RecordSet rs({makeField("count(*)", FieldType::Int32), makeField("RowState", FieldType::String),
                  makeField("ชื่อยา", FieldType::String)});
    rs.appendRow({qint64(3), QStringLiteral("s"), QString::fromUtf8("ยา")}, false);
    const RecordSet copy = XmlDataPacket::read(XmlDataPacket::write(rs));
    expectSameSet(copy, rs);
}

TEST(XmlDataPacket, textThatXmlCannotCarryIsRefusedNotCut)
{
    RecordSet rs({makeField("s", FieldType::String)});
    // An XML parser turns a plain tab or line end inside an attribute into a blank, so these
    // characters come back only if they are written as character references.
    rs.appendRow({QStringLiteral("tab\tand line\r\nkept")}, false);
    EXPECT_EQ(XmlDataPacket::read(XmlDataPacket::write(rs)).valueAt(0, 0), rs.valueAt(0, 0));
    // XML 1.0 has no way to write character 7, not even as a reference, so the writer has to
    // refuse the whole set.
    rs.appendRow({QStringLiteral("bell\x07")}, false);
    EXPECT_THROW(XmlDataPacket::write(rs), PacketError);
}

TEST(RecordSetFile, theFormFollowsTheExtensionAndLoadingFollowsTheContent)
{
    QTemporaryDir dir;
    const RecordSet set = changedSet(false);
    // The upper-case extension checks that the form is chosen without regard to letter case.
    const QString xmlPath = dir.filePath(QStringLiteral("stock.XML"));
    const QString cdsPath = dir.filePath(QStringLiteral("stock.cds"));
    RecordSetFile::save(set, xmlPath);
    RecordSetFile::save(set, cdsPath);
    QFile xml(xmlPath);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.readAll().startsWith("<?xml"));
    QFile cds(cdsPath);
    ASSERT_TRUE(cds.open(QIODevice::ReadOnly));
    EXPECT_TRUE(cds.readAll().startsWith("ORPK"));

    expectSameSet(RecordSetFile::load(xmlPath), set);
    expectSameSet(RecordSetFile::load(cdsPath), set);
    // Now a binary packet has an XML name. Loading succeeds because the form is told from the
    // first bytes, not from the extension.
    ASSERT_TRUE(QFile::rename(cdsPath, dir.filePath(QStringLiteral("renamed.xml"))));
    expectSameSet(RecordSetFile::load(dir.filePath(QStringLiteral("renamed.xml"))), set);
    // A file that cannot be opened gives the same exception type as a damaged one, so callers need
    // to catch just one.
    EXPECT_THROW(RecordSetFile::load(dir.filePath(QStringLiteral("missing.cds"))), PacketError);
}
