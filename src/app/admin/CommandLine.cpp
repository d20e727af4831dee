/*
 * Parses command lines by taking things away: the take functions erase what they recognise from
 * args, and expectPositional then checks what is left. A command must therefore take its options
 * before it calls expectPositional or reads args by position. Problems are reported as UsageError.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>

namespace orvane::admin {

std::string takeOption(Args& args, const std::string& name)
{
    const auto it = std::find(args.begin(), args.end(), "--" + name);
    if (it == args.end())
        return {};
    if (it + 1 == args.end())
        throw UsageError("--" + name + " needs a value");
    // The next argument is the value whatever it looks like, so "--db --dw" yields "--dw". Only
    // the first occurrence is taken; a second stays in args.
    std::string value = *(it + 1);
    args.erase(it, it + 2);
    return value;
}

QStringList takeOptions(Args& args, const std::string& name)
{
    QStringList values;
    while (std::find(args.begin(), args.end(), "--" + name) != args.end())
        values << QString::fromStdString(takeOption(args, name));
    return values;
}

bool takeFlag(Args& args, const std::string& name)
{
    const auto it = std::find(args.begin(), args.end(), "--" + name);
    if (it == args.end())
        return false;
    args.erase(it);
    return true;
}

qint64 wholeNumber(const std::string& text, const std::string& what)
{
    qint64 value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // All three tests are needed: "12x" parses as 12 but stops before the end, and a number too
    // large for qint64 sets error. "-3" passes, so callers needing a positive number must check
    // for it.
    if (text.empty() || error != std::errc() || stop != end)
        throw UsageError(what + " must be a whole number, not '" + text + "'");
    return value;
}

std::optional<qint64> takeWholeNumber(Args& args, const std::string& name)
{
    // Looked up here because takeOption returns an empty string both for an absent option and for
    // an empty value, and the latter must be refused.
    const auto it = std::find(args.begin(), args.end(), "--" + name);
    if (it == args.end())
        return std::nullopt;
    return wholeNumber(takeOption(args, name), "--" + name);
}

void expectPositional(const Args& args, std::size_t count)
{
    for (const std::string& arg : args) {
        // A lone "-" or "--" is let through and counts as a positional argument.
        if (arg.size() > 2 && arg.rfind("--", 0) == 0)
            throw UsageError("unknown option " + arg);
    }
    if (args.size() != count)
        throw UsageError();
}

}  // namespace orvane::admin
