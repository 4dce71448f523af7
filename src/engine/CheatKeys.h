#pragma once

// The match screen's hidden keys: what each one does to a running match.
// Most of them need nothing but the state; the few that draw a belt or a
// wrestler from the roster get those rows from a CheatSource, which the game
// fills from the store and tests fill by hand. Like every rule, they report
// their sounds, lines and refreshes to the MatchEvents sink.

#include "engine/MatchEvents.h"
#include "engine/MatchSource.h"
#include "engine/MatchState.h"
#include "engine/Rng.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace slamvale {

enum class CheatKey : std::uint8_t {
    TagSide0,          // A: force a tag for side 0 (tag team only)
    TagSide1,          // B: force a tag for side 1 (tag team only)
    RandomTitle,       // C: a random title of the match's kind at stake, as if vacant
    RunIn,             // I: a wrestler from outside the match hits his finisher
    SwitchKnockOuts,   // K
    ShiftSide0,        // M: momentum shift for side 0's wrestler in the ring
    ShiftSide1,        // N
    SwitchPinFalls,    // P
    TakeTitleAway,     // R
    SwitchSubmissions, // S
    HandOverControl,   // T
    Curse,             // V: the hidden character's curse
    ReplaceSlot0,      // 1 to 4: a random wrestler takes over the slot
    ReplaceSlot1,
    ReplaceSlot2,    // tag team only
    ReplaceSlot3,    // tag team only
    RevealFinisher0, // F1
    RevealFinisher1, // F2
};

// Commentary codes of the two keys that bring the announcers in. Their lines
// are fixed sentences; they lie apart from the codes of the match's events.
constexpr std::int16_t RunInCode = 40;
constexpr std::int16_t CurseCode = 41;

// What RunInVictims holds after a run-in.
enum RunInVictim : std::uint8_t {
    VictimSide0 = 0,
    VictimSide1 = 1,
    VictimBoth = 2,
};

// The hidden character. He is no row of the roster; his ring name and his
// picture file are fixed (the file is not expected to exist: the screen then
// shows his built-in picture).
constexpr std::string_view HiddenCharacterName = "Vexorin";
constexpr std::string_view HiddenCharacterPicture = "vexorin.jpg";

// The curse draws one of these; outcomes beyond them are not part of the game.
enum CurseOutcome : int {
    CurseEveryoneAtOne = 0,
    CurseEveryoneAtSixty = 1,
    CurseReplaceEveryone = 2,
    CurseVexorinInSlot0 = 3,
    CurseVexorinInSlot1 = 4,
    CurseFingerPokes = 5,
    CurseOutcomeCount = 6,
};

// A belt that can be put at stake.
struct BeltChoice {
    std::int16_t ID = 0;
    std::string BeltName;
    std::string Picture;
};

// The roster rows a few keys read. Each call is one fresh read.
class CheatSource {
public:
    virtual ~CheatSource() = default;
    // Every belt whose Type is `type` (0 singles, 1 tag team).
    virtual std::vector<BeltChoice> beltsOfType(std::int16_t type) = 0;
    // The IDs of every wrestler whose ID is none of `excluded`. The draw is
    // made among them and only the drawn row is read whole: rosters are large.
    virtual std::vector<std::int16_t> wrestlerIdsExcept(std::span<const std::int16_t> excluded) = 0;
    virtual std::optional<WrestlerData> wrestler(std::int16_t id) = 0;
    // Whether the wrestlers' picture `file` is there but cannot be shown (a
    // damaged file, or one that is no picture at all). A missing file is no
    // such failure: the blank picture stands in for it.
    virtual bool pictureFails(std::string_view file) = 0;
};

// What a key did. A key whose condition does not hold does nothing at all.
struct CheatOutcome {
    bool acted = false;
    // Set when a victory switch refuses to clear the last condition left: the
    // message to show the player. Nothing else has happened then.
    std::string_view refusal;
};

// Performs the key's action on a running match (nothing once it has ended).
// The victory switches change the match's rules and `programRules`, the
// conditions of the rest of the run, alike.
CheatOutcome performCheat(MatchState& st, CheatKey key, Rng& rng, CheatSource& source,
                          VictoryRules& programRules, MatchEvents& events);

// The IDs of the set-up record's four places, but for `slot` itself when it
// is 0 to 3 (pass -1 to keep all of them): the wrestlers a draw leaves out.
std::vector<std::int16_t> idsInMatchBut(const MatchState& st, int slot);

// Writes the hidden character's match record into slot 0 or 1. The slot's
// set-up ID, theme and momentum flag stay as they were.
void writeHiddenCharacter(MatchState& st, int slot);

} // namespace slamvale
