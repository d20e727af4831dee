// A report's program and a library script run on every client that opens
// them: a text nested deep enough to overflow the stack is refused with a
// message, and a run that never ends is stopped with one.
#include "core/script/Interpreter.h"
#include "core/script/Parser.h"
#include "core/script/ScriptError.h"
#include "core/script/ScriptHost.h"

#include <gtest/gtest.h>

namespace orvane::script {
namespace {

QString repeated(const char* text, int times)
{
    return QString::fromLatin1(text).repeated(times);
}

// Collects each line a program writes as one entry, so a test can compare the whole output as
// text.
class Lines : public ScriptHost {
public:
    void writeLine(const QString& text) override { lines << text; }
    QStringList lines;
};

// Each call gets its own host and interpreter, so no variables or spent steps carry over between
// programs. A syntax error or a stop is not caught here and reaches the test; the lines written
// before it are lost with the host.
QString runToText(const QString& program, std::uint64_t stepLimit = kDefaultStepLimit)
{
    Lines host;
    Interpreter interpreter(nullptr, &host);
    interpreter.setStepLimit(stepLimit);
    interpreter.execute(program);
    return host.lines.join(u'\n');
}

}  // namespace

TEST(ScriptLimits, aTextNestedTooDeeplyIsRefusedWithOneMessage)
{
    const int deep = 30000;
    // Each text drives the depth through another construct: brackets, blocks, signs, conditions,
    // member access and nested procedures. The long sums and products hold no bracket at all, yet
    // they count as nested too, because 0 + 1 + 1 groups as (0 + 1) + 1 and each further operator
    // adds a level. The texts are loaded, not run.
    const QString texts[] = {
        "begin WriteLn(" + repeated("(", deep) + "1" + repeated(")", deep) + ") end.",
        repeated("begin ", 100000) + repeated("end ", 100000) + ".",
        "var s: integer; begin s := 0" + repeated(" + 1", 200000) + "; end.",
        "var s: integer; begin s := 1" + repeated(" * 1", 200000) + "; end.",
        "begin WriteLn(" + repeated("-", deep) + "1) end.",
        "begin if true then " + repeated("if true then ", deep) + "WriteLn(1) end.",
        "var s: string; begin s := s" + repeated(".x", deep) + "; end.",
        repeated("procedure p; ", deep) + "begin end.",
    };
    for (const QString& text : texts) {
        try {
            Interpreter().load(text);
            ADD_FAILURE() << "accepted: " << text.left(60).toStdString();
        } catch (const ScriptSyntaxError& error) {
            // The levels still open when the parser gives up must not each add a message of their
            // own.
            ASSERT_EQ(error.diagnostics().size(), 1u) << error.text().toStdString().substr(0, 300);
            EXPECT_TRUE(error.text().contains("nests too deeply")) << error.text().toStdString();
        }
    }
}

TEST(ScriptLimits, nestingWithinTheLimitStillRuns)
{
    // The 20 levels spared leave room for what surrounds the repeated part, such as the block, the
    // call and its argument.
    const int depth = Parser::kMaxNesting - 20;
    EXPECT_EQ(runToText("begin WriteLn(" + repeated("(", depth) + "7" + repeated(")", depth) + ") end."),
              "7");
    EXPECT_EQ(runToText("var s: integer; begin s := 0" + repeated(" + 2", depth) + "; WriteLn(s) end."),
              QString::number(2 * depth));
    EXPECT_EQ(runToText(repeated("begin ", depth - 5) + "WriteLn(1)" + repeated(" end", depth - 5) + "."),
              "1");
}

// The same limit of 10000 has to stop the runaways and let the last program through. That one
// makes 9000 rounds with one assignment each, so a round that cost two steps would need 18000 and
// be stopped.
TEST(ScriptLimits, aRunPastItsStepLimitIsStoppedAndNoExceptCatchesIt)
{
    // In the third text the except sits inside the loop and swallows each raise; in the fourth it
    // encloses the loop, so a stop it could catch would end the program normally and reach
    // ADD_FAILURE. The calls of f(60) nest only about 60 deep, but their number grows
    // exponentially, so it is the steps that run out.
    const QString runaways[] = {
        "begin while true do ; end.",
        "var i: integer; begin repeat i := i + 1 until false; end.",
        "begin while true do try raise Exception.Create('x') except end; end.",
        "begin try while true do ; except WriteLn('caught') end; end.",
        "var i, j: integer; begin for i := 1 to 1000000 do for j := 1 to 1000000 do ; end.",
        "function f(n: integer): integer; begin if n < 2 then Result := n else Result := f(n-1) + f(n-2) "
        "end;\n"
        "begin WriteLn(f(60)) end.",
    };
    for (const QString& text : runaways) {
        try {
            runToText(text, 10000);
            ADD_FAILURE() << "ran to its end: " << text.toStdString();
        } catch (const ScriptStopped& stopped) {
            EXPECT_TRUE(stopped.text().contains("stopped after 10000")) << stopped.text().toStdString();
            EXPECT_GT(stopped.pos().line, 0);
        }
    }
    // Under the limit the same loops finish.
    EXPECT_EQ(runToText("var i, n: integer; begin for i := 1 to 9000 do n := n + 1; WriteLn(n) end.", 10000),
              "9000");
}

}  // namespace orvane::script
