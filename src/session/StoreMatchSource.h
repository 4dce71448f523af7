#pragma once

#include "engine/MatchSource.h"

namespace slamvale {

namespace store {
class Database;
struct WrestlerRow;
} // namespace store

// A wrestler's row as the match loading takes it.
WrestlerData toWrestlerData(const store::WrestlerRow& row);

// Hands the match loading the rows of the store, one query per row.
class StoreMatchSource final : public MatchSource {
public:
    explicit StoreMatchSource(store::Database& db) : db_(db) {}

    std::optional<WrestlerData> wrestler(std::int16_t id) override;
    std::optional<BeltData> belt(std::int16_t id) override;
    std::optional<AnnouncerData> announcer(std::int16_t id) override;

private:
    store::Database& db_;
};

} // namespace slamvale
