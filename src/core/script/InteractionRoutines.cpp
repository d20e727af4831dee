/*
 * Supplies the routines through which a program talks to the user or its host. Each one works
 * without its service: output is dropped and input falls back to the initial text. The lambdas
 * index their arguments unchecked, so the counts in each row must cover what its lambda reads.
 */
#include "core/script/RuntimeLibrary.h"
#include "core/script/ScriptHost.h"
#include "core/util/UiServices.h"

namespace orvane::script {

namespace {

using Args = std::vector<Value>;
using Ctx = RuntimeContext;

QString joined(const Args& a)
{
    QString text;
    // A null value adds nothing to the line instead of going through toString().
    for (const Value& v : a)
        text += v.isNull() ? QString() : v.toString();
    return text;
}

const BuiltinRoutine kRoutines[] = {
    {"showmessage", 1, 1, 0,
     [](Args& a, Ctx& c) {
         const QString text = a[0].isNull() ? QString() : a[0].toString();
         if (c.ui)
             c.ui->message(text);
         return Value();
     }},
    {"writeln", 0, -1, 0,
     [](Args& a, Ctx& c) {
         if (c.host)
             c.host->writeLine(joined(a));
         return Value();
     }},
    {"inputbox", 3, 3, 0,
     [](Args& a, Ctx& c) {
         const QString initial = a[2].toString();
         if (!c.ui)
             return Value(initial);
         const auto answer = c.ui->inputText(a[0].toString(), a[1].toString(), initial);
         // No answer gives the initial text, so a program cannot tell it from an unchanged answer.
         return Value(answer ? *answer : initial);
     }},
};

}  // namespace

std::span<const BuiltinRoutine> interactionRoutines()
{
    return kRoutines;
}

}  // namespace orvane::script
