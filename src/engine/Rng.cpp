/*
 * Implements the xoshiro256** generator. The constructor spreads one 64-bit seed over the four
 * state words with successive splitmix steps. Each nextBits call returns a scrambled word, then
 * mixes the state, and next keeps the top 53 bits of that word. gameRng builds the shared
 * generator from freshSeed on its first call.
 */
#include "Rng.h"

#include <chrono>
#include <random>

namespace slamvale {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

SeededRng::SeededRng(std::uint64_t seed) {
    for (auto& word : s_)
        word = splitmix(seed);
}

std::uint64_t SeededRng::nextBits() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double SeededRng::next() {
    // 53 random bits scaled into [0, 1).
    return static_cast<double>(nextBits() >> 11) * 0x1.0p-53;
}

std::uint64_t freshSeed() {
    std::random_device device;
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Two device draws fill the high and low 32 bits, and the clock's tick count is mixed in by
    // XOR.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ ticks;
}

SeededRng& gameRng() {
    static SeededRng generator(freshSeed());
    return generator;
}

} // namespace slamvale
