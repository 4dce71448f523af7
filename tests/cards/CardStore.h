/*
 * Builds a throwaway store in a temporary folder for card tests and gives helpers that work in
 * roster indices instead of store ids. The constructor creates the database and schema, then fills
 * the roster, announcers and belts. After that, every access goes through db(), which opens the
 * file on first use. close() drops that connection so a test can read back only what reached the
 * file, or let another connection or process use it. The helpers build match setups, save cards,
 * change records and snapshot every row a match can touch. RecordingRng keeps the draws of a run
 * so they can be replayed.
 */
#pragma once

// A store with a small roster for cards and tournaments: eight wrestlers with
// records, two announcers, a vacant singles title and a tag-team title.

#include "TempFolder.h"
#include "cards/Cards.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace slamvale::test {

inline constexpr const char* kCardDay = "2026-12-17";

class CardStore {
public:
    static constexpr std::array<const char*, 8> kNames = {
        "Ace Harlan", "Bo O'Brien", "Cy Marsh", "Dee Vance",
        "Eli Stone", "Fay Rook",   "Gus Pike", "Hal Moor"};

    CardStore() {
        // This connection is local to the constructor; every later access opens the file again
        // through db().
        auto db = store::Database::create(dataFile(), password());
        store::createSchema(db);
        for (std::size_t i = 0; i < kNames.size(); ++i)
            wrestlerIds[i] = store::insertWrestler(db, wrestler(kNames[i], static_cast<int>(i)));
        for (const char* name : {"Pat Booth", "Cal Quinn"}) {
            store::AnnouncerRow row;
            row.AnnouncerName = name;
            announcerIds.push_back(store::insertAnnouncer(db, row));
        }
        store::BeltRow singles;
        singles.BeltName = "Harbour";
        singles.Type = store::kSinglesBelt;
        singlesBeltId = store::insertBelt(db, singles);
        store::BeltRow tag;
        tag.BeltName = "Twin Crowns";
        tag.Type = store::kTagTeamBelt;
        tagBeltId = store::insertBelt(db, tag);
    }

    static std::string password() { return std::string(store::kDefaultDatabasePassword); }
    std::filesystem::path dataFile() const { return folder.path() / "data.mdb"; }
    std::filesystem::path logs() const { return folder.path() / "logs"; }
    cards::RunPlace place() const { return {logs(), kCardDay}; }

    // Opened on first use; after close() the next call opens a new connection, so what it reads
    // came from the file.
    store::Database& db() {
        if (!db_)
            db_.emplace(store::Database::open(dataFile(), password()));
        return *db_;
    }
    void close() { db_.reset(); }

    // A match between two wrestlers of the roster (by index), or a tag-team
    // match of {0, 2} against {1, 3} by index.
    cards::CardMatch singles(int a, int b, std::int16_t belt = 0) const {
        cards::CardMatch m;
        // Only the first two wrestler slots get roster ids; the last two are zeroed.
        m.setup.MatchWrestlerId = {wrestlerIds[a], wrestlerIds[b], 0, 0};
        m.setup.MatchAnnouncerId = {announcerIds[0], announcerIds[1]};
        m.setup.MatchBeltId = belt;
        return m;
    }
    cards::CardMatch tagTeam(std::array<int, 4> who, std::int16_t belt = 0) const {
        cards::CardMatch m;
        // A TagMatch of -1 is what the saved match later reports as isTag().
        m.setup.TagMatch = -1;
        for (int slot = 0; slot < 4; ++slot)
            m.setup.MatchWrestlerId[slot] = wrestlerIds[who[slot]];
        m.setup.MatchAnnouncerId = {announcerIds[0], announcerIds[1]};
        m.setup.MatchBeltId = belt;
        return m;
    }

    cards::Card saved(const std::string& name, std::vector<cards::CardMatch> matches) {
        cards::Card card;
        card.name = name;
        card.created = kCardDay;
        card.matches = std::move(matches);
        // The returned card carries the ids that saveCard assigned, which the tests check are
        // nonzero.
        cards::saveCard(db(), card);
        return card;
    }

    void setRecord(int who, int wins, int losses) {
        // The wrestler must still exist in the store.
        auto row = *store::findWrestler(db(), wrestlerIds[who]);
        row.Wins = wins;
        row.Losses = losses;
        store::updateWrestler(db(), row);
    }

    // Every row a match may change, as text: records, belts, title history.
    std::vector<std::string> matchRows() {
        // Wrestlers and belts come in listing order, so two snapshots compare equal only if no
        // record, holder or history row changed.
        std::vector<std::string> rows;
        for (const auto& w : store::listWrestlers(db()))
            rows.push_back(w.WrestlerName + " " + std::to_string(w.Wins) + "-" +
                           std::to_string(w.Losses));
        for (const auto& b : store::listBelts(db()))
            rows.push_back(b.BeltName + " held by " + std::to_string(b.Holder1) + "/" +
                           std::to_string(b.Holder2));
        for (const auto& b : store::listBelts(db()))
            for (const auto& h : store::titleHistoryOfBelt(db(), b.ID))
                rows.push_back(b.BeltName + " history: " + h.Holder + " " + h.Date);
        return rows;
    }

    TempFolder folder;
    std::array<std::int16_t, 8> wrestlerIds{};
    std::vector<std::int16_t> announcerIds;
    std::int16_t singlesBeltId = 0;
    std::int16_t tagBeltId = 0;

private:
    static store::WrestlerRow wrestler(const char* name, int i) {
        store::WrestlerRow w;
        w.WrestlerName = name;
        // HP runs from 24 for Ace Harlan to 31 for Hal Moor; Style cycles 0 to 4 and repeats from
        // the sixth wrestler.
        w.HP = static_cast<std::int16_t>(24 + i);
        w.Style = static_cast<std::int16_t>(i % 5);
        w.Picture = "missing-picture.jpg";
        w.Music = "missing-theme.mp3";
        for (int m = 0; m < 5; ++m) {
            w.MoveName[m] = "Move " + std::to_string(m + 1);
            // Damage by move is 2, 3, 4, 2, 3; only the fourth move has MovePin set to -1, and
            // only the fifth has MoveSub set to -1.
            w.MoveDamage[m] = static_cast<std::int16_t>(2 + m % 3);
            w.MoveSubDamage[m] = 1;
            w.MovePin[m] = m == 3 ? -1 : 0;
            w.MoveSub[m] = m == 4 ? -1 : 0;
        }
        w.FinisherName = std::string(name) + " Driver";
        w.FinisherDamage = 9;
        w.FinisherSubDamage = 2;
        w.FinisherPin = -1;
        return w;
    }

    // Declared after folder, so the connection is destroyed before the folder.
    std::optional<store::Database> db_;
};

// Records every draw of another generator, so that a second run can be handed
// exactly the same rolls.
class RecordingRng final : public Rng {
public:
    // Holds a reference: the wrapped generator must outlive this one.
    explicit RecordingRng(Rng& inner) : inner_(inner) {}
    double next() override {
        const double r = inner_.next();
        // Draws are kept in the order they were made, ready to be replayed in that same order.
        draws.push_back(r);
        return r;
    }
    std::vector<double> draws;

private:
    Rng& inner_;
};

} // namespace slamvale::test
