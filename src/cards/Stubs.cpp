/*
 * Card::nextMatch scans the matches in running order and returns the first Waiting index, or
 * matches.size() when none waits; for Done, CannotRun, Waiting it returns 2. Every other function
 * defined here ends in notBuilt and throws std::logic_error when called.
 */
#include "cards/Tournament.h"

#include <stdexcept>

namespace slamvale::cards {

namespace {
// Being noreturn lets each non-void function below end in this call without a return statement.
[[noreturn]] void notBuilt() { throw std::logic_error("not built yet"); }
} // namespace

std::size_t Card::nextMatch() const {
    // A CannotRun match is skipped like a Done one; an empty list returns 0, which equals
    // matches.size().
    for (std::size_t i = 0; i < matches.size(); ++i)
        if (matches[i].state == MatchState::Waiting)
            return i;
    return matches.size();
}

std::vector<CardSummary> listCards(store::Database&) { notBuilt(); }
Card loadCard(store::Database&, std::int64_t) { notBuilt(); }
void saveCard(store::Database&, Card&) { notBuilt(); }
void deleteCard(store::Database&, std::int64_t) { notBuilt(); }
std::string resultLine(const CardMatch&, std::size_t) { notBuilt(); }
CardMatch simulateMatch(store::Database&, const Card&, std::size_t, Rng&, const RunPlace&) {
    notBuilt();
}
CardMatch recordPlayedMatch(store::Database&, const Card&, std::size_t, const MatchResult&,
                            std::string_view, const RunPlace&, std::optional<std::uint64_t>) {
    notBuilt();
}
std::string resultsText(const Card&) { notBuilt(); }
std::string resultsHtml(const Card&) { notBuilt(); }

std::string roundName(int, int) { notBuilt(); }
std::int64_t createTournament(store::Database&, const TournamentSpec&, Rng&, const std::string&) {
    notBuilt();
}
Bracket loadBracket(store::Database&, std::int64_t) { notBuilt(); }
std::vector<TournamentSummary> listTournaments(store::Database&) { notBuilt(); }
void deleteTournament(store::Database&, std::int64_t) { notBuilt(); }
Bracket advance(store::Database&, std::int64_t, const RunPlace&) { notBuilt(); }
std::vector<std::string> bracketLines(const Bracket&) { notBuilt(); }
std::string bracketHtml(const Bracket&) { notBuilt(); }

} // namespace slamvale::cards
