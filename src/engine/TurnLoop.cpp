/*
 * Plays a match one click at a time. continueMatch first ends the match on a due knock-out.
 * Otherwise it advances a pin or hold under way, clears a kick-out or rope-break picture, tags in
 * a tag-team match, or draws a move roll. A move roll picks a row of the move table, performMove
 * applies its damage, pin or hold start and commentary, and Check_Turn hands control to a side by
 * HP. Calc_Time turns MatchSeconds into the shown clock, and runMatch repeats clicks for headless
 * play.
 */
#include "engine/TurnLoop.h"

#include "engine/Counters.h"
#include "engine/PinsAndHolds.h"
#include "engine/Tags.h"

#include <algorithm>
#include <iterator>

namespace slamvale {

namespace {

// One row of the move-choice table: the highest roll of the row, the move it
// picks and the seconds it takes.
struct MoveRow {
    int lastRoll;
    int moveIndex;
    int seconds;
};

// Rows must stay in rising lastRoll order: a roll lands on the first row whose lastRoll reaches
// it, so a roll of 40 lands on the third row (51).
constexpr MoveRow moveTable[] = {
    {18, StyleMove1, 7},
    {36, StyleMove2, 8},
    {51, FirstRegularMove, 14},
    {64, FirstRegularMove + 1, 21},
    {76, FirstRegularMove + 2, 28},
    {86, FirstRegularMove + 3, 33},
    {94, FirstRegularMove + 4, 40},
    {119, FinisherMove, 45},
};

constexpr int FinisherHP = 15; // the finisher is in reach at this HP or less
constexpr int NoMove = -1;     // the roll asks for a cover without a move

// The row of the table for every roll a move roll can give (1 to 134), or
// kNoRow past the table's end; built once from the table.
constexpr int kHighestRoll = 134;
constexpr std::uint8_t kNoRow = 0xff;
struct RowForRoll {
    std::uint8_t row[kHighestRoll + 1]{};
    constexpr RowForRoll() {
        for (int roll = 0; roll <= kHighestRoll; ++roll) {
            row[roll] = kNoRow;
            for (std::uint8_t i = 0; i < std::size(moveTable); ++i) {
                if (roll <= moveTable[i].lastRoll) {
                    row[roll] = i;
                    break;
                }
            }
        }
    }
};
constexpr RowForRoll kRowForRoll;

// Returns null for rolls past the table (120 and up), and for the finisher's rows (95 to 119)
// while the defender has more than 15 HP; moveStep treats null as a cover.
const MoveRow* moveForRoll(int roll, int defenderHP) {
    const std::uint8_t i = roll >= 0 && roll <= kHighestRoll ? kRowForRoll.row[roll] : kNoRow;
    if (i == kNoRow)
        return nullptr;
    const MoveRow& row = moveTable[i];
    if (row.moveIndex == FinisherMove && defenderHP > FinisherHP)
        return nullptr;
    return &row;
}

std::int16_t moveEventCode(int moveIndex, bool startedHold, bool startedPin) {
    if (moveIndex == FinisherMove)
        return startedHold ? 13 : startedPin ? 14 : 12;
    return startedHold ? 10 : startedPin ? 11 : 9;
}

// A short text copied into a string that already has room for it as a
// rule: the append skips the general replace's checks for overlapping text.
void setText(std::string& to, std::string_view from) {
    to.clear();
    to.append(from.data(), from.size());
}

// The decimal digits of every damage a move can have, built once.
struct DamageDigits {
    // The digits are not zero-terminated: size holds their count, one for 7 and three for 123.
    char text[256][4]{};
    std::uint8_t size[256]{};
    constexpr DamageDigits() {
        for (int n = 0; n < 256; ++n) {
            int at = 0;
            if (n >= 100)
                text[n][at++] = static_cast<char>('0' + n / 100);
            if (n >= 10)
                text[n][at++] = static_cast<char>('0' + n / 10 % 10);
            text[n][at++] = static_cast<char>('0' + n % 10);
            size[n] = static_cast<std::uint8_t>(at);
        }
    }
};
constexpr DamageDigits kDamageDigits;

void raise(MatchEvents& events, std::int16_t code) {
    events.commentary(Announcer::PlayByPlay, code);
    events.commentary(Announcer::Colour, code);
}

bool knockOutDue(const MatchState& st) {
    return st.SlotHP[st.defenderSlot()] == 0 && st.Rules.AllowKnockOut == 1;
}

void hideShiftPictures(MatchState& st, MatchEvents& events) {
    if (!st.ShiftShown[0] && !st.ShiftShown[1])
        return;
    st.ShiftShown = {false, false};
    events.refresh(Display::ShiftPictures, -1);
}

// A pin goes on only while no hold is under way. A hold step first adds one body damage to the
// defender, as Sub_Attempt expects. The clock is left alone once the step has ended the match.
void pinOrHoldStep(MatchState& st, Rng& rng, MatchEvents& events) {
    if (st.PinCount != 0 && st.SubmissionStage == 0) {
        Pin_Attempt(st, rng, events);
    } else {
        addSaturating(st.SlotBD[st.defenderSlot()], 1);
        events.refresh(Display::BD, st.DefendSide);
        Sub_Attempt(st, rng, events);
    }
    if (!st.MatchEnded)
        Calc_Time(st, events);
}

// The kick-out or rope break that the previous step left in the ring.
void resolveMiddlePicture(MatchState& st, Rng& rng, MatchEvents& events) {
    events.stopSound();
    if (st.Middle == MiddlePicture::Hold) {
        events.playSound("ropebreak.mp3");
        raise(events, 2);
    } else if (st.Middle == MiddlePicture::Count1 || st.Middle == MiddlePicture::Count2 ||
               st.Middle == MiddlePicture::Count3) {
        events.playSound("kickout.mp3");
        raise(events, 5);
    }
    st.Middle = MiddlePicture::None;
    events.refresh(Display::MiddlePicture, -1);
    Check_Turn(st, rng, events);
}

void performMove(MatchState& st, const MoveRow& row, Rng& rng, MatchEvents& events) {
    const MatchMove& move = st.MoveSet[st.attackerSlot()][row.moveIndex];
    const bool styleMove = row.moveIndex < FirstRegularMove;
    const std::uint8_t defender = st.defenderSlot();

    addSaturating(st.MatchSeconds, row.seconds);

    // Style moves hit for full damage; other moves lose the controlling side's StyleModifier,
    // floored at 0. Example: damage 4 with modifier 1 takes 3 HP, and a defender at 2 HP drops to
    // 0, not below.
    int effective = move.Damage;
    if (!styleMove)
        effective = std::max(0, effective - st.StyleModifier[st.ControlSide]);
    const int hp = st.SlotHP[defender];
    st.SlotHP[defender] = static_cast<std::uint8_t>(effective > hp ? 0 : hp - effective);

    setCurrentMove(st, move.Name, move.Damage);

    addSaturating(st.SlotBD[defender], move.BodyDamage);

    bool startedHold = false;
    bool startedPin = false;
    // The first style move never starts anything, and the second can start a hold but not a pin. A
    // move flagged for both starts the hold, and either start needs the rules to allow it.
    if (row.moveIndex != StyleMove1) {
        if (move.SubFlag == -1 && st.Rules.AllowSubmission == 1) {
            st.SubmissionStage = 1;
            startedHold = true;
        } else if (!styleMove && move.PinFlag == -1 && st.Rules.AllowPinFall == 1) {
            st.PinCount = 1;
            startedPin = true;
        }
    }

    raise(events, moveEventCode(row.moveIndex, startedHold, startedPin));

    events.refresh(Display::BD, st.DefendSide);
    events.refresh(Display::HP, st.DefendSide);
    events.playSound("falltomat.mp3");

    // While a pin or hold runs, or a wrestler lies at 0 HP, control stays with this side, so the
    // next click continues the count or calls the knock-out.
    if (st.PinCount == 0 && st.SubmissionStage == 0 && st.SlotHP[st.attackerSlot()] != 0 &&
        st.SlotHP[defender] != 0)
        Check_Turn(st, rng, events);
    Calc_Time(st, events);
}

void moveStep(MatchState& st, Rng& rng, MatchEvents& events) {
    const int defenderHP = st.SlotHP[st.defenderSlot()];
    // With pin-falls allowed and a defender above 15 HP, the roll runs from 1 to 109, so 95 to 109
    // (the finisher's rows, out of reach) become covers.
    const int range = moveRollRange(defenderHP, st.Rules.AllowPinFall == 1);
    st.MoveRoll = static_cast<std::uint8_t>(rng.from1(range));

    if (const MoveRow* row = moveForRoll(st.MoveRoll, defenderHP)) {
        performMove(st, *row, rng, events);
        return;
    }
    // A cover without a move: nothing else happens this click.
    raise(events, 6);
    // Pin_Attempt carries the count of 1 on at the next click; this click makes no control roll
    // and leaves the clock as it was.
    if (st.Rules.AllowPinFall == 1)
        st.PinCount = 1;
}

void shiftMomentum(MatchState& st, MatchEvents& events) {
    const std::uint8_t attacker = st.attackerSlot();
    st.ShiftUsed[attacker] = -1;
    // Setting ShiftUsed to -1 keeps Check_Turn from offering this wrestler slot a second shift.
    addSaturating(st.SlotHP[attacker], 15);
    events.refresh(Display::HP, st.ControlSide);
    events.stopSound();
    events.playSound("shift.mp3");
    st.ShiftShown[st.ControlSide] = true;
    events.refresh(Display::ShiftPictures, -1);
    raise(events, 7);
}

} // namespace

int moveRollRange(int defenderHP, bool pinFallsAllowed) {
    // Without pin-falls no roll passes 119, so there are no covers, and 93 keeps a healthy
    // defender below the finisher's rows. With pin-falls, rolls above 119 are covers: 5 of them at
    // 15 HP or less, 15 at 0 HP.
    if (!pinFallsAllowed)
        return defenderHP <= FinisherHP ? 119 : 93;
    if (defenderHP == 0)
        return 134;
    return defenderHP <= FinisherHP ? 124 : 109;
}

void Check_Turn(MatchState& st, Rng& rng, MatchEvents& events) {
    const int a = st.SlotHP[st.ActiveSlot[0]];
    const int b = st.SlotHP[st.ActiveSlot[1]];
    st.TurnRoll = static_cast<std::int16_t>(rng.below(100));

    // The side with more HP takes control on rolls below 59, or below 69 when the other side is at
    // 20 HP or less. At equal HP, side 1 takes it below 49. Example: 40 HP against 18 HP gives the
    // stronger side 69 chances in 100.
    std::uint8_t control;
    if (a > b)
        control = st.TurnRoll < (b > 20 ? 59 : 69) ? 0 : 1;
    else if (a < b)
        control = st.TurnRoll < (a > 20 ? 59 : 69) ? 1 : 0;
    else
        control = st.TurnRoll < 49 ? 1 : 0;
    st.ControlSide = control;
    st.DefendSide = static_cast<std::uint8_t>(1 - control);
    st.ControlShown[control] = true;
    st.ControlShown[st.DefendSide] = false;
    events.refresh(Display::ControlMarker, -1);

    // The finisher unlock is announced once per side, the first time that side gains control over
    // a defender at 15 HP or less.
    if (st.SlotHP[st.defenderSlot()] <= FinisherHP && !st.FinisherShown[control]) {
        events.stopSound();
        events.playSound("unlock.mp3");
        st.FinisherShown[control] = true;
        events.refresh(Display::FinisherLabels, control);
        raise(events, 8);
    }

    const std::uint8_t attacker = st.attackerSlot();
    // A wrestler at 5 HP or less who has not yet shifted gets a second roll, which overwrites
    // TurnRoll; 90 to 99, one chance in ten, shifts the momentum.
    if (st.SlotHP[attacker] <= 5 && st.ShiftUsed[attacker] == 0) {
        st.TurnRoll = static_cast<std::int16_t>(rng.below(100));
        if (st.TurnRoll >= 90)
            shiftMomentum(st, events);
    }
}

void Calc_Time(MatchState& st, MatchEvents& events) {
    st.ClockMinutes = static_cast<std::int16_t>(st.MatchSeconds / 60);
    st.ClockSeconds = static_cast<std::int16_t>(st.MatchSeconds - 60 * st.ClockMinutes);
    events.refresh(Display::Clock, -1);
}

void setCurrentMove(MatchState& st, std::string_view name, int damage) {
    setText(st.CurrentMove, name);
    const auto d = static_cast<std::size_t>(std::clamp(damage, 0, 255));
    setText(st.CurrentDamage, {kDamageDigits.text[d], kDamageDigits.size[d]});
}

std::string clockText(const MatchState& st) {
    std::string text = std::to_string(st.ClockMinutes) + ":";
    if (st.ClockSeconds <= 9)
        text += '0';
    return text + std::to_string(st.ClockSeconds);
}

void continueMatch(MatchState& st, Rng& rng, MatchEvents& events) {
    if (st.MatchEnded)
        return;
    // Checked first: a blow that left the defender at 0 HP on the last click ends the match here,
    // before any pin, hold or tag.
    if (knockOutDue(st)) {
        endMatch(st, WinMethod::KnockOut, events);
        return;
    }
    hideShiftPictures(st, events);
    if (st.Setup.isTag())
        partnerRecovery(st, events);

    if (st.PinCount != 0 || st.SubmissionStage != 0) {
        pinOrHoldStep(st, rng, events);
        return;
    }
    if (st.Middle != MiddlePicture::None) {
        resolveMiddlePicture(st, rng, events);
        return;
    }
    if (st.Setup.isTag()) {
        st.MoveRoll = static_cast<std::uint8_t>(rng.from1(99));
        if (tagsOut(st.SlotHP[st.attackerSlot()], st.MoveRoll)) {
            Make_Tag(st, rng, events);
            Calc_Time(st, events);
            return;
        }
    }
    moveStep(st, rng, events);
}

std::uint32_t runMatch(MatchState& st, Rng& rng, MatchEvents& events, std::uint32_t stepLimit) {
    std::uint32_t steps = 0;
    while (!st.MatchEnded && steps < stepLimit) {
        continueMatch(st, rng, events);
        ++steps;
    }
    return steps;
}

} // namespace slamvale
