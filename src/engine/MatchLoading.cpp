/*
 * Loads a match from the set-up record and victory rules into a fresh MatchState, then opens it.
 * loadMatchRows resets the state and reads the belt when one is at stake. It loads the tag
 * partners' slots 2 and 3 before the active slots 0 and 1, then sets the style modifiers and reads
 * both announcers, refreshing the display after each group. A row the set-up names but the source
 * lacks throws MatchLoadError partway through. openMatch then gives the opening commentary,
 * scripted for an untitled match and built by titleOpening for a title match, and hands over to
 * Check_Turn.
 */
#include "engine/MatchLoading.h"

#include "engine/Counters.h"
#include "engine/MatchCaption.h"
#include "engine/TurnLoop.h"

#include <string_view>

namespace slamvale {

namespace {

// One style's second move; damage and bodyDamage are copied as they stand into the byte fields of
// MatchMove.
struct StyleMoveRow {
    std::string_view name;
    std::uint8_t damage;
    std::uint8_t bodyDamage;
};

// One row per style; Style_Moves always uses firstMove and picks strike or hold by the victory
// rules in force.
struct StyleRow {
    std::string_view style;
    std::string_view firstMove; // damage 1, body damage 0
    StyleMoveRow strike;        // second move while pin-falls or knock-outs count
    StyleMoveRow hold;          // second move when only submissions count
};

// Indexed by the Style column.
constexpr StyleRow styleTable[] = {
    {"Aerial", "Dropkick", {"Dropsault", 2, 0}, {"Front Chancery", 1, 1}},
    {"Balanced", "Overhand Punch", {"Front Kick", 1, 0}, {"Front Facelock", 1, 1}},
    {"Brawler", "Haymaker", {"Stomp", 2, 0}, {"Headlock", 1, 1}},
    {"Power", "Forearm Club", {"Headbutt", 1, 0}, {"Backbreaker Submission", 2, 1}},
    {"Technical", "Backhand Chop", {"European Uppercut", 1, 0}, {"Wristlock", 1, 1}},
};

// Only -1 in a flag column reads as set; any other stored value, 1 included, becomes 0.
std::int16_t flagOf(std::int16_t column) {
    return column == -1 ? -1 : 0;
}

MatchMove moveOf(const std::string& name, std::int64_t damage, std::int64_t bodyDamage,
                 std::int16_t pin, std::int16_t sub) {
    // The two damage columns are wide integers in the row and go through toByte to fit the byte
    // fields of MatchMove.
    return MatchMove{name, toByte(damage), toByte(bodyDamage), flagOf(pin), flagOf(sub)};
}

// Position in the cycle where each style beats the next one; -1 outside it.
int cyclePosition(const std::string& style) {
    static constexpr std::string_view cycle[] = {"Power", "Aerial", "Technical", "Brawler"};
    // "Balanced" is not in the cycle, so it gets -1 and styleModifierFor never gives it or its
    // opponent a modifier.
    for (int i = 0; i < 4; ++i)
        if (style == cycle[i])
            return i;
    return -1;
}

// Looks the slot's wrestler up by set-up ID and throws a MatchLoadError naming that ID when the
// source has no such row.
WrestlerData requireWrestler(MatchSource& source, std::int16_t id) {
    auto row = source.wrestler(id);
    if (!row)
        throw MatchLoadError("The wrestler with ID " + std::to_string(id) +
                             " no longer exists, so the match cannot start.");
    return *std::move(row);
}

// Fills one slot: style moves, own moves, then stats, all from a single row read once.
void loadSlot(MatchState& st, int slot, MatchSource& source) {
    const WrestlerData row = requireWrestler(source, st.Setup.MatchWrestlerId[slot]);
    Style_Moves(st, slot, row);
    Wrestler_Moves(st, slot, row);
    Wrestler_Stats(st, slot, row);
}

// `which` is 0 for play-by-play and 1 for colour; a missing row throws and leaves that announcer's
// name and picture unset.
void loadAnnouncer(MatchState& st, int which, MatchSource& source) {
    const std::int16_t id = st.Setup.MatchAnnouncerId[which];
    auto row = source.announcer(id);
    if (!row)
        throw MatchLoadError("The announcer with ID " + std::to_string(id) +
                             " no longer exists, so the match cannot start.");
    st.MatchAnnouncerName[which] = row->AnnouncerName;
    st.MatchAnnouncerPicture[which] = row->Picture;
}

} // namespace

// The first style move is always damage 1, body damage 0, no flags. The second is the strike when
// pin-falls or knock-outs count, with SubFlag 0, else the hold with SubFlag -1 so it works as a
// submission. Example: Power with submissions only gives "Backbreaker Submission", damage 2, body
// damage 1, SubFlag -1.
void Style_Moves(MatchState& st, int slot, const WrestlerData& row) {
    auto& moves = st.MoveSet[slot];
    // Only 0 to 4 index the five rows of styleTable; any other value would read past it.
    if (row.Style < 0 || row.Style > 4) {
        // A style the editors never write: no style name and harmless, nameless
        // style moves, so the match can still be played out.
        st.SlotStyle[slot].clear();
        moves[StyleMove1] = MatchMove{};
        moves[StyleMove2] = MatchMove{};
        return;
    }
    const StyleRow& style = styleTable[row.Style];
    st.SlotStyle[slot] = style.style;
    moves[StyleMove1] = MatchMove{std::string(style.firstMove), 1, 0, 0, 0};
    // A single allowed pin-fall or knock-out is enough for the strike; the hold is chosen only
    // when both are 0.
    const bool strikes = st.Rules.AllowPinFall != 0 || st.Rules.AllowKnockOut != 0;
    const StyleMoveRow& second = strikes ? style.strike : style.hold;
    moves[StyleMove2] = MatchMove{std::string(second.name), second.damage, second.bodyDamage, 0,
                                  static_cast<std::int16_t>(strikes ? 0 : -1)};
}

// The five regular moves fill indices 2 to 6 in column order and the finisher fills 7; flagOf
// turns each pin and submission flag into -1 or 0.
void Wrestler_Moves(MatchState& st, int slot, const WrestlerData& row) {
    auto& moves = st.MoveSet[slot];
    for (int i = 0; i < 5; ++i)
        moves[FirstRegularMove + i] = moveOf(row.MoveName[i], row.MoveDamage[i],
                                             row.MoveSubDamage[i], row.MovePin[i], row.MoveSub[i]);
    moves[FinisherMove] = moveOf(row.FinisherName, row.FinisherDamage, row.FinisherSubDamage,
                                 row.FinisherPin, row.FinisherSub);
}

// Sets the slot's health from the row and starts body damage and shift use at 0. The name goes
// into Setup.MatchWrestlerName, which titleOpening, nameOf and the match result read.
void Wrestler_Stats(MatchState& st, int slot, const WrestlerData& row) {
    st.SlotWrestlerId[slot] = row.ID;
    st.Setup.MatchWrestlerName[slot] = row.WrestlerName;
    st.SlotHP[slot] = toByte(row.HP);
    st.SlotBD[slot] = 0;
    st.ShiftUsed[slot] = 0;
    st.PictureFile[slot] = row.Picture;
    st.MusicFile[slot] = row.Music;
}

// Adjacent positions in the cycle decide the modifier, wrapping from Brawler back to Power.
// Example: Power (0) against Aerial (1) gives Power -1 and Aerial 1, and Brawler (3) against Power
// (0) gives Brawler -1. The same style, or two styles two steps apart, gives 0.
int styleModifierFor(const std::string& own, const std::string& other) {
    const int a = cyclePosition(own);
    const int b = cyclePosition(other);
    if (a < 0 || b < 0)
        return 0;
    if ((a + 1) % 4 == b)
        return -1; // stronger: its moves hurt one point more
    if ((b + 1) % 4 == a)
        return 1;
    return 0;
}

// Reads the styles of the two active slots, so it has to run again whenever the wrestler in the
// ring changes; each side's own style goes first in its call.
void Style_Bonus(MatchState& st) {
    const std::string& left = st.SlotStyle[st.ActiveSlot[0]];
    const std::string& right = st.SlotStyle[st.ActiveSlot[1]];
    st.StyleModifier[0] = static_cast<std::int16_t>(styleModifierFor(left, right));
    st.StyleModifier[1] = static_cast<std::int16_t>(styleModifierFor(right, left));
}

// Throws a MatchLoadError naming the belt ID when the source has no such row; on success the
// belt's name and picture are shown.
void Load_Belt(MatchState& st, MatchSource& source, MatchEvents& events) {
    auto row = source.belt(st.Setup.MatchBeltId);
    if (!row)
        throw MatchLoadError("The championship with ID " + std::to_string(st.Setup.MatchBeltId) +
                             " no longer exists, so the match cannot start.");
    st.MatchBeltName = row->BeltName;
    st.MatchBeltPicture = row->Picture;
    events.refresh(Display::Belt, -1);
}

// Picks one of three line pairs: the holders are in the match, the title is vacant ("None"), or
// the holders are absent. Holders are matched by exact name text against the wrestler names, with
// slots 0 and 2 as one team and 1 and 3 as the other.
OpeningLines titleOpening(const MatchState& st) {
    const std::string& P = st.MatchAnnouncerName[0];
    const std::string& C = st.MatchAnnouncerName[1];
    const std::string& R = st.MatchRulesCaption;
    const std::string& B = st.MatchBeltName;
    const std::string& H = st.Setup.ChampionNames;
    const auto& N = st.Setup.MatchWrestlerName;
    // Ends the first line, since openMatch appends the second line straight after it.
    const std::string breaks = "\r\n\r\n";

    if (st.Setup.isTag()) {
        // The champion text has to be one team's two names joined by " & ", in either order.
        const bool defending = H == N[0] + " & " + N[2] || H == N[2] + " & " + N[0] ||
                               H == N[1] + " & " + N[3] || H == N[3] + " & " + N[1];
        if (defending)
            return {P + ": In our next match, the " + B + " Championships will be on the line as " +
                        N[0] + " and " + N[2] + " take on " + N[1] + " and " + N[3] + " in a " + R +
                        " Tag Team Match." + breaks,
                    C + ": It should be an interesting match as " + H +
                        " will be looking to come out of this match with their titles intact."};
        if (H == "None")
            return {P + ": This next match is a " + R + " Tag Team Match for the vacant " + B +
                        " Championships." + breaks,
                    C + ": That's right. " + N[0] + " and " + N[2] + " will take on the team of " +
                        N[1] + " and " + N[3] + " for the right to be called the champions."};
        return {P + ": Up next, we have " + N[0] + " and " + N[2] + " taking on " + N[1] + " and " +
                    N[3] + " in a " + R + " Tag Team Match for the " + B + " Championships." +
                    breaks,
                C + ": That's right, but the current champions, " + H +
                    " aren't in this match so I guess that means that no matter what, we are going "
                    "to have new " +
                    B + " Champions."};
    }

    // In singles the holder text has to equal one wrestler's name exactly; anything other than
    // that or "None" falls to the absent-champion lines.
    if (H == N[0] || H == N[1])
        return {P + ": In our next match, the " + B + " Championship will be at stake as " + N[0] +
                    " takes on " + N[1] + " in a " + R + " Match." + breaks,
                C + ": It should be an interesting match as " + H +
                    " tries to successfully defend the title."};
    if (H == "None")
        return {P + ": This next match is a " + R + " Match and it's for the vacant " + B +
                    " Championship." + breaks,
                C + ": That's right. " + N[0] + " and " + N[1] +
                    " will be going at it and when it's all said and done, we will finally have a "
                    "new champion."};
    return {P + ": Up next, we have " + N[0] + " going up against " + N[1] + " in a " + R +
                " Match for the " + B + " Championship." + breaks,
            C + ": For some reason or another, the current champion, " + H +
                " isn't in this match and because of that, we are going to have a new " + B +
                " Champion no matter who wins here."};
}

// Runs the two halves in order; if loadMatchRows throws, openMatch is never reached.
void loadMatch(MatchState& st, const MatchSetup& setup, const VictoryRules& rules,
               MatchSource& source, Rng& rng, MatchEvents& events) {
    loadMatchRows(st, setup, rules, source, events);
    openMatch(st, rng, events);
}

void loadMatchRows(MatchState& st, const MatchSetup& setup, const VictoryRules& rules,
                   MatchSource& source, MatchEvents& events) {
    // Starts from a default state, so ActiveSlot is {0,1}, PartnerSlot is {2,3} and nothing
    // carries over from an earlier match.
    st = MatchState{};
    st.Setup = setup;
    st.Rules = rules;
    st.PinCount = 0;
    st.MatchSeconds = 0;
    st.SubmissionStage = 0;
    // The caption comes from the rules alone and is shown before any row is read.
    st.MatchRulesCaption = Match_Caption(rules).caption;
    events.refresh(Display::RulesCaption, -1);

    events.prepareSound("falltomat.mp3");

    // A belt ID below 1 leaves the belt name empty, and openMatch reads that empty name as a match
    // with no title.
    if (st.Setup.MatchBeltId < 1)
        st.MatchBeltName.clear();
    else
        Load_Belt(st, source, events);

    events.refresh(Display::MatchLayout, -1);
    if (st.Setup.isTag()) {
        st.ApronTurns = {0, 0};
        st.HasTagged = {0, 0};
        // slot % 2 gives side 0 partner slot 2 and side 1 partner slot 3, which are the teams
        // titleOpening and matchLogHeader pair up.
        for (int slot = 2; slot <= 3; ++slot) {
            st.PartnerSlot[slot % 2] = static_cast<std::uint8_t>(slot);
            loadSlot(st, slot, source);
        }
        events.refresh(Display::PartnerInfo, -1);
    }
    for (int slot = 0; slot <= 1; ++slot) {
        st.ActiveSlot[slot] = static_cast<std::uint8_t>(slot);
        loadSlot(st, slot, source);
    }
    events.refresh(Display::ActiveInfo, -1);
    // Runs only after both active slots are loaded, because it reads their SlotStyle.
    Style_Bonus(st);

    // Announcers are read last, so a missing announcer throws after every wrestler is already
    // loaded.
    loadAnnouncer(st, 0, source);
    loadAnnouncer(st, 1, source);
    events.refresh(Display::Announcers, -1);
}

void openMatch(MatchState& st, Rng& rng, MatchEvents& events) {
    // An empty belt name, whether there is no belt ID or the belt row has an empty name, selects
    // the scripted lines, code 0, from each announcer.
    if (st.MatchBeltName.empty()) {
        events.commentary(Announcer::PlayByPlay, 0);
        events.commentary(Announcer::Colour, 0);
    } else {
        const OpeningLines lines = titleOpening(st);
        // The first line replaces any earlier commentary and the second is appended after its
        // trailing breaks.
        events.commentaryText(lines.first, TextPlacement::ReplaceAll);
        events.commentaryText(lines.second, TextPlacement::Append);
    }

    // The first control roll comes only after the opening commentary, so the lines appear before
    // the turn text.
    Check_Turn(st, rng, events);
}

} // namespace slamvale
