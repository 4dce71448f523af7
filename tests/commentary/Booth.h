#pragma once

// A small match for the announcers to talk about: four named wrestlers, two
// announcers, and a helper that makes one announcer speak with a chosen roll.

#include "commentary/Commentary.h"
#include "engine/MatchState.h"

#include "ScriptedRng.h"

#include <string>

namespace slamvale::commentary::test {

enum class Who { PlayByPlay, Color };

// Singles by default: Ace (slot 0) in control against Duke (slot 1), both
// fresh; Pike (slot 2) and Rook (slot 3) are the partners when it is a tag match.
inline MatchState freshMatch() {
    MatchState st;
    st.Setup.TagMatch = 0;
    st.Setup.MatchWrestlerName = {"Ace", "Duke", "Pike", "Rook"};
    st.MatchAnnouncerName = {"Pat", "Cole"};
    st.MatchRulesCaption = "Normal";
    st.ActiveSlot = {0, 1};
    st.PartnerSlot = {2, 3};
    st.ControlSide = 0;
    st.DefendSide = 1;
    st.SlotHP = {40, 40, 40, 40};
    st.SlotBD = {0, 0, 0, 0};
    st.MoveSet[0][FinisherMove].Name = "Skyfall";
    st.MoveSet[1][FinisherMove].Name = "Iron Claw";
    st.MoveSet[2][FinisherMove].Name = "Tailspin";
    st.MoveSet[3][FinisherMove].Name = "Checkmate";
    st.CurrentMove = "Clothesline";
    st.CurrentDamage = "3";
    return st;
}

inline MatchState tagMatch() {
    MatchState st = freshMatch();
    st.Setup.TagMatch = -1;
    return st;
}

// The whole text one call appends to an empty box, with the roll forced.
inline std::string speak(MatchState& st, Who who, int code, int roll) {
    slamvale::test::ScriptedRng rng;
    rng.roll(roll, 10);
    std::string box;
    if (who == Who::PlayByPlay)
        Com_PBP(st, static_cast<std::int16_t>(code), rng, box);
    else
        Com_Color(st, static_cast<std::int16_t>(code), rng, box);
    return box;
}

// Just the sentence: the call's text without its prefix. A wrong prefix is
// returned whole and marked, so the comparison that follows fails visibly.
inline std::string sentence(MatchState st, Who who, int code, int roll) {
    const bool separated = who == Who::Color || code >= 1;
    const std::string prefix = (separated ? "\r\n\r\n" : "") +
                               st.MatchAnnouncerName[who == Who::PlayByPlay ? 0 : 1] + ": ";
    const std::string box = speak(st, who, code, roll);
    if (box.compare(0, prefix.size(), prefix) != 0)
        return "<unexpected prefix> " + box;
    return box.substr(prefix.size());
}

} // namespace slamvale::commentary::test
