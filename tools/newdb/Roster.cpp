/*
 * Turns the starter roster's JSON into a Roster and writes that Roster into a database.
 * parseRoster reads the lists in a fixed order: brands, then wrestlers checked against the brands,
 * then belts checked against the wrestlers, then announcers and the move library. Each value
 * passes through a small reader that throws RosterError through fail, with a path such as
 * "wrestlers[2] (Ace)", at the first bad value. Names are compared case-folded, both for
 * uniqueness and for cross-references. writeRoster inserts rows in that same order and maps folded
 * names to the IDs that the insert calls return, so text references become IDs.
 */
#include "newdb/Roster.h"

#include "store/Dates.h"
#include "store/Queries.h"
#include "store/Startup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <map>
#include <set>

namespace slamvale::newdb {

namespace {

// Field limits of the tables, as the editors keep them.
constexpr int kWrestlerNameMax = 22;
constexpr int kMoveNameMax = 28;
constexpr int kBrandNameMax = 20;
constexpr int kBeltNameMax = 23;
constexpr int kAnnouncerNameMax = 25;
constexpr int kHolderTextMax = 50;
// These maxima are the inclusive upper bounds given to number(); the lower bound is always 0.
constexpr int kMaxHp = 60;
constexpr int kMaxStyle = 4;
constexpr int kMaxMoveDamage = 5;
constexpr int kMaxFinisherDamage = 15;
constexpr int kMaxBodyDamage = 5;

// Always throws, so the message reads like "starter roster, wrestlers[3] (Ace): missing \"hp\"".
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw RosterError("starter roster, " + where + ": " + what);
}

// Only an absent key counts as missing. A JSON null is returned and left for the caller's type
// check to reject.
QJsonValue field(const QJsonObject& object, const char* key, const std::string& where) {
    const auto value = object.value(QLatin1String(key));
    if (value.isUndefined()) {
        fail(where, std::string("missing \"") + key + "\"");
    }
    return value;
}

std::string text(const QJsonObject& object, const char* key, const std::string& where) {
    const auto value = field(object, key, where);
    if (!value.isString()) {
        fail(where, std::string("\"") + key + "\" must be text");
    }
    return value.toString().toStdString();
}

std::int16_t number(const QJsonObject& object, const char* key, int low, int high,
                    const std::string& where) {
    const auto value = field(object, key, where);
    // The default only matters for non-numbers, which isDouble already rejects. The cast
    // comparison rejects fractions: 2.5 becomes 2, which differs, so it fails, and 61 fails for hp
    // because it is above 60.
    const double n = value.toDouble(-1.0e9);
    if (!value.isDouble() || n != static_cast<int>(n) || n < low || n > high) {
        fail(where, std::string("\"") + key + "\" must be a whole number from " +
                        std::to_string(low) + " to " + std::to_string(high));
    }
    return static_cast<std::int16_t>(n);
}

// Wins and losses may go up to 99999, which is past the int16 range (32767), so they are read as
// int32.
std::int32_t bigNumber(const QJsonObject& object, const char* key, const std::string& where) {
    const auto value = field(object, key, where);
    const double n = value.toDouble(-1.0);
    if (!value.isDouble() || n != static_cast<int>(n) || n < 0 || n > 99999) {
        fail(where, std::string("\"") + key + "\" must be a whole number from 0 to 99999");
    }
    return static_cast<std::int32_t>(n);
}

std::int16_t flag(const QJsonObject& object, const char* key, const std::string& where) {
    const auto value = field(object, key, where);
    if (!value.isBool()) {
        fail(where, std::string("\"") + key + "\" must be true or false");
    }
    // JSON booleans are mapped to the store's own kTrue and kFalse constants rather than to a bare
    // 1 or 0.
    return value.toBool() ? store::kTrue : store::kFalse;
}

QJsonArray array(const QJsonObject& object, const char* key, const std::string& where) {
    const auto value = field(object, key, where);
    if (!value.isArray()) {
        fail(where, std::string("\"") + key + "\" must be a list");
    }
    return value.toArray();
}

QJsonObject object(const QJsonValue& value, const std::string& where) {
    if (!value.isObject()) {
        fail(where, "must be an object");
    }
    return value.toObject();
}

// Rejects empty, all-blank and padded names (" Ace" and "Ace " fail), the exact text "None", and
// any name longer than maxLength. Length is counted in UTF-16 units via QString::size.
std::string name(const QJsonObject& object, int maxLength, const std::string& where) {
    const std::string value = text(object, "name", where);
    const QString q = QString::fromStdString(value);
    if (q.trimmed().isEmpty() || q.trimmed() != q) {
        fail(where, "a name must not be blank or start or end with blanks");
    }
    if (value == "None") {
        fail(where, "\"None\" is not allowed as a name");
    }
    if (q.size() > maxLength) {
        fail(where, "the name \"" + value + "\" is longer than " + std::to_string(maxLength) +
                        " characters");
    }
    return value;
}

std::string mediaName(const QJsonObject& object, const char* key, const char* extension,
                      const std::string& where) {
    const std::string value = text(object, key, where);
    // An empty string means no file and is accepted without further checks.
    if (value.empty()) {
        return value;
    }
    // The name counts as bare only when store::mediaFile yields a path for it. The extension check
    // is case-sensitive, so "ace.JPG" fails for ".jpg".
    const bool bare = store::mediaFile("/", "x", value).has_value();
    if (!bare || !QString::fromStdString(value).endsWith(QLatin1String(extension))) {
        fail(where, std::string("\"") + key + "\" must be a bare file name ending in " + extension);
    }
    return value;
}

// The case-folded form is the key for every uniqueness set and ID map, so "Raw" and "RAW" are
// treated as one name.
std::string folded(const std::string& value) {
    return QString::fromStdString(value).toCaseFolded().toStdString();
}

// Names the editors keep unique (ignoring case) must be unique here too.
void requireUnique(std::set<std::string>& seen, const std::string& value,
                   const std::string& where) {
    // set::insert reports false in .second when the folded name was already there, which marks the
    // second use as a duplicate.
    if (!seen.insert(folded(value)).second) {
        fail(where, "the name \"" + value + "\" appears twice");
    }
}

// Holds one move while it is being read. The same shape serves wrestler moves, finishers and
// library moves.
struct Move {
    std::string name;
    std::int16_t damage;
    std::int16_t bodyDamage;
    std::int16_t pin;
    std::int16_t sub;
};

Move readMove(const QJsonValue& value, int maxDamage, bool pinOrSub, const std::string& where) {
    const auto o = object(value, where);
    // Braced initialisation evaluates left to right, so fields are checked in the order name,
    // damage, bodyDamage, pin, sub, and the first bad one is the one reported.
    Move move{name(o, kMoveNameMax, where), number(o, "damage", 0, maxDamage, where),
              number(o, "bodyDamage", 0, kMaxBodyDamage, where), flag(o, "pin", where),
              flag(o, "sub", where)};
    // Only wrestler moves and finishers pass true here. Library moves may be both a pin and a
    // submission.
    if (pinOrSub && move.pin != 0 && move.sub != 0) {
        fail(where, "a wrestler's move is a pin attempt or a submission, not both");
    }
    return move;
}

std::vector<std::string> readBrands(const QJsonObject& root) {
    std::vector<std::string> brands;
    std::set<std::string> seen;
    const auto list = array(root, "brands", "top level");
    for (int i = 0; i < list.size(); ++i) {
        const std::string where = "brands[" + std::to_string(i) + "]";
        if (!list[i].isString()) {
            fail(where, "must be text");
        }
        const std::string brand = list[i].toString().toStdString();
        // Brands have their own test. An all-blank name, "None" or more than 20 characters fails,
        // but padding around a name is not checked as it is in name().
        if (QString::fromStdString(brand).trimmed().isEmpty() || brand == "None" ||
            QString::fromStdString(brand).size() > kBrandNameMax) {
            fail(where, "\"" + brand + "\" is not a usable brand name");
        }
        requireUnique(seen, brand, where);
        brands.push_back(brand);
    }
    return brands;
}

RosterWrestler readWrestler(const QJsonValue& value, const std::set<std::string>& brands,
                            const std::string& at) {
    const auto o = object(value, at);
    RosterWrestler w;
    auto& row = w.row;
    row.WrestlerName = name(o, kWrestlerNameMax, at);
    // The location is built after the name is read, so every later message names the wrestler.
    const std::string where = at + " (" + row.WrestlerName + ")";
    row.HP = number(o, "hp", 0, kMaxHp, where);
    row.Style = number(o, "style", 0, kMaxStyle, where);
    row.Wins = bigNumber(o, "wins", where);
    row.Losses = bigNumber(o, "losses", where);
    row.Picture = mediaName(o, "picture", ".jpg", where);
    row.Music = mediaName(o, "music", ".mp3", where);
    w.brand = text(o, "brand", where);
    // An empty brand means none. Otherwise the brand must match a listed brand ignoring case, and
    // it is kept as text until writeRoster swaps it for an ID.
    if (!w.brand.empty() && brands.count(folded(w.brand)) == 0) {
        fail(where, "the brand \"" + w.brand + "\" is not in the brand list");
    }
    const auto moves = array(o, "moves", where);
    // The list must have exactly store::kMovesPerWrestler entries; each one fills the slot at its
    // own index.
    if (moves.size() != store::kMovesPerWrestler) {
        fail(where, "needs exactly five moves");
    }
    for (int i = 0; i < store::kMovesPerWrestler; ++i) {
        const auto move =
            readMove(moves[i], kMaxMoveDamage, true, where + ".moves[" + std::to_string(i) + "]");
        const auto slot = static_cast<std::size_t>(i);
        row.MoveName[slot] = move.name;
        row.MoveDamage[slot] = move.damage;
        row.MoveSubDamage[slot] = move.bodyDamage;
        row.MovePin[slot] = move.pin;
        row.MoveSub[slot] = move.sub;
    }
    const auto finisher =
        readMove(field(o, "finisher", where), kMaxFinisherDamage, true, where + ".finisher");
    row.FinisherName = finisher.name;
    row.FinisherDamage = finisher.damage;
    row.FinisherSubDamage = finisher.bodyDamage;
    row.FinisherPin = finisher.pin;
    row.FinisherSub = finisher.sub;
    return w;
}

RosterBelt readBelt(const QJsonValue& value, const std::set<std::string>& wrestlers,
                    const std::string& at) {
    const auto o = object(value, at);
    RosterBelt belt;
    belt.row.BeltName = name(o, kBeltNameMax, at);
    const std::string where = at + " (" + belt.row.BeltName + ")";
    // The type must lie from kSinglesBelt to kTagTeamBelt; any type other than kSinglesBelt
    // follows the tag-team holder rule below.
    belt.row.Type = number(o, "type", store::kSinglesBelt, store::kTagTeamBelt, where);
    belt.row.Picture = mediaName(o, "picture", ".jpg", where);
    for (const auto& holder : array(o, "holders", where)) {
        const std::string holderName = holder.toString().toStdString();
        // Holders must be text naming a wrestler already read, matched ignoring case. They are
        // stored as written.
        if (!holder.isString() || wrestlers.count(folded(holderName)) == 0) {
            fail(where, "the holder \"" + holderName + "\" is not a wrestler of the roster");
        }
        belt.holders.push_back(holderName);
    }
    const auto count = belt.holders.size();
    // Singles belts take 0 or 1 holders, tag-team belts take 0 or 2. A tag-team belt with one
    // holder, or a singles belt with two, fails.
    if (belt.row.Type == store::kSinglesBelt ? count > 1 : (count != 0 && count != 2)) {
        fail(where, belt.row.Type == store::kSinglesBelt
                        ? "a singles title has at most one holder"
                        : "a tag-team title has two holders or none");
    }
    const auto history = array(o, "history", where);
    for (int i = 0; i < history.size(); ++i) {
        const std::string entry = where + ".history[" + std::to_string(i) + "]";
        const auto h = object(history[i], entry);
        // History holders are free text, 1 to 50 characters, and are not checked against the
        // wrestlers. Dates must pass store::isIsoDate.
        RosterTitleChange change{text(h, "holder", entry), text(h, "date", entry)};
        if (change.holder.empty() ||
            QString::fromStdString(change.holder).size() > kHolderTextMax) {
            fail(entry, "the holder text must hold 1 to 50 characters");
        }
        if (!store::isIsoDate(change.date)) {
            fail(entry, "\"" + change.date + "\" is not a date written as YYYY-MM-DD");
        }
        belt.history.push_back(change);
    }
    return belt;
}

void requireAtLeast(std::size_t count, std::size_t minimum, const char* what) {
    if (count < minimum) {
        fail("top level", "needs at least " + std::to_string(minimum) + " " + what);
    }
}

} // namespace

// The lists are read in dependency order: brands, wrestlers, belts, announcers, moves. An error
// inside an entry is reported before a list that is too short, because the minimums are checked
// last.
Roster parseRoster(std::string_view json) {
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(
        QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        // A syntax error is reported with the character offset that QJsonParseError gives.
        fail("at character " + std::to_string(error.offset), error.errorString().toStdString());
    }
    if (!document.isObject()) {
        fail("top level", "must be an object");
    }
    const QJsonObject root = document.object();

    Roster roster;
    roster.brands = readBrands(root);
    const std::set<std::string> brandSet = [&] {
        std::set<std::string> set;
        for (const auto& b : roster.brands) {
            set.insert(folded(b));
        }
        return set;
    }();

    std::set<std::string> wrestlerNames;
    const auto wrestlers = array(root, "wrestlers", "top level");
    for (int i = 0; i < wrestlers.size(); ++i) {
        const std::string where = "wrestlers[" + std::to_string(i) + "]";
        roster.wrestlers.push_back(readWrestler(wrestlers[i], brandSet, where));
        // Uniqueness is checked after the wrestler is fully read, so a bad field in a duplicate
        // entry is reported before the duplicate name.
        requireUnique(wrestlerNames, roster.wrestlers.back().row.WrestlerName, where);
    }

    std::set<std::string> beltNames;
    const auto belts = array(root, "belts", "top level");
    for (int i = 0; i < belts.size(); ++i) {
        const std::string where = "belts[" + std::to_string(i) + "]";
        // Belts see only the wrestlers gathered above, so a holder must be listed under
        // "wrestlers".
        roster.belts.push_back(readBelt(belts[i], wrestlerNames, where));
        requireUnique(beltNames, roster.belts.back().row.BeltName, where);
    }

    std::set<std::string> announcerNames;
    const auto announcers = array(root, "announcers", "top level");
    for (int i = 0; i < announcers.size(); ++i) {
        const std::string where = "announcers[" + std::to_string(i) + "]";
        const auto o = object(announcers[i], where);
        store::AnnouncerRow row;
        row.AnnouncerName = name(o, kAnnouncerNameMax, where);
        row.Picture = mediaName(o, "picture", ".jpg", where);
        requireUnique(announcerNames, row.AnnouncerName, where);
        roster.announcers.push_back(row);
    }

    const auto moves = array(root, "moves", "top level");
    // Library moves get no uniqueness check, and their damage may go up to the finisher ceiling of
    // 15.
    for (int i = 0; i < moves.size(); ++i) {
        const auto move =
            readMove(moves[i], kMaxFinisherDamage, false, "moves[" + std::to_string(i) + "]");
        roster.moves.push_back({0, move.name, move.damage, move.bodyDamage, move.pin, move.sub});
    }

    // The least the editors let a roster shrink to.
    requireAtLeast(roster.brands.size(), 1, "brand");
    requireAtLeast(roster.wrestlers.size(), 2, "wrestlers");
    requireAtLeast(roster.belts.size(), 1, "belt");
    requireAtLeast(roster.announcers.size(), 2, "announcers");
    requireAtLeast(roster.moves.size(), 1, "move");
    return roster;
}

// Inserts follow the parse order, so each brand and wrestler ID exists before a row refers to it.
// commit is reached only after every insert has returned.
void writeRoster(store::Database& db, const Roster& roster) {
    store::Transaction transaction(db);

    std::map<std::string, std::int16_t> brandIds;
    for (const auto& brand : roster.brands) {
        // The map keeps whatever ID insertBrand returns, keyed by the folded name, so wrestlers
        // can look up their brand ignoring case.
        brandIds[folded(brand)] = store::insertBrand(db, {0, brand});
    }

    std::map<std::string, std::int16_t> wrestlerIds;
    for (const auto& wrestler : roster.wrestlers) {
        auto row = wrestler.row;
        // Brand 0 stands for no brand. at() could only throw for a brand that parseRoster would
        // have refused.
        row.Brand = wrestler.brand.empty() ? 0 : brandIds.at(folded(wrestler.brand));
        wrestlerIds[folded(row.WrestlerName)] = store::insertWrestler(db, row);
    }

    for (const auto& belt : roster.belts) {
        auto row = belt.row;
        // A missing holder becomes ID 0, so a vacant belt gets 0 in both slots and a singles belt
        // gets 0 in Holder2.
        row.Holder1 = belt.holders.size() > 0 ? wrestlerIds.at(folded(belt.holders[0])) : 0;
        row.Holder2 = belt.holders.size() > 1 ? wrestlerIds.at(folded(belt.holders[1])) : 0;
        const auto beltId = store::insertBelt(db, row);
        for (const auto& change : belt.history) {
            // Each history row is tied to the ID just returned for its belt.
            store::insertTitleHistory(db, {0, beltId, change.holder, change.date});
        }
    }

    for (const auto& announcer : roster.announcers) {
        store::insertAnnouncer(db, announcer);
    }
    for (const auto& move : roster.moves) {
        store::insertMove(db, move);
    }
    transaction.commit();
}

} // namespace slamvale::newdb
