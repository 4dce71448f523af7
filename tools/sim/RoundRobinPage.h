#pragma once

// The round robin as a page to look at: every pairing's win rate as a heat
// map with the lopsided pairings marked, the ranking, and the win rates by
// style. One self-contained HTML file: no script, no picture, nothing fetched.

#include "sim/RoundRobin.h"

#include <string>

namespace slamvale::sim {

// How one-sided a pairing is, by the weaker side's share of its matches.
enum class Balance {
    Even,     // the weaker side wins at least 35 %
    Uneven,   // under 35 %
    Lopsided, // under 15 %
};
Balance pairingBalance(std::uint64_t weakerWins, std::uint64_t matches);

std::string roundRobinHtml(const RoundRobinResult& result);

} // namespace slamvale::sim
