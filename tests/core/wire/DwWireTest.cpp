#include "core/wire/DwWire.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

using namespace orvane::dw;
using nlohmann::json;

// A bound value arrives typed or not at all: a date, date-time or time that
// does not read as one is refused, never passed on as text for the database
// to take as a zero date or to cut.
TEST(DwWire, aDateTimeOrTimeValueMustReadAsOne)
{
    EXPECT_EQ(valueFromJson(json{{"date", "2024-02-29"}}).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(valueFromJson(json{{"datetime", "2024-02-29 13:14:15.016"}}).toDateTime(),
              QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 16)));
    EXPECT_EQ(valueFromJson(json{{"datetime", "2024-02-29 13:14:15"}}).toDateTime(),
              QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15)));
    EXPECT_EQ(valueFromJson(json{{"time", "23:59:59"}}).toTime(), QTime(23, 59, 59));
    for (const json& bad :
         {json{{"date", "2023-02-29"}}, json{{"date", "yesterday"}}, json{{"date", ""}},
          json{{"date", "2024-01-01' or '1'='1"}}, json{{"datetime", "2024-01-01 25:00:00"}},
          json{{"datetime", "2024-01-01"}}, json{{"time", "24:61:00"}}, json{{"date", 20240101}},
          json{{"base64", "***"}}, json{{"other", "x"}}, json::array()}) {
        EXPECT_THROW(valueFromJson(bad), std::invalid_argument) << bad.dump();
    }
    // The client's own forms come back as they went.
    for (const QVariant& value :
         {QVariant(QDate(2567 - 543, 10, 1)), QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6))),
          QVariant(QTime(7, 8, 9, 10)), QVariant(QByteArray("\0\x01\xff", 3))}) {
        EXPECT_EQ(valueFromJson(valueToJson(value)), value) << valueToJson(value).dump();
    }
}
