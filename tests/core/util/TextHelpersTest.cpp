/*
 * Checks the small text helpers: cutting a field out of separated text, replacing, zero padding
 * and making GUIDs. GetToken and GetColonField share the convention that one blank means there is
 * no such field, while an empty result means a field with nothing in it. Callers can tell the two
 * apart only as long as that difference holds, so the cases cover both.
 */
#include "core/util/TextHelpers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

struct TokenCase {
    const char* separator;
    const char* text;
    // Counts fields from 1; an index of 0 gets the blank.
    int index;
    const char* field;
};

// " " is the answer for "no such field".
// clang-format off
const TokenCase kTokenCases[] = {
    {",", "a,b,c",        2,   "b"},
    {",", "a,b,c",        1,   "a"},
    {",", "a,b,c",        3,   "c"},
    {",", "a,b,c",        9,   " "},    // index not below the length
    {",", "",             1,   " "},    // empty text
    {",", "ab",           1,   "ab"},   // no separator at all: the whole text
    {",", "a",            1,   " "},    // index 1 is not below a length of 1
    {",", "aa,bb",        3,   " "},    // fewer than index - 1 separators
    {",", ",a,b",         1,   "a"},    // a leading separator is dropped
    {",", ",a,b",         2,   "b"},
    {",", "a,,c",         2,   ""},     // an empty field is empty, not " "
    {",", "a,b,",         3,   ""},
    {",", "a,b,c",        0,   " "},
    {"|", "Date^1-10^2024-01-31|Ward^11-3^ER", 2, "Ward^11-3^ER"},
    {"^", "Date^1-10^2024-01-31", 3, "2024-01-31"},
    {"|", "x|",           1,   "x"},
};
// clang-format on

}  // namespace

TEST(GetToken, returnsTheIndexedFieldOrOneBlank)
{
    for (const TokenCase& c : kTokenCases)
        EXPECT_EQ(
            std::string(c.field),
            GetToken(QString::fromLatin1(c.separator), QString::fromLatin1(c.text), c.index).toStdString())
            << '"' << c.text << "\" index " << c.index;
}

TEST(GetToken, readsAtMostOneHundredFields)
{
    QStringList fields;
    // Each field holds its own position, so the result tells which field was really read.
    for (int i = 1; i <= 120; ++i)
        fields << QString::number(i);
    const QString text = fields.join(u',');
    EXPECT_EQ("100", GetToken(QStringLiteral(","), text, 100).toStdString());
    // Field 101 exists, and the index is well below the text's length of 371 characters, so the
    // blank can only come from the limit on fields.
    EXPECT_EQ(" ", GetToken(QStringLiteral(","), text, 101).toStdString());
}

TEST(GetColonField, cutsAtColonsUpToTwentyFields)
{
    EXPECT_EQ("b", GetColonField(QStringLiteral("a:b:c"), 2).toStdString());
    // The text is 5 characters long, so index 4 passes a check against the length; the blank comes
    // from there being only three fields.
    EXPECT_EQ(" ", GetColonField(QStringLiteral("a:b:c"), 4).toStdString());
    QStringList fields;
    for (int i = 1; i <= 30; ++i)
        fields << QString::number(i);
    EXPECT_EQ("20", GetColonField(fields.join(u':'), 20).toStdString());
    EXPECT_EQ(" ", GetColonField(fields.join(u':'), 21).toStdString());
}

TEST(ReplaceStr, replacesEveryOccurrenceLeftToRightWithoutOverlap)
{
    struct Case {
        const char *text, *search, *replacement, *result;
    };
    // In "aaa" the match at the start uses up two characters and the search goes on after them,
    // which gives "ba". An empty search text changes nothing, and case has to match.
    const Case cases[] = {
        {"a-b-c", "-", "/", "a/b/c"}, {"aaa", "aa", "b", "ba"},       {"abc", "", "x", "abc"},
        {"ABC", "b", "x", "ABC"},     {"ยาเม็ด", "เม็ด", "น้ำ", "ยาน้ำ"}, {"a^^b", "^^", "\"", "a\"b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.result), ReplaceStr(QString::fromUtf8(c.text), QString::fromUtf8(c.search),
                                                    QString::fromUtf8(c.replacement))
                                             .toStdString());
}

TEST(PadZero, prependsZerosUpToTheLength)
{
    EXPECT_EQ("0001", PadZero(QStringLiteral("1"), 4).toStdString());
    EXPECT_EQ("1234", PadZero(QStringLiteral("1234"), 4).toStdString());
    // A text longer than the length is kept whole, so the result can be wider than asked for.
    EXPECT_EQ("12345", PadZero(QStringLiteral("12345"), 4).toStdString());
    EXPECT_EQ("00", PadZero(QString(), 2).toStdString());
}

TEST(NewGUIDString, isANewUpperCaseGuidInBraces)
{
    const QString a = NewGUIDString();
    // Only upper-case digits match; the form QUuid::toString gives, in lower case, would fail.
    const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, NewGUIDString());
}
