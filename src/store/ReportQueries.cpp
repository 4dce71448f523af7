#include "store/ReportQueries.h"

#include "store/QuerySupport.h"

namespace slamvale::store {

std::vector<BeltEntry> listBeltEntries(Database& db) {
    // A belt the game cannot hold is left out here as from every other list.
    Statement statement(db, "SELECT ID, BeltName FROM Belts WHERE ID " +
                                std::string(detail::kUsableId) + " ORDER BY BeltName, ID");
    std::vector<BeltEntry> belts;
    while (statement.step())
        belts.push_back(BeltEntry{statement.integer(0), statement.text(1)});
    return belts;
}

std::optional<BeltReigns> reignsOfBelt(Database& db, std::int64_t beltId) {
    // The outer join keeps a belt without history: its one row has no holder or date.
    Statement statement(db, "SELECT Belts.Picture, TitleHistory.Holder, TitleHistory.Date "
                            "FROM Belts LEFT JOIN TitleHistory ON TitleHistory.BeltID = Belts.ID "
                            "WHERE Belts.ID = ? "
                            "ORDER BY TitleHistory.Date DESC, TitleHistory.ID DESC");
    statement.bind(1, beltId);
    if (!statement.step())
        return std::nullopt;
    BeltReigns result;
    result.Picture = statement.text(0);
    do {
        result.reigns.push_back(ReignRow{statement.text(1), statement.text(2)});
    } while (statement.step());
    return result;
}

} // namespace slamvale::store
