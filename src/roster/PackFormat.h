#pragma once

// roster.json, the heart of a roster pack: the roster by name, never by ID.
// docs/roster-pack.schema.json describes it; README's "Sharing a roster" too.

#include "store/Rows.h"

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

struct PackWrestler {
    store::WrestlerRow row; // ID and Brand unused
    std::string brand;      // brand name, empty for none
};

struct PackTitleChange {
    std::string holder;
    std::string date; // "YYYY-MM-DD"

    bool operator==(const PackTitleChange&) const = default;
};

struct PackBelt {
    store::BeltRow row;                   // ID and holder IDs unused
    std::vector<std::string> holders;     // wrestler names; none when vacant
    std::vector<PackTitleChange> history; // newest first
};

struct Pack {
    std::vector<std::string> brands;
    std::vector<PackWrestler> wrestlers;
    std::vector<PackBelt> belts;
    std::vector<store::AnnouncerRow> announcers; // ID unused
    std::vector<store::MoveRow> moves;           // ID unused
};

// The store's rule for names: equal when equal but for letter case, in every script.
std::string foldedName(std::string_view name);

// True for a file name a pack may carry: a bare name (no folder), not hidden,
// no control characters, at most 255 bytes. Empty means "no file".
bool isSafeMediaName(std::string_view name);

std::string packJson(const Pack& pack);

// Reads and checks roster.json. Throws PackError with one line naming the
// first thing that is wrong: JSON that does not parse, another format
// version, a value out of range, a name too long, a duplicate name, a brand
// or holder the pack lacks, an unsafe file name.
Pack parsePack(std::string_view json);

} // namespace slamvale::roster
