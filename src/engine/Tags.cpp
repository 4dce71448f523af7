#include "engine/Tags.h"

#include "engine/Counters.h"
#include "engine/MatchLoading.h"
#include "engine/TurnLoop.h"

#include <string>

namespace slamvale {

namespace {

void swapWrestlers(MatchState& st, std::uint8_t side) {
    const auto starter = side;                                // slot 0 or 1
    const auto partner = static_cast<std::uint8_t>(side + 2); // slot 2 or 3
    const bool starterIn = st.ActiveSlot[side] == starter;
    st.ActiveSlot[side] = starterIn ? partner : starter;
    st.PartnerSlot[side] = starterIn ? starter : partner;
}

void doubleTeam(MatchState& st, MatchEvents& events) {
    std::uint8_t& hp = st.SlotHP[st.defenderSlot()];
    hp = static_cast<std::uint8_t>(hp > DoubleTeamDamage ? hp - DoubleTeamDamage : 0);
    // The blow of record until the next move: a knock-out it causes is called
    // as this, not as the last move before the tag (perhaps the partner's).
    setCurrentMove(st, DoubleTeamMoveName, DoubleTeamDamage);
    events.commentary(Announcer::PlayByPlay, 19);
    events.commentary(Announcer::Colour, 18);
    events.stopSound();
    events.playSound("falltomat.mp3");
}

void ordinaryTag(MatchEvents& events) {
    events.commentary(Announcer::PlayByPlay, 1);
    events.commentary(Announcer::Colour, 1);
    events.stopSound();
    events.playSound("tag.mp3");
}

} // namespace

bool tagsOut(int attackerHP, int tagRoll) {
    return (attackerHP <= 20 && tagRoll >= 81) || (attackerHP >= 22 && tagRoll >= 91);
}

void Make_Tag(MatchState& st, Rng& rng, MatchEvents& events) {
    const std::uint8_t side = st.ControlSide;
    st.ApronTurns[side] = 0;
    st.HasTagged[side] = -1;
    swapWrestlers(st, side);
    addSaturating(st.MatchSeconds, 8);

    st.LineRoll = static_cast<std::uint8_t>(rng.below(TagKindCount));
    const bool doubleTeamed = st.LineRoll == DoubleTeam;
    if (doubleTeamed)
        doubleTeam(st, events);
    else
        ordinaryTag(events);

    Style_Bonus(st);
    events.refresh(Display::ActiveInfo, -1);
    events.refresh(Display::PartnerInfo, -1);

    // A double-team is a blow like any move: when it leaves a wrestler in the
    // ring at 0 HP the side that dealt it stays in control, as after a move.
    const bool someoneDown = st.SlotHP[st.attackerSlot()] == 0 || st.SlotHP[st.defenderSlot()] == 0;
    if (doubleTeamed && someoneDown)
        return;
    Check_Turn(st, rng, events);
}

void partnerRecovery(MatchState& st, MatchEvents& events) {
    addSaturating(st.ApronTurns[0], 1);
    addSaturating(st.ApronTurns[1], 1);
    for (int side = 0; side < 2; ++side) {
        if (st.ApronTurns[side] == 4 && st.HasTagged[side] == -1) {
            addSaturating(st.SlotHP[st.PartnerSlot[side]], 1);
            events.refresh(Display::PartnerInfo, -1);
            st.ApronTurns[side] = 0;
        }
    }
}

} // namespace slamvale
