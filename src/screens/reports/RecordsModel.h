#pragma once

#include "store/Rows.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <vector>

namespace slamvale {

// Wins over matches as a whole percentage: nearest, halves to the even
// neighbour (1 of 8 is 12, 3 of 8 is 38); 0 for a wrestler without matches.
std::int64_t winningPercentage(std::int64_t wins, std::int64_t losses);

// The match-records grid: one row per wrestler with his name, wins, losses,
// winning percentage and matches. Rows are sorted only on request.
class RecordsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Wins, Losses, WinningPercent, Matches, ColumnCount };

    explicit RecordsModel(QObject* parent = nullptr);

    // Replaces every row, keeping the order given.
    void setRecords(const std::vector<store::RecordRow>& rows);

    // Names ascending by their exact text, every other column descending by
    // its number. Rows equal in that column follow their names, then the
    // order they had.
    void sortBy(int column);
    int sortColumn() const { return sortColumn_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Qt's own sort requests (a view's sortByColumn) sort the same way; the
    // direction of each column is fixed.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The cell as the grid shows it.
    QString cellText(int row, int column) const;

private:
    struct Line {
        QString name;
        std::int64_t wins = 0;
        std::int64_t losses = 0;
        std::int64_t percent = 0;
        std::int64_t matches = 0;
    };
    static std::int64_t number(const Line& line, int column);

    std::vector<Line> lines_;
    int sortColumn_ = -1;
};

} // namespace slamvale
