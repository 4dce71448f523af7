/*
 * Reads and writes the [Options] section of the settings text by hand. Both directions first cut
 * the text into lines, keeping each line end apart from its text, then track whether the current
 * line lies under a header equal to kOptionsSection. Reading passes each key to apply, which
 * clamps numbers and ignores values it cannot read. Writing renders the nine options through
 * entries, replaces known keys where they stand, adds the unwritten ones where the section ends,
 * and copies every other line with its own line end. readOptions and saveOptions wrap both around
 * the settings file in the program folder.
 */
#include "store/GameOptions.h"

#include "store/AtomicFile.h"
#include "store/Settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace slamvale::store {

namespace {

// Only spaces and tabs count as blanks; an empty or all-blank view gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The whole trimmed text must be one decimal int: " 12 " gives 12, but "12px", an empty text or a
// number beyond int's range gives nothing, so the caller keeps its old value.
std::optional<int> number(std::string_view text) {
    text = trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A voice's name on one line: a line break in it would end the value early.
std::string oneLine(const std::string& text) {
    std::string out = text;
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

struct Entry {
    std::string_view key;
    std::string value;
};

// The nine options in a fixed order; settingsTextWithOptions indexes its written flags by the same
// position, and missing keys are added in this order.
std::array<Entry, 9> entries(const GameOptions& o) {
    const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    return {{{"ReadAloud", flag(o.readAloud)},
             {"PlayByPlayVoice", oneLine(o.playByPlayVoice)},
             {"ColourVoice", oneLine(o.colourVoice)},
             {"SpeechRate", std::to_string(o.speechRate)},
             {"SkipAhead", flag(o.skipAhead)},
             {"CommentaryTextSize", std::to_string(o.commentaryTextSize)},
             {"MatchWidth", std::to_string(o.matchWidth)},
             {"MatchHeight", std::to_string(o.matchHeight)},
             {"MatchMaximised", flag(o.matchMaximised)}}};
}

// Unknown keys are ignored. A flag takes only "1" or "0", and anything else leaves the field as it
// was. Numbers are clamped, so SpeechRate=25 reads as 10 and MatchWidth=-5 as 0, while
// SpeechRate=fast keeps the old value.
void apply(GameOptions& o, std::string_view key, std::string_view raw) {
    const std::string_view value = trimmed(raw);
    const auto flag = [&](bool& target) {
        if (value == "1" || value == "0")
            target = value == "1";
    };
    const auto ranged = [&](int& target, int low, int high) {
        if (const auto n = number(value))
            target = std::clamp(*n, low, high);
    };
    if (key == "ReadAloud")
        flag(o.readAloud);
    else if (key == "PlayByPlayVoice")
        o.playByPlayVoice = std::string(trimmed(oneLine(std::string(value))));
    else if (key == "ColourVoice")
        o.colourVoice = std::string(trimmed(oneLine(std::string(value))));
    else if (key == "SpeechRate")
        ranged(o.speechRate, kMinSpeechRate, kMaxSpeechRate);
    else if (key == "SkipAhead")
        flag(o.skipAhead);
    else if (key == "CommentaryTextSize")
        ranged(o.commentaryTextSize, kMinTextSize, kMaxTextSize);
    else if (key == "MatchWidth")
        ranged(o.matchWidth, 0, 100000);
    else if (key == "MatchHeight")
        ranged(o.matchHeight, 0, 100000);
    else if (key == "MatchMaximised")
        flag(o.matchMaximised);
}

struct Line {
    std::string_view text; // without its line end
    // "\n", "\r\n", or for an unfinished last line "\r" or nothing
    std::string_view end;
};

// Example: "a\r\nb\r" gives {"a", "\r\n"} and {"b", "\r"}. An empty text gives no lines, and a
// text ending in "\n" gives no empty last line. The views point into `text`, which must outlive
// them.
std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        std::string_view end;
        if (nl == std::string_view::npos) {
            text = {};
            // A last line ending in a lone CR: the CR is its line end, as the
            // password's reader takes it, not part of its value.
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
                end = std::string_view(line.data() + line.size(), 1);
            }
        } else {
            end = text.substr(nl, 1);
            text.remove_prefix(nl + 1);
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
                end = std::string_view(line.data() + line.size(), 2);
            }
        }
        lines.push_back({line, end});
    }
    return lines;
}

// Empty for a line without '=' and for a blank key, so neither is ever taken as an option.
std::string_view keyOf(std::string_view line) {
    const auto equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view{} : trimmed(line.substr(0, equals));
}

} // namespace

// The three-byte prefix is dropped so the first line, often the header, can still equal
// kOptionsSection. Lines before any header are skipped, and the header must match exactly after
// trimming, so "[options]" does not count.
GameOptions optionsFromSettingsText(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    GameOptions options;
    bool inOptions = false;
    for (const Line& line : splitLines(text)) {
        const std::string_view bare = trimmed(line.text);
        if (bare.starts_with('[')) {
            inOptions = bare == kOptionsSection;
            continue;
        }
        const std::string_view key = keyOf(line.text);
        if (inOptions && !key.empty())
            apply(options, key, line.text.substr(line.text.find('=') + 1));
    }
    return options;
}

// Example: an empty text gives "[Options]" and the nine lines. A text holding only another section
// gets [Options] added after it. When [Options] appears twice, the first section gets every
// missing key and known keys in the second are dropped as already written.
std::string settingsTextWithOptions(std::string_view text, const GameOptions& options) {
    const auto wanted = entries(options);
    std::array<bool, wanted.size()> written{};
    const auto lineFor = [](const Entry& e) { return std::string(e.key) + "=" + e.value; };

    const std::vector<Line> lines = splitLines(text);
    // The line end the file already uses, for the lines added to it.
    std::string_view newline = "\n";
    // The first line end holding an LF decides: a file of "\r\n" lines gets "\r\n" for the lines
    // added to it, and a file with no LF gets "\n".
    for (const Line& line : lines)
        if (line.end.ends_with('\n')) {
            newline = line.end;
            break;
        }
    // Writes each option not yet written and marks it, so a second call adds nothing.
    const auto missing = [&] {
        std::string out;
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (!written[i]) {
                out += lineFor(wanted[i]);
                out += newline;
                written[i] = true;
            }
        return out;
    };

    std::string out;
    bool inOptions = false;
    bool sawSection = false;
    for (const Line& line : lines) {
        const std::string_view bare = trimmed(line.text);
        // A header reached while inside [Options] closes that section, so its missing keys go just
        // before the new header.
        if (bare.starts_with('[')) {
            if (inOptions)
                out += missing(); // the section ends here
            inOptions = bare == kOptionsSection;
            sawSection = sawSection || inOptions;
        } else if (inOptions) {
            const std::string_view key = keyOf(line.text);
            const auto known = std::find_if(wanted.begin(), wanted.end(),
                                            [&](const Entry& e) { return e.key == key; });
            if (known != wanted.end()) {
                const auto i = std::size_t(known - wanted.begin());
                if (!written[i]) {
                    out += lineFor(*known);
                    // A replaced line keeps its own line end; only an unfinished last line takes
                    // the file's newline.
                    out += line.end.empty() ? newline : line.end;
                    written[i] = true;
                }
                continue; // a second line of the same key would only contradict the first
            }
        }
        out += line.text;
        out += line.end;
    }
    // An unfinished last line is ended; one ended by a lone CR gets only the
    // LF that makes its CR part of a line end (a second CR would join it to
    // the line).
    if (!out.empty() && !out.ends_with('\n'))
        out += out.ends_with('\r') ? std::string_view("\n") : newline;
    // Text that ends inside [Options] gets the missing keys here; with no [Options] header at all,
    // a new section is added. A section closed earlier already got them.
    if (inOptions) {
        out += missing();
    } else if (!sawSection) {
        out += kOptionsSection;
        out += newline;
        out += missing();
    }
    return out;
}

GameOptions readOptions(const std::filesystem::path& programDir) {
    const auto text = settingsFileText(programDir / kSettingsFileName);
    return text ? optionsFromSettingsText(*text) : GameOptions{};
}

// Starts from the current file text, or an empty text when settingsFileText gives none, so only
// the option lines change.
void saveOptions(const std::filesystem::path& programDir, const GameOptions& options) {
    const auto file = programDir / kSettingsFileName;
    const auto text = settingsFileText(file);
    replaceFileKeepingPermissions(file, settingsTextWithOptions(text.value_or(std::string()), options));
}

} // namespace slamvale::store
