/*
 * Reads and writes the Announcers table. Each query builds a statement, binds its values and hands
 * the rows to the shared helpers, which turn each row into a record with readAnnouncer. Listings
 * and name lookups sort by name and then by ID, so the order is the same on every read.
 */
#include "store/Queries.h"
#include "store/QuerySupport.h"

namespace slamvale::store {

namespace {

// Reads three columns starting at column `at`: ID, name and picture. A null ID gives no row.
std::optional<AnnouncerRow> readAnnouncer(const Statement& s, int at) {
    const auto id = s.key(at);
    if (!id) {
        return std::nullopt;
    }
    return AnnouncerRow{*id, s.text(at + 1), s.text(at + 2)};
}

void bindAnnouncer(Statement& s, const AnnouncerRow& row) {
    // The ID is not bound here; both insert and update use this function, and update passes the ID
    // separately.
    s.bind(1, row.AnnouncerName).bind(2, row.Picture);
}

} // namespace

std::optional<AnnouncerRow> findAnnouncer(Database& db, std::int16_t id) {
    Statement statement(db, detail::selectAll("Announcers") + " WHERE ID = ?");
    statement.bind(1, id);
    return detail::readFirst<AnnouncerRow>(statement, readAnnouncer);
}

std::optional<AnnouncerRow> findAnnouncerByName(Database& db, std::string_view name) {
    Statement statement(
        db, detail::selectAll("Announcers") +
                " WHERE name_fold(AnnouncerName) = name_fold(?) ORDER BY AnnouncerName, ID");
    statement.bind(1, name);
    return detail::readFirst<AnnouncerRow>(statement, readAnnouncer);
}

int countAnnouncersNamed(Database& db, std::string_view name) {
    return detail::countNamed(db, "Announcers", "AnnouncerName", name);
}

std::vector<AnnouncerRow> listAnnouncers(Database& db) {
    Statement statement(db, detail::selectAll("Announcers") + " ORDER BY AnnouncerName, ID");
    return detail::readAll<AnnouncerRow>(statement, readAnnouncer);
}

void forEachAnnouncer(Database& db, const std::function<void(const AnnouncerRow&)>& visit) {
    Statement statement(db, detail::selectAll("Announcers") + " ORDER BY AnnouncerName, ID");
    detail::forEachRow<AnnouncerRow>(statement, readAnnouncer, visit);
}

std::int16_t insertAnnouncer(Database& db, const AnnouncerRow& row) {
    return detail::insertRow(db, "Announcers", [&](Statement& s) { bindAnnouncer(s, row); });
}

bool updateAnnouncer(Database& db, const AnnouncerRow& row) {
    return detail::updateRow(db, "Announcers", row.ID, 3,
                             [&](Statement& s) { bindAnnouncer(s, row); });
}

bool deleteAnnouncer(Database& db, std::int16_t id) {
    return detail::deleteRow(db, "Announcers", id);
}

} // namespace slamvale::store
