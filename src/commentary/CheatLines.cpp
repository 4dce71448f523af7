/*
 * Adds an announcer's line for two cheat codes, a run-in and a curse, to a match's commentary
 * text. writeCheatLine returns false and leaves the box untouched for any other code. Otherwise it
 * starts a new paragraph with the announcer's name; the colour announcer only reacts, while the
 * play-by-play announcer describes what happened.
 */
#include "commentary/CheatLines.h"

#include "engine/CheatKeys.h"

namespace slamvale::commentary {

namespace {

const std::string& victimName(const MatchState& st, int side) {
    return st.nameOf(st.ActiveSlot[side]);
}

void runInSentence(const MatchState& st, Announcer who, std::string& box) {
    if (who == Announcer::Colour) {
        box += "What the hell is " + st.IntruderName + " doing out here?";
        return;
    }
    box += "Wait a minute! " + st.IntruderName + " just charged into the ring and hit ";
    // Victims are the wrestlers in each side's active slot; any value other than VictimBoth or
    // VictimSide1 names side 0.
    if (st.RunInVictims == VictimBoth)
        box += victimName(st, 0) + " and " + victimName(st, 1) + " each with the " +
               st.IntruderFinisher + "!";
    else
        box += victimName(st, st.RunInVictims == VictimSide1 ? 1 : 0) + " with that devastating " +
               st.IntruderFinisher + "!";
}

void curseSentence(Announcer who, std::string& box) {
    if (who == Announcer::Colour)
        box += "What the hell?";
    else
        box += "What is going on here? Vexorin is out here and it looks like he is performing "
               "some sort of voodoo curse!";
}

} // namespace

bool writeCheatLine(const MatchState& st, Announcer who, std::int16_t code, std::string& box) {
    if (code != RunInCode && code != CurseCode)
        return false;
    // A blank line separates this from the text before it.
    box += "\r\n\r\n";
    // Index 0 is the play-by-play announcer and 1 the other.
    box += st.MatchAnnouncerName[who == Announcer::PlayByPlay ? 0 : 1];
    box += ": ";
    if (code == RunInCode)
        runInSentence(st, who, box);
    else
        curseSentence(who, box);
    return true;
}

} // namespace slamvale::commentary
