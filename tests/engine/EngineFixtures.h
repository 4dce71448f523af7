#pragma once

// Shared helpers for the engine tests: a recording event sink, rows handed
// over without a database, and ready-made match states.

#include "engine/Engine.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace slamvale::test {

// Maps each Display value to its enumerator name for log entries; a value not handled by the
// switch gives "?".
inline const char* displayName(Display d) {
    switch (d) {
    case Display::RulesCaption:
        return "RulesCaption";
    case Display::MatchLayout:
        return "MatchLayout";
    case Display::Belt:
        return "Belt";
    case Display::Announcers:
        return "Announcers";
    case Display::ActiveInfo:
        return "ActiveInfo";
    case Display::PartnerInfo:
        return "PartnerInfo";
    case Display::HP:
        return "HP";
    case Display::BD:
        return "BD";
    case Display::ControlMarker:
        return "ControlMarker";
    case Display::MiddlePicture:
        return "MiddlePicture";
    case Display::ShiftPictures:
        return "ShiftPictures";
    case Display::FinisherLabels:
        return "FinisherLabels";
    case Display::Clock:
        return "Clock";
    }
    return "?";
}

// Writes every event as one short text, e.g. "pbp 9", "play tag.mp3",
// "show HP 1", "end Knock-Out".
class RecordingEvents : public MatchEvents {
public:
    std::vector<std::string> log;
    std::vector<std::string> texts; // commentaryText, prefixed "replace: " or "append: "
    // Called at each commentary event, before it is logged.
    std::function<void(Announcer, std::int16_t)> onCommentary;

    // The hook runs before the entry is logged, so a hook that reads log sees every earlier event
    // but not this one.
    void commentary(Announcer who, std::int16_t code) override {
        if (onCommentary)
            onCommentary(who, code);
        log.push_back((who == Announcer::PlayByPlay ? "pbp " : "col ") + std::to_string(code));
    }
    // The full text goes to texts while log gets only "text replace" or "text append", which keeps
    // the order of text events visible next to sounds and displays.
    void commentaryText(std::string_view text, TextPlacement where) override {
        const std::string kind = where == TextPlacement::ReplaceAll ? "replace" : "append";
        texts.push_back(kind + ": " + std::string(text));
        log.push_back("text " + kind);
    }
    void prepareSound(std::string_view file) override {
        log.push_back("prepare " + std::string(file));
    }
    void stopSound() override { log.push_back("stop"); }
    void playSound(std::string_view file) override { log.push_back("play " + std::string(file)); }
    // A negative side leaves the number off, so refresh(HP, 1) logs "show HP 1" while
    // refresh(Belt, -1) logs "show Belt".
    void refresh(Display what, int side) override {
        std::string entry = std::string("show ") + displayName(what);
        if (side >= 0)
            entry += " " + std::to_string(side);
        log.push_back(entry);
    }
    void matchEnded(WinMethod method) override {
        log.push_back("end " + std::string(methodText(method)));
    }

    // Compares whole entries, so "show HP" does not match "show HP 1".
    bool contains(const std::string& entry) const {
        for (const auto& e : log)
            if (e == entry)
                return true;
        return false;
    }
    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : log)
            n += e == entry;
        return n;
    }
    // Only the commentary entries, in order.
    std::vector<std::string> commentaryOnly() const {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (e.rfind("pbp ", 0) == 0 || e.rfind("col ", 0) == 0)
                out.push_back(e);
        return out;
    }
    // Empties both logs but keeps onCommentary, so a hook set earlier stays active.
    void clear() {
        log.clear();
        texts.clear();
    }
};

// Numbered 0 to 4 in the order the style tables of the loading tests use, so these values can be
// passed straight as a WrestlerData Style.
enum Style : std::int16_t { Aerial = 0, Balanced = 1, Brawler = 2, Power = 3, Technical = 4 };

// A wrestler with a plain, known move set:
//   move 1 "Arm Drag"      2/0
//   move 2 "Snap Suplex"   3/1
//   move 3 "Sleeper Hold"  1/2 submission
//   move 4 "Powerslam"     4/1 pin
//   move 5 "Moonsault"     5/0 pin
//   finisher "Final Drop" 10/2 pin
inline WrestlerData wrestlerRow(std::int16_t id, std::string name, int hp,
                                std::int16_t style = Balanced) {
    // Picture and music files come from the name, e.g. "Ace" gives "Ace.jpg" and "Ace.mp3".
    WrestlerData w;
    w.ID = id;
    w.WrestlerName = std::move(name);
    w.HP = hp;
    w.Style = style;
    w.Picture = w.WrestlerName + ".jpg";
    w.Music = w.WrestlerName + ".mp3";
    w.MoveName = {"Arm Drag", "Snap Suplex", "Sleeper Hold", "Powerslam", "Moonsault"};
    w.MoveDamage = {2, 3, 1, 4, 5};
    w.MoveSubDamage = {0, 1, 2, 1, 0};
    // -1 marks a true flag; the loading tests show Wrestler_Moves takes only -1 as true.
    w.MovePin = {0, 0, 0, -1, -1};
    w.MoveSub = {0, 0, -1, 0, 0};
    w.FinisherName = "Final Drop";
    w.FinisherDamage = 10;
    w.FinisherSubDamage = 2;
    w.FinisherPin = -1;
    w.FinisherSub = 0;
    return w;
}

// Each lookup is recorded before the search, so an ID with no row still shows in reads; a found
// row is returned by value.
class FakeSource : public MatchSource {
public:
    std::map<std::int16_t, WrestlerData> wrestlers;
    std::map<std::int16_t, BeltData> belts;
    std::map<std::int16_t, AnnouncerData> announcers;
    std::vector<std::string> reads; // "wrestler 3", "belt 1", ...

    std::optional<WrestlerData> wrestler(std::int16_t id) override {
        reads.push_back("wrestler " + std::to_string(id));
        auto it = wrestlers.find(id);
        if (it == wrestlers.end())
            return std::nullopt;
        return it->second;
    }
    std::optional<BeltData> belt(std::int16_t id) override {
        reads.push_back("belt " + std::to_string(id));
        auto it = belts.find(id);
        if (it == belts.end())
            return std::nullopt;
        return it->second;
    }
    std::optional<AnnouncerData> announcer(std::int16_t id) override {
        reads.push_back("announcer " + std::to_string(id));
        auto it = announcers.find(id);
        if (it == announcers.end())
            return std::nullopt;
        return it->second;
    }
};

// A roster of four wrestlers (IDs 11 to 14), two announcers (21, 22) and a
// belt (31) for loading tests.
inline FakeSource standardSource() {
    // All four wrestlers have 40 HP, so the first control roll in loadMatch takes its equal-HP
    // branch unless a test changes a row.
    FakeSource s;
    s.wrestlers[11] = wrestlerRow(11, "Ace", 40, Power);
    s.wrestlers[12] = wrestlerRow(12, "Blaze", 40, Aerial);
    s.wrestlers[13] = wrestlerRow(13, "Crank", 40, Brawler);
    s.wrestlers[14] = wrestlerRow(14, "Dart", 40, Technical);
    s.announcers[21] = {"Pat", "pat.jpg"};
    s.announcers[22] = {"Cole", "cole.jpg"};
    s.belts[31] = {"Vale", "vale.jpg"};
    return s;
}

// Slots 2 and 3 hold 0 because a singles match uses only the first two; no belt ID is set.
inline MatchSetup singlesSetup() {
    MatchSetup s;
    s.TagMatch = 0;
    s.MatchWrestlerId = {11, 12, 0, 0};
    s.MatchAnnouncerId = {21, 22};
    return s;
}

// Keeps the announcers of singlesSetup; -1 in TagMatch marks a tag match.
inline MatchSetup tagSetup() {
    MatchSetup s = singlesSetup();
    s.TagMatch = -1;
    s.MatchWrestlerId = {11, 12, 13, 14};
    return s;
}

// A match in progress without going through loading: slots filled by the real
// slot loaders, side 0 in control, nothing under way.
inline MatchState readyState(int hp0, int hp1, VictoryRules rules = {},
                             std::int16_t style0 = Balanced, std::int16_t style1 = Balanced,
                             bool tag = false) {
    // Rows 2 and 3 are only loaded for a tag match and always get 30 HP and the Balanced style.
    MatchState st;
    st.Rules = rules;
    st.Setup = tag ? tagSetup() : singlesSetup();
    st.MatchAnnouncerName = {"Pat", "Cole"};
    const WrestlerData rows[4] = {
        wrestlerRow(11, "Ace", hp0, style0), wrestlerRow(12, "Blaze", hp1, style1),
        wrestlerRow(13, "Crank", 30, Balanced), wrestlerRow(14, "Dart", 30, Balanced)};
    for (int slot = 0; slot < (tag ? 4 : 2); ++slot) {
        Style_Moves(st, slot, rows[slot]);
        Wrestler_Moves(st, slot, rows[slot]);
        Wrestler_Stats(st, slot, rows[slot]);
    }
    // Runs after every slot is filled because it compares the styles of the wrestlers in the ring
    // on both sides.
    Style_Bonus(st);
    // Control is set directly instead of rolled, so tests that start here use no RNG value for it.
    st.ControlSide = 0;
    st.DefendSide = 1;
    st.ControlShown = {true, false};
    return st;
}

// Arguments are pin, submission and knock-out in that order; each is cast to a byte, so a value
// above 255 wraps.
inline VictoryRules rulesOf(int pin, int sub, int ko) {
    return VictoryRules{static_cast<std::uint8_t>(pin), static_cast<std::uint8_t>(sub),
                        static_cast<std::uint8_t>(ko)};
}

} // namespace slamvale::test
