#pragma once

// Single-elimination tournaments: each round is a card; the winners of one
// round meet in the next, and the winner of the final may become a champion.

#include "cards/Cards.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace slamvale::cards {

enum class Seeding : std::uint8_t { WinningPercentage, Random };

struct Entrant {
    std::array<std::int16_t, 2> wrestlerIds{}; // [1] is 0 for singles
    std::string name;                          // "A" or "A & B"
};

struct TournamentPlan {
    std::string name;
    int size = 8; // 4, 8 or 16
    bool tag = false;
    std::vector<Entrant> entrants; // exactly `size`, as chosen
    Seeding seeding = Seeding::WinningPercentage;
    std::int16_t beltId = 0; // 0: no championship
    std::array<std::int16_t, 2> announcers{};
    VictoryRules rules;
};

struct BracketMatch {
    int round = 0;  // 0 = first round
    int number = 0; // 1-based within its round
    std::optional<Entrant> a, b; // empty until the earlier round decides it
    int winner = -1;             // -1 undecided, 0 a, 1 b
    WinMethod method = WinMethod::PinFall;
    std::string length;
    MatchState state = MatchState::Waiting;
    std::string problem;     // CannotRun: why
    std::int64_t cardId = 0; // the card of its round, once that card is made
};

struct Bracket {
    std::int64_t tournamentId = 0;
    std::string name;
    int size = 0;
    bool tag = false;
    std::int16_t beltId = 0;
    std::string beltName;
    std::vector<std::vector<BracketMatch>> rounds; // rounds[0] has size/2 matches
    std::optional<Entrant> champion;
    std::int64_t currentCardId = 0; // the card holding the round now running (0 when finished)
};

struct TournamentSummary {
    std::int64_t id = 0;
    std::string name;
    std::string created;
    int size = 0;
    bool tag = false;
    int matches = 0; // the whole bracket: size - 1
    int done = 0;
    std::int64_t currentCardId = 0;
};

// "Final", "Semi-final", "Quarter-final", "Round of 16"
std::string roundName(int round, int rounds);

// Makes the tournament, seeds it (seed 1 meets the last seed; ties in
// percentage by name) and makes its first round as a card dated `todayIso`.
// Throws CardError on a bad plan with a player's message.
std::int64_t createTournament(store::Database& db, const TournamentPlan& plan, Rng& rng,
                              const std::string& todayIso = {});
Bracket loadBracket(store::Database& db, std::int64_t tournamentId);
std::vector<TournamentSummary> listTournaments(store::Database& db); // by name, folded
void deleteTournament(store::Database& db, std::int64_t id);         // with its cards
// After a match of the tournament's current card was run (either way): when
// its round is complete, makes the next round's card; after the final, crowns
// the champion (the belt's holders and a title-history row dated today, by the
// same code as a title match). Idempotent.
Bracket advance(store::Database& db, std::int64_t tournamentId, const RunPlace& where);

// What a screen reader reads, one line per decided or pending match:
// "Quarter-final 1: Kestrel Vane beat Dax Ferrow by pin-fall" / "Final: to be decided".
std::vector<std::string> bracketLines(const Bracket& b);
std::string bracketHtml(const Bracket& b); // self-contained, drawn with HTML/CSS only

} // namespace slamvale::cards
