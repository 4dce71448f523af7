/*
 * Serves one championship's reigns to a table view from a ReignList kept as read. setReigns swaps
 * the list inside a model reset so attached views drop their old rows, and each cell's text is
 * built on demand by cellText, which data uses for both shown and accessible text. Reign numbers
 * count down from the row count, so the first row carries the highest number.
 */
#include "screens/reports/HistoryModel.h"

#include "screens/reports/ReportGrid.h"
#include "store/Dates.h"

#include <QColor>

namespace slamvale {

HistoryModel::HistoryModel(QObject* parent) : QAbstractTableModel(parent) {}

void HistoryModel::setReigns(store::ReignList reigns) {
    // The reset brackets the swap so no view reads a row index of the old list against the new
    // one.
    beginResetModel();
    reigns_ = std::move(reigns);
    endResetModel();
}

void HistoryModel::clear() {
    setReigns({});
}

QString HistoryModel::cellText(int row, int column) const {
    // Any row outside the list gives empty text, so callers may ask about any index.
    if (row < 0 || row >= rowCount())
        return {};
    const auto at = static_cast<std::size_t>(row);
    switch (column) {
    case Number:
        // With 5 reigns, row 0 shows 5 and row 4 shows 1.
        return QString::number(rowCount() - row);
    case Holder:
        return QString::fromUtf8(reigns_.holder(at));
    case DateWon: {
        const std::string_view date = reigns_.date(at);
        // A reign without a date shows a blank cell instead of handing an empty string to
        // displayDate.
        return date.empty() ? QString() : QString::fromStdString(store::displayDate(date));
    }
    default:
        return {};
    }
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    // The grid is flat: a valid parent has no child rows, as Qt expects of table models.
    return parent.isValid() ? 0 : static_cast<int>(reigns_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return index.column() == Holder ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                        : int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        // The number column stays put like the header row, and looks like it.
        return index.column() == Number ? QVariant(gridHeaderColour()) : QVariant();
    default:
        return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles fall back to Qt's defaults.
    if (orientation != Qt::Horizontal ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Number:
        return QStringLiteral("#");
    case Holder:
        return QStringLiteral("Wrestler Name");
    case DateWon:
        return QStringLiteral("Date Won");
    default:
        return {};
    }
}

Qt::ItemFlags HistoryModel::flags(const QModelIndex& index) const {
    // Cells can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace slamvale
