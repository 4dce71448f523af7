#pragma once

// roster.json, the heart of a roster pack: the roster by name, never by ID.
// docs/roster-pack.schema.json describes it; README's "Sharing a roster" too.
//
// A roster of thousands of wrestlers makes a roster.json of many megabytes, so
// it is never held whole: it is written a record at a time and read through a
// streaming parser, a record at a time. What stays in memory is one record and
// the names seen so far (for the duplicate and reference checks).

#include "store/Rows.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace slamvale::roster {

inline constexpr int kPackFormat = 1;
inline constexpr const char* kRosterEntry = "roster.json";

// The media folder of each kind of file a roster names.
inline constexpr const char* kWrestlerPictures = "wrestlers";
inline constexpr const char* kBeltPictures = "belts";
inline constexpr const char* kAnnouncerPictures = "announcers";
inline constexpr const char* kMusic = "music";

// Column limits, as the editors keep them.
inline constexpr int kWrestlerNameMax = 22;
inline constexpr int kMoveNameMax = 28;
inline constexpr int kBrandNameMax = 20;
inline constexpr int kBeltNameMax = 23;
inline constexpr int kAnnouncerNameMax = 25;
inline constexpr int kHolderTextMax = 50;
inline constexpr int kMaxHp = 60;
inline constexpr int kMaxStyle = 4;
inline constexpr int kMaxMoveDamage = 5;
inline constexpr int kMaxFinisherDamage = 15;
inline constexpr int kMaxBodyDamage = 5;

using PackJson = nlohmann::ordered_json;

struct PackWrestler {
    store::WrestlerRow row; // ID and Brand unused
    std::string brand;      // brand name, empty for none
};

struct PackTitleChange {
    std::string holder;
    std::string date; // "YYYY-MM-DD"

    bool operator==(const PackTitleChange&) const = default;
};

// A belt without its history, which is read and written entry by entry.
struct PackBelt {
    store::BeltRow row;               // ID and holder IDs unused
    std::vector<std::string> holders; // wrestler names; none when vacant
};

// The store's rule for names: equal when equal but for letter case, in every script.
std::string foldedName(std::string_view name);

// `text` as a terminal may show it: control characters, characters that turn
// the direction of the text (U+202E and its kin) and bytes that are not
// UTF-8 are written as escapes ("\x1b", "\u202e"), a backslash as "\\".
std::string printable(std::string_view text);

// True for a file name a pack may carry: a bare name (no folder), not hidden,
// no control characters, at most 255 bytes. Empty means "no file".
bool isSafeMediaName(std::string_view name);

// The rules of roster.json, one record at a time, in the order brands,
// wrestlers, belts (each with its history), announcers, moves. Each check
// takes the record as parsed and where it stands ("wrestler 3"), gives it
// back read, and throws PackError naming the first thing wrong: another
// type, a value out of range, a name too long, a name given twice, a brand or
// holder not among the names checked before, an unsafe file name. Only the
// names are kept.
class PackRules {
public:
    // Without `keepNames` no name is kept and none is looked up: for a
    // document already checked whole, read again.
    explicit PackRules(bool keepNames = true) : keepNames_(keepNames) {}

    std::string brand(const PackJson& value, const std::string& where);
    PackWrestler wrestler(const PackJson& value, const std::string& where);
    // The belt's own fields; its name is taken by beltDone(), after its history.
    PackBelt belt(const PackJson& value, const std::string& where);
    PackTitleChange titleChange(const PackJson& value, const std::string& where);
    void beltDone(const PackBelt& belt, const std::string& where);
    store::AnnouncerRow announcer(const PackJson& value, const std::string& where);
    store::MoveRow move(const PackJson& value, const std::string& where);

private:
    std::set<std::string>* names(std::set<std::string>& set) { return keepNames_ ? &set : nullptr; }

    bool keepNames_;
    std::set<std::string> brands_;
    std::set<std::string> wrestlers_;
    std::set<std::string> belts_;
    std::set<std::string> announcers_;
};

// Writes roster.json to `out` a record at a time, checking each record by the
// rules an import reads it with (PackError when one breaks them). Records come
// table by table in the order of PackRules; a belt's history entries follow
// the belt, newest first.
class PackWriter {
public:
    explicit PackWriter(std::ostream& out);
    PackWriter(const PackWriter&) = delete;
    PackWriter& operator=(const PackWriter&) = delete;

    void brand(const std::string& name);
    void wrestler(const PackWrestler& wrestler);
    void belt(const PackBelt& belt);
    void titleChange(const PackTitleChange& change);
    void announcer(const store::AnnouncerRow& row);
    void move(const store::MoveRow& row);
    // Closes the document; nothing may be written after it.
    void finish();

private:
    enum class Section { None, Brands, Wrestlers, Belts, Announcers, Moves, Done };
    void enter(Section section);
    void record(const PackJson& value);
    void closeBelt();

    std::ostream& out_;
    PackRules rules_;
    Section section_ = Section::None;
    std::size_t count_ = 0; // records of the current section
    bool beltOpen_ = false;
    std::size_t historyCount_ = 0;
    std::string beltWhere_;
    PackBelt belt_;
};

// A belt's history as read: handed over oldest first, the order its rows are
// written in so that IDs keep the order of changes on one day.
class TitleHistory {
public:
    virtual ~TitleHistory() = default;
    virtual std::size_t size() const = 0;
    // Nothing when the reader was told not to keep the history.
    virtual void forEachOldestFirst(const std::function<void(const PackTitleChange&)>& visit) = 0;
};

// What a reader hands on, record by record, in the order of PackRules.
class PackVisitor {
public:
    virtual ~PackVisitor() = default;
    virtual void brand(const std::string& /*name*/) {}
    virtual void wrestler(const PackWrestler& /*wrestler*/) {}
    virtual void belt(const PackBelt& /*belt*/, TitleHistory& /*history*/) {}
    virtual void announcer(const store::AnnouncerRow& /*row*/) {}
    virtual void move(const store::MoveRow& /*row*/) {}
};

// Opens roster.json from its start; the reader may go through it more than once.
using PackSource = std::function<std::unique_ptr<std::streambuf>()>;

struct ReadOptions {
    // Keep each belt's history (in a temporary file, not in memory) for the
    // visitor; without it the history is only checked and counted.
    bool keepHistory = false;
    // The same document was read through by readPack before and found good:
    // it is not checked for names given twice or names it lacks again, and
    // keeps none.
    bool checked = false;
};

// Reads and checks all of roster.json, handing each record to `visitor` as
// soon as it is checked. Throws PackError with one line naming the first
// thing that is wrong: JSON that does not parse, another format version (the
// "format" field may stand anywhere), a missing table, then whatever
// PackRules finds. Fields may come in any order; a document whose tables are
// not in the order of PackRules is read in more than one pass. Records reach
// the visitor before the whole is checked: a caller that must not act on a
// bad pack reads it once to check and then again to act.
void readPack(const PackSource& source, PackVisitor& visitor, const ReadOptions& options = {});
// The same for a roster.json held as text (tests, small packs).
void readPack(std::string_view json, PackVisitor& visitor, const ReadOptions& options = {});

} // namespace slamvale::roster
