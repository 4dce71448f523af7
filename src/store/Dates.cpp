/*
 * Converts dates between the stored "YYYY-MM-DD" form and the M/D/YYYY form the screens use. Both
 * directions split the text at fixed separators and read each field with parseNumber. Every date
 * is checked with validDay before it is accepted, and valid dates are written with isoText, which
 * zero-pads them. displayDate reads a stored date back only after isIsoDate has accepted it.
 */
#include "store/Dates.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace slamvale::store {

namespace {

// Only plain digits are accepted, because from_chars would also take a leading '-'. An
// out-of-range value fails through ec, and trailing text fails through the ptr check.
bool parseNumber(std::string_view text, int& value) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

// The month and day bounds are tested explicitly, since chrono month and day may not hold large
// values faithfully. ok() then rejects impossible days: 2023-02-29 fails, 2024-02-29 passes.
bool validDay(int year, int month, int day) {
    if (year < 1 || year > 9999) {
        return false;
    }
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && date.ok();
}

std::string isoText(int year, int month, int day) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

// Only spaces and tabs are removed. All-blank text becomes empty and is then refused when no slash
// is found.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

bool isIsoDate(std::string_view text) {
    // The dashes must sit at fixed positions, so "2024-3-02" (9 characters) is refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    return parseNumber(text.substr(0, 4), year) && parseNumber(text.substr(5, 2), month) &&
           parseNumber(text.substr(8, 2), day) && validDay(year, month, day);
}

std::string displayDate(std::string_view iso) {
    if (!isIsoDate(iso)) {
        return std::string(iso);
    }
    int year = 0;
    int month = 0;
    int day = 0;
    // These results are not checked because isIsoDate has already validated every field.
    parseNumber(iso.substr(0, 4), year);
    parseNumber(iso.substr(5, 2), month);
    parseNumber(iso.substr(8, 2), day);
    // The year keeps its four digits: "541" would not be read back as a year.
    char year4[8];
    std::snprintf(year4, sizeof year4, "%04d", year);
    return std::to_string(month) + "/" + std::to_string(day) + "/" + year4;
}

std::optional<std::string> isoFromDisplayDate(std::string_view display) {
    const std::string_view text = trimmed(display);
    const auto firstSlash = text.find('/');
    if (firstSlash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto secondSlash = text.find('/', firstSlash + 1);
    if (secondSlash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto monthText = text.substr(0, firstSlash);
    const auto dayText = text.substr(firstSlash + 1, secondSlash - firstSlash - 1);
    const auto yearText = text.substr(secondSlash + 1);
    // "03/02/2024" passes this check, but "3/2/24" fails. A third slash ends up in yearText and
    // fails the digit check.
    if (monthText.size() > 2 || dayText.size() > 2 || yearText.size() != 4) {
        return std::nullopt;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (!parseNumber(monthText, month) || !parseNumber(dayText, day) ||
        !parseNumber(yearText, year) || !validDay(year, month, day)) {
        return std::nullopt;
    }
    return isoText(year, month, day);
}

std::string todayIsoDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts years from 1900 and tm_mon counts months from 0, hence the adjustments below.
    localtime_r(&now, &local);
    return isoText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace slamvale::store
