#include "commentary/Commentary.h"

#include "commentary/CheatLines.h"
#include "commentary/Lines.h"
#include "engine/CheatKeys.h"

#include <string_view>

namespace slamvale::commentary {

namespace {

// A code without a table, or a row without a sentence, still leaves the
// announcer's name in the box.
void speak(MatchState& st, const Table* table, bool separated, const std::string& announcer,
           Rng& rng, std::string& box) {
    const int roll = rng.below(10);
    st.LineRoll = static_cast<std::uint8_t>(roll);
    const Row* row = table != nullptr ? table->pick(roll, st) : nullptr;
    appendAnnouncerLine(box, separated, announcer, row != nullptr ? &row->line : nullptr, st);
}

bool hiddenKeyCode(std::int16_t code) {
    return code == RunInCode || code == CurseCode;
}

} // namespace

void Com_PBP(MatchState& st, std::int16_t code, Rng& rng, std::string& box) {
    if (hiddenKeyCode(code) && writeCheatLine(st, Announcer::PlayByPlay, code, box))
        return;
    speak(st, playByPlayTable(code), code >= 1, st.MatchAnnouncerName[0], rng, box);
}

void Com_Color(MatchState& st, std::int16_t code, Rng& rng, std::string& box) {
    if (hiddenKeyCode(code) && writeCheatLine(st, Announcer::Colour, code, box))
        return;
    speak(st, colorTable(code), true, st.MatchAnnouncerName[1], rng, box);
}

} // namespace slamvale::commentary
