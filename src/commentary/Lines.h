#pragma once

// The announcers' sentence tables and the pieces that read them. Each commentary
// code has one table per announcer: rows of (roll range, condition, template),
// kept as constant data so a line costs a short scan and a few appends.

#include "engine/MatchState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace slamvale::commentary {

// What a template piece writes: a fixed fragment, or a text from the state.
enum class Slot : std::uint8_t {
    Text, // the piece's own fragment
    Attacker,
    Defender,
    AttackerPartner,
    DefenderPartner,
    Move,
    AttackerFinisher,
    Name0, // Name0 to Name3 and the two finishers go by fixed slot (opening lines)
    Name1,
    Name2,
    Name3,
    Finisher0,
    Finisher1,
    MatchType,
};

struct Piece {
    Slot slot = Slot::Text;
    std::string_view text;

    constexpr Piece() = default;
    constexpr Piece(const char* fragment) : text(fragment) {}
    constexpr Piece(Slot s) : slot(s) {}
};

// A sentence template. Fixed capacity keeps the tables constexpr; a template
// longer than that stops the build because the tables are constant-evaluated.
class Line {
public:
    static constexpr std::size_t Capacity = 11;

    constexpr Line() = default;
    constexpr Line(std::initializer_list<Piece> pieces) {
        if (pieces.size() > Capacity)
            throw std::length_error("sentence template has too many pieces");
        for (const Piece& p : pieces)
            pieces_[count_++] = p;
    }

    constexpr std::span<const Piece> pieces() const { return {pieces_.data(), count_}; }
    constexpr bool empty() const { return count_ == 0; }

private:
    std::array<Piece, Capacity> pieces_{};
    std::size_t count_ = 0;
};

// A row that writes nothing after the announcer's prefix.
inline constexpr Line NoLine{};

// The conditions the tables turn on. Ranges include both ends; "Atk"/"Def"
// are the wrestlers in the ring of the side in control and of the other side.
enum class When : std::uint8_t {
    Always,
    Tag,
    Singles,
    Vowel,     // the move's name starts with one of A E I O U a e i o u
    Consonant, // anything else, an empty name included
    SinglesVowel,
    SinglesConsonant,
    PinCount1,
    PinCount2,
    PinCount3,
    PinCountNot1To3,
    PinCountNot2,
    Count2DefHpUpTo5,
    Count2DefHp6To10,
    Count2DefHp11To15,
    Count2DefHp16To30,
    Count2DefHpFrom31,
    Damage0,
    DamageNot0,
    DamageUpTo3,
    DamageUpTo4,
    DamageFrom4,
    DamageFrom5,
    AtkHpUpTo15,
    AtkHpFrom16,
    AtkHpUpTo19,
    AtkHpFrom20,
    AtkPartnerHpUpTo14,
    AtkPartnerHpFrom15,
    AtkPartnerHpUpTo29,
    AtkPartnerHpFrom30,
    DefBdUpTo4,
    DefBdUpTo5,
    DefBdUpTo6,
    DefBdFrom5,
    DefBdFrom6,
    DefBdFrom7,
    DefHpUpTo5,
    DefHp6To15,
    DefHp16To30,
    DefHpFrom31,
    DefHpUpTo10,
    DefHp11To25,
    DefHpFrom26,
    DefHpUpTo15,
    DefHpFrom16,
    DefHpUpTo19,
    DefHpFrom20,
    FinisherUnlocked,
    FinisherLocked,
    EvenHp, // the two wrestlers in the ring, side 0 against side 1
    TagSide0Behind,
    TagSide1Behind,
    SinglesSide0Behind,
    SinglesSide1Behind,
    TagAndDefHpUpTo15,
    SinglesOrDefHpFrom16,
    TagAndDefBdUpTo6,
    SinglesOrDefBdFrom7,
};

struct Row {
    std::uint8_t first; // roll range, both ends included
    std::uint8_t last;
    When when;
    Line line;
};

// The rows of a code in table order; empty for a code that has no table.
std::span<const Row> playByPlayRows(int code);
std::span<const Row> colorRows(int code);

// Only the ten plain ASCII vowels count; an empty name has no vowel.
constexpr bool startsWithVowel(std::string_view name) {
    constexpr std::string_view vowels = "AEIOUaeiou";
    return !name.empty() && vowels.find(name.front()) != std::string_view::npos;
}

// The move's damage as a number; text that holds no number reads as 0.
int damageValue(std::string_view text);

bool holds(When when, const MatchState& st);

// The first row whose roll range holds `roll` and whose condition holds.
const Row* pickRow(std::span<const Row> rows, int roll, const MatchState& st);

// The texts of one announcer line in order: his name and the separators, then
// the template's pieces. They are gathered first and written with one growth
// of the box; a line costs no temporary string.
class LineParts {
public:
    static constexpr std::size_t Capacity = Line::Capacity + 3;

    void add(std::string_view text) {
        data_[count_] = text.data();
        length_[count_] = text.size();
        ++count_;
        size_ += text.size();
    }
    // Appends every part to `out`.
    void appendTo(std::string& out) const;

private:
    // Plain arrays, left unset beyond count_: a line is built for every event,
    // and clearing room for fourteen parts would cost more than filling five.
    const char* data_[Capacity];
    std::size_t length_[Capacity];
    std::size_t count_ = 0;
    std::size_t size_ = 0;
};

// Adds the filled template's texts to `parts`; they point into the state and
// the tables, so they are written before the state changes.
void addLine(const Line& line, const MatchState& st, LineParts& parts);

// Appends the filled template to `out`.
void renderLine(const Line& line, const MatchState& st, std::string& out);

} // namespace slamvale::commentary
