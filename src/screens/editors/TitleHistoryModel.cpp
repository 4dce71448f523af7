/*
 * Serves one belt's title history to a table view as three read-only text columns: ID, holder and
 * date. Rows keep the order that setEntries received them in. setEntries swaps the whole vector
 * inside a model reset, so any view re-queries everything. entryAt is the bounds-checked way in,
 * used by data() and by callers that need the row behind a grid row. With no entries the model
 * still reports one row, and every cell of that row is an empty string.
 */
#include "screens/editors/TitleHistoryModel.h"

#include "store/Dates.h"

namespace slamvale::editors {

namespace {
const char* const kHeaders[] = {"ID", "Wrestler Name", "Date Won"};
// Widths match kHeaders by column index; columnWidthTwips gives 0 for any index outside them.
constexpr int kWidthsTwips[] = {710, 3580, 1200};
} // namespace

TitleHistoryModel::TitleHistoryModel(QObject* parent) : QAbstractTableModel(parent) {}

void TitleHistoryModel::setEntries(std::vector<store::TitleHistoryRow> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

const store::TitleHistoryRow* TitleHistoryModel::entryAt(int row) const {
    if (row < 0 || row >= static_cast<int>(entries_.size()))
        return nullptr;
    return &entries_[static_cast<std::size_t>(row)];
}

QString TitleHistoryModel::lastHolder() const {
    return entries_.empty() ? QString() : QString::fromStdString(entries_.front().Holder);
}

int TitleHistoryModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return entries_.empty() ? 1 : static_cast<int>(entries_.size());
}

int TitleHistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TitleHistoryModel::data(const QModelIndex& index, int role) const {
    // Only display and accessible text are served; other roles get an empty QVariant, so the
    // view's defaults apply.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const store::TitleHistoryRow* entry = entryAt(index.row());
    // The placeholder row of an empty history ends up here and shows an empty string in each
    // column.
    if (!entry)
        return QString();
    switch (index.column()) {
    case IdColumn:
        return QString::number(entry->ID);
    case HolderColumn:
        return QString::fromStdString(entry->Holder);
    case DateColumn:
        // Converted as rows come into view: a long history opens without
        // formatting every date first.
        return QString::fromStdString(store::displayDate(entry->Date));
    default:
        return {};
    }
}

QVariant TitleHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return QString::fromLatin1(kHeaders[section]);
    return {};
}

int TitleHistoryModel::columnWidthTwips(int column) {
    return column >= 0 && column < ColumnCount ? kWidthsTwips[column] : 0;
}

} // namespace slamvale::editors
