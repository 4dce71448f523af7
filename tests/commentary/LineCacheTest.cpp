#include "Booth.h"

#include "commentary/LineCache.h"
#include "commentary/Lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slamvale::commentary::test {
namespace {

// Who stands where: side 0 and side 1 each with one wrestler in the ring.
struct Places {
    std::uint8_t control;
    std::uint8_t active0;
    std::uint8_t active1;
};

void place(MatchState& st, const Places& p) {
    st.ControlSide = p.control;
    st.DefendSide = std::uint8_t(1 - p.control);
    st.ActiveSlot = {p.active0, p.active1};
    st.PartnerSlot = {std::uint8_t(p.active0 ^ 2), std::uint8_t(p.active1 ^ 2)};
}

// Every line of every table, for every roll, every way the wrestlers can
// stand and several moves (names of the lengths the copy treats apart, and
// two that differ in one middle letter only), written through one cache that
// fills as it goes: each must be the line written without a cache, the first
// time and again once it is remembered.
TEST(LineCache, CachedLinesAreTheLinesWrittenAfresh) {
    const std::vector<Places> singles{{0, 0, 1}, {1, 0, 1}};
    const std::vector<Places> tag{{0, 0, 1}, {1, 0, 1}, {0, 2, 1}, {1, 2, 1},
                                  {0, 0, 3}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}};
    const char* moves[] = {"",
                           "DDT",
                           "Armbar",
                           "Clothesline",
                           "Spinning Tombstone Driver",
                           "Suplex of Doom",
                           "Suplex in Doom"};
    LineCache cache;
    int written = 0;
    for (const bool isTag : {false, true}) {
        MatchState st = isTag ? tagMatch() : freshMatch();
        for (const Places& p : isTag ? tag : singles) {
            place(st, p);
            for (const char* move : moves) {
                st.CurrentMove = move;
                for (const Who who : {Who::PlayByPlay, Who::Color}) {
                    for (int code = 0; code < 20; ++code) {
                        for (int roll = 0; roll < 10; ++roll) {
                            const std::string fresh = speak(st, who, code, roll);
                            for (int pass = 0; pass < 2; ++pass) {
                                slamvale::test::ScriptedRng rng;
                                rng.roll(roll, 10);
                                std::string box = "before";
                                const auto c = static_cast<std::int16_t>(code);
                                if (who == Who::PlayByPlay)
                                    Com_PBP(st, c, rng, box, &cache);
                                else
                                    Com_Color(st, c, rng, box, &cache);
                                ASSERT_EQ(box, "before" + fresh)
                                    << (who == Who::PlayByPlay ? "play-by-play" : "colour")
                                    << " code " << code << " roll " << roll << " move '" << move
                                    << "' tag " << isTag << " control " << int(p.control)
                                    << " in the ring " << int(p.active0) << " and "
                                    << int(p.active1) << " pass " << pass;
                            }
                            ++written;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(cache.size(), 1000u) << "the cache kept hardly any of " << written << " lines";
}

TEST(LineCache, KeepsLinesApartByPlaceAndMove) {
    LineCache cache;
    struct Kept {
        std::size_t at;
        const char* move;
        const char* line;
    };
    // Moves of one length that share their first and last letters, at each
    // length the comparison handles its own way.
    const Kept kept[] = {
        {LineCache::at(3, 1, 0), "", "no move"},
        {LineCache::at(3, 1, 0), "DDT", "three a"},
        {LineCache::at(3, 1, 0), "DXT", "three b"},
        {LineCache::at(3, 1, 0), "Armbar", "six a"},
        {LineCache::at(3, 1, 0), "Arxbar", "six b"},
        {LineCache::at(3, 1, 0), "Clothesline", "eleven a"},
        {LineCache::at(3, 1, 0), "Clotxesline", "eleven b"},
        {LineCache::at(3, 1, 0), "Spinning Tombstone Driver", "long a"},
        {LineCache::at(3, 1, 0), "Spinning Tombstxne Driver", "long b"},
        {LineCache::at(3, 1, 1), "DDT", "other announcer"},
        {LineCache::at(3, 4, 0), "DDT", "other places"},
        {LineCache::at(4, 1, 0), "DDT", "other row"},
    };
    for (const Kept& k : kept)
        cache.remember(k.at, k.move, k.line);
    EXPECT_EQ(cache.size(), std::size(kept));
    for (const Kept& k : kept) {
        std::string box = ">";
        EXPECT_TRUE(cache.append(box, k.at, k.move)) << k.line;
        EXPECT_EQ(box, std::string(">") + k.line);
    }
    std::string box = ">";
    EXPECT_FALSE(cache.append(box, LineCache::at(5, 1, 0), "DDT"));
    EXPECT_FALSE(cache.append(box, LineCache::at(3, 1, 0), "DDX"));
    EXPECT_FALSE(cache.append(box, LineCache::at(4, 1, 0), ""));
    EXPECT_FALSE(cache.append(box, LineCache::at(100000, 15, 1), ""));
    EXPECT_EQ(box, ">");

    // A second line for a place and move already kept changes nothing.
    cache.remember(LineCache::at(3, 1, 0), "DDT", "again");
    box.clear();
    cache.append(box, LineCache::at(3, 1, 0), "DDT");
    EXPECT_EQ(box, "three a");
    EXPECT_EQ(cache.size(), std::size(kept));

    // An empty line is not kept: nothing would tell it from no line at all.
    cache.remember(LineCache::at(9, 1, 0), "", "");
    cache.remember(LineCache::at(9, 1, 0), "DDT", "");
    EXPECT_EQ(cache.size(), std::size(kept));
    EXPECT_FALSE(cache.append(box, LineCache::at(9, 1, 0), ""));
    EXPECT_FALSE(cache.append(box, LineCache::at(9, 1, 0), "DDT"));
}

TEST(LineCache, KeepsEveryLineAndForgetsThemOnClear) {
    LineCache cache;
    const auto line = [](std::size_t row) { return "line " + std::to_string(row); };
    for (std::size_t row = 0; row < 5000; ++row)
        cache.remember(LineCache::at(row, 5, 1), "Suplex", line(row));
    for (std::size_t row = 0; row < 5000; ++row) {
        std::string box;
        ASSERT_TRUE(cache.append(box, LineCache::at(row, 5, 1), "Suplex")) << row;
        ASSERT_EQ(box, line(row));
    }
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    std::string box;
    EXPECT_FALSE(cache.append(box, LineCache::at(0, 5, 1), "Suplex"));
    cache.remember(LineCache::at(0, 5, 1), "Suplex", "after");
    EXPECT_TRUE(cache.append(box, LineCache::at(0, 5, 1), "Suplex"));
    EXPECT_EQ(box, "after");
}

// A caller whose texts keep changing would fill it for ever: past its caps,
// in all and for moves alike at one place, it keeps nothing more, and what it
// kept still reads back.
TEST(LineCache, KeepsNoMoreThanItsCaps) {
    // Every place of every row of both announcers, three moves each.
    constexpr std::size_t places = LineCache::Rows * LineCache::Places * 2;
    LineCache cache;
    for (std::size_t i = 0; i < 3 * places; ++i)
        cache.remember(i % places, std::to_string(i / places), "x");
    EXPECT_EQ(cache.size(), 65536u);
    std::string box;
    EXPECT_TRUE(cache.append(box, 65535 % places, std::to_string(65535 / places)));
    EXPECT_FALSE(cache.append(box, 65536 % places, std::to_string(65536 / places)));
    EXPECT_EQ(box, "x");
    EXPECT_FALSE(cache.append(box, places, ""));
    cache.clear();
    cache.remember(places, "", "past the last place");
    EXPECT_EQ(cache.size(), 0u);

    // Ninety moves of one length and the same first four letters at one place:
    // they share one chain, which keeps no more than its cap.
    LineCache onePlace;
    for (int i = 10; i < 100; ++i)
        onePlace.remember(7, "move " + std::to_string(i), "line " + std::to_string(i));
    EXPECT_EQ(onePlace.size(), 64u);
    box.clear();
    EXPECT_TRUE(onePlace.append(box, 7, "move 73"));
    EXPECT_FALSE(onePlace.append(box, 7, "move 74"));
    EXPECT_EQ(box, "line 73");
}

} // namespace
} // namespace slamvale::commentary::test
