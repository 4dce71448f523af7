/*
 * Builds a match plan from the command line's names. The roster store is opened read-only; the
 * named wrestlers, the first two announcers and an optional belt are looked up, checked as the
 * set-up screen would check them, and copied into a RosterSource. RosterSource keeps those rows in
 * maps keyed by ID, so the engine reads them without touching the store again. Every store failure
 * becomes an InputError carrying the store's own message.
 */
#include "sim/RosterLoader.h"

#include "session/StoreMatchSource.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Settings.h"
#include "store/Startup.h"

namespace slamvale::sim {

namespace {

std::string inQuotes(std::string_view name) {
    return "'" + std::string(name) + "'";
}

// A store failure keeps its message: it already names the file and the cause
// and never holds the password. Read-only, so a roster the player has
// write-protected still runs and not a byte of it can change.
store::Database openReadOnly(const std::filesystem::path& file) {
    try {
        return store::Database::open(file, store::databasePassword(file.parent_path()),
                                     store::OpenMode::ReadOnly);
    } catch (const store::StoreError& error) {
        throw InputError(error.what());
    }
}

// Slots are filled in command-line order. A wrestler already placed in an earlier slot is refused,
// compared by roster ID rather than by the typed name.
void loadWrestlers(store::Database& db, const SimOptions& options, MatchPlan& plan) {
    for (std::size_t slot = 0; slot < options.names.size(); ++slot) {
        const std::string& name = options.names[slot];
        const auto row = store::findWrestlerByName(db, name);
        if (!row)
            throw InputError("no wrestler named " + inQuotes(name) + " in the roster");
        for (std::size_t earlier = 0; earlier < slot; ++earlier)
            if (plan.setup.MatchWrestlerId[earlier] == row->ID)
                throw InputError(inQuotes(row->WrestlerName) +
                                 " is named twice; a wrestler takes one slot only");
        plan.setup.MatchWrestlerId[slot] = row->ID;
        // slotNames keeps the roster's spelling in slot order; loadAnnouncers reads it, so
        // wrestlers must be loaded first.
        plan.slotNames.push_back(row->WrestlerName);
        plan.source.addWrestler(toWrestlerData(*row));
    }
}

// The set-up screen's defaults: the first two announcers in name order.
void loadAnnouncers(store::Database& db, MatchPlan& plan) {
    const auto announcers = store::listAnnouncers(db);
    if (announcers.size() < 2)
        throw InputError("the roster needs at least two announcers for a match, it has " +
                         std::to_string(announcers.size()));
    // Only the first two rows are used, as play-by-play and colour, in the list's order.
    for (int which = 0; which < 2; ++which) {
        const store::AnnouncerRow& row = announcers[static_cast<std::size_t>(which)];
        // The clash test is exact text equality between a wrestler's roster name and an
        // announcer's name.
        for (const std::string& wrestler : plan.slotNames)
            if (wrestler == row.AnnouncerName)
                throw InputError("You cannot have a wrestler do commentary for a match that "
                                 "he/she is a part of. (" +
                                 inQuotes(wrestler) + " is also an announcer)");
        plan.setup.MatchAnnouncerId[static_cast<std::size_t>(which)] = row.ID;
        plan.source.addAnnouncer(row.ID, AnnouncerData{row.AnnouncerName, row.Picture});
    }
}

void loadBelt(store::Database& db, const std::string& name, MatchPlan& plan) {
    // One row per holder, each repeating the belt, so the front row's belt is the belt itself; no
    // rows means no such belt.
    const auto rows = store::beltWithHolders(db, name);
    if (rows.empty())
        throw InputError("no championship named " + inQuotes(name) + " in the roster");
    const store::BeltRow& belt = rows.front().belt;
    const std::int16_t wanted = plan.setup.isTag() ? store::kTagTeamBelt : store::kSinglesBelt;
    // Unknown types are refused before the singles/tag test, so the message names the stored type
    // instead of calling it the wrong kind.
    if (belt.Type != store::kSinglesBelt && belt.Type != store::kTagTeamBelt)
        throw InputError(inQuotes(belt.BeltName) + " has the belt type " +
                         std::to_string(belt.Type) +
                         ", which is unknown (0 is a singles title, 1 a tag-team title); it "
                         "cannot be at stake in a match");
    if (belt.Type != wanted)
        throw InputError(inQuotes(belt.BeltName) + " is a " +
                         (belt.Type == store::kTagTeamBelt ? "tag-team" : "singles") +
                         " title; it cannot be at stake in a " +
                         (plan.setup.isTag() ? "tag-team" : "singles") + " match");

    // Holders as the set-up screen reads them: "None", one name, or "A & B".
    std::string champions;
    for (const store::BeltHolderRow& row : rows) {
        // Rows of another belt or without a holder's name are skipped; holders X and Y give "X &
        // Y", a vacant belt leaves the text empty and it becomes "None".
        if (row.belt.ID != belt.ID || !row.WrestlerName)
            continue;
        if (!champions.empty())
            champions += " & ";
        champions += *row.WrestlerName;
    }
    plan.setup.MatchBeltId = belt.ID;
    plan.setup.ChampionNames = champions.empty() ? "None" : champions;
    plan.source.addBelt(belt.ID, BeltData{belt.BeltName, belt.Picture});
}

} // namespace

void RosterSource::addWrestler(WrestlerData row) {
    // The ID is read before the row is moved into the map. Adding an ID a second time replaces the
    // earlier row.
    const std::int16_t id = row.ID;
    wrestlers_.insert_or_assign(id, std::move(row));
}

void RosterSource::addBelt(std::int16_t id, BeltData row) {
    belts_.insert_or_assign(id, std::move(row));
}

void RosterSource::addAnnouncer(std::int16_t id, AnnouncerData row) {
    announcers_.insert_or_assign(id, std::move(row));
}

// Each lookup returns a copy of the stored row, or nullopt for an ID never added.
std::optional<WrestlerData> RosterSource::wrestler(std::int16_t id) {
    const auto found = wrestlers_.find(id);
    return found == wrestlers_.end() ? std::nullopt : std::optional(found->second);
}

std::optional<BeltData> RosterSource::belt(std::int16_t id) {
    const auto found = belts_.find(id);
    return found == belts_.end() ? std::nullopt : std::optional(found->second);
}

std::optional<AnnouncerData> RosterSource::announcer(std::int16_t id) {
    const auto found = announcers_.find(id);
    return found == announcers_.end() ? std::nullopt : std::optional(found->second);
}

std::filesystem::path databasePath(const SimOptions& options,
                                   const std::filesystem::path& programDir) {
    return options.db ? *options.db : store::databaseFile(programDir);
}

MatchPlan loadPlan(const SimOptions& options, const std::filesystem::path& programDir) {
    MatchPlan plan;
    // The tag flag is stored as -1 for a tag match and 0 for singles; the belt check later reads
    // it through isTag().
    plan.setup.TagMatch = options.tag ? -1 : 0;
    plan.rules = options.rules;

    // Opened outside the try because openReadOnly already turns a store failure into InputError.
    store::Database db = openReadOnly(databasePath(options, programDir));
    try {
        // An InputError thrown by the loaders is not a StoreError, so it passes through this
        // handler unchanged.
        loadWrestlers(db, options, plan);
        loadAnnouncers(db, plan);
        if (options.belt)
            loadBelt(db, *options.belt, plan);
    } catch (const store::StoreError& error) {
        throw InputError(error.what());
    }
    return plan;
}

} // namespace slamvale::sim
