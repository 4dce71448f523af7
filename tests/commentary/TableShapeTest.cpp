#include "Booth.h"

#include "commentary/Lines.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace slamvale::commentary::test {
namespace {

constexpr int kPlayByPlayCodes = 20; // 0 to 19
constexpr int kColorCodes = 19;      // 0 to 18

// Calls `visit` with states on both sides of every value the tables turn on.
// One state is changed in place: the product is too large to keep.
template <typename Visit> void forBoundaryStates(Visit visit) {
    for (bool tag : {false, true}) {
        MatchState st = tag ? tagMatch() : freshMatch();
        for (bool unlocked : {false, true})
            for (const char* move : {"Armbar", "Clothesline"})
                for (int pin = 0; pin <= 4; ++pin)
                    for (const char* damage : {"0", "1", "3", "4", "5"})
                        for (int defHp : {0, 5, 6, 10, 11, 15, 16, 19, 20, 25, 26, 30, 31})
                            for (int defBd : {4, 5, 6, 7})
                                for (int atkHp : {15, 16, 19, 20})
                                    for (int partnerHp : {14, 15, 29, 30}) {
                                        st.FinisherShown[0] = unlocked;
                                        st.CurrentMove = move;
                                        st.PinCount = std::uint8_t(pin);
                                        st.CurrentDamage = damage;
                                        st.SlotHP = {std::uint8_t(atkHp), std::uint8_t(defHp),
                                                     std::uint8_t(partnerHp), 40};
                                        st.SlotBD[1] = std::uint8_t(defBd);
                                        visit(st);
                                    }
    }
}

// Every roll of the code finds exactly one row in this state: no gap that
// would silently leave a bare prefix, no overlap where row order decides.
// Returns false after reporting the first fault.
bool oneRowPerRoll(std::span<const Row> rows, const MatchState& st, const char* who, int code) {
    std::array<int, 10> hits{};
    for (const Row& row : rows) {
        if (!holds(row.when, st))
            continue;
        for (int roll = row.first; roll <= row.last && roll < 10; ++roll)
            ++hits[std::size_t(roll)];
    }
    for (int roll = 0; roll < 10; ++roll) {
        if (hits[std::size_t(roll)] != 1) {
            ADD_FAILURE() << who << " code " << code << " roll " << roll << ": "
                          << hits[std::size_t(roll)] << " rows hold (tag " << st.Setup.isTag()
                          << ", finisher " << st.FinisherShown[0] << ", move '" << st.CurrentMove
                          << "', pin " << int(st.PinCount) << ", damage " << st.CurrentDamage
                          << ", defender HP " << int(st.SlotHP[1]) << " BD " << int(st.SlotBD[1])
                          << ", attacker HP " << int(st.SlotHP[0]) << ", partner HP "
                          << int(st.SlotHP[2]) << ")";
            return false;
        }
    }
    return true;
}

TEST(TableShape, EveryRollOfEveryCodeHasExactlyOneRow) {
    for (int code = 0; code < kPlayByPlayCodes; ++code) {
        for (const Row& row : playByPlayRows(code))
            EXPECT_TRUE(row.first <= row.last && row.last <= 9) << "play-by-play code " << code;
    }
    for (int code = 0; code < kColorCodes; ++code) {
        for (const Row& row : colorRows(code))
            EXPECT_TRUE(row.first <= row.last && row.last <= 9) << "colour code " << code;
    }
    std::array<bool, kPlayByPlayCodes> playByPlayOk;
    std::array<bool, kColorCodes> colorOk;
    playByPlayOk.fill(true);
    colorOk.fill(true);
    forBoundaryStates([&](const MatchState& st) {
        for (int code = 0; code < kPlayByPlayCodes; ++code) {
            auto& ok = playByPlayOk[std::size_t(code)];
            ok = ok && oneRowPerRoll(playByPlayRows(code), st, "play-by-play", code);
        }
        for (int code = 0; code < kColorCodes; ++code) {
            auto& ok = colorOk[std::size_t(code)];
            ok = ok && oneRowPerRoll(colorRows(code), st, "colour", code);
        }
    });
}

// The per-roll index of a table must choose exactly the row a scan of the
// whole table would: an index stretch cut one row short would drop a sentence.
TEST(TableShape, IndexedTablesChooseTheRowTheScanChooses) {
    int mismatches = 0;
    forBoundaryStates([&](const MatchState& st) {
        for (int roll = 0; roll < 10; ++roll) {
            for (int code = 0; code < kPlayByPlayCodes; ++code) {
                const Row* indexed = playByPlayTable(code)->pick(roll, st);
                if (indexed != pickRow(playByPlayRows(code), roll, st) && ++mismatches <= 5)
                    ADD_FAILURE() << "play-by-play code " << code << " roll " << roll;
            }
            for (int code = 0; code < kColorCodes; ++code) {
                const Row* indexed = colorTable(code)->pick(roll, st);
                if (indexed != pickRow(colorRows(code), roll, st) && ++mismatches <= 5)
                    ADD_FAILURE() << "colour code " << code << " roll " << roll;
            }
        }
    });
    EXPECT_EQ(mismatches, 0);
    for (int code : {-1, kPlayByPlayCodes})
        EXPECT_EQ(playByPlayTable(code), nullptr) << code;
    for (int code : {-1, kColorCodes})
        EXPECT_EQ(colorTable(code), nullptr) << code;
}

TEST(TableShape, CodesOutsideTheTablesHaveNoRows) {
    for (int code : {-32768, -1, kPlayByPlayCodes, 1000})
        EXPECT_TRUE(playByPlayRows(code).empty()) << code;
    for (int code : {-32768, -1, kColorCodes, 1000})
        EXPECT_TRUE(colorRows(code).empty()) << code;
}

TEST(TableShape, OnlyTheCountLinesAreEverEmpty) {
    // Every other row has a sentence: a bare prefix means the code said nothing.
    for (int code = 0; code < kPlayByPlayCodes; ++code)
        for (const Row& row : playByPlayRows(code))
            EXPECT_EQ(row.line.empty(), code == 4 && row.when == When::PinCountNot1To3) << code;
    for (int code = 0; code < kColorCodes; ++code)
        for (const Row& row : colorRows(code))
            EXPECT_EQ(row.line.empty(), code == 4 && row.when == When::PinCountNot2) << code;
}

// The rolls of a code grouped by the sentence they give, written as runs of
// rolls separated by blanks ("01 23 45 67 89"). Equal sentences that are not
// neighbours are reported, since runs alone would hide them.
std::string rollGroups(const MatchState& st, Who who, int code) {
    std::string groups;
    std::set<std::string> seen;
    std::string previous;
    for (int roll = 0; roll < 10; ++roll) {
        const std::string said = sentence(st, who, code, roll);
        if (roll > 0 && said != previous) {
            groups += ' ';
            if (seen.count(said))
                groups += '!';
        }
        groups += char('0' + roll);
        seen.insert(said);
        previous = said;
    }
    return groups;
}

TEST(TableShape, RollRangesOfEveryCode) {
    const char* pairs = "01 23 45 67 89";
    const char* each = "0 1 2 3 4 5 6 7 8 9";
    const char* any = "0123456789";
    const char* thirds = "012 345 6789";
    const std::array<const char*, kPlayByPlayCodes> playByPlay = {
        pairs, pairs, thirds, pairs, any,   "01 23 4 5 67 89",
        pairs, pairs, pairs,  each,  each,  each,
        pairs, pairs, pairs,  pairs, pairs, pairs,
        pairs, pairs};
    const std::array<const char*, kColorCodes> colour = {
        each, pairs, thirds, pairs, any,   thirds, "0123 456 789", pairs, pairs, each,
        each, pairs, pairs,  pairs, pairs, pairs,  pairs,          pairs, pairs};

    // A state in which no two rows of a code give the same sentence.
    MatchState st = tagMatch();
    st.PinCount = 1;
    st.CurrentDamage = "3";
    for (int code = 0; code < kPlayByPlayCodes; ++code)
        EXPECT_EQ(rollGroups(st, Who::PlayByPlay, code), playByPlay[std::size_t(code)])
            << "play-by-play code " << code;
    st.PinCount = 2;
    for (int code = 0; code < kColorCodes; ++code)
        EXPECT_EQ(rollGroups(st, Who::Color, code), colour[std::size_t(code)])
            << "colour code " << code;
}

} // namespace
} // namespace slamvale::commentary::test
