#include "sim/Json.h"

#include <charconv>
#include <cmath>

namespace slamvale::sim {

std::string jsonLine(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string jsonString(std::string_view text) {
    return jsonLine(Json(std::string(text)));
}

std::string validUtf8(std::string_view text) {
    return Json::parse(jsonString(text)).get<std::string>();
}

double rounded(double value, int decimals) {
    if (!std::isfinite(value))
        return 0.0; // JSON has no infinities; only a zero-length timing could give one
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

std::string fixedNumber(double value, int decimals) {
    if (!std::isfinite(value))
        value = 0.0;
    char digits[400]; // room for any finite double in fixed notation
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    return std::string(digits, result.ptr);
}

} // namespace slamvale::sim
