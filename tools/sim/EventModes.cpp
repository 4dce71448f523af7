/*
 * Implements the simulator's card and tournament commands: argument parsing, then a run inside an
 * EventStore, which is either the --db file or a temporary copy of the program folder's database.
 * Card mode reads a JSON card, resolves its names to roster ids, then saves it or resumes a stored
 * card of the same name, simulates the remaining matches and reports them as one JSON line.
 * Tournament mode draws entrants with the seeded generator, creates the tournament, then plays the
 * current card and advances the bracket until nothing more moves. It reports the rounds and can
 * write an HTML bracket page. Store and card errors are rethrown as InputError.
 */
#include "sim/EventModes.h"

#include "cards/Cards.h"
#include "cards/Tournament.h"
#include "engine/Rng.h"
#include "sim/Json.h"
#include "sim/RosterLoader.h"
#include "store/AtomicFile.h"
#include "store/Database.h"
#include "store/Dates.h"
#include "store/NameFolding.h"
#include "store/Queries.h"
#include "store/Settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace slamvale::sim {

namespace {

// 1 << 20 is 1,048,576 bytes; a larger file is refused before any of it is read.
constexpr std::uint64_t kMaxJsonBytes = 1 << 20; // a card file is a few lines

// The store a mode works in: the --db file itself, or a copy of the program
// folder's roster in a folder of its own, removed when the run ends.
class EventStore {
public:
    // With --db the file is opened for writing directly, and logs go beside it. Otherwise a fresh
    // mkdtemp folder receives a backup of the source, which is opened read-only so it is never
    // written, and that copy becomes the working store. Both the backup and the copy use the
    // source folder's password.
    EventStore(const SimOptions& options, const std::filesystem::path& programDir) {
        const std::filesystem::path source = databasePath(options, programDir);
        try {
            if (options.db) {
                db_.emplace(store::Database::open(source, password(source)));
                logs_ = source.parent_path() / "logs";
                return;
            }
            std::string pattern =
                (std::filesystem::temp_directory_path() / "slamvale-sim-XXXXXX").string();
            // mkdtemp replaces the XXXXXX in place in pattern's buffer, so afterwards pattern
            // names the folder it created.
            if (mkdtemp(pattern.data()) == nullptr)
                throw InputError("cannot make a temporary folder for the run");
            scratch_ = pattern;
            auto original = store::Database::open(source, password(source),
                                                  store::OpenMode::ReadOnly);
            original.backupTo(scratch_ / "data.mdb", password(source));
            db_.emplace(store::Database::open(scratch_ / "data.mdb", password(source)));
            logs_ = scratch_ / "logs";
        } catch (const store::StoreError& error) {
            throw InputError(error.what());
        }
    }
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;
    // The database is closed before its folder is removed. Only the scratch folder is ever
    // deleted, never a --db file, and removal errors are swallowed through ec.
    ~EventStore() {
        db_.reset();
        if (!scratch_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(scratch_, ec);
        }
    }

    store::Database& db() { return *db_; }
    // Each call takes today's date afresh.
    cards::RunPlace place() const { return {logs_, store::todayIsoDate()}; }

private:
    // The password is looked up by the folder that holds the file.
    static std::string password(const std::filesystem::path& file) {
        return store::databasePassword(file.parent_path());
    }

    std::optional<store::Database> db_;
    std::filesystem::path logs_;
    std::filesystem::path scratch_;
};

std::string inQuotes(std::string_view name) {
    return "'" + std::string(name) + "'";
}

std::int16_t wrestlerId(store::Database& db, const std::string& name) {
    const auto row = store::findWrestlerByName(db, name);
    if (!row)
        throw InputError("no wrestler named " + inQuotes(name) + " in the roster");
    return row->ID;
}

// A given "announcers" value must be an array of exactly two strings, each resolved by name, in
// that order. Without one, the first two entries of listAnnouncers are used, so a roster with
// fewer than two is refused.
std::array<std::int16_t, 2> announcers(store::Database& db, const Json* names) {
    std::array<std::int16_t, 2> ids{};
    if (names) {
        if (!names->is_array() || names->size() != 2)
            throw InputError("\"announcers\" needs two names");
        for (std::size_t i = 0; i < 2; ++i) {
            if (!(*names)[i].is_string())
                throw InputError("\"announcers\" needs two names");
            const auto row = store::findAnnouncerByName(db, (*names)[i].get<std::string>());
            if (!row)
                throw InputError("no announcer named " +
                                 inQuotes((*names)[i].get<std::string>()) + " in the roster");
            ids[i] = row->ID;
        }
        return ids;
    }
    const auto all = store::listAnnouncers(db);
    if (all.size() < 2)
        throw InputError("the roster needs two announcers");
    return {all[0].ID, all[1].ID};
}

// The belt must fit the kind of match: a tag-team belt only with `tag`, any other belt only
// without it. Tournament mode passes false, so only singles belts are accepted there.
std::int16_t beltId(store::Database& db, const std::string& name, bool tag) {
    const auto belt = store::findBeltByName(db, name);
    if (!belt)
        throw InputError("no championship named " + inQuotes(name) + " in the roster");
    if ((belt->Type == store::kTagTeamBelt) != tag)
        throw InputError(inQuotes(belt->BeltName) + (tag ? " is not a tag-team championship"
                                                         : " is a tag-team championship"));
    return belt->ID;
}

// Existence and size are checked before reading. The whole file is read as bytes, and a parse
// failure becomes an InputError that names the file.
Json readJsonFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw InputError("cannot read the card '" + file.string() + "': no such file");
    if (std::filesystem::file_size(file, ec) > kMaxJsonBytes)
        throw InputError("the card '" + file.string() + "' is too large to be a card");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::exception&) {
        throw InputError("the card '" + file.string() + "' is not valid JSON");
    }
}

// Expects an object {"name": string, "matches": [...]}. In each match "tag" takes four names and
// wins over "wrestlers", which takes two; "announcers", "belt" and "rules" are optional. Names are
// resolved against the open store, so a card's errors depend on that roster. For example, a third
// match with no names reports "match 3", because two matches are already in card.matches.
cards::Card cardFromJson(store::Database& db, const Json& json) {
    if (!json.is_object() || !json.contains("name") || !json["name"].is_string() ||
        !json.contains("matches") || !json["matches"].is_array())
        throw InputError("a card file needs \"name\" and \"matches\" (see --help)");
    cards::Card card;
    card.name = json["name"].get<std::string>();
    for (const Json& m : json["matches"]) {
        if (!m.is_object())
            throw InputError("each of \"matches\" is an object (see --help)");
        cards::CardMatch match;
        const bool tag = m.contains("tag");
        const Json* who = tag ? &m["tag"] : m.contains("wrestlers") ? &m["wrestlers"] : nullptr;
        const std::size_t wanted = tag ? 4 : 2;
        if (!who || !who->is_array() || who->size() != wanted)
            throw InputError("match " + std::to_string(card.matches.size() + 1) +
                             " needs \"wrestlers\" (two names) or \"tag\" (four)");
        match.setup.TagMatch = tag ? -1 : 0;
        for (std::size_t slot = 0; slot < wanted; ++slot) {
            if (!(*who)[slot].is_string())
                throw InputError("a wrestler is named by a string");
            match.setup.MatchWrestlerId[slot] = wrestlerId(db, (*who)[slot].get<std::string>());
            // Compares resolved ids, so two different strings that find the same wrestler are
            // refused as well.
            for (std::size_t earlier = 0; earlier < slot; ++earlier)
                if (match.setup.MatchWrestlerId[earlier] == match.setup.MatchWrestlerId[slot])
                    throw InputError(inQuotes((*who)[slot].get<std::string>()) +
                                     " is named twice in one match");
        }
        match.setup.MatchAnnouncerId =
            announcers(db, m.contains("announcers") ? &m["announcers"] : nullptr);
        if (m.contains("belt")) {
            if (!m["belt"].is_string())
                throw InputError("\"belt\" is a championship's name");
            match.setup.MatchBeltId = beltId(db, m["belt"].get<std::string>(), tag);
        }
        if (m.contains("rules")) {
            if (!m["rules"].is_string())
                throw InputError("\"rules\" is a list such as \"pin,sub\"");
            match.rules = parseRules(m["rules"].get<std::string>());
        }
        card.matches.push_back(std::move(match));
    }
    return card;
}

// The fields depend on the state. Only Done carries results and only CannotRun carries a problem;
// text goes through validUtf8 so the JSON line stays valid.
Json matchJson(const cards::CardMatch& m, std::size_t number) {
    Json json;
    json["number"] = number;
    switch (m.state) {
    case cards::MatchState::Done:
        json["state"] = "done";
        json["winners"] = validUtf8(m.winners);
        json["losers"] = validUtf8(m.losers);
        json["method"] = std::string(methodText(m.method));
        json["time"] = m.length;
        json["title"] = validUtf8(m.titleChange);
        json["log"] = validUtf8(m.logFile);
        break;
    case cards::MatchState::CannotRun:
        json["state"] = "cannot run";
        json["problem"] = validUtf8(m.problem);
        break;
    case cards::MatchState::Waiting:
        json["state"] = "waiting";
        break;
    }
    return json;
}

// Exact name comparison, and only cards outside any tournament (tournamentId 0) count; the first
// match wins.
std::optional<std::int64_t> cardNamed(store::Database& db, const std::string& name) {
    for (const auto& summary : cards::listCards(db))
        if (summary.name == name && summary.tournamentId == 0)
            return summary.id;
    return std::nullopt;
}

// The base uses the seed modulo 10^9; for example, seed 1234567890123 gives "Tournament
// 567890123". If a folded name is taken, " (2)", " (3)" and so on are tried until one is free.
std::string freeTournamentName(store::Database& db, std::uint64_t seed) {
    const std::string base = "Tournament " + std::to_string(seed % 1'000'000'000);
    const auto list = cards::listTournaments(db);
    for (int copy = 1;; ++copy) {
        const std::string name = copy == 1 ? base : base + " (" + std::to_string(copy) + ")";
        bool taken = false;
        for (const auto& t : list)
            taken = taken || store::foldName(t.name) == store::foldName(name);
        if (!taken)
            return name;
    }
}

} // namespace

// args.front() is the command word, and anything but "card" is parsed as a tournament. --help
// returns at once, but arguments before it have already been checked. For card, the one argument
// that does not start with '-' is the card file. Options take either "--x=value" or "--x value".
ParsedCommand parseEventArguments(std::span<const std::string> args) {
    ParsedCommand parsed;
    const bool card = args.front() == "card";
    parsed.command = card ? Command::Card : Command::Tournament;
    std::vector<std::string> seen;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "--help" || arg == "-h") {
            parsed.command = Command::Help;
            return parsed;
        }
        if (card && !arg.empty() && arg[0] != '-') {
            if (parsed.options.cardFile)
                throw InputError("unexpected argument '" + arg + "' (see --help)");
            parsed.options.cardFile = std::filesystem::path(arg);
            continue;
        }
        std::string value;
        const auto equals = arg.find('=');
        // Split at the first '='. A name that is not valid for this command is not checked here,
        // but reaches the final else and is refused there.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        } else {
            // In the separate form only a known option consumes the next argument; anything else
            // is reported as an unknown option if it starts with '-', otherwise as an unexpected
            // argument.
            const bool known = arg == "--db" || arg == "--seed" ||
                               (!card && (arg == "--entrants" || arg == "--html" ||
                                          arg == "--rules" || arg == "--belt"));
            if (!known)
                throw InputError(arg.rfind("-", 0) == 0
                                     ? "unknown option '" + arg + "' (see --help)"
                                     : "unexpected argument '" + arg + "' (see --help)");
            if (i + 1 >= args.size())
                throw InputError("the option '" + arg + "' needs a value (see --help)");
            value = args[++i];
        }
        // Duplicates are caught by name after splitting, so "--seed=1 --seed 2" is refused.
        for (const std::string& earlier : seen)
            if (earlier == arg)
                throw InputError(arg + " is given twice");
        seen.push_back(arg);
        if (arg == "--db") {
            if (value.empty())
                throw InputError("--db needs a file name");
            parsed.options.db = std::filesystem::path(value);
        } else if (arg == "--seed") {
            // stoull alone would accept "12x" as 12 and would wrap "-1". Requiring the whole
            // string to be used and no leading sign refuses both: "12x" uses 2 of its 3
            // characters.
            std::size_t used = 0;
            try {
                parsed.options.seed = std::stoull(value, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0 || used != value.size() || value[0] == '-' || value[0] == '+')
                throw InputError("--seed needs a whole number, not '" + value + "'");
        } else if (!card && arg == "--entrants") {
            // Only these exact strings are accepted, so "08" or "4.0" is refused.
            if (value != "4" && value != "8" && value != "16")
                throw InputError("--entrants is 4, 8 or 16");
            parsed.options.entrants = static_cast<unsigned>(std::stoul(value));
        } else if (!card && arg == "--html") {
            if (value.empty())
                throw InputError("--html needs a file name");
            parsed.options.html = std::filesystem::path(value);
        } else if (!card && arg == "--rules") {
            parsed.options.rules = parseRules(value);
        } else if (!card && arg == "--belt") {
            if (value.empty())
                throw InputError("--belt needs a championship name");
            parsed.options.belt = value;
        } else {
            throw InputError("unknown option '" + arg + "' (see --help)");
        }
    }
    if (card && !parsed.options.cardFile)
        throw InputError("card needs a card file: slamvale-sim card FILE.json");
    if (!card && !parsed.options.entrants)
        throw InputError("--entrants is missing: 4, 8 or 16");
    return parsed;
}

// The JSON is read and checked for syntax before the store is opened, so a bad file fails without
// a copy being made; names are then resolved in the store. When resumed, the stored card replaces
// the file's content entirely, and the file's matches serve only as a check.
std::string runCardMode(const SimOptions& options, const std::filesystem::path& programDir,
                        std::uint64_t seed) {
    const Json file = readJsonFile(*options.cardFile);
    EventStore where(options, programDir);
    store::Database& db = where.db();
    cards::Card card = cardFromJson(db, file);
    // A card of that name already in the store is resumed where it stopped.
    bool resumed = false;
    if (const auto id = cardNamed(db, card.name)) {
        card = cards::loadCard(db, *id);
        resumed = true;
    } else {
        try {
            cards::saveCard(db, card);
        } catch (const cards::CardError& error) {
            throw InputError(error.what());
        }
    }
    SeededRng rng(seed);
    // Each result is stored back into card, so later matches see the earlier ones. One generator
    // serves the whole run, so the same seed and store give the same results.
    for (std::size_t i = card.nextMatch(); i < card.matches.size(); ++i)
        card.matches[i] = cards::simulateMatch(db, card, i, rng, where.place());
    // Reloaded so that the report shows what the store holds.
    card = cards::loadCard(db, card.id);

    Json json;
    json["card"] = validUtf8(card.name);
    json["seed"] = seed;
    json["resumed"] = resumed;
    Json matches = Json::array();
    for (std::size_t i = 0; i < card.matches.size(); ++i)
        matches.push_back(matchJson(card.matches[i], i + 1));
    json["matches"] = matches;
    return jsonLine(json) + "\n";
}

// The page's folder is checked before the store is opened or any match runs; a bare file name
// means the current folder.
std::string runTournamentMode(const SimOptions& options, const std::filesystem::path& programDir,
                              std::uint64_t seed) {
    if (options.html) {
        const std::filesystem::path folder =
            options.html->has_parent_path() ? options.html->parent_path() : ".";
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec))
            throw InputError("cannot write the page '" + options.html->string() +
                             "': the folder '" + folder.string() + "' does not exist");
    }
    EventStore where(options, programDir);
    store::Database& db = where.db();
    const auto roster = store::listWrestlers(db);
    const std::size_t size = *options.entrants;
    if (roster.size() < size)
        throw InputError("the roster has " + std::to_string(roster.size()) +
                         " wrestlers, too few for " + std::to_string(size) + " entrants");

    SeededRng rng(seed);
    cards::TournamentPlan plan;
    plan.name = freeTournamentName(db, seed);
    plan.size = static_cast<int>(size);
    // The entrants drawn from the whole roster (in name order), one roll each.
    std::vector<std::int16_t> ids;
    for (const auto& w : roster)
        ids.push_back(w.ID);
    // A partial Fisher-Yates draw: entrant i is swapped in from ids[i] onward, so no wrestler is
    // drawn twice. With 10 wrestlers and 4 entrants the rolls have bounds 10, 9, 8 and 7.
    for (std::size_t i = 0; i < size; ++i) {
        const auto j = i + static_cast<std::size_t>(rng.below(static_cast<int>(ids.size() - i)));
        std::swap(ids[i], ids[j]);
        plan.entrants.push_back(cards::Entrant{{ids[i], 0}, ""});
    }
    plan.announcers = announcers(db, nullptr);
    plan.rules = options.rules;
    // The belt is checked as a singles championship.
    if (options.belt)
        plan.beltId = beltId(db, *options.belt, false);

    const cards::RunPlace place = where.place();
    std::int64_t id = 0;
    try {
        id = cards::createTournament(db, plan, rng, place.todayIso);
    } catch (const cards::CardError& error) {
        throw InputError(error.what());
    }
    cards::Bracket bracket = cards::loadBracket(db, id);
    // Plays the rest of the current card, then advances. The loop ends when no card is current (id
    // 0), or when advance returns the same card, which stops an endless loop when a match cannot
    // run.
    while (bracket.currentCardId != 0) {
        const cards::Card card = cards::loadCard(db, bracket.currentCardId);
        for (std::size_t i = card.nextMatch(); i < card.matches.size(); ++i)
            cards::simulateMatch(db, card, i, rng, place);
        const cards::Bracket next = cards::advance(db, id, place);
        if (next.currentCardId == bracket.currentCardId)
            break; // nothing more can run
        bracket = next;
    }

    Json json;
    json["tournament"] = validUtf8(bracket.name);
    json["entrants"] = size;
    json["seed"] = seed;
    json["rules"] = rulesText(options.rules);
    json["belt"] = validUtf8(bracket.beltName);
    Json rounds = Json::array();
    // The round count goes to roundName, so each round's name depends on the depth of the whole
    // bracket.
    const int count = static_cast<int>(bracket.rounds.size());
    for (const auto& round : bracket.rounds) {
        Json r;
        r["name"] = round.empty() ? "" : cards::roundName(round.front().round, count);
        Json matches = Json::array();
        for (const auto& m : round) {
            Json match;
            match["a"] = m.a ? validUtf8(m.a->name) : "";
            match["b"] = m.b ? validUtf8(m.b->name) : "";
            // A negative winner means undecided; 0 picks side a, and any other value picks side b.
            match["winner"] = m.winner < 0 ? "" : validUtf8((m.winner == 0 ? m.a : m.b)->name);
            match["method"] = m.state == cards::MatchState::Done
                                  ? std::string(methodText(m.method))
                                  : std::string();
            match["time"] = m.length;
            if (m.state == cards::MatchState::CannotRun)
                match["problem"] = validUtf8(m.problem);
            matches.push_back(match);
        }
        r["matches"] = matches;
        rounds.push_back(r);
    }
    json["rounds"] = rounds;
    json["champion"] = bracket.champion ? validUtf8(bracket.champion->name) : "";
    // Written last, and atomically, after the JSON is built. With --db the tournament is already
    // saved in the store even if the page fails.
    if (options.html) {
        try {
            store::writeFileAtomically(*options.html, cards::bracketHtml(bracket));
        } catch (const store::FileWriteError& error) {
            throw InputError("cannot write the page '" + options.html->string() +
                             "': " + error.reason() + "; nothing was written");
        }
    }
    return jsonLine(json) + "\n";
}

} // namespace slamvale::sim
