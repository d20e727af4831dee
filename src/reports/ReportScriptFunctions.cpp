#include "reports/ReportScriptFunctions.h"

#include "reports/ReportFunctionLibrary.h"

#include <QDateTime>

namespace orvane::reports {

namespace {

using script::Value;

const QDateTime kDayZero(QDate(1899, 12, 30), QTime(0, 0));

}  // namespace

Value toScriptValue(const QVariant& v)
{
    switch (v.metaType().id()) {
        case QMetaType::UnknownType:
            return Value::null();
        case QMetaType::Bool:
            return Value(v.toBool());
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return Value(v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return Value(v.toDouble());
        case QMetaType::QDate:
            return Value::dateTime(double(kDayZero.date().daysTo(v.toDate())));
        case QMetaType::QDateTime:
            return Value::dateTime(double(kDayZero.msecsTo(v.toDateTime())) / 86400000.0);
        default:
            return Value(v.toString());
    }
}

QVariant fromScriptValue(const Value& v)
{
    switch (v.type()) {
        case Value::Type::Integer:
            return QVariant(v.integer());
        case Value::Type::Float:
            return QVariant(v.number());
        case Value::Type::Boolean:
            return QVariant(v.boolean());
        case Value::Type::String:
            return QVariant(v.string());
        case Value::Type::DateTime:
            return QVariant(kDayZero.addMSecs(qint64(v.toDateTime() * 86400000.0)));
        default:
            return {};
    }
}

std::vector<script::HostFunction> reportHostFunctions(const ReportFunctions& functions)
{
    std::vector<script::HostFunction> result;
    for (const ReportFunctionSignature& s : ReportFunctionLibrary::signatures()) {
        result.push_back({s.name, 0, -1, [&functions, name = s.name](std::vector<Value>& a) {
                              QVariantList args;
                              for (const Value& v : a) {
                                  args << fromScriptValue(v);
                              }
                              return toScriptValue(functions.call(name, args).value_or(QVariant()));
                          }});
    }
    return result;
}

}  // namespace orvane::reports
