/*
 * Checks the two JSON text helpers. jsonString quotes a string, escapes quotes, backslashes and
 * control bytes, and passes valid multi-byte UTF-8 through while it replaces invalid bytes with
 * the replacement mark. fixedNumber writes a number with a fixed count of decimals.
 */
#include "sim/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace slamvale::sim {
namespace {

TEST(SimJson, StringsAreEscapedAndStayValidUtf8) {
    struct Case {
        std::string given;
        std::string json;
    };
    const Case cases[] = {
        {"Tomas Quill", "\"Tomas Quill\""},
        {"Sully O'Dare", "\"Sully O'Dare\""},
        {"The \"Hammer\"", "\"The \\\"Hammer\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"two\r\nlines\tand tab", "\"two\\r\\nlines\\tand tab\""},
        {std::string("nul\0bell\x07", 9), "\"nul\\u0000bell\\u0007\""},
        {"\x1f\b\f", "\"\\u001f\\b\\f\""},
        {"Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xAA",
         "\"Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xAA\""},
        // Latin-1 bytes, a cut-off sequence (one mark for the whole of it), an
        // overlong slash and a surrogate.
        {"Jos\xE9", "\"Jos\xEF\xBF\xBD\""},
        {"cut\xE2\x82", "\"cut\xEF\xBF\xBD\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"", "\"\""},
    };
    // Each failing case prints its input string.
    for (const Case& c : cases)
        EXPECT_EQ(jsonString(c.given), c.json) << c.given;
}

TEST(SimJson, NumbersHaveFixedDecimalsAndNoInfinity) {
    // The value is rounded to the asked decimals, not cut off: 12.3456 with 2 decimals gives
    // 12.35.
    EXPECT_EQ(fixedNumber(12.3456, 2), "12.35");
    EXPECT_EQ(fixedNumber(0.0, 3), "0.000");
    // With zero decimals no point is written, and large values stay in plain digits with no
    // exponent.
    EXPECT_EQ(fixedNumber(2.5e6, 0), "2500000");
    EXPECT_EQ(fixedNumber(7.0, 1), "7.0");
    // JSON cannot hold infinity, so infinity comes out as zero with the asked decimals.
    EXPECT_EQ(fixedNumber(std::numeric_limits<double>::infinity(), 3), "0.000");
}

} // namespace
} // namespace slamvale::sim
