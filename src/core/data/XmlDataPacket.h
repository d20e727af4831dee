#pragma once

#include "core/data/ChangeLog.h"
#include "core/data/PacketError.h"
#include "core/data/RecordSet.h"

#include <QByteArray>

namespace orvane {

// The MIDAS-style XML data packet of `.xml` files:
//
//   <DATAPACKET Version="2.0"><METADATA><FIELDS>
//     <FIELD attrname="icode" fieldtype="string.uni" WIDTH="14"/> ...
//   </FIELDS><PARAMS/></METADATA>
//   <ROWDATA><ROW icode="1000001" .../> ...</ROWDATA></DATAPACKET>
//
// A null value is an absent attribute. The change log travels in RowState
// attributes: 2 deleted (original values; written first), 4 inserted,
// 1 then 8 for a modified row (its original values, then its new ones).
// Field types, value forms and the attributes for key, origin, nullability
// and auto-increment are listed in docs/formats/record-packet.md. Malformed
// input throws PacketError with the line and column. Text holding a control
// character XML cannot carry (other than tab, line feed, carriage return) is
// refused with PacketError rather than written without it; the binary
// packet carries any text.
namespace XmlDataPacket {

QByteArray write(const RecordSet& set);
RecordSet read(const QByteArray& xml);

QByteArray writeChangeLog(const ChangeLog& log);
// Also accepts a packet with unchanged rows (a record set): they are skipped.
ChangeLog readChangeLog(const QByteArray& xml);

}  // namespace XmlDataPacket
}  // namespace orvane
