/*
 * Collects the repeated --param values in order and checks that their number matches the
 * placeholders of the statement.
 */
#include "StatementParams.h"

#include "CommandLine.h"

#include "core/db/SqlText.h"

namespace orvane::admin {

SqlParams takeParams(Args& args)
{
    SqlParams params;
    for (const QString& value : takeOptions(args, "param"))
        params << value;
    return params;
}

void expectParamsFit(const QString& statement, const SqlParams& params)
{
    // For example, "select '?' from t where a = ?" has one placeholder, as the quoted mark does
    // not count, so it needs exactly one value.
    const std::size_t marks = sql::placeholderPositions(statement).size();
    if (marks != std::size_t(params.size()))
        throw UsageError("the statement has " + std::to_string(marks) + " ? placeholder(s) but " +
                         std::to_string(params.size()) + " --param value(s) were given");
}

}  // namespace orvane::admin
