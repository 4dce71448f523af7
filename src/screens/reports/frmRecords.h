#pragma once

#include "screens/reports/RecordsModel.h"
#include "screens/reports/ReportScreen.h"

namespace slamvale {

class ReportGrid;

// The match records: every wrestler's wins, losses, winning percentage and
// matches in a read-only grid the player re-sorts by any column.
class frmRecords : public ReportScreen {
    Q_OBJECT
public:
    explicit frmRecords(Session& session);

    // The loading step: builds the grid and sorts it by "Winning %".
    void Form_Load();
    // Rebuilds the grid from the store, most wins first.
    void Load_Records();
    // Makes `column` the current one and sorts every row by it.
    void sortByColumn(int column);

    ReportGrid* flxRecords = nullptr;
    RecordsModel* model() const { return model_; }

private:
    void tellSortOrder(int column);

    RecordsModel* model_ = nullptr;
};

QWidget* openRecordsScreen(Session& session);

} // namespace slamvale
