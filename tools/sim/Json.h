#pragma once

// The JSON the simulator prints, through nlohmann-json: one object per line,
// keys in the order they are set.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace slamvale::sim {

using Json = nlohmann::ordered_json;

// The value as one line of JSON. Text that is not valid UTF-8 (a roster name
// typed in another encoding) has each bad sequence replaced by U+FFFD, so the
// output stays valid whatever the roster holds.
std::string jsonLine(const Json& value);

// A JSON string literal, quotes included, by the same rules.
std::string jsonString(std::string_view text);

// The text with each invalid UTF-8 sequence replaced by U+FFFD.
std::string validUtf8(std::string_view text);

// The value rounded to `decimals` places, for figures that mean no more.
double rounded(double value, int decimals);

// A number with exactly `decimals` digits after the point, independent of the
// locale, for the bench's text.
std::string fixedNumber(double value, int decimals);

} // namespace slamvale::sim
