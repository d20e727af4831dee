#include "reports/ScriptReportEvents.h"

#include "core/script/Interpreter.h"
#include "core/script/Value.h"
#include "reports/ReportExpression.h"
#include "reports/ReportFunctionLibrary.h"

#include <QDateTime>

namespace orvane::reports {

namespace {

using script::Value;

const QDateTime kDayZero(QDate(1899, 12, 30), QTime(0, 0));

Value toValue(const QVariant& v)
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

QVariant toVariant(const Value& v)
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

}  // namespace

ScriptReportEvents::ScriptReportEvents(UiServices* ui, const ReportFunctions* functions)
    : ui_(ui), functions_(functions)
{}

ScriptReportEvents::~ScriptReportEvents() = default;

void ScriptReportEvents::loadCode(const QString& code)
{
    code_ = code;
    interpreters_.clear();
}

script::Interpreter& ScriptReportEvents::interpreterFor(const QString& procedure)
{
    auto& slot = interpreters_[procedure.toLower()];
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<script::Interpreter>(ui_);
    script::Interpreter& in = *slot;
    auto scope = [this]() -> ReportEventScope& { return *scope_; };
    auto need = [](std::vector<Value>& a, std::size_t i) { return i < a.size() ? a[i] : Value(); };
    in.registerFunction({QStringLiteral("ReportValue"), 1, 1, [scope, need](std::vector<Value>& a) {
                             const auto v =
                                 scope().data ? scope().data->name(need(a, 0).toString()) : std::nullopt;
                             return toValue(v.value_or(QVariant()));
                         }});
    in.registerFunction({QStringLiteral("FieldValue"), 2, 2, [scope, need](std::vector<Value>& a) {
                             const auto v = scope().data ? scope().data->field(need(a, 0).toString(),
                                                                               need(a, 1).toString())
                                                         : std::nullopt;
                             return toValue(v.value_or(QVariant()));
                         }});
    in.registerFunction(
        {QStringLiteral("GetText"), 0, 0, [scope](std::vector<Value>&) { return Value(scope().text); }});
    in.registerFunction({QStringLiteral("SetText"), 1, 1, [scope](std::vector<Value>& a) {
                             scope().text = a[0].toString();
                             return Value();
                         }});
    in.registerFunction({QStringLiteral("SetVisible"), 1, 1, [scope](std::vector<Value>& a) {
                             scope().visible = a[0].toBoolean();
                             return Value();
                         }});
    in.registerFunction({QStringLiteral("SetValue"), 1, 1, [scope](std::vector<Value>& a) {
                             scope().value = toVariant(a[0]);
                             return Value();
                         }});
    if (functions_) {
        for (const ReportFunctionSignature& s : ReportFunctionLibrary::signatures()) {
            in.registerFunction({s.name, 0, -1, [this, name = s.name](std::vector<Value>& a) {
                                     QVariantList args;
                                     for (const Value& v : a) {
                                         args << toVariant(v);
                                     }
                                     return toValue(functions_->call(name, args).value_or(QVariant()));
                                 }});
        }
    }
    in.load(code_ + QStringLiteral("\nbegin\n  ") + procedure + QStringLiteral(";\nend.\n"));
    return in;
}

void ScriptReportEvents::run(const QString& procedure, ReportEventScope& scope)
{
    script::Interpreter& in = interpreterFor(procedure);
    scope_ = &scope;
    in.run();
    scope_ = nullptr;
}

}  // namespace orvane::reports
