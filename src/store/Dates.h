#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace slamvale::store {

// Dates are stored as "YYYY-MM-DD" so that text order is date order; the
// screens show and take them as M/D/YYYY.

bool isIsoDate(std::string_view text);
// "2024-03-02" -> "3/2/2024", "0541-10-14" -> "10/14/0541" (the year always
// has four digits, so every stored date reads back); an invalid stored date
// is returned unchanged.
std::string displayDate(std::string_view iso);
// "3/2/2024" (leading zeros and surrounding blanks allowed) -> "2024-03-02";
// nothing when the text is not a calendar date in that form.
std::optional<std::string> isoFromDisplayDate(std::string_view display);
// Today's local date as "YYYY-MM-DD".
std::string todayIsoDate();

} // namespace slamvale::store
