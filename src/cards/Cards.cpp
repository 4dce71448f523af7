/*
 * Keeps a card's matches in the CardMatches table and runs them one at a time. loadCard and
 * listCards read cards back. saveCard checks a card, then writes its name and matches in one
 * transaction, deleting only the Waiting matches the card dropped. simulateMatch plays a match
 * headless and recordPlayedMatch records one played on the match screen; both first ask alreadyRun
 * whether the stored match has left Waiting, and both end in finishMatch. A match that cannot be
 * played is marked CannotRun with its problem, and the rest of the card can still run.
 */
#include "cards/Cards.h"

#include "cards/HeadlessMatch.h"
#include "cards/Text.h"
#include "session/MatchRecorder.h"
#include "session/StoreMatchSource.h"
#include "store/AtomicFile.h"
#include "store/Database.h"
#include "store/Dates.h"
#include "store/Queries.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace slamvale::cards {

// Gives the index of the first Waiting match in card order, or matches.size() when none waits: all
// done or unable to run, or an empty card.
std::size_t Card::nextMatch() const {
    for (std::size_t i = 0; i < matches.size(); ++i)
        if (matches[i].state == MatchState::Waiting)
            return i;
    return matches.size();
}

namespace {

// readMatch reads these columns by position, so this list and its indexes change together.
constexpr const char* kMatchColumns =
    "ID, TagMatch, Wrestler1, Wrestler2, Wrestler3, Wrestler4, Announcer1, Announcer2, BeltID, "
    "AllowPinFall, AllowSubmission, AllowKnockOut, State, Simulated, WinnerSide, Winners, Losers, "
    "Method, Length, TitleChange, LogFile, Problem";

// The stored State is 0 for Waiting, 1 for Done (finishMatch) and 2 for CannotRun (markCannotRun);
// any other value reads as Waiting.
MatchState stateFrom(std::int64_t value) {
    switch (value) {
    case 1:
        return MatchState::Done;
    case 2:
        return MatchState::CannotRun;
    default:
        return MatchState::Waiting;
    }
}

// Any stored value other than 1 or 2 reads as PinFall.
WinMethod methodFrom(std::int64_t value) {
    switch (value) {
    case 1:
        return WinMethod::Submission;
    case 2:
        return WinMethod::KnockOut;
    default:
        return WinMethod::PinFall;
    }
}

// Any nonzero stored value becomes 1, so the rules read back as 0 or 1.
std::uint8_t flag(std::int64_t value) {
    return value != 0 ? 1 : 0;
}

CardMatch readMatch(const store::Statement& row) {
    CardMatch m;
    m.id = row.integer(0);
    // The stored flag is zero or nonzero; the setup keeps -1 for a tag match and 0 for singles.
    m.setup.TagMatch = row.integer(1) != 0 ? -1 : 0;
    for (int slot = 0; slot < 4; ++slot)
        m.setup.MatchWrestlerId[slot] = row.reference(2 + slot);
    m.setup.MatchAnnouncerId[0] = row.reference(6);
    m.setup.MatchAnnouncerId[1] = row.reference(7);
    m.setup.MatchBeltId = row.reference(8);
    m.rules.AllowPinFall = flag(row.integer(9));
    m.rules.AllowSubmission = flag(row.integer(10));
    m.rules.AllowKnockOut = flag(row.integer(11));
    m.state = stateFrom(row.integer(12));
    m.simulated = row.integer(13) != 0;
    m.winnerSide = static_cast<int>(row.integer(14));
    m.winners = row.text(15);
    m.losers = row.text(16);
    m.method = methodFrom(row.integer(17));
    m.length = row.text(18);
    m.titleChange = row.text(19);
    m.logFile = row.text(20);
    m.problem = row.text(21);
    return m;
}

std::optional<CardMatch> findMatch(store::Database& db, std::int64_t id) {
    store::Statement query(db, std::string("SELECT ") + kMatchColumns +
                                   " FROM CardMatches WHERE ID = ?");
    query.bind(1, id);
    if (!query.step())
        return std::nullopt;
    return readMatch(query);
}

// Binds the eleven setup values from placeholder `first` on, in the column order of saveCard's
// INSERT and UPDATE. Starting from 1, they fill ?1 to ?11 of the UPDATE, whose ?12 is the match
// ID.
void bindSetup(store::Statement& st, int first, const CardMatch& m) {
    st.bind(first, std::int64_t{m.setup.isTag() ? 1 : 0});
    for (int slot = 0; slot < 4; ++slot)
        st.bind(first + 1 + slot, std::int64_t{m.setup.MatchWrestlerId[slot]});
    st.bind(first + 5, std::int64_t{m.setup.MatchAnnouncerId[0]});
    st.bind(first + 6, std::int64_t{m.setup.MatchAnnouncerId[1]});
    st.bind(first + 7, std::int64_t{m.setup.MatchBeltId});
    st.bind(first + 8, std::int64_t{m.rules.AllowPinFall});
    st.bind(first + 9, std::int64_t{m.rules.AllowSubmission});
    st.bind(first + 10, std::int64_t{m.rules.AllowKnockOut});
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "café" takes 5 bytes and
// counts as 4. Malformed sequences are not checked.
std::size_t characters(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// Runs inside saveCard's transaction, so the name test and the write that follows see the same
// store.
void checkName(store::Database& db, const Card& card) {
    const std::string& name = card.name;
    // Empty names land here as well, since find_first_not_of gives npos for them.
    if (name.find_first_not_of(" \t") == std::string::npos)
        throw CardError("A card needs a name.");
    if (characters(name) > kMaxCardName)
        throw CardError("A card's name can be at most " + std::to_string(kMaxCardName) +
                        " characters long.");
    // Bytes from 0x80 up pass, which keeps UTF-8 letters; a tab (0x09) is refused here even though
    // the blank test above counts it as blank.
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            throw CardError("A card's name cannot hold a line break or a control character.");
    }
    // Both sides are folded, and the card's own row is left out, so a card may be saved again
    // under its own name or a differently folded form of it.
    store::Statement taken(db, "SELECT count(*) FROM Cards WHERE name_fold(Name) = name_fold(?) "
                               "AND ID <> ?");
    taken.bind(1, name).bind(2, card.id);
    if (taken.step() && taken.integer(0) > 0)
        throw CardError("There is already a card named " + name + ".");
}

// Needs no store, so saveCard runs it before opening its transaction. Only the slots a match uses
// are checked: 2 for singles, 4 for tag matches.
void checkMatches(const Card& card) {
    if (card.matches.empty())
        throw CardError("A card needs at least one match.");
    if (card.matches.size() > kMaxCardMatches)
        throw CardError("A card holds at most " + std::to_string(kMaxCardMatches) + " matches.");
    for (std::size_t i = 0; i < card.matches.size(); ++i) {
        const CardMatch& m = card.matches[i];
        const int slots = m.setup.isTag() ? 4 : 2;
        for (int slot = 0; slot < slots; ++slot)
            if (m.setup.MatchWrestlerId[slot] <= 0)
                throw CardError("Match " + std::to_string(i + 1) + " lacks a wrestler.");
        if (!m.rules.AllowPinFall && !m.rules.AllowSubmission && !m.rules.AllowKnockOut)
            throw CardError("Match " + std::to_string(i + 1) +
                            " allows no way to win: at least one is needed.");
    }
}

// An id of 0 or below is an empty slot; a wrestler no longer found also gives an empty name.
std::string nameOfWrestler(store::Database& db, std::int16_t id) {
    if (id <= 0)
        return {};
    const auto row = store::findWrestler(db, id);
    return row ? row->WrestlerName : std::string();
}

// A side of one is just its name; "A" with partner "B" gives "A & B".
std::string sideNames(const std::string& first, const std::string& partner) {
    return partner.empty() ? first : first + " & " + partner;
}

// Reads "YYYY-MM-DD" into a calendar date for the log. Text that isIsoDate refuses, or that sscanf
// cannot split into three numbers, gives the current UTC date instead.
std::chrono::year_month_day dateOf(const std::string& iso) {
    int y = 0;
    unsigned m = 0;
    unsigned d = 0;
    if (store::isIsoDate(iso) && std::sscanf(iso.c_str(), "%d-%u-%u", &y, &m, &d) == 3)
        return std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{m},
                                           std::chrono::day{d}};
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return std::chrono::year_month_day{today};
}

// Only a Waiting match (State = 0) changes, so a match that already ran or was already marked
// keeps its row as it is.
void markCannotRun(store::Database& db, std::int64_t matchId, const std::string& problem) {
    store::Transaction work(db);
    store::Statement update(db, "UPDATE CardMatches SET State = 2, Problem = ? WHERE ID = ? AND "
                                "State = 0");
    update.bind(1, problem).bind(2, matchId).run();
    work.commit();
}

// The match as the store holds it now, when it is no longer Waiting: a second
// run of a match that already ran changes nothing.
std::optional<CardMatch> alreadyRun(store::Database& db, const Card& card, std::size_t index) {
    // A bad index or an unsaved match (id 0) is a CardError. A match that was saved but has since
    // left the store is a StoreError.
    if (index >= card.matches.size())
        throw CardError("The card " + card.name + " has no match " + std::to_string(index + 1) +
                        ".");
    const CardMatch& m = card.matches[index];
    if (m.id == 0)
        throw CardError("The card " + card.name + " must be saved before its matches run.");
    auto stored = findMatch(db, m.id);
    if (!stored)
        throw store::StoreError(store::StoreErrorKind::QueryFailed,
                                "Match " + std::to_string(index + 1) + " of the card " +
                                    card.name + " is no longer in the database.");
    if (stored->state != MatchState::Waiting)
        return stored;
    return std::nullopt;
}

// Records a decided match: the records and title history by the single
// match's own code, the card's progress and the log's name in the same unit of
// work, the log itself written whole just before that work commits.
CardMatch finishMatch(store::Database& db, const Card& card, std::size_t index,
                      const MatchSetup& named, const MatchResult& result,
                      std::string_view commentary, bool simulated, const RunPlace& where,
                      std::optional<std::uint64_t> rosterRead, const std::string& loserNames) {
    CardMatch done = card.matches[index];
    // The log's name is picked from the card's name and the 1-based match number before the
    // transaction opens.
    const std::string logName = freeLogName(where.logsDir, card.name, index + 1);
    const std::filesystem::path logPath = where.logsDir / logName;
    bool logWritten = false;
    try {
        // commit is the last step, so a throw anywhere in this block leaves the unit of work
        // uncommitted.
        store::Transaction work(db);
        const TitleDecision decision = recordMatch(db, result, where.todayIso, rosterRead);
        done.state = MatchState::Done;
        done.simulated = simulated;
        // Maps slots to sides: slots 0 and 2 give side 0, slots 1 and 3 give side 1.
        done.winnerSide = result.WinnerSlot % 2;
        done.winners = sideNames(result.WinnerName, result.PartnerName);
        done.losers = loserNames;
        done.method = result.Method;
        done.length = result.MatchLength;
        done.titleChange = decision.changesHands() ? decision.Announcement : std::string();
        done.logFile = logName;
        done.problem.clear();
        store::Statement update(
            db, "UPDATE CardMatches SET State = 1, Simulated = ?, WinnerSide = ?, Winners = ?, "
                "Losers = ?, Method = ?, Length = ?, TitleChange = ?, LogFile = ?, Problem = '' "
                "WHERE ID = ? AND State = 0");
        update.bind(1, std::int64_t{simulated ? 1 : 0})
            .bind(2, std::int64_t{done.winnerSide})
            .bind(3, done.winners)
            .bind(4, done.losers)
            .bind(5, static_cast<std::int64_t>(done.method))
            .bind(6, done.length)
            .bind(7, done.titleChange)
            .bind(8, done.logFile)
            .bind(9, done.id)
            .run();
        // The State = 0 guard changes no row when another run finished this match first; that is
        // reported as a store error.
        if (db.changes() != 1)
            throw store::StoreError(store::StoreErrorKind::QueryFailed,
                                    "Match " + std::to_string(index + 1) + " of the card " +
                                        card.name + " was run elsewhere meanwhile.");
        // The error code is dropped; only the outcome of the log write below counts.
        std::error_code ec;
        std::filesystem::create_directories(where.logsDir, ec);
        // Written whole before the commit; logWritten tells the handlers below whether there is a
        // file to remove.
        store::writeFileAtomically(logPath,
                                   matchLogText(named, commentary, dateOf(where.todayIso)));
        logWritten = true;
        work.commit();
    } catch (const store::StoreError&) {
        if (logWritten) {
            std::error_code ec;
            std::filesystem::remove(logPath, ec);
        }
        throw;
    } catch (const store::FileWriteError&) {
        throw;
    } catch (const std::runtime_error& error) {
        // The belt at stake is gone: the single match's own refusal, nothing
        // of it written. The card goes on without this match.
        if (logWritten) {
            std::error_code ec;
            std::filesystem::remove(logPath, ec);
        }
        // Runs in a transaction of its own once `work` has left scope, so only the refusal is
        // recorded.
        markCannotRun(db, done.id, error.what());
        done.state = MatchState::CannotRun;
        done.problem = error.what();
    }
    return done;
}

} // namespace

// Copies the setup and fills ChampionNames from the belt's holders. It is "None" when no belt is
// at stake or the first holder has no name, one name for a single holder, and "A & B" from the
// first two rows otherwise.
MatchSetup setupToRun(store::Database& db, const CardMatch& m) {
    MatchSetup setup = m.setup;
    setup.ChampionNames = "None";
    if (setup.MatchBeltId <= 0)
        return setup;
    const auto rows = store::beltWithHoldersById(db, setup.MatchBeltId);
    if (rows.empty() || !rows.front().WrestlerName || rows.front().WrestlerName->empty())
        return setup;
    setup.ChampionNames = *rows.front().WrestlerName;
    if (rows.size() > 1 && rows[1].WrestlerName)
        setup.ChampionNames += " & " + *rows[1].WrestlerName;
    return setup;
}

std::vector<CardSummary> listCards(store::Database& db) {
    std::vector<CardSummary> cards;
    // The LEFT JOIN keeps cards without matches, with a count of 0. sum(m.State <> 0) counts the
    // matches that are Done or CannotRun, and coalesce turns an empty card's NULL sum into 0.
    // Cards are sorted by folded name, with ties broken by ID.
    store::Statement query(
        db, "SELECT c.ID, c.Name, c.Created, c.TournamentID, count(m.ID), "
            "coalesce(sum(m.State <> 0), 0) FROM Cards c LEFT JOIN CardMatches m ON m.CardID = "
            "c.ID GROUP BY c.ID ORDER BY name_fold(c.Name), c.ID");
    while (query.step()) {
        CardSummary s;
        s.id = query.integer(0);
        s.name = query.text(1);
        s.created = query.text(2);
        s.tournamentId = query.integer(3);
        s.matches = static_cast<int>(query.integer(4));
        s.done = static_cast<int>(query.integer(5));
        cards.push_back(std::move(s));
    }
    return cards;
}

Card loadCard(store::Database& db, std::int64_t id) {
    Card card;
    {
        store::Statement query(db, "SELECT ID, Name, Created, TournamentID FROM Cards WHERE ID = ?");
        query.bind(1, id);
        if (!query.step())
            throw store::StoreError(store::StoreErrorKind::QueryFailed,
                                    "This card is no longer in the database.");
        card.id = query.integer(0);
        card.name = query.text(1);
        card.created = query.text(2);
        card.tournamentId = query.integer(3);
    }
    // Position gives the order the card was saved in; ID settles ties.
    store::Statement matches(db, std::string("SELECT ") + kMatchColumns +
                                     " FROM CardMatches WHERE CardID = ? ORDER BY Position, ID");
    matches.bind(1, id);
    while (matches.step())
        card.matches.push_back(readMatch(matches));
    return card;
}

// Changes the card in hand: an empty creation date, a new card's id and each new match's id and
// state are written back into it.
void saveCard(store::Database& db, Card& card) {
    checkMatches(card);
    store::Transaction work(db);
    checkName(db, card);
    if (card.created.empty())
        card.created = store::todayIsoDate();
    if (card.id == 0) {
        store::Statement insert(db, "INSERT INTO Cards (Name, Created, TournamentID) "
                                    "VALUES (?, ?, ?)");
        insert.bind(1, card.name).bind(2, card.created).bind(3, card.tournamentId).run();
        card.id = db.lastInsertId();
    } else {
        // An existing card changes only its name; Created and TournamentID keep their stored
        // values.
        store::Statement update(db, "UPDATE Cards SET Name = ? WHERE ID = ?");
        update.bind(1, card.name).bind(2, card.id).run();
        if (db.changes() != 1)
            throw store::StoreError(store::StoreErrorKind::QueryFailed,
                                    "This card is no longer in the database.");
    }

    // Waiting matches the card no longer holds go; matches that ran stay as
    // they ran, whatever the card in hand says of them.
    std::vector<std::int64_t> kept;
    // The ids the card in hand still holds; id 0 marks a match that has not been saved yet.
    for (const CardMatch& m : card.matches)
        if (m.id != 0)
            kept.push_back(m.id);
    {
        store::Statement waiting(db, "SELECT ID FROM CardMatches WHERE CardID = ? AND State = 0");
        waiting.bind(1, card.id);
        std::vector<std::int64_t> gone;
        while (waiting.step())
            if (std::find(kept.begin(), kept.end(), waiting.integer(0)) == kept.end())
                gone.push_back(waiting.integer(0));
        // The deletes run after the SELECT has finished stepping, not while it steps.
        store::Statement remove(db, "DELETE FROM CardMatches WHERE ID = ?");
        for (const std::int64_t id : gone)
            remove.reset().bind(1, id).run();
    }

    for (std::size_t i = 0; i < card.matches.size(); ++i) {
        CardMatch& m = card.matches[i];
        // Position is the 0-based index in the card, so reordering the list reorders the stored
        // matches.
        const auto position = static_cast<std::int64_t>(i);
        if (m.id == 0) {
            store::Statement insert(
                db, "INSERT INTO CardMatches (CardID, Position, TagMatch, Wrestler1, Wrestler2, "
                    "Wrestler3, Wrestler4, Announcer1, Announcer2, BeltID, AllowPinFall, "
                    "AllowSubmission, AllowKnockOut) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bind(1, card.id).bind(2, position);
            bindSetup(insert, 3, m);
            insert.run();
            m.id = db.lastInsertId();
            m.state = MatchState::Waiting;
            continue;
        }
        // Every kept match is placed again, whether or not it ran. A match of another card, or one
        // deleted meanwhile, changes no row and fails the whole save.
        store::Statement place(db, "UPDATE CardMatches SET Position = ? WHERE ID = ? AND CardID = ?");
        place.bind(1, position).bind(2, m.id).bind(3, card.id).run();
        if (db.changes() != 1)
            throw store::StoreError(store::StoreErrorKind::QueryFailed,
                                    "Match " + std::to_string(i + 1) +
                                        " of this card is no longer in the database.");
        // Only a Waiting match takes the new setup. For a match that ran, this update changes
        // nothing and raises no error.
        store::Statement update(
            db, "UPDATE CardMatches SET TagMatch = ?, Wrestler1 = ?, Wrestler2 = ?, Wrestler3 = ?, "
                "Wrestler4 = ?, Announcer1 = ?, Announcer2 = ?, BeltID = ?, AllowPinFall = ?, "
                "AllowSubmission = ?, AllowKnockOut = ? WHERE ID = ? AND State = 0");
        bindSetup(update, 1, m);
        update.bind(12, m.id).run();
    }
    work.commit();
}

// A tournament round is refused. For a card that is no longer there, both deletes simply remove
// nothing.
void deleteCard(store::Database& db, std::int64_t id) {
    store::Transaction work(db);
    {
        store::Statement owner(db, "SELECT TournamentID FROM Cards WHERE ID = ?");
        owner.bind(1, id);
        if (owner.step() && owner.integer(0) != 0)
            throw CardError("This card is a round of a tournament: it goes when the tournament "
                            "is deleted.");
    }
    // The matches go before their card, within the same transaction.
    store::Statement matches(db, "DELETE FROM CardMatches WHERE CardID = ?");
    matches.bind(1, id).run();
    store::Statement card(db, "DELETE FROM Cards WHERE ID = ?");
    card.bind(1, id).run();
    work.commit();
}

// A number of 0 leaves out the "Match N" prefix. A done match reads "<winners> beat <losers> by
// <method words> in <length>", with the title change after "; " when there is one.
std::string resultLine(const CardMatch& m, std::size_t number) {
    switch (m.state) {
    case MatchState::Waiting:
        return number ? "Match " + std::to_string(number) + ": to be run" : "To be run";
    case MatchState::CannotRun:
        return (number ? "Match " + std::to_string(number) + " cannot run: "
                       : std::string("Cannot run: ")) +
               m.problem;
    case MatchState::Done:
        break;
    }
    std::string line = m.winners + " beat " + m.losers + " by " + methodWords(m.method) + " in " +
                       m.length;
    if (!m.titleChange.empty())
        line += "; " + m.titleChange;
    return line;
}

CardMatch simulateMatch(store::Database& db, const Card& card, std::size_t index, Rng& rng,
                        const RunPlace& where) {
    // A match that is already Done or CannotRun comes back as stored, without being played.
    if (auto stored = alreadyRun(db, card, index))
        return *stored;
    const CardMatch& m = card.matches[index];
    // The store's generation is taken before play and passed through finishMatch to recordMatch.
    const std::uint64_t rosterRead = db.generation();
    HeadlessMatch played;
    try {
        StoreMatchSource source(db);
        played = playHeadless(setupToRun(db, m), m.rules, source, rng);
    } catch (const MatchLoadError& error) {
        markCannotRun(db, m.id, error.what());
        return *findMatch(db, m.id);
    } catch (const EndlessMatchError& error) {
        markCannotRun(db, m.id, error.what());
        return *findMatch(db, m.id);
    }
    const MatchResult result = matchResult(played.state, played.method);
    const auto& names = played.state.Setup.MatchWrestlerName;
    // The losers' names come from the played setup: the loser slot alone, or that slot with its
    // partner slot in a tag match.
    const std::string losers = result.TagMatch
                                   ? sideNames(names[result.LoserSlot], names[result.LoserPartnerSlot])
                                   : names[result.LoserSlot];
    return finishMatch(db, card, index, played.state.Setup, result, played.commentary, true, where,
                       rosterRead, losers);
}

CardMatch recordPlayedMatch(store::Database& db, const Card& card, std::size_t index,
                            const MatchResult& result, std::string_view commentary,
                            const RunPlace& where, std::optional<std::uint64_t> rosterRead) {
    // When the match screen passed the generation it read, the store is checked against it before
    // anything else happens.
    if (rosterRead)
        db.requireGeneration(*rosterRead);
    if (auto stored = alreadyRun(db, card, index))
        return *stored;
    // The names the match screen loaded: the roster has not changed since
    // (the guard above), so the store still holds them.
    MatchSetup named = card.matches[index].setup;
    const int slots = named.isTag() ? 4 : 2;
    // Each used slot's name is read again from the store by id; an empty slot gets an empty name.
    for (int slot = 0; slot < slots; ++slot)
        named.MatchWrestlerName[slot] = nameOfWrestler(db, named.MatchWrestlerId[slot]);
    const std::string losers =
        result.TagMatch
            ? sideNames(named.MatchWrestlerName[result.LoserSlot],
                        named.MatchWrestlerName[result.LoserPartnerSlot])
            : named.MatchWrestlerName[result.LoserSlot];
    // simulated is false here and true in simulateMatch; that flag is what the Simulated column
    // keeps.
    return finishMatch(db, card, index, named, result, commentary, false, where, rosterRead,
                       losers);
}

} // namespace slamvale::cards
