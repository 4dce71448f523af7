#include "commentary/Commentary.h"

#include "commentary/CheatLines.h"
#include "commentary/LineCache.h"
#include "commentary/Lines.h"
#include "engine/CheatKeys.h"

#include <string_view>

namespace slamvale::commentary {

namespace {

// Who says a line, of which table, and who stands where in the ring: with the
// current move, all a line's text depends on while the cast stays the same.
std::uint64_t lineKey(Announcer who, std::int16_t code, std::size_t row, const MatchState& st) {
    const std::uint64_t places = static_cast<std::uint64_t>(st.attackerSlot()) |
                                 static_cast<std::uint64_t>(st.defenderSlot()) << 8 |
                                 static_cast<std::uint64_t>(st.attackerPartnerSlot()) << 16 |
                                 static_cast<std::uint64_t>(st.defenderPartnerSlot()) << 24;
    return static_cast<std::uint64_t>(who) | static_cast<std::uint64_t>(code & 0xff) << 1 |
           static_cast<std::uint64_t>(row & 0xff) << 9 | places << 17;
}

// A code without a table, or a row without a sentence, still leaves the
// announcer's name in the box.
void speak(MatchState& st, Announcer who, std::int16_t code, const Table* table, bool separated,
           const std::string& announcer, Rng& rng, std::string& box, LineCache* cache) {
    const int roll = rng.below(10);
    st.LineRoll = static_cast<std::uint8_t>(roll);
    const Row* row = table != nullptr ? table->pick(roll, st) : nullptr;
    if (cache == nullptr || row == nullptr) {
        appendAnnouncerLine(box, separated, announcer, row != nullptr ? &row->line : nullptr, st);
        return;
    }
    const std::uint64_t key =
        lineKey(who, code, static_cast<std::size_t>(row - table->rows().data()), st);
    const std::string_view move = row->line.namesMove() ? std::string_view(st.CurrentMove) : "";
    if (cache->append(box, key, move))
        return;
    const std::size_t at = box.size();
    appendAnnouncerLine(box, separated, announcer, &row->line, st);
    cache->remember(key, move, std::string_view(box).substr(at));
}

bool hiddenKeyCode(std::int16_t code) {
    return code == RunInCode || code == CurseCode;
}

} // namespace

void Com_PBP(MatchState& st, std::int16_t code, Rng& rng, std::string& box, LineCache* cache) {
    if (hiddenKeyCode(code) && writeCheatLine(st, Announcer::PlayByPlay, code, box))
        return;
    speak(st, Announcer::PlayByPlay, code, playByPlayTable(code), code >= 1,
          st.MatchAnnouncerName[0], rng, box, cache);
}

void Com_Color(MatchState& st, std::int16_t code, Rng& rng, std::string& box, LineCache* cache) {
    if (hiddenKeyCode(code) && writeCheatLine(st, Announcer::Colour, code, box))
        return;
    speak(st, Announcer::Colour, code, colorTable(code), true, st.MatchAnnouncerName[1], rng, box,
          cache);
}

} // namespace slamvale::commentary
