/*
 * Reads the data for the title-history screens: the list of usable belts by name, and one belt's
 * picture with its reigns packed into a ReignList. That list's single buffer is filled by append
 * and sliced back apart by holder and date.
 */
#include "store/ReportQueries.h"

#include "store/QuerySupport.h"

namespace slamvale::store {

void ReignList::append(std::string_view holder, std::string_view date) {
    text_.append(holder);
    const std::size_t holderEnd = text_.size();
    text_.append(date);
    // Appending ("Ace", "2020-01-01") and then ("Bo", "2021-05-05") gives the text
    // "Ace2020-01-01Bo2021-05-05" with ends {3, 13} and {15, 25}, so holder(1) is the 2 characters
    // from 13.
    ends_.push_back(Ends{holderEnd, text_.size()});
}

void ReignList::clear() {
    text_.clear();
    ends_.clear();
}

std::string_view ReignList::holder(std::size_t i) const {
    // i must be below size(); the views point into text_ and go stale when a later append grows
    // it.
    const std::size_t start = i == 0 ? 0 : ends_[i - 1].date;
    return std::string_view(text_).substr(start, ends_[i].holder - start);
}

std::string_view ReignList::date(std::size_t i) const {
    return std::string_view(text_).substr(ends_[i].holder, ends_[i].date - ends_[i].holder);
}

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
    // Every row repeats the belt's picture, so the first row's picture is taken once.
    result.Picture = statement.text(0);
    do {
        result.reigns.append(statement.textView(1), statement.textView(2));
    } while (statement.step());
    return result;
}

} // namespace slamvale::store
