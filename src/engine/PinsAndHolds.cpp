/*
 * Advances a pin or a submission hold by one step on each call and ends the match when it
 * completes. PinCount 0 means no pin, 1 to 3 are the counts shown, and 4 ends the match by pin
 * fall on the next call. SubmissionStage 0 means no hold, 1 is the struggle, 2 is the tap-out, and
 * 3 ends the match by submission. endMatch gives the closing commentary before setting MatchEnded
 * and reporting the method.
 */
#include "engine/PinsAndHolds.h"

#include "engine/Counters.h"

namespace slamvale {

namespace {

constexpr std::string_view countSounds[] = {"count(1).mp3", "count(2).mp3", "count(3).mp3"};
constexpr MiddlePicture countPictures[] = {MiddlePicture::Count1, MiddlePicture::Count2,
                                           MiddlePicture::Count3};

// Hold-roll bounds: up to EscapeTop the defender reaches the ropes, above
// GiveInAbove he is about to tap.
constexpr int EscapeTop = 75;
constexpr int GiveInAbove = 90;

// Maps the win method to the commentary code both announcers are given; a method outside the
// switch gets 0.
std::int16_t finalCode(WinMethod method) {
    switch (method) {
    case WinMethod::PinFall:
        return 15;
    case WinMethod::Submission:
        return 16;
    case WinMethod::KnockOut:
        return 17;
    }
    return 0;
}

} // namespace

// A lower-health defender needs a lower roll to kick out. Example: HP 25 gives 80, so any roll
// under 80 breaks the pin.
int kickOutBelow(int defenderHP) {
    if (defenderHP <= 10)
        return 10;
    if (defenderHP <= 20)
        return 30;
    if (defenderHP <= 30)
        return 80;
    return 90;
}

void endMatch(MatchState& st, WinMethod method, MatchEvents& events) {
    const std::int16_t code = finalCode(method);
    events.commentary(Announcer::PlayByPlay, code);
    events.commentary(Announcer::Colour, code);
    st.MatchEnded = true;
    events.matchEnded(method);
}

void Pin_Attempt(MatchState& st, Rng& rng, MatchEvents& events) {
    if (st.PinCount == 0)
        return; // no pin under way
    if (st.PinCount >= 4) {
        endMatch(st, WinMethod::PinFall, events);
        return;
    }
    // Indexes the sound and picture tables as count - 1, which is valid only for counts 1 to 3.
    const int count = st.PinCount; // 1 to 3
    st.Middle = countPictures[count - 1];
    events.refresh(Display::MiddlePicture, -1);
    events.stopSound();
    events.playSound(countSounds[count - 1]);
    events.commentary(Announcer::PlayByPlay, 4);
    if (count == 2)
        events.commentary(Announcer::Colour, 4);

    // Count three has no roll: PinCount becomes 4 and the next call ends the match.
    if (count == 3) {
        st.PinCount = 4;
        return;
    }
    st.TurnRoll = static_cast<std::int16_t>(rng.below(100));
    if (st.TurnRoll < kickOutBelow(st.SlotHP[st.defenderSlot()]))
        st.PinCount = 0;
    else
        ++st.PinCount;
    // Each count that survives the roll adds one second to the match clock.
    addSaturating(st.MatchSeconds, 1);
}

void Sub_Attempt(MatchState& st, Rng& rng, MatchEvents& events) {
    if (st.SubmissionStage == 0)
        return; // no hold under way
    if (st.SubmissionStage >= 3) {
        endMatch(st, WinMethod::Submission, events);
        return;
    }
    const bool tapping = st.SubmissionStage == 2;
    st.Middle = tapping ? MiddlePicture::TapOut : MiddlePicture::Hold;
    events.stopSound();
    if (tapping) {
        events.commentary(Announcer::PlayByPlay, 18);
    } else {
        events.commentary(Announcer::PlayByPlay, 3);
        events.commentary(Announcer::Colour, 3);
    }
    events.refresh(Display::MiddlePicture, -1);
    events.playSound(tapping ? "submit.mp3" : "struggle.mp3");

    if (tapping) {
        st.SubmissionStage = 3;
        return;
    }
    // Body damage adds 3 per point to a roll from below(90). Example: BD 5 with a roll of 70 makes
    // 85, which is above 75 and not above 90, so the hold stays at stage 1. A total of 75 or less
    // escapes, and one above 90 moves to tapping.
    st.TurnRoll = static_cast<std::int16_t>(rng.below(90) + 3 * st.SlotBD[st.defenderSlot()]);
    if (st.TurnRoll <= EscapeTop)
        st.SubmissionStage = 0;
    else if (st.TurnRoll > GiveInAbove)
        st.SubmissionStage = 2;
    // Each struggle adds ten seconds; the tapping step returns earlier and adds none.
    addSaturating(st.MatchSeconds, 10);
}

} // namespace slamvale
