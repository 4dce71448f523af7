#include "store/Dates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace slamvale::test {
namespace {

using store::displayDate;
using store::isIsoDate;
using store::isoFromDisplayDate;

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
}

TEST(DatesTest, OnlyRealCalendarDatesPassAsStoredDates) {
    EXPECT_TRUE(isIsoDate("2024-02-29"));
    EXPECT_TRUE(isIsoDate("0001-01-01"));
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
