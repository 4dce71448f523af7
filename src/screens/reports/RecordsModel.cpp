/*
 * Builds the match-records grid from store rows. setRecords converts each row once into a Line
 * holding the name, counts, percentage and match total, so sorting and drawing read only those.
 * sortBy reorders the lines inside a model reset and records the column; setRecords sets it back
 * to -1 because new rows arrive in the order given. Qt's sort requests go through sortBy with
 * their direction ignored.
 */
#include "screens/reports/RecordsModel.h"

#include <algorithm>
#include <cmath>

namespace slamvale {

std::int64_t winningPercentage(std::int64_t wins, std::int64_t losses) {
    const std::int64_t matches = wins + losses;
    // No matches returns 0 here, before any division by zero.
    if (matches == 0)
        return 0;
    const double percent = static_cast<double>(wins) / static_cast<double>(matches) * 100.0;
    // Halves go to the even neighbour whatever the processor's rounding mode.
    const double below = std::floor(percent);
    const double fraction = percent - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        rounded = below + 1.0;
    return static_cast<std::int64_t>(rounded);
}

RecordsModel::RecordsModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsModel::setRecords(const std::vector<store::RecordRow>& rows) {
    beginResetModel();
    lines_.clear();
    lines_.reserve(rows.size());
    for (const store::RecordRow& row : rows) {
        Line line;
        line.name = QString::fromStdString(row.WrestlerName);
        line.wins = row.Wins;
        line.losses = row.Losses;
        // The percentage is taken once here, so sorting and drawing never recompute it.
        line.percent = winningPercentage(row.Wins, row.Losses);
        // Counted in 64 bits: two large 32-bit records still add up.
        line.matches = line.wins + line.losses;
        lines_.push_back(std::move(line));
    }
    // -1 marks the rows as unsorted.
    sortColumn_ = -1;
    endResetModel();
}

// Name falls into the default and gets the match count, but sortBy never asks number for the Name
// column.
std::int64_t RecordsModel::number(const Line& line, int column) {
    switch (column) {
    case Wins:
        return line.wins;
    case Losses:
        return line.losses;
    case WinningPercent:
        return line.percent;
    default:
        return line.matches;
    }
}

void RecordsModel::sortBy(int column) {
    // An out-of-range column is ignored without resetting the model.
    if (column < 0 || column >= ColumnCount)
        return;
    beginResetModel();
    const auto byName = [](const Line& a, const Line& b) {
        // Compares character codes, not locale order, so "Zed" comes before "adam".
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    };
    if (column == Name) {
        // The stable sort keeps rows with the same name in the order they had.
        std::stable_sort(lines_.begin(), lines_.end(), byName);
    } else {
        std::stable_sort(lines_.begin(), lines_.end(), [&](const Line& a, const Line& b) {
            const std::int64_t x = number(a, column);
            const std::int64_t y = number(b, column);
            // Descending by number; two wrestlers with 10 wins named "Bo" and "Al" then show "Al"
            // first.
            if (x != y)
                return x > y;
            return byName(a, b);
        });
    }
    sortColumn_ = column;
    endResetModel();
}

// The requested direction is dropped: each column always sorts its own fixed way.
void RecordsModel::sort(int column, Qt::SortOrder) {
    sortBy(column);
}

int RecordsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int RecordsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString RecordsModel::cellText(int row, int column) const {
    if (row < 0 || row >= rowCount())
        return {};
    const Line& line = lines_[static_cast<std::size_t>(row)];
    switch (column) {
    case Name:
        return line.name;
    case Wins:
        return QString::number(line.wins);
    case Losses:
        return QString::number(line.losses);
    case WinningPercent:
        // Shown as a whole number with a percent sign, such as "38%".
        return QString::number(line.percent) + QLatin1Char('%');
    case Matches:
        return QString::number(line.matches);
    default:
        return {};
    }
}

QVariant RecordsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return index.column() == Name ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                      : int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant RecordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal ||
        (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Name:
        return QStringLiteral("Wrestler Name");
    case Wins:
        return QStringLiteral("Wins");
    case Losses:
        return QStringLiteral("Losses");
    case WinningPercent:
        return QStringLiteral("Winning %");
    case Matches:
        return QStringLiteral("Matches");
    default:
        return {};
    }
}

} // namespace slamvale
