/*
 * Folds the letter case of UTF-8 text and offers the result to SQLite as a one-argument SQL
 * function. foldName walks the bytes, decoding each well-formed code point, folding it with ASCII
 * arithmetic or with the C library's wide-character tables in a process-wide UTF-8 locale, and
 * encoding it back; malformed bytes are copied unchanged. nameFoldFunction adapts SQLite values to
 * foldName, and registerNameFolding installs it under kNameFold.
 */
#include "store/NameFolding.h"

#include <sqlite3.h>

#include <clocale>
#include <cstdint>
#include <cwctype>
#include <locale.h>

namespace slamvale::store {

namespace {

// The C library's Unicode case tables, whatever locale the player runs in.
locale_t unicodeLocale() {
    // Built once, on the first call. When neither locale name exists it stays null, and only ASCII
    // is folded from then on; the locale is never freed.
    static const locale_t locale = [] {
        locale_t l = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (l == static_cast<locale_t>(nullptr))
            l = ::newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
        return l;
    }();
    return locale;
}

// ASCII skips the locale: 'Z' (0x5A) plus 0x20 gives 'z' (0x7A).
char32_t foldChar(char32_t c) {
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c;
    const locale_t locale = unicodeLocale();
    if (locale == static_cast<locale_t>(nullptr))
        return c;
    // Up and down again: the variant small forms (final sigma, the long s)
    // meet their usual form on the way.
    const auto up = static_cast<wint_t>(::towupper_l(static_cast<wint_t>(c), locale));
    return static_cast<char32_t>(::towlower_l(up, locale));
}

// The code point that starts at `at` and its length in bytes; nothing (a
// length of 0) when the bytes there are not well-formed UTF-8.
struct Decoded {
    char32_t c = 0;
    std::size_t length = 0;
};

// The caller keeps `at` below s.size(). Rejects stray continuation bytes, cut-off sequences,
// overlong forms (C0 80 decodes to 0, below 0x80), surrogates and values past 0x10FFFF. Example:
// C3 AB gives (0x03 << 6) | 0x2B = 0xEB, length 2.
Decoded decode(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t lowest = 0;
    if (lead < 0x80)
        return {lead, 1};
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        lowest = 0x10000;
    } else {
        return {};
    }
    if (at + length > s.size())
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {};
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {};
    return {c, length};
}

// Writes a valid code point as UTF-8, the reverse of decode: 0xEB becomes C3 AB.
void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A NULL argument gives NULL, and a null text pointer is read as empty text. SQLITE_TRANSIENT
// makes SQLite copy the result, which it must because `folded` ends with the call.
void nameFoldFunction(sqlite3_context* context, int, sqlite3_value** values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = sqlite3_value_text(values[0]);
    const int bytes = sqlite3_value_bytes(values[0]);
    const std::string folded =
        foldName(std::string_view(reinterpret_cast<const char*>(text),
                                  text != nullptr ? static_cast<std::size_t>(bytes) : 0));
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

std::string foldName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const Decoded d = decode(utf8, at);
        // A bad byte is copied alone and decoding starts again at the next byte, so one broken
        // sequence cannot swallow the valid text after it.
        if (d.length == 0) {
            out += utf8[at++];
            continue;
        }
        encode(foldChar(d.c), out);
        at += d.length;
    }
    return out;
}

void registerNameFolding(sqlite3* db) {
    // SQLITE_DETERMINISTIC tells SQLite that equal input always gives equal output.
    sqlite3_create_function_v2(db, kNameFold, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               nameFoldFunction, nullptr, nullptr, nullptr);
}

} // namespace slamvale::store
