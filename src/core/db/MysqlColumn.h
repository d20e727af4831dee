#pragma once

#include <QString>

#include <mysql.h>

namespace orvane {

// The metadata the server gives for one column of a result, as the record
// set and the change-log resolver need it. Names are Unicode.
struct MysqlColumn {
    QString name;         // label in the result
    QString originTable;  // table the column comes from (org_table); empty for expressions
    QString originName;   // column name in that table (org_name)
    enum_field_types type = MYSQL_TYPE_NULL;
    unsigned long length = 0;  // display width in bytes of the result's character set
    unsigned decimals = 0;
    unsigned flags = 0;
    unsigned charsetNumber = 0;  // 63 = binary

    bool isPrimaryKey() const { return (flags & PRI_KEY_FLAG) != 0; }
    bool isUnsigned() const { return (flags & UNSIGNED_FLAG) != 0; }
    bool isNullable() const { return (flags & NOT_NULL_FLAG) == 0; }
    bool isAutoIncrement() const { return (flags & AUTO_INCREMENT_FLAG) != 0; }
    bool isBinary() const { return charsetNumber == 63; }
};

}  // namespace orvane
