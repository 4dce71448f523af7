#pragma once

// Readable names for the cases of a parameterised suite. A case carries a
// short title; the suite's name generator turns it into the name ctest lists
// and a failure prints, instead of the case's raw bytes.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace slamvale::test {

// "--brand outside a round robin" becomes "BrandOutsideARoundRobin": every run
// of letters and digits starts with a capital, everything else is dropped.
inline std::string caseName(std::string_view title) {
    std::string name;
    bool wordStart = true;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(byte)) : c;
        wordStart = false;
    }
    return name.empty() ? std::string("Unnamed") : name;
}

// The name generator for a suite whose cases have a `title`.
struct ByTitle {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.title);
    }
};

} // namespace slamvale::test
