/*
 * Checks three text helpers that work without a server: quote conversion, recognising commands,
 * and finding placeholders.
 */
#include "core/db/SqlText.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(SqlText, doubleQuotesBecomeSingleThenCaretPairsBecomeDoubleQuotes)
{
    // The order matters: if ^^ were replaced first, the new double quote would itself become a
    // single one and end the literal early.
    EXPECT_EQ(sql::convertQuotes(u"select * from t where a=\"a^^b\""), u"select * from t where a='a\"b'");
    EXPECT_EQ(sql::convertQuotes(u"select \"\" as x"), u"select '' as x");
}

TEST(SqlText, statementsAreCommandsByTheirLeadingKeyword)
{
    // Letter case and leading blanks do not matter. Truncate and replace change data too, but are
    // not commands here.
    const struct {
        const char16_t* text;
        bool command;
    } cases[] = {
        {u"UPDATE t SET a=1", true},
        {u"   update t set a=1", true},
        {u"\n\tdelete from t", true},
        {u"insert into t values (1)", true},
        {u"Create table x (a int)", true},
        {u"drop table x", true},
        {u"alter table x add b int", true},
        {u"select * from t", false},
        {u"use test", false},
        {u"set @a=1", false},
        {u"truncate table t", false},
        {u"replace into t values (1)", false},
        {u"show tables", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sql::isCommand(QString::fromUtf16(c.text)), c.command)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(SqlText, placeholdersAreFoundOnlyOutsideLiteralsNamesAndComments)
{
    // Positions are zero-based offsets into the text. In "select 1--?" the dashes have no blank
    // after them, so they start no comment and the mark at 10 counts.
    const struct {
        const char* text;
        std::vector<qsizetype> positions;
    } cases[] = {
        {"select ? , ?", {7, 11}},    {"select '?' , ?", {13}},       {"select 'it''s ?' , ?", {19}},
        {"select 'a\\'?' , ?", {16}}, {"select \"?\" , ?", {13}},     {"select `a?` from t where x=?", {27}},
        {"select 1 -- ?\n, ?", {16}}, {"select 1 # ?\n, ?", {15}},    {"select /* ? */ ?", {15}},
        {"select 1--?", {10}},        {"select 'unterminated ?", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sql::placeholderPositions(QString::fromLatin1(c.text)), c.positions) << c.text;
}
