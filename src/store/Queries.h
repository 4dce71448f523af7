#pragma once

// Typed reads and writes for every table. Each function prepares, runs and
// finishes its statement before returning, so no query stays open across
// calls. Names compare without regard to letter case, in every script
// (NameFolding.h); lists of names come in ascending name order.
//
// Inserts ignore the row's ID and return the one the store assigned; updates
// write every column but the ID of the row with the row's ID and return false
// when no such row exists; deletes return false when there was nothing to
// delete. Failures throw StoreError.
//
// Reading never fails on a value a hand-edited file holds out of range: a
// number reads as the nearest one its field can hold, a reference to another
// row that no ID can match reads as 0 (none), and a row whose own ID is not
// one the game can hold (1..32767) is left out; unusableRows() names those.

#include "store/Database.h"
#include "store/Rows.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace slamvale::store {

// ---- Wrestlers
std::optional<WrestlerRow> findWrestler(Database& db, std::int16_t id);
// The wrestler with that ID and the name of his brand (none when he has no brand).
std::optional<WrestlerWithBrandRow> findWrestlerWithBrand(Database& db, std::int16_t id);
// The first wrestler in name order whose name equals `name`, ignoring case.
std::optional<WrestlerRow> findWrestlerByName(Database& db, std::string_view name);
// The same, with the name of the wrestler's brand (none when it has no brand).
std::optional<WrestlerWithBrandRow> findWrestlerWithBrandByName(Database& db,
                                                                std::string_view name);
int countWrestlersNamed(Database& db, std::string_view name);
std::vector<WrestlerRow> listWrestlers(Database& db);
// The rows of listWrestlers one at a time, for a roster too large to hold at
// once. The query stays open while `visit` runs: `visit` runs no query itself.
// The other forEach functions below work the same way.
void forEachWrestler(Database& db, const std::function<void(const WrestlerRow&)>& visit);
// Wrestlers whose brand is the brand of that name; a Brand that names no
// existing brand puts a wrestler in no brand's list.
std::vector<WrestlerRow> listWrestlersOfBrand(Database& db, std::string_view brandName);
// Wrestlers whose Brand is that brand's ID.
std::vector<WrestlerRow> listWrestlersOfBrandId(Database& db, std::int16_t brandId);
// Wrestlers whose Brand is 0.
std::vector<WrestlerRow> listWrestlersWithoutBrand(Database& db);
// The IDs of the wrestlers named `name1` or `name2`, in name order: (0, 0)
// when neither exists, (id, 0) when one does or both names are the same.
std::pair<std::int16_t, std::int16_t> holderIdsByNames(Database& db, std::string_view name1,
                                                       std::string_view name2);
// Every wrestler's name, wins and losses, most wins first.
std::vector<RecordRow> listRecords(Database& db);
std::int16_t insertWrestler(Database& db, const WrestlerRow& row);
bool updateWrestler(Database& db, const WrestlerRow& row);
bool deleteWrestler(Database& db, std::int16_t id);
// Add 1 to Wins or Losses, stopping at kMaxRecordCount.
void addWin(Database& db, std::int16_t wrestlerId);
void addLoss(Database& db, std::int16_t wrestlerId);

// ---- Moves (names are not unique; the first of equal names is the oldest row)
std::optional<MoveRow> findMove(Database& db, std::int16_t id);
std::optional<MoveRow> findMoveByName(Database& db, std::string_view name);
std::vector<MoveRow> listMoves(Database& db);
void forEachMove(Database& db, const std::function<void(const MoveRow&)>& visit);
std::int16_t insertMove(Database& db, const MoveRow& row);
bool updateMove(Database& db, const MoveRow& row);
bool deleteMove(Database& db, std::int16_t id);

// ---- Brands
std::optional<BrandRow> findBrand(Database& db, std::int16_t id);
std::optional<BrandRow> findBrandByName(Database& db, std::string_view name);
int countBrandsNamed(Database& db, std::string_view name);
std::vector<BrandRow> listBrands(Database& db);
// The smallest brand ID, 0 when there are no brands.
std::int16_t lowestBrandId(Database& db);
std::int16_t insertBrand(Database& db, const BrandRow& row);
bool updateBrand(Database& db, const BrandRow& row);
// Deletes the brand and moves its wrestlers to no brand, as one unit of work.
bool deleteBrand(Database& db, std::int16_t id);

// ---- Belts
std::optional<BeltRow> findBelt(Database& db, std::int16_t id);
std::optional<BeltRow> findBeltByName(Database& db, std::string_view name);
int countBeltsNamed(Database& db, std::string_view name);
std::vector<BeltRow> listBelts(Database& db);
void forEachBelt(Database& db, const std::function<void(const BeltRow&)>& visit);
std::vector<BeltRow> listBeltsOfType(Database& db, std::int16_t type);
// The named belt with its holders: the holder in Holder1 first.
std::vector<BeltHolderRow> beltWithHolders(Database& db, std::string_view beltName);
// The same for the belt with that ID.
std::vector<BeltHolderRow> beltWithHoldersById(Database& db, std::int16_t beltId);
// Every belt of the type with its holders, belts in name order.
std::vector<BeltHolderRow> listBeltsWithHoldersOfType(Database& db, std::int16_t type);
std::int16_t insertBelt(Database& db, const BeltRow& row);
bool updateBelt(Database& db, const BeltRow& row);
// Deletes the belt and its whole title history, as one unit of work.
bool deleteBelt(Database& db, std::int16_t id);

// ---- Announcers
std::optional<AnnouncerRow> findAnnouncer(Database& db, std::int16_t id);
std::optional<AnnouncerRow> findAnnouncerByName(Database& db, std::string_view name);
int countAnnouncersNamed(Database& db, std::string_view name);
std::vector<AnnouncerRow> listAnnouncers(Database& db);
void forEachAnnouncer(Database& db, const std::function<void(const AnnouncerRow&)>& visit);
std::int16_t insertAnnouncer(Database& db, const AnnouncerRow& row);
bool updateAnnouncer(Database& db, const AnnouncerRow& row);
bool deleteAnnouncer(Database& db, std::int16_t id);

// ---- Every table
// One line per table that holds rows with an ID the game cannot hold (they
// are left out of every list), naming the table, how many such rows it holds
// and one of their IDs; empty when there are none. For telling the player once.
std::vector<std::string> unusableRows(Database& db);

// ---- TitleHistory (Date must be a calendar date as "YYYY-MM-DD")
std::optional<TitleHistoryRow> findTitleHistory(Database& db, std::int16_t id);
// A belt's history, newest first: Date descending, then ID descending.
std::vector<TitleHistoryRow> titleHistoryOfBelt(Database& db, std::int16_t beltId);
void forEachTitleHistoryOfBelt(Database& db, std::int16_t beltId,
                               const std::function<void(const TitleHistoryRow&)>& visit);
// The named belt joined with its history in the same order; one row with empty
// history fields when it has none, no rows when there is no such belt.
std::vector<BeltHistoryRow> beltHistoryByName(Database& db, std::string_view beltName);
std::int16_t insertTitleHistory(Database& db, const TitleHistoryRow& row);
bool updateTitleHistory(Database& db, const TitleHistoryRow& row);
bool deleteTitleHistory(Database& db, std::int16_t id);

} // namespace slamvale::store
