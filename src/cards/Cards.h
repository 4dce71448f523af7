#pragma once

// Cards: a named list of matches run one after another, played on the match
// screen or simulated headless, kept in the store so that a player can leave
// after any match and come back to the next one.

#include "engine/MatchEvents.h"
#include "engine/MatchResult.h"
#include "engine/MatchState.h"
#include "engine/Rng.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace slamvale::store {
class Database;
}

namespace slamvale::cards {

// Where a match of a card stands. CannotRun: a wrestler deleted or a belt
// removed since the card was made.
enum class MatchState : std::uint8_t { Waiting, Done, CannotRun };

struct CardMatch {
    std::int64_t id = 0;        // row id; 0 until the card is saved
    MatchSetup setup;           // TagMatch, MatchWrestlerId, MatchAnnouncerId, MatchBeltId
    VictoryRules rules;
    MatchState state = MatchState::Waiting;
    bool simulated = false;     // how it was run, once Done
    int winnerSide = -1;        // once Done: 0 the side of slots 0 and 2, 1 the other
    // Filled once Done (names as they were when the match ran):
    std::string winners;        // "Kestrel Vane" or "Kestrel Vane & Dax Ferrow"
    std::string losers;
    WinMethod method = WinMethod::PinFall;
    std::string length;         // the clock as shown, "12:05"
    std::string titleChange;    // the ring announcer's line when a title changed hands, else ""
    std::string logFile;        // bare name of its log in logs/
    std::string problem;        // CannotRun: why, fit for the player
};

// The most matches a card holds.
inline constexpr std::size_t kMaxCardMatches = 12;
// The longest card name, in characters.
inline constexpr std::size_t kMaxCardName = 50;

struct Card {
    std::int64_t id = 0;        // 0 until saved
    std::string name;           // 1..50 characters, unique (folded like wrestler names)
    std::string created;        // "YYYY-MM-DD"
    std::vector<CardMatch> matches; // 1..12, in running order
    std::int64_t tournamentId = 0;  // 0: a card the player booked
    std::size_t nextMatch() const;  // index of the first Waiting match, or matches.size()
};

struct CardSummary {
    std::int64_t id = 0;
    std::string name;
    std::string created;
    int matches = 0;
    int done = 0; // matches no longer Waiting (Done or CannotRun)
    std::int64_t tournamentId = 0;
};

// A card that cannot be kept as it is (a bad name, a name taken, too few or
// too many matches); the message is fit for the player.
class CardError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store (tables made when a store is opened that lacks them, as the
// title-history index is).
std::vector<CardSummary> listCards(store::Database& db); // by name, folded
Card loadCard(store::Database& db, std::int64_t id);     // throws store::StoreError
// Inserts or updates the name and the Waiting matches; sets the ids. Throws
// CardError for a bad name or match count, store::StoreError otherwise.
void saveCard(store::Database& db, Card& card);
void deleteCard(store::Database& db, std::int64_t id);

// One line for a Done match: "Kestrel Vane beat Dax Ferrow by pin-fall in 12:05",
// plus "; <title line>" when a title changed hands; for CannotRun:
// "Match N cannot run: <problem>" (N from `number`, 1-based; 0 leaves it out).
std::string resultLine(const CardMatch& m, std::size_t number = 0);

// The set-up to load for a match of a card, right before it runs: the belt's
// holders as they are now (an earlier match of the card may have changed
// them), as the set-up screen fills them in. The match screen loads this one.
MatchSetup setupToRun(store::Database& db, const CardMatch& m);

// Where a run writes: the logs folder and the day's date for title history.
struct RunPlace {
    std::filesystem::path logsDir;
    std::string todayIso;
};

// Running: both write the records and title history by the same code as a
// single match, the card's progress in the same transaction, and the match log
// (the same text as a single match's saved log) to
// logs/<card name> - Match <n>.txt (never over a file the game did not make: a
// free name is found). Both return the updated match (Done or CannotRun). A
// match that cannot load (row gone) is marked CannotRun with its reason and
// nothing else is written.
CardMatch simulateMatch(store::Database& db, const Card& card, std::size_t index, Rng& rng,
                        const RunPlace& where);
// A match played on the match screen: the screen hands over its result and its
// commentary box.
CardMatch recordPlayedMatch(store::Database& db, const Card& card, std::size_t index,
                            const MatchResult& result, std::string_view commentary,
                            const RunPlace& where,
                            std::optional<std::uint64_t> rosterRead = std::nullopt);

// The whole card's results as one text log (CR LF lines) and as one
// self-contained HTML page.
std::string resultsText(const Card& card);
std::string resultsHtml(const Card& card);

} // namespace slamvale::cards
