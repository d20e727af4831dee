/*
 * Exercises the helpers that take options out of an argument list in place: a call sees what the
 * earlier calls left behind, and the closing positional check turns leftovers into a usage error.
 */
#include "admin/CommandLine.h"

#include <gtest/gtest.h>

using namespace orvane::admin;

TEST(CommandLine, optionsAndFlagsAreTakenOutLeavingThePositionalArguments)
{
    Args args{"select ?", "--param", "1", "--save", "out.xml", "--param", "two", "--secret"};
    EXPECT_EQ(takeOptions(args, "param"), (QStringList{"1", "two"}));
    EXPECT_EQ(takeOption(args, "save"), "out.xml");
    EXPECT_EQ(takeOption(args, "db"), "");
    EXPECT_TRUE(takeFlag(args, "secret"));
    // The first takeFlag removed the flag, so asking again finds nothing.
    EXPECT_FALSE(takeFlag(args, "secret"));
    // Of the eight arguments "select ?" alone is left, so one positional passes and two do not.
    EXPECT_NO_THROW(expectPositional(args, 1));
    EXPECT_THROW(expectPositional(args, 2), UsageError);

    Args unknown{"NAME", "--bogus"};
    EXPECT_THROW(expectPositional(unknown, 2), UsageError);  // not taken as a positional argument
    Args dangling{"--pdf"};
    EXPECT_THROW(takeOption(dangling, "pdf"), UsageError);
}

TEST(CommandLine, aNumberOptionTakesOnlyAWholeNumber)
{
    // The last text exceeds qint64's 9223372036854775807; overflow is refused like malformed text,
    // not clamped.
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"12", 12},
        {"-3", -3},
        {"0", 0},
        {"12x", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {" 7", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        Args args{"--store", text};
        if (expected) {
            EXPECT_EQ(takeWholeNumber(args, "store"), expected) << text;
            EXPECT_TRUE(args.empty()) << text;
        } else {
            EXPECT_THROW(takeWholeNumber(args, "store"), UsageError) << text;
        }
    }
    Args none{"ID"};
    EXPECT_EQ(takeWholeNumber(none, "store"), std::nullopt);
}
