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

// Sixteen bytes, so that a row's pieces take few cache lines.
class Piece {
public:
    constexpr Piece() = default;
    constexpr Piece(const char* fragment)
        : data_(fragment),
          size_(static_cast<std::uint32_t>(std::char_traits<char>::length(fragment))) {}
    constexpr Piece(Slot s) : slot_(s) {}

    constexpr Slot slot() const { return slot_; }
    // The fragment of a Slot::Text piece; empty for the others.
    constexpr std::string_view text() const { return {data_, size_}; }

private:
    const char* data_ = "";
    std::uint32_t size_ = 0;
    Slot slot_ = Slot::Text;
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
        for (const Piece& p : pieces) {
            pieces_[count_++] = p;
            if (p.slot() == Slot::Text)
                fixedSize_ = static_cast<std::uint16_t>(fixedSize_ + p.text().size());
            else
                slots_[slotCount_++] = p.slot();
            if (p.slot() == Slot::Move)
                namesMove_ = true;
        }
    }

    constexpr std::span<const Piece> pieces() const { return {pieces_.data(), count_}; }
    constexpr bool empty() const { return count_ == 0; }
    // The length of the fixed fragments together, and the slots in order:
    // a line's length is known before it is written from these alone.
    constexpr std::size_t fixedSize() const { return fixedSize_; }
    constexpr std::span<const Slot> slots() const { return {slots_.data(), slotCount_}; }
    // Whether the line names the current move.
    constexpr bool namesMove() const { return namesMove_; }

private:
    // The counts first and the pieces last: a short line is read from the
    // first cache lines of its row only.
    std::uint8_t count_ = 0;
    std::uint8_t slotCount_ = 0;
    std::uint16_t fixedSize_ = 0;
    bool namesMove_ = false;
    std::array<Slot, Capacity> slots_{};
    std::array<Piece, Capacity> pieces_{};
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

// A table with, for each roll from 0 to 9, the rows whose ranges hold it and
// their conditions, side by side: a line reads one short list instead of the
// rows themselves.
class Table {
public:
    static constexpr int Rolls = 10;
    // The most rows one roll of a table can find; a table with more stops the
    // build, the tables being constant-evaluated.
    static constexpr std::size_t MaxChoices = 8;

    constexpr Table() = default;
    constexpr Table(std::span<const Row> rows) : rows_(rows) {
        if (rows.size() > 255)
            throw std::length_error("sentence table has too many rows to index");
        for (int roll = 0; roll < Rolls; ++roll) {
            Choices& choices = choices_[static_cast<std::size_t>(roll)];
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (roll < rows[i].first || roll > rows[i].last)
                    continue;
                if (choices.count == MaxChoices)
                    throw std::length_error("sentence table has too many rows for one roll");
                choices.row[choices.count] = static_cast<std::uint8_t>(i);
                choices.when[choices.count] = rows[i].when;
                ++choices.count;
            }
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].line.namesMove())
                namesMove_[i / 64] |= std::uint64_t{1} << (i % 64);
        }
    }

    template <std::size_t N>
    constexpr Table(const Row (&rows)[N]) : Table(std::span<const Row>(rows)) {}

    constexpr std::span<const Row> rows() const { return rows_; }

    // Rows are numbered across all the tables of one announcer, so that a
    // line can be found by its row's number (see numberRows); `index` is the
    // row's place in rows().
    constexpr std::size_t rowNumber(std::size_t index) const { return firstRow_ + index; }
    constexpr void numberFrom(std::size_t first) { firstRow_ = first; }

    // Whether the line of the row at `index` in rows() names the move. Kept
    // in the table, so that a line found again is found without its row.
    constexpr bool namesMove(std::size_t index) const {
        return (namesMove_[index / 64] >> (index % 64)) & 1;
    }

    // Same choice as pickRow over rows().
    const Row* pick(int roll, const MatchState& st) const {
        const int index = pickIndex(roll, st);
        return index < 0 ? nullptr : &rows_[static_cast<std::size_t>(index)];
    }

    // The same choice, as the row's index in rows(); -1 for none.
    int pickIndex(int roll, const MatchState& st) const {
        if (roll < 0 || roll >= Rolls) {
            const Row* row = pickRow(rows_, roll, st);
            return row == nullptr ? -1 : static_cast<int>(row - rows_.data());
        }
        const Choices& choices = choices_[static_cast<std::size_t>(roll)];
        for (std::size_t i = 0; i < choices.count; ++i) {
            // The commonest conditions are told here, without a call.
            const When when = choices.when[i];
            const bool taken = when == When::Always    ? true
                               : when == When::Tag     ? st.Setup.isTag()
                               : when == When::Singles ? !st.Setup.isTag()
                                                       : holds(when, st);
            if (taken)
                return choices.row[i];
        }
        return -1;
    }

private:
    struct Choices {
        std::uint8_t count = 0;
        std::array<std::uint8_t, MaxChoices> row{};
        std::array<When, MaxChoices> when{};
    };

    std::span<const Row> rows_;
    std::size_t firstRow_ = 0;
    std::array<Choices, Rolls> choices_{};
    std::array<std::uint64_t, 4> namesMove_{}; // one bit per row, up to 256
};

// One announcer's tables, their rows numbered from 0 in code order.
template <std::size_t N> constexpr std::array<Table, N> numberRows(std::array<Table, N> tables) {
    std::size_t next = 0;
    for (Table& table : tables) {
        table.numberFrom(next);
        next += table.rows().size();
    }
    return tables;
}

// The indexed tables of a code; nullptr for a code that has no table.
const Table* playByPlayTable(int code);
const Table* colorTable(int code);

// The text a slot stands for in this state; empty for Slot::Text.
std::string_view slotText(Slot slot, const MatchState& st);

// Appends one announcer line to the box: the blank line before it (when
// `separated`), the announcer's name, ": " and the filled template (nothing
// after the prefix when `line` is null). The texts are gathered first and
// written into the box with one growth: a line costs no temporary string.
void appendAnnouncerLine(std::string& box, bool separated, std::string_view announcer,
                         const Line* line, const MatchState& st);

// Appends the filled template to `out`.
void renderLine(const Line& line, const MatchState& st, std::string& out);

} // namespace slamvale::commentary
