#pragma once

#include "screens/reports/HistoryModel.h"
#include "screens/reports/ReportScreen.h"
#include "ui/SortedLists.h"

class QLabel;

namespace slamvale {

class ReportGrid;

// The title histories: the player picks a championship and sees every reign
// recorded for it, newest first, numbered from the first reign.
class frmHistory : public ReportScreen {
    Q_OBJECT
public:
    explicit frmHistory(Session& session);

    // The loading step: an empty grid, the championship list, and the first
    // championship's history.
    void Form_Load();
    void Reset_Grid2();
    void Load_Belts();
    // Shows the picture and history of the selected championship.
    void lstBelts_Click();

    ui::PictureBox* imgBelt = nullptr;
    QLabel* lblTotal = nullptr;
    ui::SortedListWidget* lstBelts = nullptr;
    ReportGrid* flxHistory = nullptr;
    ui::BuiltinPicture imgBlankBelt;

    HistoryModel* model() const { return model_; }

private:
    HistoryModel* model_ = nullptr;
};

QWidget* openHistoryScreen(Session& session);

} // namespace slamvale
