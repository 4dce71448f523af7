/*
 * Carries out the match screen's hidden keys. performCheat refuses every key once the match has
 * ended and otherwise hands each CheatKey to one helper. The helper changes MatchState directly,
 * draws belts or wrestlers through Rng and CheatSource where it needs them, and reports refreshes,
 * commentary lines and a sound to MatchEvents. Every helper that can fail checks its condition
 * before writing anything, so a returned nothing means the state is as it was. forceTag,
 * handOverControl, runIn and curse first clear the pin count and submission stage, so no count or
 * hold carries over.
 */
#include "engine/CheatKeys.h"

#include "engine/Counters.h"
#include "engine/MatchCaption.h"
#include "engine/MatchLoading.h"

#include <algorithm>

namespace slamvale {

namespace {

// Returned by a helper that acted; nothing is returned when a condition fails before any state was
// written.
constexpr CheatOutcome done{true, {}};
constexpr CheatOutcome nothing{false, {}};

// Slots in use: 4 in a tag-team match and 2 in singles. The HP and move loops and the slot check
// of the replace keys stop below this number.
int slotsInMatch(const MatchState& st) {
    return st.Setup.isTag() ? 4 : 2;
}

// A wrestler drawn uniformly from those whose ID is none of `excluded`; none
// when there is nobody to draw.
std::optional<WrestlerData> drawWrestler(std::span<const std::int16_t> excluded, Rng& rng,
                                         CheatSource& source) {
    const std::vector<std::int16_t> ids = source.wrestlerIdsExcept(excluded);
    if (ids.empty())
        return std::nullopt;
    // source.wrestler may still yield no row for the drawn ID; callers then give up the key, just
    // as they do for an empty roster.
    return source.wrestler(ids[rng.below(static_cast<int>(ids.size()))]);
}

// Every key that plays a sound cuts off the one still playing.
void play(MatchEvents& events, std::string_view file) {
    events.stopSound();
    events.playSound(file);
}

// Abandons a pin being counted and a hold being worked, so a key that moves wrestlers or control
// never leaves a count running on the wrong pair.
void dropPinAndHold(MatchState& st) {
    st.PinCount = 0;
    st.SubmissionStage = 0;
}

// Both columns of the ring and, in a tag-team match, the apron.
void refreshWrestlers(const MatchState& st, MatchEvents& events) {
    events.refresh(Display::ActiveInfo, -1);
    if (st.Setup.isTag())
        events.refresh(Display::PartnerInfo, -1);
}

CheatOutcome forceTag(MatchState& st, int side, MatchEvents& events) {
    if (!st.Setup.isTag())
        return nothing;
    dropPinAndHold(st);
    // Side s starts with slot s and has slot s + 2 as partner, so side 1 uses slots 1 and 3.
    const auto starter = static_cast<std::uint8_t>(side);
    const auto partner = static_cast<std::uint8_t>(side + 2);
    const bool starterIn = st.ActiveSlot[side] == starter;
    // Whichever of the two is in the ring goes to the apron and the other comes in. For example,
    // side 0 with slot 0 active ends with ActiveSlot[0] = 2 and PartnerSlot[0] = 0.
    st.ActiveSlot[side] = starterIn ? partner : starter;
    st.PartnerSlot[side] = starterIn ? starter : partner;
    play(events, "tag.mp3");
    // Style_Bonus runs again because a different wrestler now stands in the ring for this side.
    Style_Bonus(st);
    events.refresh(Display::ActiveInfo, -1);
    events.refresh(Display::PartnerInfo, -1);
    return done;
}

CheatOutcome randomTitle(MatchState& st, Rng& rng, CheatSource& source, MatchEvents& events) {
    // Type 1 belts are drawn for a tag-team match and type 0 for singles; when there is no belt of
    // that kind, the key does nothing.
    const std::vector<BeltChoice> belts = source.beltsOfType(st.Setup.isTag() ? 1 : 0);
    if (belts.empty())
        return nothing;
    const BeltChoice& belt = belts[rng.below(static_cast<int>(belts.size()))];
    st.Setup.MatchBeltId = belt.ID;
    // At stake as if vacant, whoever holds it.
    st.Setup.ChampionNames = "None";
    st.MatchBeltName = belt.BeltName;
    st.MatchBeltPicture = belt.Picture;
    events.refresh(Display::Belt, -1);
    play(events, "shift.mp3");
    return done;
}

CheatOutcome takeTitleAway(MatchState& st, MatchEvents& events) {
    if (st.Setup.MatchBeltId <= 0)
        return nothing;
    st.MatchBeltName.clear();
    st.MatchBeltPicture.clear();
    events.refresh(Display::Belt, -1);
    st.Setup.ChampionNames = "None";
    st.Setup.MatchBeltId = 0;
    play(events, "shift.mp3");
    return done;
}

using RuleFlag = std::uint8_t VictoryRules::*;

CheatOutcome switchRule(MatchState& st, RuleFlag flag, std::string_view refusal,
                        VictoryRules& programRules, MatchEvents& events) {
    VictoryRules& rules = st.Rules;
    if (rules.*flag == 0) {
        // Switching a condition on is always allowed.
        rules.*flag = 1;
    } else {
        // Counts the conditions that are now on; a flag holding any value other than 1 counts as
        // off.
        const int allowed =
            (rules.AllowPinFall == 1) + (rules.AllowSubmission == 1) + (rules.AllowKnockOut == 1);
        // With only one condition on, clearing it would leave no way to win. For example, pins
        // alone with P pressed gives allowed = 1, so the refusal goes back and neither rule set
        // changes.
        if (allowed <= 1)
            return {false, refusal};
        rules.*flag = 0;
    }
    // Only this one flag is copied into programRules; its other flags keep their values.
    programRules.*flag = rules.*flag;
    // The caption is recomputed from all three flags. For example, clearing knock-outs from the
    // full set gives "Pin-Falls & Submissions".
    st.MatchRulesCaption = Match_Caption(rules).caption;
    events.refresh(Display::RulesCaption, -1);
    play(events, "shift.mp3");
    return done;
}

CheatOutcome momentumShift(MatchState& st, int side, MatchEvents& events) {
    const std::uint8_t slot = st.ActiveSlot[side];
    // ShiftUsed is kept per slot, so after a tag the partner now in the ring may still have a
    // shift of his own.
    if (st.ShiftUsed[slot] != 0)
        return nothing;
    st.ShiftUsed[slot] = -1;
    // Adds 15 HP, held at 255: a slot at 250 ends at 255.
    addSaturating(st.SlotHP[slot], 15);
    events.refresh(Display::HP, side);
    play(events, "shift.mp3");
    st.ShiftShown[side] = true;
    events.refresh(Display::ShiftPictures, -1);
    return done;
}

CheatOutcome handOverControl(MatchState& st, MatchEvents& events) {
    dropPinAndHold(st);
    const std::uint8_t had = st.ControlSide;
    // Control passes from side 0 to side 1 or back, and the side that had it becomes the defender.
    st.ControlSide = static_cast<std::uint8_t>(1 - had);
    st.DefendSide = had;
    st.ControlShown[st.ControlSide] = true;
    st.ControlShown[st.DefendSide] = false;
    events.refresh(Display::ControlMarker, -1);
    play(events, "shift.mp3");
    return done;
}

// The slot's set-up ID stays: the result of the match still goes to the
// wrestler set up in it, under the name the ring now shows.
CheatOutcome replaceWrestler(MatchState& st, int slot, Rng& rng, CheatSource& source,
                             MatchEvents& events) {
    // Keys 3 and 4 (slots 2 and 3) do nothing in a singles match.
    if (slot >= slotsInMatch(st))
        return nothing;
    // The other set-up places are left out, but this slot's own set-up wrestler may be drawn
    // again.
    const std::optional<WrestlerData> row = drawWrestler(idsInMatchBut(st, slot), rng, source);
    if (!row)
        return nothing;
    Style_Moves(st, slot, *row);
    Wrestler_Moves(st, slot, *row);
    Wrestler_Stats(st, slot, *row);
    // A partner slot may be the one in the ring after a tag, and the other way
    // round: both columns and the style pairing follow the new wrestler.
    Style_Bonus(st);
    refreshWrestlers(st, events);
    play(events, "shift.mp3");
    return done;
}

CheatOutcome revealFinisher(MatchState& st, int side, MatchEvents& events) {
    if (st.FinisherShown[side])
        return nothing;
    play(events, "unlock.mp3");
    st.FinisherShown[side] = true;
    events.refresh(Display::FinisherLabels, side);
    return done;
}

void hitWithFinisher(MatchState& st, int side, const WrestlerData& intruder, MatchEvents& events) {
    const std::uint8_t slot = st.ActiveSlot[side];
    // Store values are clamped into 0..255 before use.
    const int damage = toByte(intruder.FinisherDamage);
    const int hp = st.SlotHP[slot];
    // HP is floored at zero instead of wrapping: 40 HP hit for 55 ends at 0, and 40 HP hit for 25
    // ends at 15.
    st.SlotHP[slot] = static_cast<std::uint8_t>(hp <= damage ? 0 : hp - damage);
    addSaturating(st.SlotBD[slot], toByte(intruder.FinisherSubDamage));
    events.refresh(Display::HP, side);
    events.refresh(Display::BD, side);
}

CheatOutcome runIn(MatchState& st, Rng& rng, CheatSource& source, MatchEvents& events) {
    // Nobody runs in on a match he is in: neither the four set up nor whoever
    // a hidden key has put in a slot since.
    std::vector<std::int16_t> excluded = idsInMatchBut(st, -1);
    // Adds each slot's current ID that is not listed yet. ID 0, which writeHiddenCharacter leaves
    // in a slot, names no roster row and is skipped.
    for (const std::int16_t id : st.SlotWrestlerId)
        if (id != 0 && std::find(excluded.begin(), excluded.end(), id) == excluded.end())
            excluded.push_back(id);
    const std::optional<WrestlerData> drawn = drawWrestler(excluded, rng, source);
    if (!drawn)
        return nothing;
    const WrestlerData& intruder = *drawn;
    // A picture that is there but cannot be shown ends the run-in where it
    // would have shown: nothing of it happens.
    if (source.pictureFails(intruder.Picture))
        return nothing;
    st.IntruderName = intruder.WrestlerName;
    st.IntruderPicture = intruder.Picture;
    st.IntruderFinisher = intruder.FinisherName;
    st.Middle = MiddlePicture::Intruder;
    events.refresh(Display::MiddlePicture, -1);

    // Draws 0, 1 or 2. By the two tests below, 0 hits only side 0, 1 hits only side 1, and 2 hits
    // both.
    st.RunInVictims = static_cast<std::uint8_t>(rng.below(3));
    dropPinAndHold(st);
    if (st.RunInVictims != VictimSide1)
        hitWithFinisher(st, 0, intruder, events);
    if (st.RunInVictims != VictimSide0)
        hitWithFinisher(st, 1, intruder, events);

    events.commentary(Announcer::PlayByPlay, RunInCode);
    events.commentary(Announcer::Colour, RunInCode);
    play(events, "falltomat.mp3");
    return done;
}

void setEveryonesHP(MatchState& st, std::uint8_t hp, MatchEvents& events) {
    // Only the slots in use are set. In a tag-team match the apron HP appears in the partner
    // columns, which is why those columns are refreshed too.
    for (int slot = 0; slot < slotsInMatch(st); ++slot)
        st.SlotHP[slot] = hp;
    events.refresh(Display::HP, 0);
    events.refresh(Display::HP, 1);
    if (st.Setup.isTag())
        events.refresh(Display::PartnerInfo, -1);
}

void fingerPokesForEveryone(MatchState& st, MatchEvents& events) {
    for (int slot = 0; slot < slotsInMatch(st); ++slot)
        for (MatchMove& move : st.MoveSet[slot])
            move = MatchMove{"Finger Poke of Doom", 60, 0, 0, 0};
    events.refresh(Display::ActiveInfo, -1);
    Style_Bonus(st);
}

CheatOutcome curse(MatchState& st, Rng& rng, CheatSource& source, MatchEvents& events) {
    // CurseOutcomeCount bounds the draw. CurseFingerPokes has no case of its own and falls to the
    // default branch.
    const int outcome = rng.below(CurseOutcomeCount);
    dropPinAndHold(st);
    // The announcers see him before anything he does shows.
    events.commentary(Announcer::PlayByPlay, CurseCode);
    events.commentary(Announcer::Colour, CurseCode);

    switch (outcome) {
    case CurseEveryoneAtOne:
        setEveryonesHP(st, 1, events);
        break;
    case CurseEveryoneAtSixty:
        setEveryonesHP(st, 60, events);
        break;
    case CurseReplaceEveryone:
        // The partners first, as the keys 3, 4, 1 and 2 would.
        if (st.Setup.isTag()) {
            // Each replace can fail on its own, for example on an empty roster, and is then
            // skipped without notice; the curse still returns done.
            replaceWrestler(st, 2, rng, source, events);
            replaceWrestler(st, 3, rng, source, events);
        }
        replaceWrestler(st, 0, rng, source, events);
        replaceWrestler(st, 1, rng, source, events);
        break;
    case CurseVexorinInSlot0:
    case CurseVexorinInSlot1:
        // Outcome 3 puts him in slot 0 and outcome 4 in slot 1, so only the starting in-ring slots
        // ever receive him.
        writeHiddenCharacter(st, outcome == CurseVexorinInSlot0 ? 0 : 1);
        refreshWrestlers(st, events);
        Style_Bonus(st);
        break;
    default:
        fingerPokesForEveryone(st, events);
        break;
    }

    // Set after every outcome, so his picture replaces any run-in intruder still shown in the
    // middle.
    st.Middle = MiddlePicture::HiddenCharacter;
    events.refresh(Display::MiddlePicture, -1);
    play(events, "voodoo.mp3");
    return done;
}

} // namespace

std::vector<std::int16_t> idsInMatchBut(const MatchState& st, int slot) {
    // All four places count, even in a singles match: the two it does not use
    // may still name the partners of an earlier tag-team set-up, who must not
    // be drawn. An empty place (0) names nobody.
    std::vector<std::int16_t> ids;
    for (int s = 0; s < 4; ++s)
        if (s != slot && st.Setup.MatchWrestlerId[s] != 0)
            ids.push_back(st.Setup.MatchWrestlerId[s]);
    return ids;
}

void writeHiddenCharacter(MatchState& st, int slot) {
    // ID 0 marks a slot that holds no roster wrestler, and runIn's exclusion loop skips it.
    st.SlotWrestlerId[slot] = 0;
    st.Setup.MatchWrestlerName[slot] = HiddenCharacterName;
    st.PictureFile[slot] = HiddenCharacterPicture;
    st.SlotStyle[slot] = "Balanced";
    // He enters fresh, with 60 HP and no body damage, whatever the slot held before.
    st.SlotHP[slot] = 60;
    st.SlotBD[slot] = 0;
    // Only the mist of a Vexorin on the left does body damage.
    const std::uint8_t mist = slot == 0 ? 5 : 0;
    st.MoveSet[slot] = {
        MatchMove{"Skull Basher", 5, 0, 0, 0},
        MatchMove{"Voodoo Mist", 5, mist, 0, 0},
        MatchMove{"Quija Board Stretch", 5, 5, 0, -1},
        MatchMove{"Vexorin-O-Matic", 5, 0, 0, 0},
        MatchMove{"Hex-Factor", 5, 0, 0, 0},
        MatchMove{"Voodoosault", 5, 0, -1, 0},
        MatchMove{"666\u00b0 Splash", 5, 0, -1, 0},
        MatchMove{"Finger Poke of Doom", 15, 0, 0, 0},
    };
}

CheatOutcome performCheat(MatchState& st, CheatKey key, Rng& rng, CheatSource& source,
                          VictoryRules& programRules, MatchEvents& events) {
    // Once MatchEnded is set, every key returns nothing and leaves the state alone.
    if (st.MatchEnded)
        return nothing;
    switch (key) {
    case CheatKey::TagSide0:
        return forceTag(st, 0, events);
    case CheatKey::TagSide1:
        return forceTag(st, 1, events);
    case CheatKey::RandomTitle:
        return randomTitle(st, rng, source, events);
    case CheatKey::RunIn:
        return runIn(st, rng, source, events);
    case CheatKey::SwitchKnockOuts:
        return switchRule(
            st, &VictoryRules::AllowKnockOut,
            "Knock-Outs are currently the only victory method and thus can't be disabled.",
            programRules, events);
    case CheatKey::SwitchPinFalls:
        return switchRule(st, &VictoryRules::AllowPinFall,
                          "Pins are currently the only victory method and thus can't be disabled.",
                          programRules, events);
    case CheatKey::SwitchSubmissions:
        return switchRule(
            st, &VictoryRules::AllowSubmission,
            "Submissions are currently the only victory method and thus can't be disabled.",
            programRules, events);
    case CheatKey::ShiftSide0:
        return momentumShift(st, 0, events);
    case CheatKey::ShiftSide1:
        return momentumShift(st, 1, events);
    case CheatKey::TakeTitleAway:
        return takeTitleAway(st, events);
    case CheatKey::HandOverControl:
        return handOverControl(st, events);
    case CheatKey::Curse:
        return curse(st, rng, source, events);
    case CheatKey::ReplaceSlot0:
    case CheatKey::ReplaceSlot1:
    case CheatKey::ReplaceSlot2:
    case CheatKey::ReplaceSlot3:
        // Relies on the four replace keys being consecutive in CheatKey; ReplaceSlot2 minus
        // ReplaceSlot0 gives slot 2.
        return replaceWrestler(st, int(key) - int(CheatKey::ReplaceSlot0), rng, source, events);
    case CheatKey::RevealFinisher0:
        return revealFinisher(st, 0, events);
    case CheatKey::RevealFinisher1:
        return revealFinisher(st, 1, events);
    }
    return nothing;
}

} // namespace slamvale
