/*
 * Turns store rows into the data the match loading reads, with one lookup per call; a missing row
 * comes back empty rather than as an error.
 */
#include "session/StoreMatchSource.h"

#include "store/Queries.h"

namespace slamvale {

WrestlerData toWrestlerData(const store::WrestlerRow& row) {
    WrestlerData w;
    w.ID = row.ID;
    w.WrestlerName = row.WrestlerName;
    w.HP = row.HP;
    w.Style = row.Style;
    w.Picture = row.Picture;
    w.Music = row.Music;
    // The five move slots are copied one by one, each with its name, damage, submission damage,
    // pin and submission values.
    for (int i = 0; i < 5; ++i) {
        w.MoveName[i] = row.MoveName[i];
        w.MoveDamage[i] = row.MoveDamage[i];
        w.MoveSubDamage[i] = row.MoveSubDamage[i];
        w.MovePin[i] = row.MovePin[i];
        w.MoveSub[i] = row.MoveSub[i];
    }
    w.FinisherName = row.FinisherName;
    w.FinisherDamage = row.FinisherDamage;
    w.FinisherSubDamage = row.FinisherSubDamage;
    w.FinisherPin = row.FinisherPin;
    w.FinisherSub = row.FinisherSub;
    return w;
}

std::optional<WrestlerData> StoreMatchSource::wrestler(std::int16_t id) {
    const auto row = store::findWrestler(db_, id);
    if (!row)
        return std::nullopt;
    return toWrestlerData(*row);
}

std::optional<BeltData> StoreMatchSource::belt(std::int16_t id) {
    const auto row = store::findBelt(db_, id);
    if (!row)
        return std::nullopt;
    // Only the belt's name and picture are handed on.
    return BeltData{row->BeltName, row->Picture};
}

std::optional<AnnouncerData> StoreMatchSource::announcer(std::int16_t id) {
    const auto row = store::findAnnouncer(db_, id);
    if (!row)
        return std::nullopt;
    // The ID is dropped, since the caller already passed it in.
    return AnnouncerData{row->AnnouncerName, row->Picture};
}

} // namespace slamvale
