#include "commentary/Commentary.h"

#include "commentary/CheatLines.h"
#include "commentary/LineCache.h"
#include "commentary/Lines.h"
#include "engine/CheatKeys.h"

#include <string_view>

namespace slamvale::commentary {

namespace {

// Who stands where, as the line cache counts it: the attacker's slot times
// four plus the defender's, each with his side's other slot as partner (as
// the engine always has it); -1 for any other arrangement.
[[gnu::always_inline]] inline int places(const MatchState& st) {
    const int attacker = st.attackerSlot();
    const int defender = st.defenderSlot();
    if (attacker > 3 || defender > 3 || st.attackerPartnerSlot() != (attacker ^ 2) ||
        st.defenderPartnerSlot() != (defender ^ 2))
        return -1;
    return attacker * 4 + defender;
}

// A code without a table, or a row without a sentence, still leaves the
// announcer's name in the box.
[[gnu::always_inline]] inline void speak(MatchState& st, Announcer who, const Table* table,
                                         bool separated, const std::string& announcer, Rng& rng,
                                         std::string& box, LineCache* cache) {
    const int roll = rng.below(10);
    st.LineRoll = static_cast<std::uint8_t>(roll);
    const int index = table != nullptr ? table->pickIndex(roll, st) : -1;
    const int where = cache != nullptr && index >= 0 ? places(st) : -1;
    const auto i = static_cast<std::size_t>(index);
    const std::size_t number = where >= 0 ? table->rowNumber(i) : 0;
    if (where < 0 || number >= LineCache::Rows) {
        appendAnnouncerLine(box, separated, announcer,
                            index >= 0 ? &table->rows()[i].line : nullptr, st);
        return;
    }
    // A line met before is found from the table alone, without reading its row.
    const std::size_t at =
        LineCache::at(number, static_cast<std::size_t>(where), static_cast<std::size_t>(who));
    const std::string_view move = table->namesMove(i) ? std::string_view(st.CurrentMove) : "";
    if (cache->append(box, at, move))
        return;
    const std::size_t end = box.size();
    appendAnnouncerLine(box, separated, announcer, &table->rows()[i].line, st);
    cache->remember(at, move, std::string_view(box).substr(end));
}

bool hiddenKeyCode(std::int16_t code) {
    return code == RunInCode || code == CurseCode;
}

} // namespace

void Com_PBP(MatchState& st, std::int16_t code, Rng& rng, std::string& box, LineCache* cache) {
    if (hiddenKeyCode(code) && writeCheatLine(st, Announcer::PlayByPlay, code, box))
        return;
    speak(st, Announcer::PlayByPlay, playByPlayTable(code), code >= 1, st.MatchAnnouncerName[0],
          rng, box, cache);
}

void Com_Color(MatchState& st, std::int16_t code, Rng& rng, std::string& box, LineCache* cache) {
    if (hiddenKeyCode(code) && writeCheatLine(st, Announcer::Colour, code, box))
        return;
    speak(st, Announcer::Colour, colorTable(code), true, st.MatchAnnouncerName[1], rng, box, cache);
}

} // namespace slamvale::commentary
