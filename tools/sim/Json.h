#pragma once

// The little JSON the simulator prints: one object, keys in a fixed order.

#include <cstdint>
#include <string>
#include <string_view>

namespace slamvale::sim {

// A JSON string literal, quotes included. Quotes, backslashes and control
// characters are escaped; bytes that are not valid UTF-8 become U+FFFD, so
// the output stays valid whatever a roster name holds.
std::string jsonString(std::string_view text);

// A number with exactly `decimals` digits after the point, independent of the
// locale.
std::string fixedNumber(double value, int decimals);

} // namespace slamvale::sim
