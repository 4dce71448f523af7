#pragma once

#include "engine/Rng.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace slamvale::test {

// Plays back a fixed list of draws. Running past the end is a test fault,
// so it throws instead of inventing a value.
class ScriptedRng final : public Rng {
public:
    ScriptedRng() = default;
    explicit ScriptedRng(std::vector<double> draws) : draws_(std::move(draws)) {}

    // Queue the draw that makes floor(r * n) come out as `value`.
    ScriptedRng& roll(int value, int n) {
        draws_.push_back((value + 0.5) / n);
        return *this;
    }
    ScriptedRng& draw(double r) {
        draws_.push_back(r);
        return *this;
    }

    double next() override {
        if (pos_ >= draws_.size())
            throw std::runtime_error("ScriptedRng: script exhausted after " + std::to_string(pos_) +
                                     " draws");
        return draws_[pos_++];
    }

    std::size_t used() const { return pos_; }
    std::size_t remaining() const { return draws_.size() - pos_; }

private:
    std::vector<double> draws_;
    std::size_t pos_ = 0;
};

} // namespace slamvale::test
