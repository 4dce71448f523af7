#pragma once

#include "store/Rows.h"

#include <QAbstractTableModel>

#include <vector>

namespace slamvale::editors {

// The belt editor's history grid over one belt's entries, in the order the
// store gives them (newest first, equal dates highest ID first). A belt
// without entries shows one empty row, so the grid always has a first row for
// its current cell.
class TitleHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IdColumn, HolderColumn, DateColumn, ColumnCount };

    explicit TitleHistoryModel(QObject* parent = nullptr);

    void setEntries(std::vector<store::TitleHistoryRow> entries);
    bool hasEntries() const { return !entries_.empty(); }
    // The entry in a grid row; null for the empty row and rows out of range.
    const store::TitleHistoryRow* entryAt(int row) const;
    // The holder text of the first row, empty when the belt has no entries.
    QString lastHolder() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Column widths in twips, as the grid was designed.
    static int columnWidthTwips(int column);

private:
    std::vector<store::TitleHistoryRow> entries_;
};

} // namespace slamvale::editors
