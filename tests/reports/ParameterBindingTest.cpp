/*
 * Pins down how a report's stored parameter entries are read and how the user's values replace
 * their placeholders in the SQL text. An sqlparam text is parsed into entries, and bind pairs them
 * by index with the values. A value inside a quoted literal turns the whole literal into a bound
 * "?", while a bare one must be a number or a list of numbers and is written into the statement.
 * The tests go from parsing, through a table of bindings, to the input that has to be refused.
 */
#include "reports/ParameterBinding.h"
#include "reports/ReportError.h"

#include "core/util/UserError.h"

#include <gtest/gtest.h>

using namespace orvane::reports;

namespace {

std::vector<ParameterEntry> entries(const QString& sqlparam)
{
    return ParameterEntry::parse(sqlparam);
}

// A bar separates entries, and carets separate caption, position and value within one. The
// position 7-1 means start 7, length 1. Joining the parsed entries must give the stored text back
// character for character.
TEST(ParameterEntry, entriesAreSplitAtBarAndCaret)
{
    const auto e = entries(QStringLiteral("String^7-1^1|วันที่^20-10^2024-01-01"));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].caption, QStringLiteral("String"));
    EXPECT_EQ(e[0].start(), 7);
    EXPECT_EQ(e[0].length(), 1);
    EXPECT_EQ(e[0].value, QStringLiteral("1"));
    EXPECT_EQ(e[1].caption, QStringLiteral("วันที่"));
    EXPECT_EQ(e[1].value, QStringLiteral("2024-01-01"));
    EXPECT_EQ(ParameterEntry::join(e), QStringLiteral("String^7-1^1|วันที่^20-10^2024-01-01"));
}

// A single character and a null string both give an empty list, not an entry without a position.
TEST(ParameterEntry, sqlparamOfOneCharacterHasNoEntries)
{
    EXPECT_TRUE(entries(QStringLiteral("x")).empty());
    EXPECT_TRUE(entries(QString()).empty());
}

// With the second argument true, the blank part before the bar disappears, and the raw text of the
// remaining entry has lost its trailing space.
TEST(ParameterEntry, onlinePrintWindowTrimsEntriesAndSkipsEmptyOnes)
{
    const QString sqlparam = QStringLiteral("  |String^7-1^1 ");
    EXPECT_EQ(ParameterEntry::parse(sqlparam, true).size(), 1u);
    EXPECT_EQ(ParameterEntry::parse(sqlparam, true)[0].raw, QStringLiteral("String^7-1^1"));
}

// The parse and the accessor stand in one expression, so the test leaves open which of the two
// throws.
TEST(ParameterEntry, positionThatIsNotStartDashLengthStopsThePrint)
{
    EXPECT_THROW(entries(QStringLiteral("String^seven^1"))[0].start(), ReportError);
    EXPECT_THROW(entries(QStringLiteral("String^7-x^1"))[0].length(), ReportError);
}

// One row of the table: value n belongs to entry n of sqlparam, and what is printed when the row
// fails. Starts count from 0, so the 1 in "select 1 as cc" is at 7.
struct Binding {
    const char* what;
    QString sql;
    QString sqlparam;
    QStringList values;
    QString expectedSql;
    QVariantList expectedParams;
};

class ParameterBindingTable : public testing::TestWithParam<Binding> {};

TEST_P(ParameterBindingTable, valuesTakeTheirPlaceholdersWithoutChangingTheStatement)
{
    const Binding& b = GetParam();
    const BoundStatement s = ParameterBinding::bind(b.sql, entries(b.sqlparam), b.values);
    EXPECT_EQ(s.sql, b.expectedSql) << b.what;
    EXPECT_EQ(s.params, b.expectedParams) << b.what;
}

// Replacing the first of the two long entries makes the text 2 characters longer, which would move
// the second from 30 to 32 if it were not handled back to front. With \r\n as one character the 1
// after "where id = " is at 27, not 29. An apostrophe in a comment must not open a literal, or the
// bare value after it would be taken for quoted text. Zero-length entries use up their value
// without touching the text, so the tenth value still reaches position 15. Two entries in one
// literal share a single parameter.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterBindingTable,
    testing::Values(
        Binding{"new report's own entry", "select 1 as cc", "String^7-1^1", {"25"}, "select 25 as cc", {}},
        Binding{"two entries of other lengths, back to front",
                "select a, 0123456789 as x, b, 9876543210 as y",
                "String^10-10^0123456789|String^30-10^9876543210",
                {"123456789012", "12345678"},
                "select a, 123456789012 as x, b, 12345678 as y",
                {}},
        Binding{"a line break counts as one character",
                "select *\r\nfrom t\r\nwhere id = 1",
                "String^27-1^1",
                {"42"},
                "select *\nfrom t\nwhere id = 42",
                {}},
        Binding{"dates between quotes become bound texts",
                "select * from t where d between \"2024-01-01\" and '2024-01-31'",
                "String^33-10^2024-01-01|String^50-10^2024-01-31",
                {"2023-10-01", "2023-10-31"},
                "select * from t where d between ? and ?",
                {"2023-10-01", "2023-10-31"}},
        Binding{"part of a literal",
                "select * from t where name like \"%ยา%\"",
                "String^34-2^ยา",
                {"พารา"},
                "select * from t where name like ?",
                {"%พารา%"}},
        Binding{"quotes in a value stay inside the value",
                "select * from t where icode = \"1000001\"",
                "String^31-7^1000001",
                {"x\" or \"1\"=\"1"},
                "select * from t where icode = ?",
                {"x\" or \"1\"=\"1"}},
        Binding{"a list of numbers fills an in (...)",
                "select * from t where id in (1)",
                "String^29-1^1",
                {"1, 2,3"},
                "select * from t where id in (1,2,3)",
                {}},
        Binding{"quotes in a # comment open no literal",
                "select * from t # it's\nwhere id = 1",
                "String^34-1^1",
                {"42"},
                "select * from t # it's\nwhere id = 42",
                {}},
        Binding{"quotes in a -- comment open no literal",
                "select * from t -- it's\nwhere id = 1",
                "String^35-1^1",
                {"7"},
                "select * from t -- it's\nwhere id = 7",
                {}},
        Binding{"missing values are empty",
                "select * from t where c = \"x\"",
                "String^27-1^x",
                {},
                "select * from t where c = ?",
                {""}},
        Binding{"entries of length 0 let value 10 reach its placeholder",
                "select 1 as a, 2 as b",
                "String^7-1^1|String^0-0^|String^0-0^|String^0-0^|String^0-0^|String^0-0^|String^0-0^|"
                "String^0-0^|String^0-0^|String^15-1^2",
                {"5", "", "", "", "", "", "", "", "", "6"},
                "select 5 as a, 6 as b",
                {}},
        Binding{"two entries in one literal",
                "select \"a-b\" as r",
                "String^8-1^a|String^10-1^b",
                {"1", "2"},
                "select ? as r",
                {"1-2"}}));

// A bare value becomes part of the statement itself, so anything but a number or a comma-separated
// list of numbers has to stop the binding. "1,,2" fails for its empty item and "2024-01-31"
// because it is no single number.
TEST(ParameterBinding, aBareValueThatIsNoNumberNorListIsRefusedNamingItsPlaceholder)
{
    const QString sql = QStringLiteral("select * from t where id in (1)");
    for (const char* value : {"1 or 1=1", "1,,2", "2024-01-31", "1,x"}) {
        try {
            ParameterBinding::bind(sql, entries(QStringLiteral("String^29-1^1")), {QString::fromUtf8(value)});
            ADD_FAILURE() << value << " was not refused";
        } catch (const orvane::UserError& e) {
            // The message carries the entry's number counted from 1, the placeholder text it
            // stands for and the refused value.
            EXPECT_EQ(e.message(), ParameterBinding::kNotANumber.arg(1).arg("1", QString::fromUtf8(value)));
        }
    }
}

TEST(ParameterBinding, positionsOutsideTheTextOrOverlappingStopThePrint)
{
    const QString sql = QStringLiteral("select 1 as cc");
    // The statement has 14 characters, so a range from 10 to 19 runs past its end.
    EXPECT_THROW(ParameterBinding::bind(sql, entries(QStringLiteral("String^10-9^x")), {}), ReportError);
    // The first entry covers 7 to 9 and the second starts at 8, inside it.
    EXPECT_THROW(ParameterBinding::bind(sql, entries(QStringLiteral("String^7-3^x|String^8-1^y")), {}),
                 ReportError);
    // The range takes in the opening quote at 7 and the letter at 8, so it crosses the edge of the
    // literal.
    EXPECT_THROW(ParameterBinding::bind(QStringLiteral("select \"a\" as x"),
                                        entries(QStringLiteral("String^7-2^x")), {}),
                 ReportError);
}

}  // namespace
