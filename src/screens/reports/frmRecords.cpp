#include "screens/reports/frmRecords.h"

#include "screens/reports/ReportGrid.h"
#include "session/Session.h"
#include "store/Queries.h"
#include "ui/Accessibility.h"

#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace slamvale {

namespace {
const QString kGridHelp = QStringLiteral(
    "Every wrestler's wins, losses, winning percentage and matches. Press Enter, double "
    "click a cell or click a heading to sort by that column.");
} // namespace

frmRecords::frmRecords(Session& session)
    : ReportScreen(session, QStringLiteral("Slamvale: Match Records"),
                   QStringLiteral("banner-records")) {
    setObjectName(QStringLiteral("frmRecords"));

    model_ = new RecordsModel(this);
    flxRecords = new ReportGrid(this);
    flxRecords->setObjectName(QStringLiteral("flxRecords"));
    flxRecords->setModel(model_);
    flxRecords->setSortable(true);
    flxRecords->setColumnWidthsTwips({7030, 1000, 1000, 1300, 1000});
    flxRecords->setStretchColumn(RecordsModel::Name);
    flxRecords->horizontalHeader()->setSortIndicatorShown(true);
    flxRecords->setToolTip(
        QStringLiteral("Double click any column in order to sort by that column."));
    flxRecords->setAccessibleName(QStringLiteral("Match records"));
    flxRecords->setAccessibleDescription(kGridHelp);
    connect(flxRecords, &ReportGrid::sortRequested, this, &frmRecords::sortByColumn);

    body()->addWidget(flxRecords);
    setTabOrder(flxRecords, cmdBack);
    flxRecords->setFocus();
}

void frmRecords::Form_Load() {
    Load_Records();
    sortByColumn(RecordsModel::WinningPercent);
}

void frmRecords::Load_Records() {
    try {
        model_->setRecords(store::listRecords(session().db()));
    } catch (const std::exception&) {
        // The screen reports nothing: a roster that cannot be read shows an empty grid.
        model_->setRecords({});
    }
}

void frmRecords::sortByColumn(int column) {
    model_->sortBy(column);
    // Names run A to Z, numbers from the highest down.
    flxRecords->horizontalHeader()->setSortIndicator(
        column, column == RecordsModel::Name ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (model_->rowCount() > 0)
        flxRecords->setCurrentIndex(model_->index(0, column));
    flxRecords->scrollToTop();
    tellSortOrder(column);
}

// The arrow in the heading is not heard: the grid says its order where a
// reader looks for what a control is, and says a new order as it comes.
void frmRecords::tellSortOrder(int column) {
    const QString order =
        QStringLiteral("Sorted by %1, %2.")
            .arg(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                 column == RecordsModel::Name ? QStringLiteral("A to Z")
                                              : QStringLiteral("highest first"));
    flxRecords->setAccessibleDescription(order + QLatin1Char(' ') + kGridHelp);
    if (isVisible())
        ui::tellReader(flxRecords, order);
}

QWidget* openRecordsScreen(Session& session) {
    auto* screen = new frmRecords(session);
    screen->Form_Load();
    return screen;
}

} // namespace slamvale
