#pragma once

#include "store/ReportQueries.h"

#include <QAbstractTableModel>

namespace slamvale {

// One championship's reigns in the title-history grid, newest first. Reigns
// are numbered from the oldest (1) up, so the newest carries the highest number.
class HistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Holder, DateWon, ColumnCount };

    explicit HistoryModel(QObject* parent = nullptr);

    // Takes the reigns in the order to show them; no reigns leaves the header alone.
    void setReigns(store::ReignList reigns);
    void clear();

    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Kept as read: the few rows on show are converted when drawn.
    store::ReignList reigns_;
};

} // namespace slamvale
