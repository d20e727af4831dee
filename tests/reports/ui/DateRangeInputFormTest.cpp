/*
 * Checks that the date range form shows Buddhist era years, 543 ahead, while taking and returning
 * ordinary QDate values.
 */
#include "TestApp.h"
#include "core/ui/BuddhistDateEdit.h"
#include "reports/ui/DateRangeInputForm.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace orvane::reports {
namespace {

testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new orvane::test::WidgetEnvironment);

TEST(DateRangeInputForm, showsBuddhistEraYearsAndGivesTheDatesBack)
{
    DateRangeInputForm form(QDate(2024, 1, 1), QDate(2024, 2, 29));
    const auto edits = form.findChildren<BuddhistDateEdit*>();
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0]->lineEdit()->text(), QStringLiteral("01/01/2567"));
    // 2024 is a leap year but a plain calendar year 2567 would not be, so this day survives only
    // if the date itself stays Gregorian and just its display is shifted.
    EXPECT_EQ(edits[1]->lineEdit()->text(), QStringLiteral("29/02/2567"));
    edits[1]->setDate(QDate(2023, 12, 31));  // the order of the two is not checked
    EXPECT_EQ(form.first(), QDate(2024, 1, 1));
    EXPECT_EQ(form.second(), QDate(2023, 12, 31));
    orvane::test::keepPicture(form, QStringLiteral("choose-date.png"));
}

}  // namespace
}  // namespace orvane::reports
