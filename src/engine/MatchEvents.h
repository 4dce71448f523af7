#pragma once

// How the rules tell the outside world what just happened. The engine changes
// the state first and then raises the event, so a listener that reads the
// state at that moment (the commentary above all) sees exactly what the event
// is about. Every call is synchronous and in the order the rules give.

#include <cstdint>
#include <string_view>

namespace slamvale {

enum class Announcer : std::uint8_t {
    PlayByPlay = 0,
    Colour = 1,
};

// The ways a match can be won, as the decision screen names them.
enum class WinMethod : std::uint8_t {
    PinFall,
    Submission,
    KnockOut,
};

constexpr std::string_view methodText(WinMethod method) {
    switch (method) {
    case WinMethod::PinFall:
        return "Pin-Fall";
    case WinMethod::Submission:
        return "Submission";
    case WinMethod::KnockOut:
        return "Knock-Out";
    }
    return "";
}

// The parts of the match screen that a step asks to redraw from the state.
// `side` is given where the part exists once per side, else it is -1.
enum class Display : std::uint8_t {
    RulesCaption,   // the rule-set label: MatchRulesCaption and its tooltip
    MatchLayout,    // window caption and partner columns, singles or tag team
    Belt,           // the title picture and its tooltip (MatchBeltPicture, MatchBeltName)
    Announcers,     // announcer label and pictures
    ActiveInfo,     // both in-ring columns
    PartnerInfo,    // both apron columns (tag team only)
    HP,             // per side: the HP label of the wrestler in the ring
    BD,             // per side: the BD label of the wrestler in the ring
    ControlMarker,  // ControlShown of both sides
    MiddlePicture,  // MatchState::Middle; None hides it
    ShiftPictures,  // ShiftShown of both sides
    FinisherLabels, // per side: FinisherShown
    Clock,          // ClockMinutes and ClockSeconds
};

// Where raw text goes in the commentary box.
enum class TextPlacement : std::uint8_t {
    ReplaceAll, // the whole box becomes this text
    Append,     // added at the end
};

// Every hook does nothing by default, so a listener overrides only what it
// cares about and a headless run pays for nothing but the calls.
class MatchEvents {
public:
    virtual ~MatchEvents() = default;

    // An announcer's line is due for `code`; the listener writes it (the
    // commentary procedures draw their own line roll).
    virtual void commentary(Announcer /*who*/, std::int16_t /*code*/) {}
    // Ready-made text for the commentary box (the title-match opening).
    virtual void commentaryText(std::string_view /*text*/, TextPlacement /*where*/) {}

    // The audio player is set to this effect without playing it yet.
    virtual void prepareSound(std::string_view /*file*/) {}
    // Close the audio player: whatever plays stops.
    virtual void stopSound() {}
    // Play this effect from its start; it cuts off the sound still playing.
    virtual void playSound(std::string_view /*file*/) {}

    virtual void refresh(Display /*what*/, int /*side*/) {}

    // The match is decided; the state still shows its last moment and
    // MatchEnded is already set.
    virtual void matchEnded(WinMethod /*method*/) {}
};

// For headless runs: the simulator and tests that only look at the state.
class NullMatchEvents final : public MatchEvents {};

} // namespace slamvale
