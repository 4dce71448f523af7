#include "commentary/Commentary.h"

#include "commentary/CheatLines.h"
#include "commentary/Lines.h"

#include <string_view>

namespace slamvale::commentary {

namespace {

constexpr std::string_view kSeparator = "\r\n\r\n";

// A code without a table, or a row without a sentence, still leaves the
// announcer's name in the box: the prefix is written before anything is chosen.
void speak(MatchState& st, std::span<const Row> rows, bool separated, const std::string& announcer,
           Rng& rng, std::string& box) {
    LineParts parts;
    if (separated)
        parts.add(kSeparator);
    parts.add(announcer);
    parts.add(": ");
    const int roll = rng.below(10);
    st.LineRoll = static_cast<std::uint8_t>(roll);
    if (const Row* row = pickRow(rows, roll, st))
        addLine(row->line, st, parts);
    parts.appendTo(box);
}

} // namespace

void Com_PBP(MatchState& st, std::int16_t code, Rng& rng, std::string& box) {
    if (writeCheatLine(st, Announcer::PlayByPlay, code, box))
        return;
    speak(st, playByPlayRows(code), code >= 1, st.MatchAnnouncerName[0], rng, box);
}

void Com_Color(MatchState& st, std::int16_t code, Rng& rng, std::string& box) {
    if (writeCheatLine(st, Announcer::Colour, code, box))
        return;
    speak(st, colorRows(code), true, st.MatchAnnouncerName[1], rng, box);
}

} // namespace slamvale::commentary
