#pragma once

#include "core/data/ChangeLog.h"

#include <QString>

#include <vector>

namespace orvane {

class MysqlSession;

// The table named by the FROM clause of a target statement: its reference
// as written ("db.t", "`t`") and its bare name.
struct TableName {
    QString reference;
    QString schema;  // the qualifier, empty when the statement names none
    QString name;
};

// How a change log's fields map onto the target table.
struct DeltaPlan {
    TableName table;
    std::vector<int> writable;       // log field indexes written
    std::vector<QString> columns;    // quoted column name per log field (empty when not written)
    std::vector<int> keys;           // log field indexes locating a row; empty when none can
    bool keysArePrimaryKey = false;  // the keys are exactly the table's primary key

    // Reads the table's shape on the session; the target statement has had
    // its quotes converted already.
    static DeltaPlan make(MysqlSession& session, const ChangeLog& log, const QString& targetSql);
};

QString quoteName(const QString& name);

inline bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

inline QVariant valueAt(const std::vector<QVariant>& values, int i)
{
    return std::size_t(i) < values.size() ? values[std::size_t(i)] : QVariant();
}

}  // namespace orvane
