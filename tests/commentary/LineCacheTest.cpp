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
    const char* moves[] = {"", "DDT", "Armbar", "Clothesline", "Spinning Tombstone Driver",
                           "Suplex of Doom", "Suplex in Doom"};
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

TEST(LineCache, KeepsLinesApartByKeyAndMove) {
    LineCache cache;
    struct Kept {
        std::uint64_t key;
        const char* move;
        const char* line;
    };
    // Moves of one length that share their first and last letters, at each
    // length the comparison handles its own way.
    const Kept kept[] = {
        {1, "", "no move"},
        {1, "DDT", "three a"},
        {1, "DXT", "three b"},
        {1, "Armbar", "six a"},
        {1, "Arxbar", "six b"},
        {1, "Clothesline", "eleven a"},
        {1, "Clotxesline", "eleven b"},
        {1, "Spinning Tombstone Driver", "long a"},
        {1, "Spinning Tombstxne Driver", "long b"},
        {2, "DDT", "other key"},
    };
    for (const Kept& k : kept)
        cache.remember(k.key, k.move, k.line);
    EXPECT_EQ(cache.size(), std::size(kept));
    for (const Kept& k : kept) {
        std::string box = ">";
        EXPECT_TRUE(cache.append(box, k.key, k.move)) << k.line;
        EXPECT_EQ(box, std::string(">") + k.line);
    }
    std::string box = ">";
    EXPECT_FALSE(cache.append(box, 3, "DDT"));
    EXPECT_FALSE(cache.append(box, 1, "DDX"));
    EXPECT_FALSE(cache.append(box, 2, ""));
    EXPECT_EQ(box, ">");

    // A second line under a key and move already kept changes nothing.
    cache.remember(1, "DDT", "again");
    box.clear();
    cache.append(box, 1, "DDT");
    EXPECT_EQ(box, "three a");
    EXPECT_EQ(cache.size(), std::size(kept));
}

TEST(LineCache, GrowsWithoutLosingALineAndForgetsOnClear) {
    LineCache cache;
    const auto line = [](std::uint64_t key) { return "line " + std::to_string(key); };
    for (std::uint64_t key = 0; key < 5000; ++key)
        cache.remember(key << 17, "Suplex", line(key));
    for (std::uint64_t key = 0; key < 5000; ++key) {
        std::string box;
        ASSERT_TRUE(cache.append(box, key << 17, "Suplex")) << key;
        ASSERT_EQ(box, line(key));
    }
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    std::string box;
    EXPECT_FALSE(cache.append(box, 0, "Suplex"));
    cache.remember(0, "Suplex", "after");
    EXPECT_TRUE(cache.append(box, 0, "Suplex"));
    EXPECT_EQ(box, "after");
}

// A caller whose texts keep changing would fill it for ever: past its cap it
// keeps nothing more, and what it kept still reads back.
TEST(LineCache, KeepsNoMoreThanItsCap) {
    LineCache cache;
    for (std::uint64_t key = 0; key < 70000; ++key)
        cache.remember(key, "", "x");
    EXPECT_EQ(cache.size(), 65536u);
    std::string box;
    EXPECT_TRUE(cache.append(box, 65535, ""));
    EXPECT_FALSE(cache.append(box, 65536, ""));
    EXPECT_EQ(box, "x");
}

} // namespace
} // namespace slamvale::commentary::test
