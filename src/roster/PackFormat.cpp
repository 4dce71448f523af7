#include "roster/PackFormat.h"

#include "roster/PackError.h"
#include "store/Dates.h"
#include "store/NameFolding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <limits>
#include <set>

namespace slamvale::roster {

namespace {

// ---- writing

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

QJsonObject moveJson(const std::string& name, int damage, int bodyDamage, int pin, int sub) {
    return QJsonObject{{"name", q(name)},
                       {"damage", damage},
                       {"bodyDamage", bodyDamage},
                       {"pin", pin != 0},
                       {"sub", sub != 0}};
}

QJsonObject wrestlerJson(const PackWrestler& wrestler) {
    const auto& row = wrestler.row;
    QJsonArray moves;
    for (std::size_t i = 0; i < store::kMovesPerWrestler; ++i) {
        moves.append(moveJson(row.MoveName[i], row.MoveDamage[i], row.MoveSubDamage[i],
                              row.MovePin[i], row.MoveSub[i]));
    }
    return QJsonObject{
        {"name", q(row.WrestlerName)},
        {"hp", row.HP},
        {"style", row.Style},
        {"brand", q(wrestler.brand)},
        {"wins", static_cast<qint64>(row.Wins)},
        {"losses", static_cast<qint64>(row.Losses)},
        {"picture", q(row.Picture)},
        {"music", q(row.Music)},
        {"moves", moves},
        {"finisher", moveJson(row.FinisherName, row.FinisherDamage, row.FinisherSubDamage,
                              row.FinisherPin, row.FinisherSub)},
    };
}

QJsonObject beltJson(const PackBelt& belt) {
    QJsonArray holders;
    for (const auto& holder : belt.holders) {
        holders.append(q(holder));
    }
    QJsonArray history;
    for (const auto& change : belt.history) {
        history.append(QJsonObject{{"holder", q(change.holder)}, {"date", q(change.date)}});
    }
    return QJsonObject{{"name", q(belt.row.BeltName)},
                       {"type", belt.row.Type},
                       {"holders", holders},
                       {"picture", q(belt.row.Picture)},
                       {"history", history}};
}

// ---- reading

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw PackError("roster.json, " + where + ": " + what + ".");
}

QJsonValue field(const QJsonObject& object, const char* key, const std::string& where) {
    const auto value = object.value(QLatin1String(key));
    if (value.isUndefined()) {
        fail(where, std::string("\"") + key + "\" is missing");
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

std::int64_t number(const QJsonObject& object, const char* key, std::int64_t low, std::int64_t high,
                    const std::string& where) {
    const auto value = field(object, key, where);
    const double n = value.toDouble(-1.0e300);
    if (!value.isDouble() || n < static_cast<double>(low) || n > static_cast<double>(high) ||
        n != static_cast<double>(static_cast<std::int64_t>(n))) {
        fail(where, std::string("\"") + key + "\" must be a whole number from " +
                        std::to_string(low) + " to " + std::to_string(high));
    }
    return static_cast<std::int64_t>(n);
}

std::int16_t flag(const QJsonObject& object, const char* key, const std::string& where) {
    const auto value = field(object, key, where);
    if (!value.isBool()) {
        fail(where, std::string("\"") + key + "\" must be true or false");
    }
    return value.toBool() ? store::kTrue : store::kFalse;
}

QJsonArray list(const QJsonObject& object, const char* key, const std::string& where) {
    const auto value = field(object, key, where);
    if (!value.isArray()) {
        fail(where, std::string("\"") + key + "\" must be a list");
    }
    return value.toArray();
}

QJsonObject objectAt(const QJsonValue& value, const std::string& where) {
    if (!value.isObject()) {
        fail(where, "must be an object");
    }
    return value.toObject();
}

std::string checkedName(const std::string& value, int maxLength, bool trimmed,
                        const std::string& where) {
    const QString name = QString::fromStdString(value);
    if (name.trimmed().isEmpty()) {
        fail(where, "a name must not be blank");
    }
    if (trimmed && name.trimmed() != name) {
        fail(where, "the name \"" + value + "\" must not start or end with blanks");
    }
    if (value == "None") {
        fail(where, "\"None\" is not allowed as a name");
    }
    if (name.size() > maxLength) {
        fail(where, "the name \"" + value + "\" is longer than " + std::to_string(maxLength) +
                        " characters");
    }
    return value;
}

std::string name(const QJsonObject& object, int maxLength, const std::string& where) {
    return checkedName(text(object, "name", where), maxLength, true, where);
}

std::string mediaName(const QJsonObject& object, const char* key, const std::string& where) {
    const std::string value = text(object, key, where);
    if (!isSafeMediaName(value)) {
        fail(where, std::string("\"") + key + "\" must be a bare file name, not \"" + value + "\"");
    }
    return value;
}

void requireUnique(std::set<std::string>& seen, const std::string& value, const char* kind,
                   const std::string& where) {
    if (!seen.insert(foldedName(value)).second) {
        fail(where, std::string("the ") + kind + " name \"" + value + "\" appears twice");
    }
}

struct Move {
    std::string name;
    std::int16_t damage;
    std::int16_t bodyDamage;
    std::int16_t pin;
    std::int16_t sub;
};

Move readMove(const QJsonValue& value, int maxDamage, bool wrestlers, const std::string& where) {
    const auto o = objectAt(value, where);
    Move move{name(o, kMoveNameMax, where),
              static_cast<std::int16_t>(number(o, "damage", 0, maxDamage, where)),
              static_cast<std::int16_t>(number(o, "bodyDamage", 0, kMaxBodyDamage, where)),
              flag(o, "pin", where), flag(o, "sub", where)};
    if (wrestlers && move.pin != 0 && move.sub != 0) {
        fail(where, "a wrestler's move is a pin attempt or a submission, not both");
    }
    return move;
}

PackWrestler readWrestler(const QJsonValue& value, const std::set<std::string>& brands,
                          const std::string& at) {
    const auto o = objectAt(value, at);
    PackWrestler w;
    auto& row = w.row;
    row.WrestlerName = name(o, kWrestlerNameMax, at);
    const std::string where = at + " (" + row.WrestlerName + ")";
    row.HP = static_cast<std::int16_t>(number(o, "hp", 0, kMaxHp, where));
    row.Style = static_cast<std::int16_t>(number(o, "style", 0, kMaxStyle, where));
    row.Wins = static_cast<std::int32_t>(number(o, "wins", 0, store::kMaxRecordCount, where));
    row.Losses = static_cast<std::int32_t>(number(o, "losses", 0, store::kMaxRecordCount, where));
    row.Picture = mediaName(o, "picture", where);
    row.Music = mediaName(o, "music", where);
    w.brand = text(o, "brand", where);
    if (!w.brand.empty() && brands.count(foldedName(w.brand)) == 0) {
        fail(where, "the brand \"" + w.brand + "\" is not among the pack's brands");
    }
    const auto moves = list(o, "moves", where);
    if (moves.size() != store::kMovesPerWrestler) {
        fail(where, "a wrestler has exactly five moves");
    }
    for (int i = 0; i < store::kMovesPerWrestler; ++i) {
        const auto move =
            readMove(moves[i], kMaxMoveDamage, true, where + " move " + std::to_string(i + 1));
        const auto slot = static_cast<std::size_t>(i);
        row.MoveName[slot] = move.name;
        row.MoveDamage[slot] = move.damage;
        row.MoveSubDamage[slot] = move.bodyDamage;
        row.MovePin[slot] = move.pin;
        row.MoveSub[slot] = move.sub;
    }
    const auto finisher =
        readMove(field(o, "finisher", where), kMaxFinisherDamage, true, where + " finisher");
    row.FinisherName = finisher.name;
    row.FinisherDamage = finisher.damage;
    row.FinisherSubDamage = finisher.bodyDamage;
    row.FinisherPin = finisher.pin;
    row.FinisherSub = finisher.sub;
    return w;
}

PackBelt readBelt(const QJsonValue& value, const std::set<std::string>& wrestlers,
                  const std::string& at) {
    const auto o = objectAt(value, at);
    PackBelt belt;
    belt.row.BeltName = name(o, kBeltNameMax, at);
    const std::string where = at + " (" + belt.row.BeltName + ")";
    belt.row.Type = static_cast<std::int16_t>(
        number(o, "type", store::kSinglesBelt, store::kTagTeamBelt, where));
    belt.row.Picture = mediaName(o, "picture", where);
    for (const auto& holder : list(o, "holders", where)) {
        if (!holder.isString()) {
            fail(where, "a holder must be a wrestler's name");
        }
        const std::string holderName = holder.toString().toStdString();
        if (wrestlers.count(foldedName(holderName)) == 0) {
            fail(where, "the holder \"" + holderName + "\" is not among the pack's wrestlers");
        }
        belt.holders.push_back(holderName);
    }
    const auto count = belt.holders.size();
    if (belt.row.Type == store::kSinglesBelt ? count > 1 : (count != 0 && count != 2)) {
        fail(where, belt.row.Type == store::kSinglesBelt
                        ? "a singles title has at most one holder"
                        : "a tag-team title has two holders or none");
    }
    if (count == 2 && foldedName(belt.holders[0]) == foldedName(belt.holders[1])) {
        fail(where, "a tag-team title's two holders are two different wrestlers");
    }
    const auto history = list(o, "history", where);
    for (int i = 0; i < history.size(); ++i) {
        const std::string entry = where + " history entry " + std::to_string(i + 1);
        const auto h = objectAt(history[i], entry);
        PackTitleChange change{text(h, "holder", entry), text(h, "date", entry)};
        const auto length = QString::fromStdString(change.holder).size();
        if (length == 0 || length > kHolderTextMax) {
            fail(entry,
                 "the holder must be 1 to " + std::to_string(kHolderTextMax) + " characters long");
        }
        if (!store::isIsoDate(change.date)) {
            fail(entry, "\"" + change.date + "\" is not a date written as YYYY-MM-DD");
        }
        belt.history.push_back(std::move(change));
    }
    return belt;
}

} // namespace

std::string foldedName(std::string_view name) {
    return store::foldName(name); // the store's own rule, so "Zoë" in a pack is "ZOË" in the roster
}

bool isSafeMediaName(std::string_view name) {
    if (name.empty()) {
        return true;
    }
    if (name.size() > 255 || name.front() == '.' || name.front() == ' ') {
        return false;
    }
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':') {
            return false;
        }
    }
    return true;
}

std::string packJson(const Pack& pack) {
    QJsonArray brands;
    for (const auto& brand : pack.brands) {
        brands.append(q(brand));
    }
    QJsonArray wrestlers;
    for (const auto& wrestler : pack.wrestlers) {
        wrestlers.append(wrestlerJson(wrestler));
    }
    QJsonArray belts;
    for (const auto& belt : pack.belts) {
        belts.append(beltJson(belt));
    }
    QJsonArray announcers;
    for (const auto& announcer : pack.announcers) {
        announcers.append(
            QJsonObject{{"name", q(announcer.AnnouncerName)}, {"picture", q(announcer.Picture)}});
    }
    QJsonArray moves;
    for (const auto& move : pack.moves) {
        moves.append(moveJson(move.MoveName, move.MoveDamage, move.MoveSubDamage, move.MovePin,
                              move.MoveSub));
    }
    const QJsonObject root{{"format", kPackFormat},    {"brands", brands},
                           {"wrestlers", wrestlers},   {"belts", belts},
                           {"announcers", announcers}, {"moves", moves}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

Pack parsePack(std::string_view json) {
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(
        QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        fail("at character " + std::to_string(error.offset),
             "not valid JSON (" + error.errorString().toStdString() + ")");
    }
    if (!document.isObject()) {
        fail("top level", "must be an object");
    }
    const QJsonObject root = document.object();
    const auto format = root.value(QLatin1String("format"));
    if (!format.isDouble() || format.toDouble() != kPackFormat) {
        const std::string seen = format.isUndefined() ? "none"
                                 : format.isDouble()
                                     ? QString::number(format.toDouble()).toStdString()
                                     : "not a number";
        fail("\"format\"", "this game reads roster packs of format " + std::to_string(kPackFormat) +
                               ", this one is of format " + seen);
    }

    Pack pack;
    std::set<std::string> brandNames;
    const auto brands = list(root, "brands", "top level");
    for (int i = 0; i < brands.size(); ++i) {
        const std::string where = "brand " + std::to_string(i + 1);
        if (!brands[i].isString()) {
            fail(where, "must be text");
        }
        const std::string brand =
            checkedName(brands[i].toString().toStdString(), kBrandNameMax, false, where);
        requireUnique(brandNames, brand, "brand", where);
        pack.brands.push_back(brand);
    }

    std::set<std::string> wrestlerNames;
    const auto wrestlers = list(root, "wrestlers", "top level");
    for (int i = 0; i < wrestlers.size(); ++i) {
        const std::string where = "wrestler " + std::to_string(i + 1);
        pack.wrestlers.push_back(readWrestler(wrestlers[i], brandNames, where));
        requireUnique(wrestlerNames, pack.wrestlers.back().row.WrestlerName, "wrestler", where);
    }

    std::set<std::string> beltNames;
    const auto belts = list(root, "belts", "top level");
    for (int i = 0; i < belts.size(); ++i) {
        const std::string where = "belt " + std::to_string(i + 1);
        pack.belts.push_back(readBelt(belts[i], wrestlerNames, where));
        requireUnique(beltNames, pack.belts.back().row.BeltName, "belt", where);
    }

    std::set<std::string> announcerNames;
    const auto announcers = list(root, "announcers", "top level");
    for (int i = 0; i < announcers.size(); ++i) {
        const std::string where = "announcer " + std::to_string(i + 1);
        const auto o = objectAt(announcers[i], where);
        store::AnnouncerRow row;
        row.AnnouncerName = name(o, kAnnouncerNameMax, where);
        row.Picture = mediaName(o, "picture", where);
        requireUnique(announcerNames, row.AnnouncerName, "announcer", where);
        pack.announcers.push_back(row);
    }

    // The move library's names need not be unique, as in the store.
    const auto moves = list(root, "moves", "top level");
    for (int i = 0; i < moves.size(); ++i) {
        const auto move =
            readMove(moves[i], kMaxFinisherDamage, false, "library move " + std::to_string(i + 1));
        pack.moves.push_back({0, move.name, move.damage, move.bodyDamage, move.pin, move.sub});
    }
    return pack;
}

} // namespace slamvale::roster
