#include "commentary/LineCache.h"

namespace slamvale::commentary {

namespace {
// Far more than the lines of any one cast (a few hundred rows, eight places
// in the ring, a few dozen moves); a cap for callers that break the rule.
constexpr std::size_t kMaxLines = 1u << 16;
constexpr std::size_t kMaxText = 16u << 20;
constexpr std::size_t kMaxPlaces = LineCache::Places * LineCache::Rows * 2;
// The moves one line can name in one cast are a few dozen at most.
constexpr std::size_t kMaxPerChain = 64;

template <typename T> void growTo(std::vector<T>& v, std::size_t index) {
    if (index >= v.size())
        v.resize(index + 1 + index / 2, T{});
}
} // namespace

void LineCache::remember(std::size_t at, std::string_view move, std::string_view line) {
    if (count_ >= kMaxLines || at >= kMaxPlaces || line.empty() ||
        text_.size() + move.size() + line.size() > kMaxText)
        return;
    if (move.empty()) {
        if (findPlain(at).size != 0)
            return;
        growTo(plain_, at);
        plain_[at] = {static_cast<std::uint32_t>(text_.size()),
                      static_cast<std::uint32_t>(line.size())};
        text_.append(line);
        ++count_;
        return;
    }
    const MoveKey key(move);
    const std::size_t chain = chainOf(at, key);
    growTo(heads_, chain);
    std::size_t here = 0;
    for (std::uint32_t i = heads_[chain]; i != 0; i = named_[i - 1].next, ++here) {
        if (sameMove(named_[i - 1], key))
            return;
    }
    if (here >= kMaxPerChain)
        return;
    Named kept{};
    kept.head = key.head;
    kept.tail = key.tail;
    kept.size = static_cast<std::uint32_t>(move.size());
    if (move.size() > 16) {
        kept.moveAt = static_cast<std::uint32_t>(text_.size());
        text_.append(move);
    }
    kept.line = {static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(line.size())};
    text_.append(line);
    kept.next = heads_[chain];
    named_.push_back(kept);
    heads_[chain] = static_cast<std::uint32_t>(named_.size());
    ++count_;
}

void LineCache::clear() {
    plain_.clear();
    heads_.clear();
    named_.clear();
    text_.clear();
    count_ = 0;
}

} // namespace slamvale::commentary
