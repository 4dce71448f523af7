#pragma once

#include <cstdint>

namespace slamvale {

// Source of uniform draws in [0, 1). The game owns one generator, seeded once;
// tests hand the engine a scripted sequence of rolls instead.
class Rng {
public:
    virtual ~Rng() = default;
    virtual double next() = 0;

    // A whole number from 0 to n - 1: floor(r * n).
    virtual int below(int n) { return static_cast<int>(next() * n); }
    // A whole number from 1 to n: floor(r * n) + 1.
    int from1(int n) { return below(n) + 1; }
};

// Fast, small generator (xoshiro256**) for play and simulation.
class SeededRng final : public Rng {
public:
    explicit SeededRng(std::uint64_t seed);
    double next() override;
    int below(int n) override { return scaled(nextBits() >> 11, n); }

    // floor(draw * 2^-53 * n) for a 53-bit draw, exactly as next() * n gives
    // it, with one multiplication: draw * 2^-53 and n * 2^-53 are both exact
    // (a power of two), so the product is rounded once either way. One
    // multiplication less on the way from a roll to what it decides.
    static int scaled(std::uint64_t draw, int n) {
        return static_cast<int>(static_cast<double>(draw) * (n * 0x1.0p-53));
    }
    std::uint64_t nextBits();

private:
    std::uint64_t s_[4];
};

// A seed taken from the system's entropy source and the clock.
std::uint64_t freshSeed();

// The game's one generator, seeded once on first use. Repeated seeding would
// make draws inside one clock tick come out equal.
SeededRng& gameRng();

} // namespace slamvale
