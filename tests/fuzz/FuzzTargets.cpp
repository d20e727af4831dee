#include "FuzzTargets.h"

#include "core/data/RecordPacket.h"
#include "core/data/RowStream.h"
#include "core/data/StoredRows.h"
#include "core/data/XmlDataPacket.h"
#include "core/script/Interpreter.h"
#include "core/util/IniFile.h"
#include "core/wire/DwWire.h"
#include "reports/ReportTemplateFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace orvane::fuzz {

namespace {

// Refusals are the readers' answer to bad input; anything else escapes.
template <typename Read>
void refusalsAllowed(Read read)
{
    try {
        read();
    } catch (const std::exception&) {
    }
}

// A record packet's checksum turns away nearly every mutated input before
// the reader looks further, so each input is also read with it made right.
QByteArray withChecksum(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return bytes;
    QByteArray fixed = bytes;
    const auto body = uInt(bytes.size() - 4);
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), body));
    for (int i = 0; i < 4; ++i)
        fixed[qsizetype(body) + i] = char((crc >> (8 * i)) & 0xFF);
    return fixed;
}

void recordPacket(const QByteArray& bytes)
{
    for (const QByteArray& packet : {bytes, withChecksum(bytes)}) {
        refusalsAllowed([&] { RecordPacket::write(RecordPacket::read(packet)); });
        refusalsAllowed([&] { RecordPacket::writeChangeLog(RecordPacket::readChangeLog(packet)); });
    }
}

// What a wire-2 server sends for a result; every value read is then looked at.
void storedRows(const QByteArray& bytes)
{
    refusalsAllowed([&] {
        const RecordSet set = StoredRows::read(bytes.constData(), std::size_t(bytes.size()));
        for (int row = 0; row < set.rowCount(); ++row)
            for (int field = 0; field < set.fieldCount(); ++field)
                set.valueAt(row, field);
        StoredRows::write(set);
    });
}

// What a wire-3 server streams for a result, fed whole and in small pieces
// (frames then arrive split); every value read is then looked at. Then the
// bytes as a sequence of such streams.
void rowStream(const QByteArray& bytes)
{
    for (const qsizetype piece : {bytes.size(), qsizetype(3)}) {
        refusalsAllowed([&] {
            RowStreamReader reader;
            for (qsizetype at = 0; at < bytes.size(); at += std::max<qsizetype>(piece, 1))
                reader.feed(bytes.constData() + at, std::size_t(std::min(piece, bytes.size() - at)));
            const RecordSet set = reader.take();
            for (int row = 0; row < set.rowCount(); ++row)
                for (int field = 0; field < set.fieldCount(); ++field)
                    set.valueAt(row, field);
            RowStream::write(set);
        });
    }
    // The same bytes as a wire-4 result sequence.
    refusalsAllowed([&] {
        for (const RecordSet& set :
             RowStreamReader::readSequence(bytes.constData(), std::size_t(bytes.size())))
            RowStream::write(set);
    });
}

void xmlPacket(const QByteArray& bytes)
{
    refusalsAllowed([&] { XmlDataPacket::write(XmlDataPacket::read(bytes)); });
    refusalsAllowed([&] { XmlDataPacket::readChangeLog(bytes); });
}

void reportTemplate(const QByteArray& bytes)
{
    refusalsAllowed(
        [&] { reports::ReportTemplateFormat::write(reports::ReportTemplateFormat::read(bytes)); });
}

void scriptParser(const QByteArray& bytes)
{
    refusalsAllowed([&] { script::Interpreter().load(QString::fromUtf8(bytes)); });
}

// A rewrite of one key gives that value back and keeps every other.
void iniReader(const QByteArray& bytes)
{
    IniFile file = IniFile::parse(bytes);
    const auto before = file.value(QStringLiteral("SECURITY"), QStringLiteral("DB_NAME"));
    refusalsAllowed([&] {
        file.setValue(QStringLiteral("Q"), QStringLiteral("FUZZ"), QStringLiteral("ค่า 1"));
        const IniFile again = IniFile::parse(file.toBytes());
        if (again.value(QStringLiteral("Q"), QStringLiteral("FUZZ")) != QStringLiteral("ค่า 1") ||
            again.value(QStringLiteral("SECURITY"), QStringLiteral("DB_NAME")) != before)
            std::abort();
    });
}

void wireRequest(const QByteArray& bytes)
{
    const auto args =
        nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (!args.is_object())
        return;
    refusalsAllowed([&] { dw::paramsFromJson(args.value("params", nlohmann::json())); });
    if (args.contains("Delta") && args["Delta"].is_string())
        refusalsAllowed([&] {
            RecordPacket::readChangeLog(withChecksum(dw::fromBase64(args["Delta"].get<std::string>())));
        });
}

}  // namespace

const std::vector<FuzzTarget>& fuzzTargets()
{
    static const std::vector<FuzzTarget> targets = {
        {"record_packet", recordPacket}, {"xml_packet", xmlPacket}, {"report_template", reportTemplate},
        {"script_parser", scriptParser}, {"ini_reader", iniReader}, {"wire_request", wireRequest},
        {"stored_rows", storedRows},     {"row_stream", rowStream},
    };
    return targets;
}

const FuzzTarget* fuzzTarget(const char* name)
{
    for (const FuzzTarget& target : fuzzTargets()) {
        if (std::strcmp(target.name, name) == 0)
            return &target;
    }
    return nullptr;
}

}  // namespace orvane::fuzz
