/*
 * Builds and runs single-elimination brackets kept in the Tournaments and TournamentMatches
 * tables, with each round played as a card in Cards and CardMatches. createTournament checks a
 * plan, seeds the entrants, writes one slot row for every match of every round and makes the first
 * round's card. advance later reads how each linked card match ended and records the winners; once
 * a round is complete it fills the next round's slots and makes that round's card. loadBracket
 * joins the slot rows with their card matches into a Bracket, which bracketLines and bracketHtml
 * turn into text and a page. Slots are read ordered by round then number, and the pairing of one
 * round into the next depends on that order.
 */
#include "cards/Tournament.h"

#include "cards/Text.h"
#include "store/Database.h"
#include "store/Dates.h"
#include "store/NameFolding.h"
#include "store/Queries.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace slamvale::cards {

namespace {

// Counts the halvings needed to get from size entrants to one winner: the smallest r with 2^r at
// least size, so 4 gives 2, 8 gives 3 and 16 gives 4.
int roundsOf(int size) {
    int rounds = 0;
    while ((1 << rounds) < size)
        ++rounds;
    return rounds;
}

// Where each seed stands in the first round: 1 meets the last seed, and the
// top two seeds can meet only in the final ([1, 8, 4, 5, 2, 7, 3, 6] for 8).
std::vector<int> seedOrder(int size) {
    // Each pass doubles the list: every seed s is followed by its partner n + 1 - s, so each pair
    // sums to n + 1. For 4, [1] becomes [1, 2], then [1, 4, 2, 3]. Adjacent entries are
    // first-round opponents, and since s is at most n/2 the better seed comes first in each pair.
    std::vector<int> order{1};
    while (static_cast<int>(order.size()) < size) {
        const int n = static_cast<int>(order.size()) * 2;
        std::vector<int> next;
        for (const int seed : order) {
            next.push_back(seed);
            next.push_back(n + 1 - seed);
        }
        order = std::move(next);
    }
    return order;
}

// Summed career wins and losses of one entrant (one wrestler, or both members of a tag team), used
// only for seeding.
struct Record {
    std::int64_t wins = 0;
    std::int64_t losses = 0;
};

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte "é" counts
// once; the name limit is in characters, not bytes.
std::size_t characters(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// The entrants in seed order; checks every wrestler (and reads the records
// the seeding needs) on the way.
std::vector<Entrant> seeded(store::Database& db, const TournamentPlan& plan, Rng& rng) {
    // Works on a copy, so the plan keeps the entrants as chosen; the names built below replace
    // whatever names the plan's entrants carried.
    std::vector<Entrant> entrants = plan.entrants;
    std::vector<Record> records(entrants.size());
    std::set<std::int16_t> seen;
    for (std::size_t i = 0; i < entrants.size(); ++i) {
        Entrant& e = entrants[i];
        const int members = plan.tag ? 2 : 1;
        // Singles drop any second id, so only the first member is looked up, counted and stored.
        if (!plan.tag)
            e.wrestlerIds[1] = 0;
        std::string name;
        for (int k = 0; k < members; ++k) {
            // An id of 0 or below is treated like a missing wrestler, so an empty place in the
            // plan fails with the entrant's 1-based position in the message.
            const auto row = e.wrestlerIds[k] > 0 ? store::findWrestler(db, e.wrestlerIds[k])
                                                  : std::nullopt;
            if (!row)
                throw CardError(std::string(plan.tag ? "Team " : "Entrant ") +
                                std::to_string(i + 1) + " names a wrestler who is not in the "
                                "database.");
            // seen spans all entrants, so a wrestler in two teams, or twice in one team, is
            // refused just like a repeated singles entrant.
            if (!seen.insert(row->ID).second)
                throw CardError(row->WrestlerName + " is in the tournament twice: each wrestler "
                                "can enter once.");
            records[i].wins += row->Wins;
            records[i].losses += row->Losses;
            // Tag team names come out as "A & B", in member order.
            name += (k ? " & " : "") + row->WrestlerName;
        }
        e.name = name;
    }

    // order holds indexes into entrants; after the shuffle or the sort, order[0] is seed 1.
    std::vector<std::size_t> order(entrants.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (plan.seeding == Seeding::Random) {
        // Fisher-Yates from the back, one roll per place.
        for (std::size_t i = order.size() - 1; i > 0; --i) {
            const auto j = static_cast<std::size_t>(rng.below(static_cast<int>(i + 1)));
            std::swap(order[i], order[j]);
        }
    } else {
        // Names are folded once up front rather than in every comparison. Ties in percentage go by
        // folded name, and stable_sort keeps the plan's order when the folded names are equal too.
        std::vector<std::string> folded(entrants.size());
        for (std::size_t i = 0; i < entrants.size(); ++i)
            folded[i] = store::foldName(entrants[i].name);
        // Winning percentage, highest first, compared exactly as fractions.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            const Record& a = records[x];
            const Record& b = records[y];
            // Cross-multiplied; no matches at all counts as 0 (then wins is 0 too).
            const std::int64_t l = a.wins * std::max<std::int64_t>(b.wins + b.losses, 1);
            const std::int64_t r = b.wins * std::max<std::int64_t>(a.wins + a.losses, 1);
            if (l != r)
                return l > r;
            return folded[x] < folded[y];
        });
    }
    // out[k] is seed k + 1; createTournament indexes it with seedOrder values minus one.
    std::vector<Entrant> out;
    for (const std::size_t i : order)
        out.push_back(entrants[i]);
    return out;
}

// One Tournaments row as read back. Its rules and announcers are copied onto every card match of
// every round.
struct TournamentRow {
    std::int64_t id = 0;
    std::string name;
    std::string created;
    int size = 0;
    bool tag = false;
    std::int16_t beltId = 0;
    std::string beltName;
    std::array<std::int16_t, 2> announcers{};
    VictoryRules rules;
};

// Throws StoreError when no row has the id, so a caller holding a stale id gets that error instead
// of an empty tournament.
TournamentRow readTournament(store::Database& db, std::int64_t id) {
    store::Statement query(db, "SELECT ID, Name, Created, Size, Tag, BeltID, BeltName, Announcer1, "
                               "Announcer2, AllowPinFall, AllowSubmission, AllowKnockOut FROM "
                               "Tournaments WHERE ID = ?");
    query.bind(1, id);
    if (!query.step())
        throw store::StoreError(store::StoreErrorKind::QueryFailed,
                                "This tournament is no longer in the database.");
    TournamentRow t;
    t.id = query.integer(0);
    t.name = query.text(1);
    t.created = query.text(2);
    t.size = static_cast<int>(query.integer(3));
    t.tag = query.integer(4) != 0;
    t.beltId = query.reference(5);
    t.beltName = query.text(6);
    t.announcers = {query.reference(7), query.reference(8)};
    t.rules.AllowPinFall = query.integer(9) != 0;
    t.rules.AllowSubmission = query.integer(10) != 0;
    t.rules.AllowKnockOut = query.integer(11) != 0;
    return t;
}

// One TournamentMatches row, a bracket slot. a and b stay empty while A1 or B1 is 0, which is how
// later-round slots are created. cardMatchId stays 0 until a round card is made for the slot, and
// advance treats a winner of 0 or more as decided.
struct SlotRow {
    std::int64_t id = 0;
    int round = 0;
    int number = 0;
    std::optional<Entrant> a, b;
    std::int64_t cardMatchId = 0;
    int winner = -1;
};

// ORDER BY Round, Number puts round 0 first and each round's slots in number order.
// createTournament and advance both take positions from this order.
std::vector<SlotRow> readSlots(store::Database& db, std::int64_t tournamentId) {
    store::Statement query(db, "SELECT ID, Round, Number, A1, A2, AName, B1, B2, BName, "
                               "CardMatchID, Winner FROM TournamentMatches WHERE TournamentID = ? "
                               "ORDER BY Round, Number");
    query.bind(1, tournamentId);
    std::vector<SlotRow> slots;
    while (query.step()) {
        SlotRow s;
        s.id = query.integer(0);
        s.round = static_cast<int>(query.integer(1));
        s.number = static_cast<int>(query.integer(2));
        // A side is present only when its first wrestler id is positive.
        if (query.integer(3) > 0)
            s.a = Entrant{{query.reference(3), query.reference(4)}, query.text(5)};
        if (query.integer(6) > 0)
            s.b = Entrant{{query.reference(6), query.reference(7)}, query.text(8)};
        s.cardMatchId = query.integer(9);
        s.winner = static_cast<int>(query.integer(10));
        slots.push_back(std::move(s));
    }
    return slots;
}

// Tries base, then "base (2)", "base (3)" and so on, comparing folded names, so any card whose
// name folds to the same text blocks the candidate. The loop has no bound and ends at the first
// free name.
std::string freeCardName(store::Database& db, const std::string& base) {
    for (int copy = 1;; ++copy) {
        const std::string name = copy == 1 ? base : base + " (" + std::to_string(copy) + ")";
        store::Statement taken(db, "SELECT count(*) FROM Cards WHERE name_fold(Name) = name_fold(?)");
        taken.bind(1, name);
        if (!(taken.step() && taken.integer(0) > 0))
            return name;
    }
}

// One round's matches as a card of the tournament, linked to its bracket slots.
void makeRoundCard(store::Database& db, const TournamentRow& t, std::vector<SlotRow>& round,
                   int rounds, const std::string& todayIso) {
    // round must not be empty, and every slot in it must have both sides, because a and b are
    // dereferenced below.
    const int r = round.front().round;
    // Example: round 0 of an 8-entrant "Spring Cup" has rounds 3 and gives the card "Spring Cup -
    // Quarter-final", or "Spring Cup - Quarter-final (2)" if that name is taken.
    const std::string name = freeCardName(db, t.name + " - " + roundName(r, rounds));
    store::Statement card(db, "INSERT INTO Cards (Name, Created, TournamentID) VALUES (?, ?, ?)");
    card.bind(1, name).bind(2, todayIso).bind(3, t.id).run();
    const std::int64_t cardId = db.lastInsertId();
    // Only the final's match carries the belt; earlier rounds get BeltID 0, even in a title
    // tournament.
    const bool final = r == rounds - 1;
    for (std::size_t i = 0; i < round.size(); ++i) {
        SlotRow& s = round[i];
        // Position is the slot's index within round, so the card lists its matches in bracket
        // order.
        store::Statement insert(
            db, "INSERT INTO CardMatches (CardID, Position, TagMatch, Wrestler1, Wrestler2, "
                "Wrestler3, Wrestler4, Announcer1, Announcer2, BeltID, AllowPinFall, "
                "AllowSubmission, AllowKnockOut) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Slots 0 and 2 are one side, 1 and 3 the other.
        insert.bind(1, cardId)
            .bind(2, static_cast<std::int64_t>(i))
            .bind(3, std::int64_t{t.tag ? 1 : 0})
            .bind(4, std::int64_t{s.a->wrestlerIds[0]})
            .bind(5, std::int64_t{s.b->wrestlerIds[0]})
            .bind(6, std::int64_t{t.tag ? s.a->wrestlerIds[1] : 0})
            .bind(7, std::int64_t{t.tag ? s.b->wrestlerIds[1] : 0})
            .bind(8, std::int64_t{t.announcers[0]})
            .bind(9, std::int64_t{t.announcers[1]})
            .bind(10, std::int64_t{final ? t.beltId : 0})
            .bind(11, std::int64_t{t.rules.AllowPinFall})
            .bind(12, std::int64_t{t.rules.AllowSubmission})
            .bind(13, std::int64_t{t.rules.AllowKnockOut})
            .run();
        // advance reads this link: a nonzero cardMatchId lets it fetch the result, and it also
        // marks the slot's round as started.
        s.cardMatchId = db.lastInsertId();
        store::Statement link(db, "UPDATE TournamentMatches SET CardMatchID = ? WHERE ID = ?");
        link.bind(1, s.cardMatchId).bind(2, s.id).run();
    }
}

// Ids of 0 (a singles entrant's second place) are skipped, so a singles entrant depends on one
// wrestler only.
bool wrestlersExist(store::Database& db, const Entrant& e) {
    for (const std::int16_t id : e.wrestlerIds)
        if (id > 0 && !store::findWrestler(db, id))
            return false;
    return true;
}

} // namespace

// Counts back from the final. With 16 entrants rounds is 4, so round 0 is 3 from the end and reads
// "Round of 16", and round 2 reads "Semi-final". Rounds further back, or past the final, are named
// by their 1-based number.
std::string roundName(int round, int rounds) {
    switch (rounds - 1 - round) {
    case 0:
        return "Final";
    case 1:
        return "Semi-final";
    case 2:
        return "Quarter-final";
    case 3:
        return "Round of 16";
    default:
        return "Round " + std::to_string(round + 1);
    }
}

std::int64_t createTournament(store::Database& db, const TournamentPlan& plan, Rng& rng,
                              const std::string& todayIso) {
    // A name of only spaces and tabs counts as empty; other whitespace is left to the
    // control-character check below.
    if (plan.name.find_first_not_of(" \t") == std::string::npos)
        throw CardError("A tournament needs a name.");
    // The limit is in characters, so a name of multi-byte letters passes as long as it has at most
    // kMaxCardName of them.
    if (characters(plan.name) > kMaxCardName)
        throw CardError("A tournament's name can be at most " + std::to_string(kMaxCardName) +
                        " characters long.");
    // Bytes of 0x80 and above pass, so UTF-8 letters are kept while tabs and line breaks are
    // refused.
    for (const char c : plan.name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            throw CardError("A tournament's name cannot hold a line break or a control character.");
    // Only powers of two are allowed, so every round halves evenly and no entrant needs a bye.
    if (plan.size != 4 && plan.size != 8 && plan.size != 16)
        throw CardError("A tournament has 4, 8 or 16 entrants.");
    if (static_cast<int>(plan.entrants.size()) != plan.size)
        throw CardError("This tournament needs " + std::to_string(plan.size) + " entrants; " +
                        std::to_string(plan.entrants.size()) + " are chosen.");
    if (!plan.rules.AllowPinFall && !plan.rules.AllowSubmission && !plan.rules.AllowKnockOut)
        throw CardError("The rules allow no way to win: at least one is needed.");
    // Each of the two announcer ids must be positive and found.
    for (const std::int16_t id : plan.announcers)
        if (id <= 0 || !store::findAnnouncer(db, id))
            throw CardError("A tournament needs both announcers, and both in the database.");
    std::string beltName;
    if (plan.beltId > 0) {
        const auto belt = store::findBelt(db, plan.beltId);
        if (!belt)
            throw CardError("That championship is no longer in the database.");
        // The belt's type must match the tournament's kind. Its name is copied here and stored
        // with the tournament.
        if ((belt->Type == store::kTagTeamBelt) != plan.tag)
            throw CardError(plan.tag ? "A tag team tournament is for a tag team championship."
                                     : "A singles tournament is for a singles championship.");
        beltName = belt->BeltName;
    }

    // Everything from the name check to the first card is written in this one transaction; a
    // CardError thrown from here on leaves before commit is reached.
    store::Transaction work(db);
    {
        // Names are compared folded, so two tournaments cannot share a name that folds to the same
        // text.
        store::Statement taken(db, "SELECT count(*) FROM Tournaments WHERE name_fold(Name) = "
                                   "name_fold(?)");
        taken.bind(1, plan.name);
        if (taken.step() && taken.integer(0) > 0)
            throw CardError("There is already a tournament named " + plan.name + ".");
    }
    const std::vector<Entrant> seeds = seeded(db, plan, rng);
    // An empty todayIso means today's date from the store; the same date goes on the tournament
    // and on its first card.
    const std::string created = todayIso.empty() ? store::todayIsoDate() : todayIso;

    TournamentRow t;
    t.name = plan.name;
    t.created = created;
    t.size = plan.size;
    t.tag = plan.tag;
    // Negative belt ids are stored as 0, meaning no championship.
    t.beltId = plan.beltId > 0 ? plan.beltId : 0;
    t.beltName = beltName;
    t.announcers = plan.announcers;
    t.rules = plan.rules;
    {
        store::Statement insert(
            db, "INSERT INTO Tournaments (Name, Created, Size, Tag, BeltID, BeltName, Announcer1, "
                "Announcer2, AllowPinFall, AllowSubmission, AllowKnockOut) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, t.name)
            .bind(2, t.created)
            .bind(3, std::int64_t{t.size})
            .bind(4, std::int64_t{t.tag ? 1 : 0})
            .bind(5, std::int64_t{t.beltId})
            .bind(6, t.beltName)
            .bind(7, std::int64_t{t.announcers[0]})
            .bind(8, std::int64_t{t.announcers[1]})
            .bind(9, std::int64_t{t.rules.AllowPinFall})
            .bind(10, std::int64_t{t.rules.AllowSubmission})
            .bind(11, std::int64_t{t.rules.AllowKnockOut})
            .run();
        t.id = db.lastInsertId();
    }

    // For 8 entrants, rounds is 3 and order is [1, 8, 4, 5, 2, 7, 3, 6].
    const int rounds = roundsOf(plan.size);
    const std::vector<int> order = seedOrder(plan.size);
    store::Statement slot(db, "INSERT INTO TournamentMatches (TournamentID, Round, Number, A1, A2, "
                              "AName, B1, B2, BName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int r = 0; r < rounds; ++r) {
        // Each round has half the matches of the one before: 8 entrants give 4, 2 and 1, so size -
        // 1 slot rows in all. Numbers are 1-based within each round.
        const int matches = plan.size >> (r + 1);
        for (int n = 0; n < matches; ++n) {
            // One prepared statement serves every row; reset clears the last run before the new
            // values are bound.
            slot.reset().bind(1, t.id).bind(2, std::int64_t{r}).bind(3, std::int64_t{n + 1});
            if (r == 0) {
                // Match n pairs order[2n] and order[2n+1], minus one for the index into seeds. For
                // 8 entrants, match 1 is seed 1 against 8, match 2 is 4 against 5, match 3 is 2
                // against 7, and match 4 is 3 against 6, with the better seed always on side a in
                // this round.
                const Entrant& a = seeds[static_cast<std::size_t>(order[2 * n] - 1)];
                const Entrant& b = seeds[static_cast<std::size_t>(order[2 * n + 1] - 1)];
                slot.bind(4, std::int64_t{a.wrestlerIds[0]})
                    .bind(5, std::int64_t{a.wrestlerIds[1]})
                    .bind(6, a.name)
                    .bind(7, std::int64_t{b.wrestlerIds[0]})
                    .bind(8, std::int64_t{b.wrestlerIds[1]})
                    .bind(9, b.name);
            } else {
                const std::string none; // bound as text, never as NULL
                // Later-round slots start with zero ids, which readSlots reads back as no sides;
                // advance fills them once the round before is decided.
                slot.bind(4, std::int64_t{0}).bind(5, std::int64_t{0}).bind(6, none);
                slot.bind(7, std::int64_t{0}).bind(8, std::int64_t{0}).bind(9, none);
            }
            slot.run();
        }
    }
    // The rows are read back to get their ids. Because they come ordered by round, the first
    // size/2 are round 0.
    std::vector<SlotRow> slots = readSlots(db, t.id);
    std::vector<SlotRow> first(slots.begin(), slots.begin() + plan.size / 2);
    // Only the first round gets a card now; advance makes each later one.
    makeRoundCard(db, t, first, rounds, created);
    work.commit();
    return t.id;
}

// Builds the view that bracketLines and bracketHtml draw, taking each slot's result from its
// linked card match; it writes nothing.
Bracket loadBracket(store::Database& db, std::int64_t tournamentId) {
    const TournamentRow t = readTournament(db, tournamentId);
    Bracket b;
    b.tournamentId = t.id;
    b.name = t.name;
    b.size = t.size;
    b.tag = t.tag;
    b.beltId = t.beltId;
    b.beltName = t.beltName;
    // The belt's current name is used while the belt exists; otherwise the name stored with the
    // tournament stays.
    if (t.beltId > 0)
        if (const auto belt = store::findBelt(db, t.beltId))
            b.beltName = belt->BeltName;
    const int rounds = roundsOf(t.size);
    b.rounds.resize(static_cast<std::size_t>(rounds));
    store::Statement played(db, "SELECT m.State, m.Method, m.Length, m.Problem, m.CardID FROM "
                                "CardMatches m WHERE m.ID = ?");
    for (const SlotRow& s : readSlots(db, tournamentId)) {
        // Slots whose round lies outside what the size allows are left out, rather than indexing
        // past rounds.
        if (s.round < 0 || s.round >= rounds)
            continue;
        BracketMatch m;
        m.round = s.round;
        m.number = s.number;
        m.a = s.a;
        m.b = s.b;
        m.winner = s.winner;
        // A slot with no card match yet, or whose match row is gone, keeps the Waiting state and
        // empty details.
        if (s.cardMatchId != 0) {
            played.reset().bind(1, s.cardMatchId);
            if (played.step()) {
                const auto state = played.integer(0);
                // State 1 is a match that was run, 2 one that could not run, and anything else is
                // still waiting.
                m.state = state == 1 ? MatchState::Done
                                     : state == 2 ? MatchState::CannotRun : MatchState::Waiting;
                // Stored methods outside 0 to 2 are clamped to the nearest end before the cast.
                m.method = static_cast<WinMethod>(std::clamp<std::int64_t>(played.integer(1), 0, 2));
                m.length = played.text(2);
                m.problem = played.text(3);
                m.cardId = played.integer(4);
            }
        }
        b.rounds[static_cast<std::size_t>(s.round)].push_back(std::move(m));
    }
    const auto& final = b.rounds.back();
    // A champion is named only when the final has a winner and its match was actually played. A
    // final decided because it could not run leaves champion empty.
    if (!final.empty() && final.front().winner >= 0 && final.front().state == MatchState::Done)
        b.champion = final.front().winner == 0 ? final.front().a : final.front().b;
    // While the final is undecided, the last nonzero cardId in round order is kept, which is the
    // card of the latest round made. Once the final has a winner, currentCardId stays 0.
    if (final.empty() || final.front().winner < 0) {
        for (const auto& round : b.rounds)
            for (const auto& m : round)
                if (m.cardId != 0)
                    b.currentCardId = m.cardId;
    }
    return b;
}

// One summary per tournament, ordered by folded name, then by id for equal names.
std::vector<TournamentSummary> listTournaments(store::Database& db) {
    std::vector<TournamentSummary> list;
    store::Statement query(
        db, "SELECT t.ID, t.Name, t.Created, t.Size, t.Tag, "
            "(SELECT count(*) FROM TournamentMatches s WHERE s.TournamentID = t.ID AND s.Winner >= 0), "
            "(SELECT max(c.ID) FROM Cards c WHERE c.TournamentID = t.ID), "
            "(SELECT count(*) FROM TournamentMatches s WHERE s.TournamentID = t.ID) "
            "FROM Tournaments t ORDER BY name_fold(t.Name), t.ID");
    while (query.step()) {
        TournamentSummary s;
        s.id = query.integer(0);
        s.name = query.text(1);
        s.created = query.text(2);
        s.size = static_cast<int>(query.integer(3));
        s.tag = query.integer(4) != 0;
        // done counts slots with a winner, and matches counts all slots (size - 1 for a bracket
        // made here). While done < matches, currentCardId is the tournament's card with the
        // highest id; after that it is 0.
        s.done = static_cast<int>(query.integer(5));
        s.matches = static_cast<int>(query.integer(7));
        s.currentCardId = s.done < s.matches ? query.integer(6) : 0;
        list.push_back(std::move(s));
    }
    return list;
}

// Deletes children before parents in one transaction. Card matches are found through their cards,
// so they must go before the cards, or the subquery would no longer find them. An id with no
// tournament matches no rows.
void deleteTournament(store::Database& db, std::int64_t id) {
    store::Transaction work(db);
    store::Statement matches(db, "DELETE FROM CardMatches WHERE CardID IN (SELECT ID FROM Cards "
                                 "WHERE TournamentID = ?)");
    matches.bind(1, id).run();
    store::Statement cards(db, "DELETE FROM Cards WHERE TournamentID = ?");
    cards.bind(1, id).run();
    store::Statement slots(db, "DELETE FROM TournamentMatches WHERE TournamentID = ?");
    slots.bind(1, id).run();
    store::Statement tournament(db, "DELETE FROM Tournaments WHERE ID = ?");
    tournament.bind(1, id).run();
    work.commit();
}

// Calling it again with nothing new changes nothing: decided slots are skipped, and a round whose
// next round already has a card is passed over.
Bracket advance(store::Database& db, std::int64_t tournamentId, const RunPlace& where) {
    {
        // The writes happen in this scope's transaction; loadBracket runs after it closes, so it
        // sees what was committed.
        store::Transaction work(db);
        const TournamentRow t = readTournament(db, tournamentId);
        const int rounds = roundsOf(t.size);
        std::vector<SlotRow> slots = readSlots(db, tournamentId);
        store::Statement ran(db, "SELECT State, WinnerSide FROM CardMatches WHERE ID = ?");
        store::Statement decide(db, "UPDATE TournamentMatches SET Winner = ? WHERE ID = ?");
        bool changed = false;
        for (SlotRow& s : slots) {
            // Only undecided slots that have a card match and both sides are looked at.
            if (s.winner >= 0 || s.cardMatchId == 0 || !s.a || !s.b)
                continue;
            ran.reset().bind(1, s.cardMatchId);
            // A slot whose card match row is gone stays undecided.
            if (!ran.step())
                continue;
            const auto state = ran.integer(0);
            if (state == 1) {
                // Any WinnerSide other than 1 counts as side a.
                s.winner = ran.integer(1) == 1 ? 1 : 0;
            } else if (state == 2) {
                // The match could not run: the side whose wrestlers are all
                // still there goes through, the higher seed when both are.
                s.winner = !wrestlersExist(db, *s.a) && wrestlersExist(db, *s.b) ? 1 : 0;
            } else {
                // A match not yet run leaves its slot undecided, which also keeps its round from
                // completing.
                continue;
            }
            decide.reset().bind(1, std::int64_t{s.winner}).bind(2, s.id).run();
            changed = true;
        }
        // The first round whose matches are all decided and whose next round
        // has no card yet hands its winners on.
        for (int r = 0; r + 1 < rounds; ++r) {
            // These are pointers into slots, so the pairing below updates the same rows that later
            // checks read.
            std::vector<SlotRow*> round;
            std::vector<SlotRow*> next;
            for (SlotRow& s : slots) {
                if (s.round == r)
                    round.push_back(&s);
                else if (s.round == r + 1)
                    next.push_back(&s);
            }
            const bool complete = std::all_of(round.begin(), round.end(),
                                              [](const SlotRow* s) { return s->winner >= 0; });
            const bool started = std::any_of(next.begin(), next.end(),
                                              [](const SlotRow* s) { return s->cardMatchId != 0; });
            // round.empty() is checked because all_of is true for an empty range.
            if (!complete || started || round.empty())
                continue;
            store::Statement fill(db, "UPDATE TournamentMatches SET A1 = ?, A2 = ?, AName = ?, "
                                      "B1 = ?, B2 = ?, BName = ? WHERE ID = ?");
            // Copies are taken after the sides are filled, for makeRoundCard to read.
            std::vector<SlotRow> nextRound;
            for (SlotRow* s : next) {
                // Next-round match k takes the winners of this round's matches 2k-1 and 2k. With
                // zero-based indexes into round, semi-final 2 takes the quarter-finals at indexes
                // 2 and 3. This relies on round being in number order, as readSlots returns it.
                const SlotRow& left = *round[static_cast<std::size_t>(2 * (s->number - 1))];
                const SlotRow& right = *round[static_cast<std::size_t>(2 * (s->number - 1) + 1)];
                s->a = left.winner == 0 ? left.a : left.b;
                s->b = right.winner == 0 ? right.a : right.b;
                fill.reset()
                    .bind(1, std::int64_t{s->a->wrestlerIds[0]})
                    .bind(2, std::int64_t{s->a->wrestlerIds[1]})
                    .bind(3, s->a->name)
                    .bind(4, std::int64_t{s->b->wrestlerIds[0]})
                    .bind(5, std::int64_t{s->b->wrestlerIds[1]})
                    .bind(6, s->b->name)
                    .bind(7, s->id)
                    .run();
                nextRound.push_back(*s);
            }
            // The card is dated where.todayIso, or today's store date when that is empty.
            makeRoundCard(db, t, nextRound, rounds,
                          where.todayIso.empty() ? store::todayIsoDate() : where.todayIso);
            changed = true;
            // Only one round advances per call; the next round can advance only after its own
            // matches are decided.
            break;
        }
        // Nothing is committed when no slot changed.
        if (changed)
            work.commit();
    }
    return loadBracket(db, tournamentId);
}

std::vector<std::string> bracketLines(const Bracket& b) {
    std::vector<std::string> lines;
    // Round names come from the number of rounds present in b, not from b.size.
    const int rounds = static_cast<int>(b.rounds.size());
    for (const auto& round : b.rounds) {
        for (const BracketMatch& m : round) {
            std::string line = roundName(m.round, rounds);
            // A round with one match, the final, gets no number: "Final: ...".
            if (round.size() > 1)
                line += " " + std::to_string(m.number);
            line += ": ";
            // A decided match whose state is not Done was decided without being run, so the line
            // says who went through and why.
            if (m.winner >= 0 && m.a && m.b) {
                const Entrant& won = m.winner == 0 ? *m.a : *m.b;
                const Entrant& lost = m.winner == 0 ? *m.b : *m.a;
                if (m.state == MatchState::Done)
                    line += won.name + " beat " + lost.name + " by " + methodWords(m.method);
                else
                    line += won.name + " goes through: the match with " + lost.name +
                            " could not run. " + m.problem;
            } else if (m.state == MatchState::CannotRun && m.a && m.b) {
                line += m.a->name + " vs. " + m.b->name + " cannot run: " + m.problem;
            } else if (m.a && m.b) {
                line += m.a->name + " vs. " + m.b->name + ", to be decided";
            } else {
                line += "to be decided";
            }
            lines.push_back(std::move(line));
        }
    }
    // The champion line names the belt when the bracket has one.
    if (b.champion)
        lines.push_back((b.beltName.empty() ? std::string("Winner: ")
                                            : "Winner and " + b.beltName + " Champion: ") +
                        b.champion->name);
    return lines;
}

// Every name and every text from the database is escaped; methodWords and kPageStyle go in as they
// are.
std::string bracketHtml(const Bracket& b) {
    const int rounds = static_cast<int>(b.rounds.size());
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>" +
                       htmlEscaped(b.name) + "</title>\n<style>" + kPageStyle +
                       "</style>\n</head>\n<body>\n<h1>" + htmlEscaped(b.name) + "</h1>\n";
    // The summary reads like "8 wrestlers, single elimination, for the X Championship".
    page += "<p class=\"summary\">" + std::to_string(b.size) +
            (b.tag ? " tag teams" : " wrestlers") + ", single elimination" +
            (b.beltName.empty() ? std::string()
                                : ", for the " + htmlEscaped(b.beltName) + " Championship") +
            "</p>\n<div class=\"bracket\">\n";
    for (const auto& round : b.rounds) {
        // Empty rounds get no column.
        if (round.empty())
            continue;
        page += "<div class=\"round\"><h2>" +
                htmlEscaped(roundName(round.front().round, rounds)) + "</h2>\n";
        for (const BracketMatch& m : round) {
            page += "<div class=\"match\">";
            for (int side = 0; side < 2; ++side) {
                const std::optional<Entrant>& e = side == 0 ? m.a : m.b;
                // A side's class is "open" when no entrant is there yet, empty while the match is
                // undecided, and otherwise "won" or "lost".
                const char* cls = !e ? "open" : m.winner < 0 ? "" : m.winner == side ? "won" : "lost";
                page += std::string("<div class=\"") + cls + "\">" +
                        (e ? htmlEscaped(e->name) : std::string("to be decided")) + "</div>";
            }
            // Method and length are shown only for a decided match that was played; a match that
            // could not run shows its problem whether or not a side went through.
            if (m.winner >= 0 && m.state == MatchState::Done)
                page += "<div class=\"how\">" + methodWords(m.method) + ", " +
                        htmlEscaped(m.length) + "</div>";
            else if (m.state == MatchState::CannotRun)
                page += "<div class=\"how\">could not run: " + htmlEscaped(m.problem) + "</div>";
            page += "</div>\n";
        }
        page += "</div>\n";
    }
    // The champion box is always drawn, holding a placeholder until a champion is set.
    page += "<div class=\"champion\"><div>";
    page += b.champion ? htmlEscaped(b.champion->name) : std::string("Champion to be decided");
    page += "</div></div>\n</div>\n</body>\n</html>\n";
    return page;
}

} // namespace slamvale::cards
