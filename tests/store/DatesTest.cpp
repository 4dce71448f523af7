/*
 * Checks the two date forms: stored ISO text (YYYY-MM-DD) and the shown month/day/year form.
 * isoFromDisplayDate returns nullopt for anything that is not a real calendar date in that shown
 * form, though it accepts surrounding spaces and leading zeros. displayDate drops leading zeros
 * from month and day but keeps a four-digit year, and returns text it cannot read unchanged.
 * isIsoDate accepts only zero-padded real dates.
 */
#include "store/Dates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace slamvale::test {
namespace {

using store::displayDate;
using store::isIsoDate;
using store::isoFromDisplayDate;

// Rejected cases include 29 February of a common year, month 13 or 0, 31 April, a two-digit year,
// other separators, an extra field, a sign, and empty text.
TEST(DatesTest, TypedDatesBecomeStoredDates) {
    struct Case {
        const char* typed;
        std::optional<std::string> stored;
    };
    const Case cases[] = {
        {"3/2/2024", "2024-03-02"},  {"12/31/1999", "1999-12-31"}, {" 03/02/2024 ", "2024-03-02"},
        {"2/29/2024", "2024-02-29"}, {"2/29/2023", std::nullopt},  {"13/1/2024", std::nullopt},
        {"0/10/2024", std::nullopt}, {"4/31/2024", std::nullopt},  {"3/2/24", std::nullopt},
        {"3-2-2024", std::nullopt},  {"2024-03-02", std::nullopt}, {"3/2/2024/1", std::nullopt},
        {"a/b/cdef", std::nullopt},  {"+3/2/2024", std::nullopt},  {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isoFromDisplayDate(c.typed), c.stored) << '"' << c.typed << '"';
    }
}

TEST(DatesTest, StoredDatesShowWithoutLeadingZeros) {
    EXPECT_EQ(displayDate("2024-03-02"), "3/2/2024");
    EXPECT_EQ(displayDate("1999-12-31"), "12/31/1999");
    EXPECT_EQ(displayDate("garbled"), "garbled");
    // The year keeps its four digits so that typing the shown form back in still parses.
    EXPECT_EQ(displayDate("0541-10-14"), "10/14/0541");
    EXPECT_EQ(displayDate("0001-01-01"), "1/1/0001");
}

// Whatever the store holds must come back unchanged after being shown and
// typed again, down to the first year of the calendar.
TEST(DatesTest, EveryStorableDateRoundTripsThroughItsShownForm) {
    // One- and two-digit months and days in every year the store takes.
    static constexpr int kMonthDays[][2] = {{1, 1}, {2, 28}, {2, 29}, {10, 14}, {12, 31}};
    // Counts the dates actually tried. Common years pass 4 of the 5 pairs and leap years pass all
    // 5, so more than 9999 * 4 proves that leap days were checked as well.
    int checked = 0;
    for (int year = 1; year <= 9999; ++year) {
        for (const auto& [month, day] : kMonthDays) {
            char iso[16];
            std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, month, day);
            // isIsoDate is what drops the invalid pair.
            if (!isIsoDate(iso))
                continue; // 29 February of a common year
            ++checked;
            const std::string shown = displayDate(iso);
            // ASSERT stops at the first failure instead of reporting thousands.
            ASSERT_EQ(isoFromDisplayDate(shown), std::optional<std::string>(iso))
                << iso << " shows as " << shown;
        }
    }
    EXPECT_GT(checked, 9999 * 4) << "every year's dates were tried";
}

TEST(DatesTest, OnlyRealCalendarDatesPassAsStoredDates) {
    EXPECT_TRUE(isIsoDate("2024-02-29"));
    EXPECT_TRUE(isIsoDate("0001-01-01"));
    // 2100 is divisible by 100 but not by 400, so it is a common year.
    EXPECT_FALSE(isIsoDate("2100-02-29"));
    EXPECT_FALSE(isIsoDate("2024-00-10"));
    EXPECT_FALSE(isIsoDate("2024-1-10"));
    EXPECT_FALSE(isIsoDate("2024-01-1x"));
    EXPECT_FALSE(isIsoDate("2024/01/10"));
}

TEST(DatesTest, TodayIsAStorableDate) {
    EXPECT_TRUE(isIsoDate(store::todayIsoDate()));
}

} // namespace
} // namespace slamvale::test
