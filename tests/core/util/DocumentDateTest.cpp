#include "core/util/DocumentDate.h"

#include "ScriptedUi.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(DocumentDate, onlyADateMoreThanAYearFromTodayIsAsked)
{
    const QDate today(2024, 2, 29);
    const std::pair<QDate, bool> cases[] = {
        {today, false},
        {QDate(2025, 2, 28), false},  // a year ahead
        {QDate(2023, 2, 28), false},  // a year back
        {QDate(2025, 3, 1), true},
        {QDate(2023, 2, 27), true},
        {QDate(1957, 1, 1), true},  // 2500 typed for 2567
        {QDate(), false},
    };
    for (const auto& [date, asked] : cases) {
        test::ScriptedUi ui;
        ui.confirmAnswers = {false};
        EXPECT_EQ(DocumentDate::confirm(date, ui, today), !asked) << date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(ui.questions.size(), asked ? 1 : 0) << date.toString(Qt::ISODate).toStdString();
    }
    test::ScriptedUi yes;
    yes.confirmAnswers = {true};
    EXPECT_TRUE(DocumentDate::confirm(QDate(2026, 1, 5), yes, today));
    EXPECT_EQ(yes.questions, QStringList{DocumentDate::kFarFromToday.arg("05/01/2569")});
}
