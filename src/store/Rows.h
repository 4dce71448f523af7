#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace slamvale::store {

// Boolean columns hold -1 for true and 0 for false.
inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

inline constexpr int kMovesPerWrestler = 5;

// The most wins or losses a wrestler's record holds; a match adds nothing beyond it.
inline constexpr std::int32_t kMaxRecordCount = std::numeric_limits<std::int32_t>::max();

// One row of each table, fields named as the columns. An ID of 0 means
// "not stored yet" (or "none" in a reference column).
struct WrestlerRow {
    std::int16_t ID = 0;
    std::string WrestlerName;
    std::int16_t HP = 0;
    std::int32_t Wins = 0;
    std::int32_t Losses = 0;
    std::int16_t Style = 0;
    std::string Picture;
    std::string Music;
    std::int16_t Brand = 0;
    // Index 0..4 hold the columns numbered 1..5.
    std::array<std::string, kMovesPerWrestler> MoveName;
    std::array<std::int16_t, kMovesPerWrestler> MoveDamage{};
    std::array<std::int16_t, kMovesPerWrestler> MoveSubDamage{};
    std::array<std::int16_t, kMovesPerWrestler> MovePin{};
    std::array<std::int16_t, kMovesPerWrestler> MoveSub{};
    std::string FinisherName;
    std::int16_t FinisherDamage = 0;
    std::int16_t FinisherSubDamage = 0;
    std::int16_t FinisherPin = 0;
    std::int16_t FinisherSub = 0;

    bool operator==(const WrestlerRow&) const = default;
};

struct MoveRow {
    std::int16_t ID = 0;
    std::string MoveName;
    std::int16_t MoveDamage = 0;
    std::int16_t MoveSubDamage = 0;
    std::int16_t MovePin = 0;
    std::int16_t MoveSub = 0;

    bool operator==(const MoveRow&) const = default;
};

struct BrandRow {
    std::int16_t ID = 0;
    std::string BrandName;

    bool operator==(const BrandRow&) const = default;
};

// Type: 0 singles, 1 tag team.
inline constexpr std::int16_t kSinglesBelt = 0;
inline constexpr std::int16_t kTagTeamBelt = 1;

struct BeltRow {
    std::int16_t ID = 0;
    std::string BeltName;
    std::int16_t Type = kSinglesBelt;
    std::int16_t Holder1 = 0;
    std::int16_t Holder2 = 0;
    std::string Picture;

    bool operator==(const BeltRow&) const = default;
};

struct AnnouncerRow {
    std::int16_t ID = 0;
    std::string AnnouncerName;
    std::string Picture;

    bool operator==(const AnnouncerRow&) const = default;
};

struct TitleHistoryRow {
    std::int16_t ID = 0;
    std::int16_t BeltID = 0;
    std::string Holder;
    std::string Date; // "YYYY-MM-DD"

    bool operator==(const TitleHistoryRow&) const = default;
};

// A wrestler read together with the brand his Brand column names; no brand
// name when that brand does not exist (or is 0).
struct WrestlerWithBrandRow {
    WrestlerRow wrestler;
    std::optional<std::string> BrandName;
};

// One row of a belt joined with the wrestlers who hold it: one row for a
// vacant title or a single holder, two for two holders. A holder ID that
// names no wrestler counts as vacant.
struct BeltHolderRow {
    BeltRow belt;
    std::optional<std::int16_t> WrestlerID;
    std::optional<std::string> WrestlerName;
};

// One row of a belt joined with its history; a belt without history gives one
// row with the history fields empty.
struct BeltHistoryRow {
    std::int16_t BeltID = 0;
    std::string BeltName;
    std::string Picture;
    std::optional<std::int16_t> ID;
    std::optional<std::string> Holder;
    std::optional<std::string> Date;
};

// What the match records list shows of a wrestler.
struct RecordRow {
    std::int16_t ID = 0;
    std::string WrestlerName;
    std::int32_t Wins = 0;
    std::int32_t Losses = 0;
};

} // namespace slamvale::store
