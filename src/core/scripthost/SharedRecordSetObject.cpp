/*
 * Adds whole-record-set transfer to the script object by turning packets into text and back,
 * leaving other names to the base class.
 */
#include "core/scripthost/SharedRecordSetObject.h"

#include "core/data/RecordPacket.h"

namespace orvane {

using script::Value;

Value packetValue(const QByteArray& packet)
{
    // Latin-1 maps bytes 0 to 255 onto the same code points, so byte 0xE0 becomes U+00E0 and
    // packetBytes restores it.
    return Value(QString::fromLatin1(packet));
}

QByteArray packetBytes(const Value& value)
{
    return value.toString().toLatin1();
}

Value SharedRecordSetObject::get(const QString& name)
{
    if (name.compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
        return packetValue(RecordPacket::write(recordSet()));
    if (name.compare(QLatin1String("delta"), Qt::CaseInsensitive) == 0)
        return packetValue(RecordPacket::writeChangeLog(recordSet().changeLog()));
    return RecordSetObject::get(name);
}

void SharedRecordSetObject::set(const QString& name, const Value& value)
{
    if (name.compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        // The packet is read completely before the assignment, so a read that throws leaves the
        // old contents in place.
        recordSet() = RecordPacket::read(packetBytes(value));
        return;
    }
    RecordSetObject::set(name, value);
}

}  // namespace orvane
