/*
 * Makes the report functions callable from scripts. Each signature becomes a host function that
 * turns its script arguments into QVariants, calls ReportFunctions by name and turns the answer
 * back. The functions object is captured by reference, so it must outlive the returned list.
 */
#include "reports/ReportScriptFunctions.h"

#include "core/script/DateTimeText.h"
#include "core/scripthost/HostError.h"
#include "core/scripthost/VariantConversion.h"
#include "reports/ReportFunctionLibrary.h"

#include <QDateTime>

namespace orvane::reports {

using script::Value;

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
            return QVariant(script::toQDateTime(v.toDateTime()));
        // Any other type becomes an invalid QVariant rather than an error.
        default:
            return {};
    }
}

std::vector<script::HostFunction> reportHostFunctions(const ReportFunctions& functions)
{
    std::vector<script::HostFunction> result;
    for (const ReportFunctionSignature& s : ReportFunctionLibrary::signatures()) {
        // GetDateRangeDialog(date1, date2) gives the chosen dates back.
        const unsigned varParams =
            s.name.compare(u"GetDateRangeDialog", Qt::CaseInsensitive) == 0 ? 0b11u : 0u;
        // The name is copied into the lambda, which runs long after this loop has moved on.
        result.push_back(asHostFunction({s.name, 0, -1,
                                         [&functions, name = s.name, varParams](std::vector<Value>& a) {
                                             QVariantList args;
                                             for (const Value& v : a) {
                                                 args << fromScriptValue(v);
                                             }
                                             // A call without an answer is passed on as an invalid
                                             // QVariant, not reported here.
                                             const QVariant answer =
                                                 functions.callWithArgs(name, args).value_or(QVariant());
                                             // Bit i of varParams marks argument i as one to hand
                                             // back: 0b11 copies arguments 0 and 1 from args,
                                             // which the call may have changed, and 0 leaves the
                                             // script's values as they were.
                                             for (std::size_t i = 0; i < a.size(); ++i) {
                                                 if (varParams >> i & 1u)
                                                     a[i] = script::fromVariant(args.value(int(i)));
                                             }
                                             return script::fromVariant(answer);
                                         },
                                         varParams}));
    }
    return result;
}

}  // namespace orvane::reports
