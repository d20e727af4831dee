#pragma once

#include "core/data/FieldType.h"
#include "core/data/PacketError.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orvane {

// Little-endian primitives of the binary record packet.
class PacketWriter {
public:
    explicit PacketWriter(QByteArray& out) : out_(out) {}

    template <typename T>
    void put(T value)
    {
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void putBytes(const char* data, std::size_t size)
    {
        put(std::uint32_t(size));
        out_.append(data, qsizetype(size));
    }
    void putString(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        putBytes(utf8.constData(), std::size_t(utf8.size()));
    }

private:
    QByteArray& out_;
};

// Reads what PacketWriter wrote; every read checks the bytes left and
// throws PacketError naming the offset and what was being read.
class PacketReader {
public:
    PacketReader(const char* data, std::size_t size) : begin_(data), p_(data), end_(data + size) {}

    std::size_t left() const { return std::size_t(end_ - p_); }
    std::size_t offset() const { return std::size_t(p_ - begin_); }

    void need(std::size_t size, const char* what) const
    {
        if (size > left())
            fail(std::string("packet is truncated: ") + what + " needs " + std::to_string(size) + " bytes, " +
                 std::to_string(left()) + " left");
    }
    template <typename T>
    T get(const char* what)
    {
        need(sizeof(T), what);
        T value;
        std::memcpy(&value, p_, sizeof value);
        p_ += sizeof value;
        return value;
    }
    const char* getBytes(const char* what, std::size_t& size)
    {
        size = get<std::uint32_t>(what);
        need(size, what);
        const char* data = p_;
        p_ += size;
        return data;
    }
    // Passes over bytes already checked by the caller (at most left()).
    void skip(std::size_t size)
    {
        need(size, "data");
        p_ += size;
    }
    QString getString(const char* what)
    {
        std::size_t size = 0;
        const char* data = getBytes(what, size);
        return QString::fromUtf8(data, qsizetype(size));
    }
    [[noreturn]] void fail(const std::string& message) const
    {
        throw PacketError("Record packet refused at byte " + std::to_string(offset()) + ": " + message);
    }

private:
    const char* begin_;
    const char* p_;
    const char* end_;
};

// The field definitions that head a packet: a u32 count, then per field its
// name, type, size, scale, flags and origin (docs/formats/record-packet.md).
void writeFieldDefs(PacketWriter& w, const std::vector<FieldDef>& fields);
std::vector<FieldDef> readFieldDefs(PacketReader& r);

// CRC-32 (IEEE 802.3, as zlib's crc32) of a byte range.
std::uint32_t packetCrc32(const char* data, std::size_t size);

}  // namespace orvane
