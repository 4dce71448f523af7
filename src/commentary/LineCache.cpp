#include "commentary/LineCache.h"

#include <cstring>

namespace slamvale::commentary {

namespace {
// Far more than the lines of any one cast (a few hundred rows, eight places
// in the ring, a few dozen moves); a cap for callers that break the rule.
constexpr std::size_t kMaxLines = 1u << 16;
constexpr std::size_t kMaxText = 16u << 20;
constexpr std::size_t kMaxPlaces = LineCache::Places * LineCache::Rows * 2;
// The moves one line can name in one cast are a few dozen at most.
constexpr std::size_t kMaxPerChain = 64;
// A place's lines are spread over a few chains by their move's length and
// first letter, so that a search walks one or two lines, not every move.
constexpr std::size_t kChains = 8;
[[gnu::always_inline]] inline std::size_t chainOf(std::size_t at, std::string_view move) {
    const std::size_t letter = move.empty() ? 0 : static_cast<unsigned char>(move.front());
    return at * kChains + ((move.size() + letter) & (kChains - 1));
}
} // namespace

[[gnu::always_inline]] inline bool LineCache::sameMove(const Line& line,
                                                       std::string_view move) const {
    const std::size_t n = move.size();
    if (line.moveSize != n)
        return false;
    const char* kept = text_.data() + line.moveAt;
    const char* given = move.data();
    // Most moves' names are compared as two overlapping words, with no call.
    const auto words = [&](auto word) {
        constexpr std::size_t w = sizeof word;
        decltype(word) a0, a1, b0, b1;
        std::memcpy(&a0, kept, w);
        std::memcpy(&a1, kept + n - w, w);
        std::memcpy(&b0, given, w);
        std::memcpy(&b1, given + n - w, w);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    };
    if (n == 0)
        return true;
    if (n < 4)
        return kept[0] == given[0] && kept[n / 2] == given[n / 2] && kept[n - 1] == given[n - 1];
    if (n < 8)
        return words(std::uint32_t{});
    if (n <= 16)
        return words(std::uint64_t{});
    return std::memcmp(kept, given, n) == 0;
}

bool LineCache::append(std::string& box, std::size_t at, std::string_view move) const {
    const std::size_t chain = chainOf(at, move);
    if (chain >= first_.size())
        return false;
    for (std::uint32_t i = first_[chain]; i != 0;) {
        const Line& line = lines_[i - 1];
        if (sameMove(line, move)) {
            box.append(text_.data() + line.lineAt, line.lineSize);
            return true;
        }
        i = line.next;
    }
    return false;
}

void LineCache::remember(std::size_t at, std::string_view move, std::string_view line) {
    if (lines_.size() >= kMaxLines || at >= kMaxPlaces ||
        text_.size() + move.size() + line.size() > kMaxText)
        return;
    const std::size_t chain = chainOf(at, move);
    if (chain >= first_.size())
        first_.resize(chain + 1 + chain / 2, 0);
    std::size_t here = 0;
    for (std::uint32_t i = first_[chain]; i != 0; i = lines_[i - 1].next, ++here) {
        if (sameMove(lines_[i - 1], move))
            return;
    }
    if (here >= kMaxPerChain)
        return;
    Line kept;
    kept.moveAt = static_cast<std::uint32_t>(text_.size());
    kept.moveSize = static_cast<std::uint32_t>(move.size());
    text_.append(move);
    kept.lineAt = static_cast<std::uint32_t>(text_.size());
    kept.lineSize = static_cast<std::uint32_t>(line.size());
    text_.append(line);
    kept.next = first_[chain];
    lines_.push_back(kept);
    first_[chain] = static_cast<std::uint32_t>(lines_.size());
}

void LineCache::clear() {
    first_.clear();
    lines_.clear();
    text_.clear();
}

} // namespace slamvale::commentary
