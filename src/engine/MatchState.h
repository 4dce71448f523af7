#pragma once

// The whole state of one match, under the names the rules use. The engine
// reads and changes it; the commentary and the match screen only read it.

#include <array>
#include <cstdint>
#include <string>

namespace slamvale {

// The three victory conditions; 1 allowed, 0 not. At least one is always 1.
struct VictoryRules {
    std::uint8_t AllowPinFall = 1;
    std::uint8_t AllowSubmission = 1;
    std::uint8_t AllowKnockOut = 1;
};

// The match set-up record, filled by the set-up screen before a match loads.
struct MatchSetup {
    std::int16_t TagMatch = 0;                      // -1 tag team, 0 singles
    std::array<std::int16_t, 4> MatchWrestlerId{};  // index = slot
    std::array<std::int16_t, 2> MatchAnnouncerId{}; // 0 play-by-play, 1 colour
    std::int16_t MatchBeltId = 0;                   // 0 or less: no title at stake
    std::string ChampionNames = "None";             // "None", a name, or "A & B"
    std::array<std::string, 4> MatchWrestlerName;   // filled when the match loads

    bool isTag() const { return TagMatch != 0; }
};

// One move of one slot's move set.
struct MatchMove {
    std::string Name;
    std::uint8_t Damage = 0;
    std::uint8_t BodyDamage = 0;
    std::int16_t PinFlag = 0; // -1 followed by a pin attempt
    std::int16_t SubFlag = 0; // -1 a submission hold
};

// Move-set indices.
enum MoveIndex : int {
    StyleMove1 = 0,
    StyleMove2 = 1,
    FirstRegularMove = 2, // moves 1 to 5 are indices 2 to 6
    FinisherMove = 7,
    MovesPerSlot = 8,
};

// What stands in the middle of the ring between the two halves of the screen.
enum class MiddlePicture : std::uint8_t {
    None,
    Count1,
    Count2,
    Count3,
    Hold,
    TapOut,
    Intruder,        // the wrestler who runs in (IntruderPicture, or the blank wrestler)
    HiddenCharacter, // the masked visitor
};

// Everything a match changes as it is played, all of it plain values: a match
// that starts over from its loaded state copies this part and the two texts
// of the current move (see MatchState), nothing else.
struct MatchProgress {
    // Per side.
    std::array<std::uint8_t, 2> ActiveSlot{0, 1};
    std::array<std::uint8_t, 2> PartnerSlot{2, 3};
    std::uint8_t ControlSide = 0;
    std::uint8_t DefendSide = 1;
    std::array<std::int16_t, 2> StyleModifier{};
    std::array<std::uint8_t, 2> ApronTurns{};
    std::array<std::int16_t, 2> HasTagged{};

    // Per slot.
    std::array<std::uint8_t, 4> SlotHP{};
    std::array<std::uint8_t, 4> SlotBD{};
    std::array<std::int16_t, 4> ShiftUsed{};

    // Pins, holds and the clock.
    std::uint8_t PinCount = 0;
    std::uint8_t SubmissionStage = 0;
    std::int16_t MatchSeconds = 0;
    std::int16_t ClockMinutes = 0;
    std::int16_t ClockSeconds = 0;

    // Last rolls.
    std::uint8_t MoveRoll = 0;
    std::int16_t TurnRoll = 0;
    std::uint8_t LineRoll = 0;

    // Presentation facts the rules read (never a widget).
    MiddlePicture Middle = MiddlePicture::None;
    std::uint8_t RunInVictims = 0; // whom a run-in hit: 0 side 0, 1 side 1, 2 both (in the ring)
    std::array<bool, 2> FinisherShown{}; // per side: "Finishing Move" labels visible
    std::array<bool, 2> ShiftShown{};    // per side: momentum-shift picture visible
    std::array<bool, 2> ControlShown{};  // per side: control marker visible

    bool MatchEnded = false;
};

// The whole state of a match: its progress and the texts read from the roster
// when it loaded. Play changes only the progress and the current move's two
// texts; the hidden keys change the rest as well (the cast, the belt, the
// rules and who ran in).
struct MatchState : MatchProgress {
    // Copies of the program-wide records as they were when the match loaded.
    MatchSetup Setup;
    VictoryRules Rules;

    // Per slot.
    // Whose roster row the slot holds now: the set-up's wrestler, or the one a
    // hidden key put in his place (0 for the hidden character, who has none).
    std::array<std::int16_t, 4> SlotWrestlerId{};
    std::array<std::string, 4> SlotStyle;
    std::array<std::string, 4> PictureFile;
    std::array<std::string, 4> MusicFile;
    std::array<std::array<MatchMove, MovesPerSlot>, 4> MoveSet{};

    // For the commentary.
    std::string CurrentMove;
    std::string CurrentDamage = "0";
    std::string MatchBeltName;
    std::array<std::string, 2> MatchAnnouncerName;

    // Picture file names the screen shows beside the names above.
    std::string MatchBeltPicture;
    std::array<std::string, 2> MatchAnnouncerPicture;
    std::string MatchRulesCaption; // the caption of the rule-set label

    std::string IntruderPicture; // picture file of the wrestler who ran in
    std::string IntruderName;    // his name and finisher, for the announcers
    std::string IntruderFinisher;

    // Convenience views used all over the rules and the commentary.
    std::uint8_t attackerSlot() const { return ActiveSlot[ControlSide]; }
    std::uint8_t defenderSlot() const { return ActiveSlot[DefendSide]; }
    std::uint8_t attackerPartnerSlot() const { return PartnerSlot[ControlSide]; }
    std::uint8_t defenderPartnerSlot() const { return PartnerSlot[DefendSide]; }
    const std::string& nameOf(int slot) const { return Setup.MatchWrestlerName[slot]; }
};

} // namespace slamvale
