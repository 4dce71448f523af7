#pragma once

// Counters of the match never wrap around: a byte that would pass 255 (or a
// 16-bit clock that would pass 32767) stays at the top of its type.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace slamvale {

template <class T> constexpr void addSaturating(T& counter, int amount) {
    constexpr int top = std::numeric_limits<T>::max();
    const int sum = static_cast<int>(counter) + amount;
    counter = static_cast<T>(std::clamp(sum, 0, top));
}

// A store number read into one of the match's bytes.
constexpr std::uint8_t toByte(std::int64_t value) {
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
}

} // namespace slamvale
