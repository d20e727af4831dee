// How a program reaches its host: registered objects and functions, the
// host callback for names the program does not know, errors coming back.
#include "ScriptedUi.h"
#include "core/db/DatabaseError.h"
#include "core/script/Interpreter.h"
#include "core/script/ScriptError.h"
#include "core/script/ScriptHost.h"
#include "core/scripthost/HostError.h"

#include <gtest/gtest.h>

namespace orvane::script {
namespace {

// Answers `hospital` and `lookup(x)`; records what it was asked.
class RecordingHost : public ScriptHost {
public:
    // Holds both kinds of question in the order they came: a plain name as it is, a function call
    // as name/argument count, such as "Lookup/2".
    QStringList asked;
    QStringList output;

    std::optional<Value> resolve(const QString& name) override
    {
        asked << name;
        if (name.compare(QLatin1String("hospital"), Qt::CaseInsensitive) == 0)
            return Value(QStringLiteral("PCU 01"));
        // An empty optional tells the interpreter that the host does not know the name either,
        // which is different from returning an empty value.
        return std::nullopt;
    }
    std::optional<Value> callFunction(const QString& name, std::vector<Value>& args) override
    {
        asked << QStringLiteral("%1/%2").arg(name).arg(args.size());
        if (name.compare(QLatin1String("lookup"), Qt::CaseInsensitive) == 0)
            return Value(QStringLiteral("value of ") + args.at(0).toString());
        return std::nullopt;
    }
    void writeLine(const QString& text) override { output << text; }
};

// The order of the members matters: the interpreter is given pointers to the other two, so it is
// built last and destroyed first.
struct HostedInterpreter {
    test::ScriptedUi ui;
    RecordingHost host;
    Interpreter interpreter{&ui, &host};
};

TEST(ScriptHost, unknownNamesAreAskedOfTheHostAsWritten)
{
    HostedInterpreter h;
    // Neither name is declared in the program, so both go to the host. HOSPITAL gives "PCU 01",
    // and Lookup gives "value of " plus its first argument; the second argument only shows up in
    // the recorded count.
    h.interpreter.execute(QStringLiteral("begin WriteLn(HOSPITAL + ' ' + Lookup('x', 2)); end."));
    EXPECT_EQ(h.host.output, QStringList{QStringLiteral("PCU 01 value of x")});
    // The host gets the spelling of the program, so ignoring letter case is the host's own task.
    EXPECT_EQ(h.host.asked, (QStringList{QStringLiteral("HOSPITAL"), QStringLiteral("Lookup/2")}));
}

TEST(ScriptHost, programNamesHideHostNames)
{
    HostedInterpreter h;
    h.interpreter.execute(
        QStringLiteral("var hospital: string; begin hospital := 'own'; WriteLn(hospital); end."));
    EXPECT_EQ(h.host.output, QStringList{QStringLiteral("own")});
    // The declared variable is found first, so the host is not even asked, neither for the
    // assignment nor for the read.
    EXPECT_TRUE(h.host.asked.isEmpty());
}

TEST(ScriptHost, registeredFunctionsMatchWithoutLetterCaseAndCheckTheirArguments)
{
    HostedInterpreter h;
    QStringList calls;
    // The two numbers are the least and the greatest count of arguments; 1 and 1 demand exactly
    // one.
    h.interpreter.registerFunction({QStringLiteral("getsqldata"), 1, 1, [&](std::vector<Value>& args) {
                                        calls << args.at(0).toString();
                                        return Value(qint64(7));
                                    }});
    h.interpreter.registerFunction(
        {QStringLiteral("get_onlineid"), 0, 0, [](std::vector<Value>&) { return Value(QString()); }});
    // Each call returns 7, so the sum is 14. get_onlineid is called without parentheses, and its
    // empty string leaves just the brackets.
    h.interpreter.execute(
        QStringLiteral("begin WriteLn(IntToStr(GETSQLDATA('select 1') + GetSqlData('select 2'))); "
                       "WriteLn('[' + get_onlineid + ']'); end."));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("select 1"), QStringLiteral("select 2")}));
    EXPECT_EQ(h.host.output, (QStringList{QStringLiteral("14"), QStringLiteral("[]")}));
    try {
        h.interpreter.execute(QStringLiteral("begin\n  getsqldata('a', 'b');\nend."));
        FAIL() << "a call with too many arguments ran";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("2:3: Wrong number of arguments for getsqldata"));
    }
}

TEST(ScriptHost, hostErrorsReachTheProgramWithTheDatabaseMessage)
{
    // asHostFunction wraps the callback, so the DatabaseError thrown inside it arrives as an error
    // the program can catch by class name.
    HostedInterpreter h;
    // The interpreter knows no database: the host raises its faults as HostError.
    h.interpreter.registerFunction(orvane::asHostFunction(
        {QStringLiteral("datarequest"), 1, 1, [](std::vector<Value>&) -> Value {
             throw DatabaseError(QStringLiteral("Table 'x.nosuch' doesn't exist"), 1146);
         }}));
    // The handler sees the bare database message; the position is added only when the error leaves
    // the program, as in the second run below.
    h.interpreter.execute(
        QStringLiteral("begin try datarequest('select * from nosuch'); except on E: EDatabaseError do "
                       "WriteLn(E.Message); end; end."));
    EXPECT_EQ(h.host.output, QStringList{QStringLiteral("Table 'x.nosuch' doesn't exist")});
    try {
        h.interpreter.execute(QStringLiteral(
            "begin\n  ShowMessage('one');\n  datarequest('select 1');\n  ShowMessage('two');\nend."));
        FAIL() << "the program went on after a database error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("3:3: Table 'x.nosuch' doesn't exist"));
        EXPECT_EQ(e.className(), QStringLiteral("EDatabaseError"));
    }
    // Only "one" was shown, so the uncaught error stopped the program before the second
    // ShowMessage. The first run added nothing here, since it used WriteLn.
    EXPECT_EQ(h.ui.messages, QStringList{QStringLiteral("one")});
}

TEST(ScriptHost, interpretersKeepTheirOwnProgramsAndNames)
{
    HostedInterpreter a;
    HostedInterpreter b;
    a.interpreter.registerFunction(
        {QStringLiteral("who"), 0, 0, [](std::vector<Value>&) { return Value(QStringLiteral("a")); }});
    b.interpreter.registerFunction(
        {QStringLiteral("who"), 0, 0, [](std::vector<Value>&) { return Value(QStringLiteral("b")); }});
    // n is never set before it is read, so the result shows its starting value: 0 + 1 prints 1.
    const QString program =
        QStringLiteral("var n: Integer; begin n := n + 1; WriteLn(who + IntToStr(n)); end.");
    a.interpreter.load(program);
    b.interpreter.load(program);
    a.interpreter.run();
    b.interpreter.run();
    // A loaded program can run again without loading. Variables start afresh on each run, so this
    // prints "a1" once more and not "a2", and the run of b in between has no effect.
    a.interpreter.run();
    EXPECT_EQ(a.host.output, (QStringList{QStringLiteral("a1"), QStringLiteral("a1")}));
    EXPECT_EQ(b.host.output, QStringList{QStringLiteral("b1")});
}

TEST(ScriptHost, showMessageAndInputBoxGoThroughUiServices)
{
    HostedInterpreter h;
    h.ui.inputAnswers.push_back(QStringLiteral("typed"));
    // The answers are used up in order. An empty optional stands for a box closed without an
    // answer, and InputBox then returns its default, "def".
    h.ui.inputAnswers.push_back(std::nullopt);
    h.interpreter.execute(
        QStringLiteral("begin ShowMessage(InputBox('Title', 'Name?', 'def')); ShowMessage(InputBox('Title', "
                       "'Again?', 'def')); end."));
    EXPECT_EQ(h.ui.messages, (QStringList{QStringLiteral("typed"), QStringLiteral("def")}));
    EXPECT_EQ(h.ui.questions, (QStringList{QStringLiteral("Name?"), QStringLiteral("Again?")}));
}

TEST(ScriptHost, deepRecursionStopsWithAnErrorInsteadOfCrashing)
{
    HostedInterpreter h;
    try {
        // Nothing ends this recursion, so only the interpreter's own limit can stop it. Without
        // one, the native stack could run out and take the whole test program down.
        h.interpreter.execute(QStringLiteral(
            "procedure Down(n: Integer);\nbegin\n  Down(n + 1);\nend;\nbegin\n  Down(0);\nend."));
        FAIL() << "endless recursion returned";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.className(), QStringLiteral("EStackOverflow"));
        EXPECT_EQ(e.pos().line, 3);
    }
}

}  // namespace
}  // namespace orvane::script
