/*
 * Checks the benchmark helpers: the 64-bit FNV-1a hash and its hex text; the signature hashed over
 * a fixed number of matches, which must repeat on every run with the same settings and change with
 * the seed; and the report of a full run, which must carry that signature and both timed passes.
 */
#include "sim/Bench.h"

#include <gtest/gtest.h>

namespace slamvale::sim {
namespace {

TEST(SimBench, Fnv1aMatchesTheReferenceValues) {
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ULL);
    // Feeding in pieces gives the hash of the whole.
    EXPECT_EQ(fnv1a64("bar", fnv1a64("foo")), fnv1a64("foobar"));
    // The hex text keeps leading zeros and always has 16 lowercase digits.
    EXPECT_EQ(hex64(0x00ab000000000001ULL), "00ab000000000001");
}

TEST(SimBench, SignatureIsTheSameOnEveryRunAndFollowsTheMatches) {
    const BenchSettings settings;
    const BenchResult first = benchSignature(settings);
    const BenchResult second = benchSignature(settings);
    // Default settings hash 2000 matches, and a second call must give the same value, so the
    // signature cannot depend on timing or on earlier calls.
    EXPECT_EQ(first.hashedMatches, 2000u);
    EXPECT_EQ(first.signature, second.signature);

    BenchSettings otherSeed = settings;
    otherSeed.seed += 1;
    EXPECT_NE(benchSignature(otherSeed).signature, first.signature);
}

TEST(SimBench, ReportNamesTheSignatureAndBothSpeeds) {
    BenchSettings quick;
    quick.speedMatchesWithoutText = 200;
    quick.speedMatchesWithText = 100;
    const BenchResult result = runBench(quick);
    EXPECT_EQ(result.signature, benchSignature(quick).signature);
    EXPECT_EQ(result.withoutText.matches, 200u);
    EXPECT_EQ(result.withText.matches, 100u);
    EXPECT_GE(result.withoutText.clicks, 200u); // every match takes at least one click
    const std::string text = benchText(result);
    EXPECT_NE(text.find("Signature:           " + hex64(result.signature) + "\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Without commentary:"), std::string::npos) << text;
    EXPECT_NE(text.find("(100 singles matches,"), std::string::npos) << text;
}

} // namespace
} // namespace slamvale::sim
