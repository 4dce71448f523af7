/*
 * Checks, writes and reads roster.json, the text form of a roster pack. PackRules checks each
 * record against the game's limits and remembers the names it has seen. PackWriter and the reader
 * both send every record through PackRules, so the writer refuses what the reader would refuse.
 * PackWriter streams the JSON table by table in a fixed order and leaves each belt's history list
 * open for the title changes written after it. readPack drives nlohmann's SAX parser over a
 * byte-bounded stream in one or more passes, handing checked records to a PackVisitor while
 * capping token length, record size, table length and history count, and spooling belt histories
 * to a temporary file.
 */
#include "roster/PackFormat.h"

#include "roster/PackError.h"
#include "store/Dates.h"
#include "store/NameFolding.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <array>
#include <cstdio>
#include <istream>
#include <limits>
#include <optional>
#include <sstream>

namespace slamvale::roster {

namespace {

// Decodes the UTF-8 sequence that starts at byte i into code and returns its length in bytes, or 0
// if it is malformed; i must be below text.size(). Example: the bytes C3 A9 give lead length 2 and
// code 0x03, then (0x03 << 6) | 0x29 = 0xE9, and the function returns 2.
std::size_t utf8Sequence(std::string_view text, std::size_t i, char32_t& code) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        code = c;
        return 1;
    }
    // One sequence, checked whole: its length, its continuation bytes, and
    // no overlong form, surrogate or value past U+10FFFF.
    const std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4
                               : c >= 0xE0 && c <= 0xEF ? 3
                               : c >= 0xC2 && c <= 0xDF ? 2
                                                        : 0;
    // The lead byte's payload bits. When the lead is refused (length 0), code still gets a value,
    // but the 0 return tells callers to ignore it.
    code = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    // The length is checked against the text before any continuation byte is read, so a sequence
    // cut short at the end is refused instead of read past the end.
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        valid = (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3F);
    }
    // Leads C0, C1 and F5..FF already gave length 0, which rules out two-byte overlongs and most
    // out-of-range values. This step catches the rest: E0 80 80 decodes to 0, which is below 0x800
    // and refused, and F4 90 80 80 decodes to 0x110000, which is past U+10FFFF.
    valid = valid && !(length == 3 && code < 0x800) && !(length == 4 && code < 0x10000) &&
            !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
    return valid ? length : 0;
}


// Every message names the file and the place. For example, fail("brand 2", "must be text") throws
// "roster.json, brand 2: must be text."
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw PackError("roster.json, " + where + ": " + what + ".");
}

// ---- checking one record


const PackJson& field(const PackJson& object, const char* key, const std::string& where) {
    // Callers check first that the record is an object; a missing key is a fault, never a default.
    const auto it = object.find(key);
    if (it == object.end()) {
        fail(where, std::string("\"") + key + "\" is missing");
    }
    return *it;
}

// Only a JSON string is accepted; the number 3 is not turned into "3".
std::string text(const PackJson& object, const char* key, const std::string& where) {
    const auto& value = field(object, key, where);
    if (!value.is_string()) {
        fail(where, std::string("\"") + key + "\" must be text");
    }
    return value.get<std::string>();
}

// A whole number written as 3 or as 3.0, as JSON allows.
std::optional<std::int64_t> wholeNumber(const PackJson& value) {
    // An unsigned value above the int64 maximum cannot be held and is refused rather than wrapped
    // to a negative number.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(n);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    // A float counts only if it holds an exact whole value within ±9e15. That bound is below 2^53,
    // where every integer is exact, so the cast cannot overflow. So 3.0 gives 3, while 3.5 and
    // 1e300 give nothing.
    if (value.is_number_float()) {
        const double n = value.get<double>();
        if (n >= -9.0e15 && n <= 9.0e15 && n == static_cast<double>(static_cast<std::int64_t>(n))) {
            return static_cast<std::int64_t>(n);
        }
    }
    return std::nullopt;
}

// The range is inclusive at both ends. With low 0 and high 100, the value 100 passes and 101 or -1
// fail; the text "5" also fails, because wholeNumber refuses strings.
std::int64_t number(const PackJson& object, const char* key, std::int64_t low, std::int64_t high,
                    const std::string& where) {
    const auto n = wholeNumber(field(object, key, where));
    if (!n || *n < low || *n > high) {
        fail(where, std::string("\"") + key + "\" must be a whole number from " +
                        std::to_string(low) + " to " + std::to_string(high));
    }
    return *n;
}

// Only JSON true or false is accepted, stored as the store's kTrue or kFalse; the numbers 0 and 1
// are refused.
std::int16_t flag(const PackJson& object, const char* key, const std::string& where) {
    const auto& value = field(object, key, where);
    if (!value.is_boolean()) {
        fail(where, std::string("\"") + key + "\" must be true or false");
    }
    return value.get<bool>() ? store::kTrue : store::kFalse;
}

// Returns the array itself, so callers can check its size and walk its entries.
const PackJson& list(const PackJson& object, const char* key, const std::string& where) {
    const auto& value = field(object, key, where);
    if (!value.is_array()) {
        fail(where, std::string("\"") + key + "\" must be a list");
    }
    return value;
}

void requireObject(const PackJson& value, const std::string& where) {
    if (!value.is_object()) {
        fail(where, "must be an object");
    }
}

// Walks the text one sequence at a time and stops at the first malformed one; empty text counts as
// valid.
bool isUtf8(std::string_view text) {
    char32_t code = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8Sequence(text, i, code);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

// The checks run in order. UTF-8 comes first, so the QString conversion sees valid text. Then come
// a blank name, outer blanks (only when trimmed is set), and the exact, case-sensitive word
// "None". Last, the length is measured in UTF-16 code units rather than bytes: "Zoë" is 4 bytes
// but 3 units. The value is returned unchanged.
std::string checkedName(const std::string& value, int maxLength, bool trimmed,
                        const std::string& where) {
    if (!isUtf8(value)) {
        fail(where, "the name \"" + shown(value) + "\" is not valid UTF-8 text");
    }
    const QString name = QString::fromStdString(value);
    if (name.trimmed().isEmpty()) {
        fail(where, "a name must not be blank");
    }
    if (trimmed && name.trimmed() != name) {
        fail(where, "the name \"" + shown(value) + "\" must not start or end with blanks");
    }
    if (value == "None") {
        fail(where, "\"None\" is not allowed as a name");
    }
    if (name.size() > maxLength) {
        fail(where, "the name \"" + shown(value) + "\" is longer than " +
                        std::to_string(maxLength) + " characters");
    }
    return value;
}

// The record's "name" field, always with outer blanks forbidden.
std::string name(const PackJson& object, int maxLength, const std::string& where) {
    return checkedName(text(object, "name", where), maxLength, true, where);
}

// An empty value passes, since isSafeMediaName accepts it as having no media.
std::string mediaName(const PackJson& object, const char* key, const std::string& where) {
    const std::string value = text(object, key, where);
    if (!isSafeMediaName(value)) {
        fail(where,
             std::string("\"") + key + "\" must be a bare file name, not \"" + shown(value) + "\"");
    }
    return value;
}

// Uniqueness is judged on folded names, so "zoë" after "ZOË" is refused. The first spelling stays
// in the set. A null set turns the check off.
void requireUnique(std::set<std::string>* seen, const std::string& value, const char* kind,
                   const std::string& where) {
    if (seen != nullptr && !seen->insert(foldedName(value)).second) {
        fail(where, std::string("the ") + kind + " name \"" + shown(value) + "\" appears twice");
    }
}

// The checked fields of one move, already narrowed to the store's column types.
struct Move {
    std::string name;
    std::int16_t damage;
    std::int16_t bodyDamage;
    std::int16_t pin;
    std::int16_t sub;
};

// The caller chooses the damage cap: a wrestler's five moves use kMaxMoveDamage, while finishers
// and library moves use kMaxFinisherDamage. Only with wrestlers set is a move with both pin and
// sub refused.
Move readMove(const PackJson& value, int maxDamage, bool wrestlers, const std::string& where) {
    requireObject(value, where);
    Move move{name(value, kMoveNameMax, where),
              static_cast<std::int16_t>(number(value, "damage", 0, maxDamage, where)),
              static_cast<std::int16_t>(number(value, "bodyDamage", 0, kMaxBodyDamage, where)),
              flag(value, "pin", where), flag(value, "sub", where)};
    if (wrestlers && move.pin != 0 && move.sub != 0) {
        fail(where, "a wrestler's move is a pin attempt or a submission, not both");
    }
    return move;
}

// The inverse of readMove's shape. pin and sub become JSON booleans by being nonzero.
PackJson moveJson(const std::string& name, int damage, int bodyDamage, int pin, int sub) {
    PackJson move = PackJson::object();
    move["name"] = name;
    move["damage"] = damage;
    move["bodyDamage"] = bodyDamage;
    move["pin"] = pin != 0;
    move["sub"] = sub != 0;
    return move;
}

} // namespace

std::string foldedName(std::string_view name) {
    // The store's own rule, so "Zoë" in a pack is "ZOË" in the roster; and
    // one spelling of each letter, so that "Zoë" typed with a combining
    // diaeresis is "Zoë" too.
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return store::foldName(text.normalized(QString::NormalizationForm_C).toStdString());
}

std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto byteEscape = [&](unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) {
                byteEscape(c);
            } else if (c == '\\') {
                out += "\\\\";
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = utf8Sequence(text, i, code);
        if (length == 0) {
            byteEscape(c);
            ++i;
            continue;
        }
        const bool hidden = (code >= 0x80 && code <= 0x9F) || code == 0x061C || code == 0x200E ||
                            code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
                            (code >= 0x2066 && code <= 0x2069) || code == 0x2028 ||
                            code == 0x2029;
        if (hidden) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out += kHex[(code >> shift) & 15];
            }
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

// Accepts the empty name, meaning no media. Refuses a name longer than 255 bytes, one starting
// with a dot or a space, one holding "..", and one holding a control byte, slash, backslash or
// colon, so a media name can never carry a path or a drive.
bool isSafeMediaName(std::string_view name) {
    if (name.empty()) {
        return true;
    }
    // The game shows no picture whose name holds "..", whatever else it holds.
    if (name.size() > 255 || name.front() == '.' || name.front() == ' ' ||
        name.find("..") != std::string_view::npos) {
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

// ---- PackRules

std::string PackRules::brand(const PackJson& value, const std::string& where) {
    if (!value.is_string()) {
        fail(where, "must be text");
    }
    const std::string brand = checkedName(value.get<std::string>(), kBrandNameMax, false, where);
    requireUnique(names(brands_), brand, "brand", where);
    return brand;
}

// Each field is checked in turn and the first problem throws. The wrestler's name is registered
// only after everything else passes, so a refused wrestler never takes up its name.
PackWrestler PackRules::wrestler(const PackJson& o, const std::string& at) {
    requireObject(o, at);
    PackWrestler w;
    auto& row = w.row;
    row.WrestlerName = name(o, kWrestlerNameMax, at);
    // Once the name is known, messages name the record by position and name, as in "wrestler 3
    // (Zoë)".
    const std::string where = at + " (" + shown(row.WrestlerName) + ")";
    row.HP = static_cast<std::int16_t>(number(o, "hp", 0, kMaxHp, where));
    row.Style = static_cast<std::int16_t>(number(o, "style", 0, kMaxStyle, where));
    row.Wins = static_cast<std::int32_t>(number(o, "wins", 0, store::kMaxRecordCount, where));
    row.Losses = static_cast<std::int32_t>(number(o, "losses", 0, store::kMaxRecordCount, where));
    row.Picture = mediaName(o, "picture", where);
    row.Music = mediaName(o, "music", where);
    w.brand = text(o, "brand", where);
    // An empty brand passes. A non-empty brand must already be among the brands read, which is why
    // the brands table comes before the wrestlers. brands_ holds folded names, so the lookup folds
    // too.
    if (keepNames_ && !w.brand.empty() && brands_.count(foldedName(w.brand)) == 0) {
        fail(where, "the brand \"" + shown(w.brand) + "\" is not among the pack's brands");
    }
    const auto& moves = list(o, "moves", where);
    if (moves.size() != store::kMovesPerWrestler) {
        fail(where, "a wrestler has exactly five moves");
    }
    // Move i fills column i of the row; messages number the moves from 1.
    for (std::size_t i = 0; i < store::kMovesPerWrestler; ++i) {
        const auto move =
            readMove(moves[i], kMaxMoveDamage, true, where + " move " + std::to_string(i + 1));
        row.MoveName[i] = move.name;
        row.MoveDamage[i] = move.damage;
        row.MoveSubDamage[i] = move.bodyDamage;
        row.MovePin[i] = move.pin;
        row.MoveSub[i] = move.sub;
    }
    const auto finisher =
        readMove(field(o, "finisher", where), kMaxFinisherDamage, true, where + " finisher");
    row.FinisherName = finisher.name;
    row.FinisherDamage = finisher.damage;
    row.FinisherSubDamage = finisher.bodyDamage;
    row.FinisherPin = finisher.pin;
    row.FinisherSub = finisher.sub;
    requireUnique(names(wrestlers_), row.WrestlerName, "wrestler", at);
    return w;
}

// Holders must be strings and, when keepNames_ is set, wrestlers already read. A singles title has
// 0 or 1 holder. A tag-team title has 0 or 2, who must differ once folded. The history is only
// checked to be a list here; its entries are checked one by one through titleChange. The belt's
// name is registered later, by beltDone.
PackBelt PackRules::belt(const PackJson& o, const std::string& at) {
    requireObject(o, at);
    PackBelt belt;
    belt.row.BeltName = name(o, kBeltNameMax, at);
    const std::string where = at + " (" + shown(belt.row.BeltName) + ")";
    belt.row.Type = static_cast<std::int16_t>(
        number(o, "type", store::kSinglesBelt, store::kTagTeamBelt, where));
    belt.row.Picture = mediaName(o, "picture", where);
    for (const auto& holder : list(o, "holders", where)) {
        if (!holder.is_string()) {
            fail(where, "a holder must be a wrestler's name");
        }
        const std::string holderName = holder.get<std::string>();
        if (keepNames_ && wrestlers_.count(foldedName(holderName)) == 0) {
            fail(where,
                 "the holder \"" + shown(holderName) + "\" is not among the pack's wrestlers");
        }
        belt.holders.push_back(holderName);
    }
    const auto count = belt.holders.size();
    // Examples: a singles belt with ["A", "B"] has count 2 > 1 and is refused; a tag-team belt
    // with ["A"] has count 1, which is neither 0 nor 2.
    if (belt.row.Type == store::kSinglesBelt ? count > 1 : (count != 0 && count != 2)) {
        fail(where, belt.row.Type == store::kSinglesBelt
                        ? "a singles title has at most one holder"
                        : "a tag-team title has two holders or none");
    }
    if (count == 2 && foldedName(belt.holders[0]) == foldedName(belt.holders[1])) {
        fail(where, "a tag-team title's two holders are two different wrestlers");
    }
    list(o, "history", where);
    return belt;
}

// The holder is free text of 1 to kHolderTextMax UTF-16 units and need not be a known wrestler;
// the date must pass store::isIsoDate.
PackTitleChange PackRules::titleChange(const PackJson& h, const std::string& where) {
    requireObject(h, where);
    PackTitleChange change{text(h, "holder", where), text(h, "date", where)};
    const auto length = QString::fromStdString(change.holder).size();
    if (length == 0 || length > kHolderTextMax) {
        fail(where,
             "the holder must be 1 to " + std::to_string(kHolderTextMax) + " characters long");
    }
    if (!store::isIsoDate(change.date)) {
        fail(where, "\"" + shown(change.date) + "\" is not a date written as YYYY-MM-DD");
    }
    return change;
}

// Kept apart from belt so that the name is registered only after the belt's history has also
// passed.
void PackRules::beltDone(const PackBelt& belt, const std::string& where) {
    requireUnique(names(belts_), belt.row.BeltName, "belt", where);
}

store::AnnouncerRow PackRules::announcer(const PackJson& o, const std::string& where) {
    requireObject(o, where);
    store::AnnouncerRow row;
    row.AnnouncerName = name(o, kAnnouncerNameMax, where);
    row.Picture = mediaName(o, "picture", where);
    requireUnique(names(announcers_), row.AnnouncerName, "announcer", where);
    return row;
}

// The move library's names need not be unique, as in the store.
store::MoveRow PackRules::move(const PackJson& value, const std::string& where) {
    // Library moves may carry finisher-size damage and may be both a pin and a submission.
    const auto move = readMove(value, kMaxFinisherDamage, false, where);
    return {0, move.name, move.damage, move.bodyDamage, move.pin, move.sub};
}

// ---- writing

PackWriter::PackWriter(std::ostream& out) : out_(out) {
    // The opening brace and format go out at once. The comma that follows is written by enter when
    // it opens the first table.
    out_ << "{\n    \"format\": " << kPackFormat;
}

// Closes any open belt first. Then it steps section_ forward one table at a time, closing the
// previous list and opening the next key, so any table that was skipped is written as an empty
// list. Example: going from None straight to Belts writes "brands": [], "wrestlers": [], then
// "belts": [. Asking for a table earlier than the current one throws logic_error.
void PackWriter::enter(Section section) {
    closeBelt();
    static constexpr std::array<const char*, 5> kKeys{"brands", "wrestlers", "belts", "announcers",
                                                      "moves"};
    while (section_ < section) {
        if (section_ != Section::None) {
            // An empty table closes right after its "[", giving "[]"; a table with records closes
            // on its own line.
            out_ << (count_ == 0 ? "]" : "\n    ]");
        }
        section_ = static_cast<Section>(static_cast<int>(section_) + 1);
        count_ = 0;
        if (section_ != Section::Done) {
            out_ << ",\n    \"" << kKeys[static_cast<std::size_t>(section_) - 1] << "\": [";
        }
    }
    if (section_ != section) {
        throw std::logic_error("roster.json is written table by table, in order");
    }
}

// A comma goes before every record but the first. With the replace handler, malformed UTF-8 in a
// string is written as U+FFFD instead of making dump throw. Callers check a record before calling
// this, so a refused record writes nothing.
void PackWriter::record(const PackJson& value) {
    out_ << (count_ == 0 ? "\n        " : ",\n        ")
         << value.dump(-1, ' ', false, PackJson::error_handler_t::replace);
    ++count_;
}

// Ends the open history list and then the belt object.
void PackWriter::closeBelt() {
    if (!beltOpen_) {
        return;
    }
    out_ << "]}";
    beltOpen_ = false;
}

// The brand's position, count_ + 1, names it in any message, and it is checked before it is
// written.
void PackWriter::brand(const std::string& name) {
    enter(Section::Brands);
    const PackJson value = name;
    rules_.brand(value, "brand " + std::to_string(count_ + 1));
    record(value);
}

// Builds the same JSON shape the reader expects and checks it with the reader's own rules before
// writing it.
void PackWriter::wrestler(const PackWrestler& wrestler) {
    enter(Section::Wrestlers);
    const auto& row = wrestler.row;
    PackJson moves = PackJson::array();
    for (std::size_t i = 0; i < store::kMovesPerWrestler; ++i) {
        moves.push_back(moveJson(row.MoveName[i], row.MoveDamage[i], row.MoveSubDamage[i],
                                 row.MovePin[i], row.MoveSub[i]));
    }
    PackJson value = PackJson::object();
    value["name"] = row.WrestlerName;
    value["hp"] = row.HP;
    value["style"] = row.Style;
    value["brand"] = wrestler.brand;
    value["wins"] = row.Wins;
    value["losses"] = row.Losses;
    value["picture"] = row.Picture;
    value["music"] = row.Music;
    value["moves"] = std::move(moves);
    value["finisher"] = moveJson(row.FinisherName, row.FinisherDamage, row.FinisherSubDamage,
                                 row.FinisherPin, row.FinisherSub);
    rules_.wrestler(value, "wrestler " + std::to_string(count_ + 1));
    record(value);
}

// The belt is checked with an empty history and its name registered before any of it is written.
// The dump is then cut and left with "history" open. This relies on the dump ending in the empty
// history list and the closing brace: `..."history":[]}` loses its last three characters, and "["
// reopens the list.
void PackWriter::belt(const PackBelt& belt) {
    enter(Section::Belts);
    PackJson value = PackJson::object();
    value["name"] = belt.row.BeltName;
    value["type"] = belt.row.Type;
    value["holders"] = belt.holders;
    value["picture"] = belt.row.Picture;
    value["history"] = PackJson::array();
    // Kept so that the title changes that follow can name their belt in messages.
    beltWhere_ = "belt " + std::to_string(count_ + 1);
    rules_.belt(value, beltWhere_);
    // Its name is checked before anything of it is written, so that a belt
    // the pack cannot carry leaves no trace in it.
    rules_.beltDone(belt, beltWhere_);
    belt_ = belt;
    // The history is left open for the entries that follow.
    std::string text = value.dump(-1, ' ', false, PackJson::error_handler_t::replace);
    text.resize(text.size() - 3); // "[]}"
    out_ << (count_ == 0 ? "\n        " : ",\n        ") << text << "[";
    ++count_;
    beltOpen_ = true;
    historyCount_ = 0;
}

// Valid only while a belt is open, that is, after belt and before the next call that goes through
// enter. Each entry is checked before it is written.
void PackWriter::titleChange(const PackTitleChange& change) {
    if (!beltOpen_) {
        throw std::logic_error("a title change is written after its belt");
    }
    PackJson value = PackJson::object();
    value["holder"] = change.holder;
    value["date"] = change.date;
    rules_.titleChange(value, beltWhere_ + " (" + belt_.row.BeltName + ") history entry " +
                                  std::to_string(historyCount_ + 1));
    // History entries are indented one level deeper than records and comma-separated in the same
    // way.
    out_ << (historyCount_ == 0 ? "\n            " : ",\n            ")
         << value.dump(-1, ' ', false, PackJson::error_handler_t::replace);
    ++historyCount_;
}

void PackWriter::announcer(const store::AnnouncerRow& row) {
    enter(Section::Announcers);
    PackJson value = PackJson::object();
    value["name"] = row.AnnouncerName;
    value["picture"] = row.Picture;
    rules_.announcer(value, "announcer " + std::to_string(count_ + 1));
    record(value);
}

void PackWriter::move(const store::MoveRow& row) {
    enter(Section::Moves);
    const PackJson value =
        moveJson(row.MoveName, row.MoveDamage, row.MoveSubDamage, row.MovePin, row.MoveSub);
    rules_.move(value, "library move " + std::to_string(count_ + 1));
    record(value);
}

// enter(Done) closes any open belt and the last list, and writes every table not yet reached as an
// empty list. If only brands were written, empty wrestlers, belts, announcers and moves follow
// before the closing brace.
void PackWriter::finish() {
    enter(Section::Done);
    out_ << "\n}\n";
    out_.flush();
}

// ---- reading

namespace {

// The tables in the order the format lists them; kBelts is the index of the belts table.
constexpr std::size_t kSections = 5;
constexpr std::array<const char*, kSections> kSectionKeys{"brands", "wrestlers", "belts",
                                                          "announcers", "moves"};
constexpr std::array<const char*, kSections> kRecordWords{"brand", "wrestler", "belt", "announcer",
                                                          "library move"};
constexpr std::size_t kBelts = 2;

// Returns -1 for any key that is not a table, "format" included.
int sectionOf(const std::string& key) {
    for (std::size_t i = 0; i < kSections; ++i) {
        if (key == kSectionKeys[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The fields of each kind of record (and of a title change, after the
// tables); others are passed over unread.
constexpr std::size_t kTitleChanges = kSections;
// Brands (index 0) have no fields, because a brand is a bare string; an object given as a brand
// keeps nothing and is then refused as not text. Index kTitleChanges holds the fields of one
// history entry.
bool knownField(std::size_t section, const std::string& key) {
    static const std::array<std::set<std::string>, kSections + 1> kFields{{
        {},
        {"name", "hp", "style", "brand", "wins", "losses", "picture", "music", "moves", "finisher"},
        {"name", "type", "holders", "picture", "history"},
        {"name", "picture"},
        {"name", "damage", "bodyDamage", "pin", "sub"},
        {"holder", "date"},
    }};
    return kFields[section].count(key) != 0;
}

// What one roster.json may hold, whatever it claims. A pack past any of
// these is refused while it is read, so an import's memory stays a constant
// plus the names it must remember.
constexpr std::size_t kMaxTokenBytes = 4096;    // one text or number as written, escapes and all
constexpr std::size_t kMaxRecordValues = 1000;  // the values of one record (a wrestler has 37)
constexpr std::size_t kMaxTableRecords = 32767; // the most rows of one kind the game can hold
constexpr std::size_t kMaxHistoryEntries = 32767;

// Passes roster.json through from `inner`, refusing a text, number or word
// longer than kMaxTokenBytes before the parser gathers it whole.
class BoundedJsonBuffer : public std::streambuf {
public:
    // Takes ownership of the stream the pass reads from.
    explicit BoundedJsonBuffer(std::unique_ptr<std::streambuf> inner) : inner_(std::move(inner)) {}

protected:
    // Reads up to 64 KiB at a time and scans every byte before handing the block to the parser, so
    // an over-long token throws before the parser finds its end. An empty read from inner_ is the
    // end of the document.
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        const std::streamsize n = inner_->sgetn(buffer_.data(), buffer_.size());
        if (n <= 0) {
            return traits_type::eof();
        }
        for (std::streamsize i = 0; i < n; ++i) {
            scan(buffer_[static_cast<std::size_t>(i)]);
        }
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    // Tracks whether it is inside a JSON string and whether the last byte was a backslash. length_
    // counts the bytes of the current token: the inside of a string with its escapes, or a run of
    // other bytes outside strings such as a number or true. Whitespace and structural characters
    // outside strings reset the count, and so does each quote. position_ counts bytes from 1.
    void scan(char c) {
        ++position_;
        if (inText_) {
            if (escaped_) {
                escaped_ = false;
            } else if (c == '\\') {
                escaped_ = true;
            } else if (c == '"') {
                inText_ = false;
                length_ = 0;
                return;
            }
        } else if (c == '"') {
            inText_ = true;
            length_ = 0;
            return;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == ',' || c == ':' ||
                   c == '[' || c == ']' || c == '{' || c == '}') {
            length_ = 0;
            return;
        }
        // A string of 4097 x's throws at its 4097th byte. An escape such as \" counts as two
        // bytes.
        if (++length_ > kMaxTokenBytes) {
            throw PackError("roster.json, at character " + std::to_string(position_) +
                            ": a text or value longer than " + std::to_string(kMaxTokenBytes) +
                            " bytes; no roster holds one.");
        }
    }

    std::unique_ptr<std::streambuf> inner_;
    std::array<char, 1 << 16> buffer_{};
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool inText_ = false;
    bool escaped_ = false;
};

// The deepest a record's fields go (a wrestler's moves: record, list, move,
// value). Anything deeper is of no use, is passed over unread and reads as
// null, so that deep nesting costs neither memory nor stack.
constexpr std::size_t kMaxRecordDepth = 3;

// Builds one record (or one history entry) from the parser's events. A field
// named twice is noted, not kept. With `streamed` set, the entries of that
// list field go one by one to `onEntry` instead of into the record.
class RecordBuilder {
public:
    using EntryFn = std::function<void(PackJson&&, std::size_t)>;

    // section chooses which top-level fields are kept. streamed names the one list field whose
    // entries go to onEntry, or is null for none.
    RecordBuilder(std::size_t section, const char* streamed, EntryFn onEntry)
        : section_(section), streamed_(streamed), onEntry_(std::move(onEntry)) {}

    bool done() const { return done_; }
    PackJson& value() { return root_; }
    const std::string& repeatedField() const { return repeated_; }

    // The order matters. A streamed entry in progress takes the event first, then a container
    // being passed over, then the count. The first container becomes the root. A nested one is
    // kept only under a wanted key and within the depth cap.
    void open(bool object) {
        if (forward([&](RecordBuilder& b) { b.open(object); })) {
            return;
        }
        if (skip_ > 0) {
            ++skip_;
            return;
        }
        counted(); // what is passed over unread costs nothing and is not counted
        if (streaming_) {
            startEntry();
            entry_->open(object);
            return;
        }
        if (stack_.empty()) {
            root_ = object ? PackJson::object() : PackJson::array();
            stack_.push_back(&root_);
            return;
        }
        const bool wanted = keyWanted();
        // With three containers on the stack (record, moves list, one move), a container opened
        // inside the move is stored as null under its key, and its contents are passed over. An
        // unwanted key's container is passed over without leaving anything.
        if (!wanted || stack_.size() >= kMaxRecordDepth) {
            if (wanted) {
                insert(PackJson());
            }
            skip_ = 1;
            return;
        }
        // Only a list directly under the streamed key streams. The record keeps it as an empty
        // list, so the belt check still sees a list. A history given as an object is stored as
        // usual and then refused as not a list.
        if (streamed_ != nullptr && stack_.size() == 1 && key_ == streamed_ && !object) {
            insert(PackJson::array());
            streaming_ = true;
            return;
        }
        stack_.push_back(&insert(object ? PackJson::object() : PackJson::array()));
    }

    // While a list streams, its entries' events are forwarded while entry_ exists, so a close that
    // reaches here with streaming_ set is the end of the list itself. The record is done when its
    // root closes.
    void close() {
        if (forward([](RecordBuilder& b) { b.close(); })) {
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        if (streaming_) {
            streaming_ = false; // the end of the streamed list
            return;
        }
        stack_.pop_back();
        done_ = stack_.empty();
    }

    // A key is noted as repeated only if its first value was stored, so a repeated unknown field
    // passes. Only the first repeated name is kept. Keys arrive only inside objects, so
    // stack_.back() is an object here.
    void key(std::string&& key) {
        if (forward([&](RecordBuilder& b) { b.key(std::move(key)); })) {
            return;
        }
        if (skip_ > 0) {
            return;
        }
        if (stack_.back()->contains(key) && repeated_.empty()) {
            repeated_ = key;
        }
        key_ = std::move(key);
    }

    // A bare scalar as the whole record, such as a brand string, is the record and is done at
    // once. A scalar under an unwanted key is dropped.
    void scalar(PackJson&& value) {
        if (forward([&](RecordBuilder& b) { b.scalar(std::move(value)); })) {
            return;
        }
        if (skip_ > 0) {
            return;
        }
        counted();
        if (streaming_) {
            startEntry();
            entry_->scalar(std::move(value));
            finishEntry();
            return;
        }
        if (stack_.empty()) {
            root_ = std::move(value);
            done_ = true;
            return;
        }
        if (keyWanted()) {
            insert(std::move(value));
        }
    }

    // Thrown when a record (or one entry of its streamed list) holds more
    // values than any record has; the reader names the record.
    struct TooLarge {};

private:
    // The values inside a streamed list are not counted against the record. Each entry has its own
    // builder and its own count, and the Pass caps the entries.
    void counted() {
        if (!streaming_ && ++values_ > kMaxRecordValues) {
            throw TooLarge{};
        }
    }

    // Events inside a streamed entry go to the entry's own builder.
    template <typename Event> bool forward(Event event) {
        if (!entry_) {
            return false;
        }
        event(*entry_);
        finishEntry();
        return true;
    }

    // An entry is built as a title change and streams nothing of its own.
    void startEntry() { entry_ = std::make_unique<RecordBuilder>(kTitleChanges, nullptr, nullptr); }

    // Hands over the entry with its index from 0 and clears it, so the next event in the list
    // starts a new entry.
    void finishEntry() {
        if (entry_ && entry_->done()) {
            onEntry_(std::move(entry_->value()), entries_++);
            entry_.reset();
        }
    }

    // Unknown fields of a record are passed over; a field named twice keeps its first value.
    bool keyWanted() const {
        if (!stack_.back()->is_object()) {
            return true;
        }
        if (stack_.back()->contains(key_)) {
            return false;
        }
        return stack_.size() > 1 || knownField(section_, key_);
    }

    // The pointers in stack_ stay valid because only the newest child of a container is ever open.
    // Adding a child can move only siblings that are already closed.
    PackJson& insert(PackJson&& value) {
        PackJson& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return parent.back();
        }
        return parent[key_] = std::move(value);
    }

    std::size_t section_;
    const char* streamed_;
    EntryFn onEntry_;
    PackJson root_;
    std::vector<PackJson*> stack_;
    std::string key_;
    std::string repeated_;
    // Depth of the container being passed over; 0 means events are read.
    std::size_t skip_ = 0;
    bool streaming_ = false;
    bool done_ = false;
    std::unique_ptr<RecordBuilder> entry_;
    // The index from 0 of the next streamed entry.
    std::size_t entries_ = 0;
    std::size_t values_ = 0;
};

// A belt's history kept in a temporary file, in slots of a fixed size, so that
// it can be handed over oldest first without holding it in memory.
class HistorySpool : public TitleHistory {
public:
    // A holder is at most 50 UTF-16 code units, so at most 150 bytes of UTF-8.
    static constexpr std::size_t kSlot = 176;

    // With keep false, entries are only counted; nothing is written and forEachOldestFirst visits
    // nothing.
    explicit HistorySpool(bool keep) : keep_(keep) {}
    HistorySpool(const HistorySpool&) = delete;
    HistorySpool& operator=(const HistorySpool&) = delete;
    ~HistorySpool() override {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }

    // The file is reused for the next belt; its slots are overwritten from the start, and it never
    // shrinks.
    void clear() { size_ = 0; }

    // Byte 0 of a slot holds the holder's length, the holder's bytes follow, and the ten-character
    // YYYY-MM-DD date fills the last ten bytes.
    void add(const PackTitleChange& change) {
        if (keep_) {
            std::array<char, kSlot> slot{};
            slot[0] = static_cast<char>(change.holder.size());
            std::copy(change.holder.begin(), change.holder.end(), slot.begin() + 1);
            std::copy(change.date.begin(), change.date.end(), slot.end() - 10);
            // The temporary file is made only when the first kept entry arrives; std::tmpfile
            // removes it when it is closed.
            if (file_ == nullptr && (file_ = std::tmpfile()) == nullptr) {
                throw std::runtime_error("A temporary file for reading the roster pack "
                                         "could not be made.");
            }
            // Each entry goes to a fixed offset: the third entry (size_ 2) starts at byte 2 × 176
            // = 352.
            if (std::fseek(file_, static_cast<long>(size_ * kSlot), SEEK_SET) != 0 ||
                std::fwrite(slot.data(), 1, slot.size(), file_) != slot.size()) {
                throw std::runtime_error("A temporary file for reading the roster pack "
                                         "could not be written.");
            }
        }
        ++size_;
    }

    std::size_t size() const override { return size_; }

    // Visits the slots in the reverse of the order they were added, so the last one added comes
    // first.
    void forEachOldestFirst(const std::function<void(const PackTitleChange&)>& visit) override {
        if (!keep_) {
            return;
        }
        std::array<char, kSlot> slot{};
        // The i-- > 0 form visits 2, 1, 0 when size_ is 3, and nothing when it is 0.
        for (std::size_t i = size_; i-- > 0;) {
            if (std::fseek(file_, static_cast<long>(i * kSlot), SEEK_SET) != 0 ||
                std::fread(slot.data(), 1, slot.size(), file_) != slot.size()) {
                throw std::runtime_error("A temporary file for reading the roster pack "
                                         "could not be read.");
            }
            const auto length = static_cast<unsigned char>(slot[0]);
            visit({std::string(slot.data() + 1, length), std::string(slot.end() - 10, slot.end())});
        }
    }

private:
    bool keep_;
    std::FILE* file_ = nullptr;
    std::size_t size_ = 0;
};

// What the whole of a read learns, across its passes.
struct ReadState {
    // The rules and the history spool are set up from the options once and shared by every pass.
    ReadState(PackVisitor& v, const ReadOptions& options)
        : visitor(v), rules(!options.checked), history(options.keepHistory) {}

    PackVisitor& visitor;
    PackRules rules;
    HistorySpool history;
    // The first pass may move it several tables on; each later pass must move it at least one.
    std::size_t next = 0; // the first table not read yet

    // Learnt by the first pass, which goes through the whole document.
    bool rootIsObject = true;
    // Empty if the document has no "format" key; a container given as the format reads as "not a
    // number".
    std::optional<std::string> format; // how the format reads: "1", "2", "not a number"
    enum class Table { Missing, List, NotList };
    // Every table starts as Missing until the first pass sees its key.
    std::array<Table, kSections> tables{};
    std::optional<std::string> syntaxError;
    std::optional<std::string> firstFault;
    // Counted across all belts and all passes.
    std::size_t historyEntries = 0;
};

// One pass through roster.json. It reads the tables from the one `next`
// names, for as long as they follow one another in that order; the tables
// out of order wait for another pass. The first pass also learns the
// document's shape and goes on to its end whatever it finds, so that a
// syntax error or another format anywhere is what the player reads about.
class Pass {
public:
    // Only the first pass records the document's shape and notes faults instead of throwing.
    Pass(ReadState& state, bool first) : state_(state), first_(first) {}

    // ---- the parser's events
    bool null() { return scalar(PackJson()); }
    bool boolean(bool value) { return scalar(PackJson(value)); }
    bool number_integer(std::int64_t value) { return scalar(PackJson(value)); }
    bool number_unsigned(std::uint64_t value) { return scalar(PackJson(value)); }
    bool number_float(double value, const std::string&) { return scalar(PackJson(value)); }
    bool string(std::string& value) { return scalar(PackJson(std::move(value))); }
    bool binary(PackJson::binary_t&) { return scalar(PackJson()); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    // Only top-level keys matter here; keys inside records go to the builder. A repeated top-level
    // key is a fault noted on the first pass. Since keys are gathered only then, the cap of 1000
    // distinct keys applies on the first pass alone.
    bool key(std::string& key) {
        if (skip_ > 0) {
            return true;
        }
        if (builder_) {
            builder_->key(std::move(key));
            return true;
        }
        if (level_ == 1) {
            if (first_ && !rootKeys_.insert(key).second) {
                fault("roster.json, top level: \"" + key + "\" appears twice.");
            }
            if (rootKeys_.size() > kMaxRecordValues) {
                throw PackError("roster.json, top level: more than " +
                                std::to_string(kMaxRecordValues) +
                                " fields; a roster has six.");
            }
            key_ = std::move(key);
        }
        return true;
    }

    // The record being read, as messages name it: "wrestler 3".
    std::string currentRecord() const {
        return std::string(kRecordWords[table_]) + " " + std::to_string(index_);
    }

    // Keeps the library's text after its first ": " and cuts it at 160 characters. Returning false
    // ends the parse, and readPack throws the stored message once the pass returns.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) {
        std::string what = e.what();
        const auto colon = what.find(": ");
        if (colon != std::string::npos) {
            what = what.substr(colon + 2);
        }
        if (what.size() > 160) {
            what = what.substr(0, 160) + "...";
        }
        state_.syntaxError = "roster.json, at character " + std::to_string(position) +
                             ": not valid JSON (" + what + ").";
        return false;
    }

private:
    enum Level { BeforeRoot = 0, InRoot = 1, InTable = 2, AfterRoot = 3 };

    // skip_ counts the depth of a container being passed over. A record in progress gets the event
    // next. Otherwise the level decides.
    bool open(bool object) {
        if (skip_ > 0) {
            ++skip_;
            return true;
        }
        if (builder_) {
            builder_->open(object);
            return recordMaybeDone();
        }
        switch (level_) {
        case BeforeRoot:
            // A root that is a list marks the document as wrong, and the whole list is passed
            // over.
            level_ = object ? InRoot : AfterRoot;
            if (!object) {
                state_.rootIsObject = false;
                skip_ = 1;
            }
            break;
        case InRoot: {
            const int section = sectionOf(key_);
            if (key_ == "format") {
                state_.format = "not a number";
            } else if (section >= 0 && first_) {
                state_.tables[static_cast<std::size_t>(section)] =
                    object ? ReadState::Table::NotList : ReadState::Table::List;
            }
            // A table is read only if it is a list, it is the next one needed, and this pass has
            // not faulted. Example: with the tables in the file as moves, brands, wrestlers,
            // belts, announcers, the first pass skips moves and reads the other four, and a second
            // pass reads moves.
            if (!object && section >= 0 && static_cast<std::size_t>(section) == state_.next &&
                !stopped_) {
                table_ = static_cast<std::size_t>(section);
                index_ = 0;
                level_ = InTable;
            } else {
                skip_ = 1;
            }
            break;
        }
        // Each element of the table's list is one record.
        case InTable:
            startRecord();
            builder_->open(object);
            return recordMaybeDone();
        default:
            skip_ = 1;
            break;
        }
        return true;
    }

    // Closing the table's list means the whole table was read, so next moves on; closing the root
    // ends the document's interest.
    bool close() {
        if (skip_ > 0) {
            --skip_;
            return true;
        }
        if (builder_) {
            builder_->close();
            return recordMaybeDone();
        }
        if (level_ == InTable) {
            ++state_.next; // the table is read whole
            level_ = InRoot;
        } else if (level_ == InRoot) {
            level_ = AfterRoot;
        }
        return true;
    }

    // A scalar at the root means the root is not an object. A scalar under a table key means that
    // table is not a list. A scalar in a table is a record of its own, as a brand is.
    bool scalar(PackJson&& value) {
        if (skip_ > 0) {
            return true;
        }
        if (builder_) {
            builder_->scalar(std::move(value));
            return recordMaybeDone();
        }
        switch (level_) {
        case BeforeRoot:
            state_.rootIsObject = false;
            level_ = AfterRoot;
            break;
        case InRoot:
            if (key_ == "format") {
                state_.format = formatText(value);
            } else if (const int section = sectionOf(key_); section >= 0 && first_) {
                state_.tables[static_cast<std::size_t>(section)] = ReadState::Table::NotList;
            }
            break;
        case InTable:
            startRecord();
            builder_->scalar(std::move(value));
            return recordMaybeDone();
        default:
            break;
        }
        return true;
    }

    // 2 and 2.0 give "2", 2.5 gives "2.5", and the text "2" gives "not a number"; readPack
    // compares the result with the decimal form of kPackFormat.
    static std::string formatText(const PackJson& value) {
        if (const auto n = wholeNumber(value)) {
            return std::to_string(*n);
        }
        if (value.is_number()) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", value.get<double>());
            return text;
        }
        return "not a number";
    }

    // Records over 32767 in one table are refused. Each record starts with no pending bad entry
    // and an empty history spool. Only belts stream their "history" list.
    void startRecord() {
        if (++index_ > kMaxTableRecords) {
            throw PackError("roster.json: more than " + std::to_string(kMaxTableRecords) + " " +
                            kSectionKeys[table_] + "; the game holds at most " +
                            std::to_string(kMaxTableRecords) + ".");
        }
        badEntry_.reset();
        state_.history.clear();
        if (table_ == kBelts) {
            builder_ = std::make_unique<RecordBuilder>(
                table_, "history",
                [this](PackJson&& entry, std::size_t i) { historyEntry(std::move(entry), i); });
        } else {
            builder_ = std::make_unique<RecordBuilder>(table_, nullptr, nullptr);
        }
    }

    // Entries are checked as they come; the first bad one is kept and
    // reported once the belt's own fields have been checked, so that the
    // message can name the belt.
    void historyEntry(PackJson&& entry, std::size_t i) {
        // The cap counts entries across all belts. After a bad entry, the later entries of that
        // belt are counted but neither checked nor kept.
        if (++state_.historyEntries > kMaxHistoryEntries) {
            throw PackError("roster.json, " + currentRecord() + ": the belts' histories hold more "
                            "than " + std::to_string(kMaxHistoryEntries) +
                            " title changes; the game holds at most " +
                            std::to_string(kMaxHistoryEntries) + ".");
        }
        if (badEntry_) {
            return;
        }
        try {
            // The empty place is enough here, because the message is discarded; deliver checks the
            // entry again with its full place.
            state_.history.add(state_.rules.titleChange(entry, {}));
        } catch (const PackError&) {
            badEntry_ = std::move(entry);
            badEntryIndex_ = i;
        }
    }

    // The builder is taken out of builder_ first, so the next event starts a new record even if
    // this one is refused. A repeated field is reported before any other check. A PackError
    // becomes a fault, noted on the first pass and thrown on later ones.
    bool recordMaybeDone() {
        if (!builder_->done()) {
            return true;
        }
        const auto builder = std::move(builder_);
        const std::string where = std::string(kRecordWords[table_]) + " " + std::to_string(index_);
        try {
            if (!builder->repeatedField().empty()) {
                fail(where, "the field \"" + builder->repeatedField() + "\" appears twice");
            }
            deliver(builder->value(), where);
        } catch (const PackError& error) {
            fault(error.what());
        }
        return true;
    }

    // Picks the rule and the visitor call by table index. Records reach the visitor as they pass,
    // so it may already hold records when a later fault is thrown.
    void deliver(const PackJson& value, const std::string& where) {
        auto& rules = state_.rules;
        auto& visitor = state_.visitor;
        switch (table_) {
        case 0:
            visitor.brand(rules.brand(value, where));
            break;
        case 1:
            visitor.wrestler(rules.wrestler(value, where));
            break;
        case kBelts: {
            const PackBelt belt = rules.belt(value, where);
            // Checking the kept entry again throws its message with the full place, as in "belt 2
            // (Gold) history entry 3"; badEntryIndex_ counts from 0, hence the + 1.
            if (badEntry_) {
                rules.titleChange(*badEntry_, where + " (" + belt.row.BeltName +
                                                  ") history entry " +
                                                  std::to_string(badEntryIndex_ + 1));
            }
            rules.beltDone(belt, where);
            visitor.belt(belt, state_.history);
            break;
        }
        case 3:
            visitor.announcer(rules.announcer(value, where));
            break;
        default:
            visitor.move(rules.move(value, where));
            break;
        }
    }

    // Later passes stop at once; the first notes the first fault and reads on
    // to the end for the faults that come before it in the player's eyes.
    void fault(const std::string& message) {
        if (!first_) {
            throw PackError(message);
        }
        if (!state_.firstFault) {
            state_.firstFault = message;
        }
        // stopped_ keeps any later table from being read in this pass.
        stopped_ = true;
        if (level_ == InTable) {
            // The table's own close is then swallowed by the skip, so next does not move past a
            // table that was not read whole.
            skip_ = 1; // the rest of the table
            level_ = InRoot;
        }
    }

    ReadState& state_;
    bool first_;
    bool stopped_ = false;
    Level level_ = BeforeRoot;
    std::size_t skip_ = 0;
    std::string key_;
    std::set<std::string> rootKeys_;
    std::size_t table_ = 0;
    std::size_t index_ = 0;
    std::unique_ptr<RecordBuilder> builder_;
    std::optional<PackJson> badEntry_;
    std::size_t badEntryIndex_ = 0;
};

// Each pass opens a fresh stream from source, so source must give the same bytes every time. An
// oversized record surfaces as TooLarge and is turned here into a message naming the record.
void runPass(const PackSource& source, ReadState& state, bool first) {
    BoundedJsonBuffer buffer(source());
    std::istream in(&buffer);
    Pass pass(state, first);
    try {
        PackJson::sax_parse(in, &pass);
    } catch (const RecordBuilder::TooLarge&) {
        throw PackError("roster.json, " + pass.currentRecord() + ": holds more than " +
                        std::to_string(kMaxRecordValues) + " values; no record of a roster does.");
    }
}

} // namespace

// After the first pass, problems are reported in a fixed order: a syntax error, then a root that
// is not an object, then the format, then the first fault in a record. A pack of another format is
// thus reported as such even if its records are bad. Each table still unread must exist and be a
// list, and each further pass must read at least one more table.
void readPack(const PackSource& source, PackVisitor& visitor, const ReadOptions& options) {
    ReadState state(visitor, options);
    runPass(source, state, true);
    if (state.syntaxError) {
        throw PackError(*state.syntaxError);
    }
    if (!state.rootIsObject) {
        fail("top level", "must be an object");
    }
    // A missing format (nullopt) never equals the expected text and is reported as "none".
    if (state.format != std::to_string(kPackFormat)) {
        fail("\"format\"", "this game reads roster packs of format " + std::to_string(kPackFormat) +
                               ", this one is of format " + state.format.value_or("none"));
    }
    if (state.firstFault) {
        throw PackError(*state.firstFault);
    }
    while (state.next < kSections) {
        switch (state.tables[state.next]) {
        case ReadState::Table::Missing:
            // fail never returns, so these cases do not fall through.
            fail("top level", std::string("\"") + kSectionKeys[state.next] + "\" is missing");
        case ReadState::Table::NotList:
            fail("top level", std::string("\"") + kSectionKeys[state.next] + "\" must be a list");
        case ReadState::Table::List:
            break;
        }
        const std::size_t before = state.next;
        runPass(source, state, false);
        // A pass that reads nothing means the bytes differed from those of the first pass.
        if (state.next == before) {
            throw PackError("roster.json changed while it was read.");
        }
    }
}

// The JSON is copied once, and each pass reads it through a new stringbuf. The lambda holds text
// by reference, which stays valid because the inner readPack returns before text goes out of
// scope.
void readPack(std::string_view json, PackVisitor& visitor, const ReadOptions& options) {
    const std::string text(json);
    readPack([&text] { return std::make_unique<std::stringbuf>(text, std::ios::in); }, visitor,
             options);
}

} // namespace slamvale::roster
