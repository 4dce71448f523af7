#pragma once

// What a finished match means, worked out from its final state without the
// store: who won, which records change, what happens to the title, and the
// text of the match log. The store adapter writes it; the decision screen
// shows it.

#include "engine/MatchEvents.h"
#include "engine/MatchState.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace slamvale {

struct MatchResult {
    WinMethod Method = WinMethod::PinFall;
    bool TagMatch = false;
    // Slots of the four roles; the partners are -1 in a singles match.
    int WinnerSlot = -1;
    int PartnerSlot = -1;
    int LoserSlot = -1;
    int LoserPartnerSlot = -1;
    // Their set-up IDs (0 for a role a singles match does not have).
    std::int16_t WinnerId = 0;
    std::int16_t PartnerId = 0;
    std::int16_t LoserId = 0;
    std::int16_t LoserPartnerId = 0;
    std::string WinnerName;
    std::string PartnerName;
    std::string MatchLength; // the clock as shown, e.g. "12:05"
    std::int16_t BeltId = 0; // 0 or less: no title at stake
    std::string BeltName;
};

// The side in control wins. Call it once MatchEnded is set.
MatchResult matchResult(const MatchState& st, WinMethod method);

struct RecordChange {
    std::int16_t WrestlerId = 0;
    bool Win = false; // else a loss
    bool operator==(const RecordChange&) const = default;
};

// Wins and losses to add, in the order they are written: in a tag-team match
// the partners first, then the two wrestlers in the ring.
std::vector<RecordChange> recordChanges(const MatchResult& result);

struct TitleDecision {
    bool AtStake = false;
    bool Kept = false;        // the winners already held it
    std::int16_t Holder1 = 0; // the belt's holders after the match
    std::int16_t Holder2 = 0;
    std::string Announcement;  // the ring announcer's line
    std::string HistoryHolder; // Holder of the title-history row to add

    bool changesHands() const { return AtStake && !Kept; }
};

// `holder1` and `holder2` are the belt's holders before the match; they are
// not read when no title is at stake.
TitleDecision decideTitle(const MatchResult& result, std::int16_t holder1, std::int16_t holder2);

// A calendar date as written in match logs: "YYYY-MM-DD".
std::string isoDate(std::chrono::year_month_day date);

// The first line of a match log: who met whom.
std::string matchLogHeader(const MatchSetup& setup);

// The name a save dialog suggests for a match log: who met whom and the date,
// "Ace vs. Bo 2026-12-17.txt", with every character a file name cannot hold
// (a slash, a control character) made a "-", no leading dot or blank, and cut
// at a whole character to fit any file system's longest name.
std::string matchLogFileName(const MatchSetup& setup, std::chrono::year_month_day date);

// The whole text of a saved match log, every line ended by CR LF.
std::string matchLogText(const MatchSetup& setup, std::string_view commentary,
                         std::chrono::year_month_day date);

} // namespace slamvale
