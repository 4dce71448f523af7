/*
 * Text helpers shared by card output: fixed words for a win method, HTML escaping, a log file name
 * not yet present in a folder, and the stylesheet that pages inline. freeLogName only reads the
 * folder and creates nothing, so the name it returns was free only when it was checked.
 */
#include "cards/Text.h"

#include <system_error>

namespace slamvale::cards {

// Each of the three named values returns its word; the line after the switch covers any other
// value stored in a WinMethod.
std::string methodWords(WinMethod method) {
    switch (method) {
    case WinMethod::PinFall:
        return "pin-fall";
    case WinMethod::Submission:
        return "submission";
    case WinMethod::KnockOut:
        return "knock-out";
    }
    return "pin-fall";
}

// Escapes the five characters that matter in HTML text and quoted attributes; every other byte,
// UTF-8 ones included, is copied as it is.
std::string htmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string freeLogName(const std::filesystem::path& dir, std::string_view cardName,
                        std::size_t number) {
    std::string base;
    for (const char c : cardName) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes, DEL and the characters Windows forbids in file names become '-', so "A/B:
        // Gala" becomes "A-B- Gala".
        const bool unsafe = byte < 0x20 || byte == 0x7f || c == '/' || c == '\\' || c == ':' ||
                            c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
        base += unsafe ? '-' : c;
    }
    // Leading dots and spaces go; a name made only of those is erased whole, and "..Gala" becomes
    // "Gala".
    const std::size_t start = base.find_first_not_of(". ");
    base.erase(0, start == std::string::npos ? base.size() : start);
    // Well inside the 255 bytes of a name, with room for the number and " (n)".
    constexpr std::size_t kLongest = 180;
    if (base.size() > kLongest) {
        std::size_t cut = kLongest;
        // base[cut] is the first byte dropped, valid since the size exceeds 180; stepping back
        // past UTF-8 continuation bytes leaves cut on a lead byte, so no character is split.
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut; // never inside a character
        base.resize(cut);
    }
    // An empty card name, or one that was only dots and spaces, falls back to "Card".
    if (base.empty())
        base = "Card";
    base += " - Match " + std::to_string(number);
    // Tries "<base>.txt" first, then " (2)", " (3)" and so on; symlink_status does not follow
    // links, so a link, even a broken one, counts as taken.
    for (int copy = 1;; ++copy) {
        const std::string name =
            copy == 1 ? base + ".txt" : base + " (" + std::to_string(copy) + ").txt";
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(dir / name, ec)))
            return name;
    }
}

// Style rules for result tables and bracket layouts, inlined into each page's style element.
const char* const kPageStyle = R"(
body { font-family: "DejaVu Sans", Verdana, sans-serif; margin: 24px; color: #222; background: #fafafa; }
h1 { margin-bottom: 4px; }
p.summary { margin-top: 0; color: #555; }
table { border-collapse: collapse; margin-bottom: 28px; }
th, td { padding: 3px 6px; }
table.list th { text-align: left; border-bottom: 2px solid #999; }
table.list td { border-bottom: 1px solid #ddd; vertical-align: top; }
td.title { color: #7a4b00; font-weight: bold; }
td.problem { color: #8b0000; }
.bracket { display: flex; align-items: stretch; gap: 28px; }
.round { display: flex; flex-direction: column; justify-content: space-around; min-width: 200px; }
.round h2 { font-size: 15px; text-align: center; margin: 0 0 8px 0; }
.match { border: 1px solid #999; background: #fff; margin: 8px 0; border-radius: 4px; }
.match div { padding: 3px 8px; white-space: nowrap; }
.match div + div { border-top: 1px solid #ddd; }
.match .won { font-weight: bold; background: #e3efd9; }
.match .lost { color: #777; }
.match .open { color: #999; font-style: italic; }
.match .how { font-size: 11px; color: #555; background: #f2f2f2; }
.champion { display: flex; flex-direction: column; justify-content: center; min-width: 160px; }
.champion div { border: 2px solid #b8860b; background: #fff8dc; padding: 8px; font-weight: bold; border-radius: 4px; text-align: center; }
)";

} // namespace slamvale::cards
