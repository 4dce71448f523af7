/*
 * Builds the title-history screen on top of ReportScreen: a championship picture, a count label
 * and a sorted list of championships on the left, and a row-selecting ReportGrid fed by a
 * HistoryModel on the right. openHistoryScreen constructs it and then calls Form_Load, which
 * empties the grid, fills the list from the store with each entry carrying its belt ID, and
 * selects the first row. Each change of current row runs lstBelts_Click, which looks that ID up,
 * shows its picture or the blank one and refills the grid. A store failure in either step is
 * swallowed, leaving an empty list or grid.
 */
#include "screens/reports/frmHistory.h"

#include "screens/reports/ReportGrid.h"
#include "session/Session.h"
#include "store/ReportQueries.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace slamvale {

namespace {
constexpr int kLeftWidth = 180;
constexpr int kBeltHeight = 112;
// The item data role under which each list entry keeps its championship's database ID; Load_Belts
// writes it and lstBelts_Click reads it back.
constexpr int kBeltIdRole = Qt::UserRole;
} // namespace

frmHistory::frmHistory(Session& session)
    : ReportScreen(session, QStringLiteral("Slamvale: Title Histories"),
                   QStringLiteral("banner-history")),
      imgBlankBelt(QStringLiteral("blank-belt")) {
    setObjectName(QStringLiteral("frmHistory"));

    imgBelt = new ui::PictureBox(this);
    imgBelt->setObjectName(QStringLiteral("imgBelt"));
    imgBelt->setFixedSize(kLeftWidth, kBeltHeight);
    imgBelt->setAccessibleName(QStringLiteral("Championship picture"));

    lblTotal = new QLabel(QStringLiteral("Total Belts:"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));

    lstBelts = new ui::SortedListWidget(this);
    lstBelts->setObjectName(QStringLiteral("lstBelts"));
    lstBelts->setFixedWidth(kLeftWidth);
    // A title wider than the list ends in an ellipsis (its tooltip has it
    // whole); the list never scrolls sideways.
    lstBelts->showWholeRowsOnly();
    lstBelts->setTextElideMode(Qt::ElideRight);
    lstBelts->setAccessibleName(QStringLiteral("Championships"));
    lstBelts->setAccessibleDescription(
        QStringLiteral("Pick a championship to see its title history."));
    lblTotal->setBuddy(lstBelts);

    model_ = new HistoryModel(this);
    flxHistory = new ReportGrid(this);
    flxHistory->setObjectName(QStringLiteral("flxHistory"));
    flxHistory->setModel(model_);
    flxHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The holder column takes the width left over, and it is the column that gives way when the
    // grid widens a heading too narrow for its text on show.
    flxHistory->setStretchColumn(HistoryModel::Holder);
    flxHistory->setAccessibleName(QStringLiteral("Title history"));
    flxHistory->setAccessibleDescription(QStringLiteral(
        "Every reign of the selected championship, newest first, numbered from the first."));

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(imgBelt);
    left->addWidget(lblTotal);
    left->addWidget(lstBelts, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addLayout(left);
    row->addWidget(flxHistory, 1);
    body()->addLayout(row);

    // A change of current row, by mouse or arrow keys, reloads the history; the row number the
    // signal carries is not used, since lstBelts_Click reads the current item itself.
    connect(lstBelts, &QListWidget::currentRowChanged, this, [this] { lstBelts_Click(); });
    setTabOrder(lstBelts, flxHistory);
    setTabOrder(flxHistory, cmdBack);
    lstBelts->setFocus();
}

void frmHistory::Form_Load() {
    // The grid is reset before the list is filled, so it has its column widths even when no
    // championship can be read.
    Reset_Grid2();
    Load_Belts();
    // Selecting row 0 fires currentRowChanged and so loads the first history; with an empty list
    // nothing is selected and the grid stays empty.
    if (lstBelts->count() > 0)
        lstBelts->setCurrentRow(0);
}

void frmHistory::Reset_Grid2() {
    model_->clear();
    // Three columns of 600, 5960 and 1900 twips; this runs on every selection, so the widths
    // return to these each time a championship is picked.
    flxHistory->setColumnWidthsTwips({600, 5960, 1900});
}

void frmHistory::Load_Belts() {
    // The blocker stops clear() and each addition from firing currentRowChanged, so no history is
    // looked up while the list is half built.
    const QSignalBlocker quiet(lstBelts);
    lstBelts->clear();
    try {
        for (const store::BeltEntry& belt : store::listBeltEntries(session().db())) {
            // addName returns the row where the name landed in the sorted list, which is the item
            // the ID must go on.
            const int at = lstBelts->addName(QString::fromStdString(belt.BeltName));
            // The ID tells apart two championships whose names differ only in case.
            lstBelts->item(at)->setData(kBeltIdRole, QVariant::fromValue<qint64>(belt.ID));
        }
    } catch (const std::exception&) {
        // Nothing is reported here: an unreadable list shows no championships.
    }
    // The count is set after the catch, so a read that fails part-way reports the championships
    // added before the failure.
    lblTotal->setText(QStringLiteral("Total Belts: ") + QString::number(lstBelts->count()));
}

void frmHistory::lstBelts_Click() {
    const QListWidgetItem* item = lstBelts->currentItem();
    if (!item)
        return;
    // Stays empty when the query throws, and every later use checks it first.
    std::optional<store::BeltReigns> belt;
    try {
        belt = store::reignsOfBelt(session().db(), item->data(kBeltIdRole).toLongLong());
    } catch (const std::exception&) {
        // Passed over: the blank picture and an empty grid below.
    }
    // With no belt an empty file name is passed along with the blank picture.
    const ui::PictureStatus shown =
        imgBelt->loadOr(session().programDir(), QString::fromLatin1(ui::kBeltsFolder),
                        belt ? QString::fromStdString(belt->Picture) : QString(), imgBlankBelt);
    // A picture that cannot be read must not leave the last championship's on show.
    if (shown == ui::PictureStatus::Failed)
        imgBelt->setBuiltin(imgBlankBelt);
    // The grid is emptied whatever the lookup gave, so a failed lookup never leaves the previous
    // championship's reigns on show.
    Reset_Grid2();
    if (belt)
        model_->setReigns(std::move(belt->reigns));
}

QWidget* openHistoryScreen(Session& session) {
    auto* screen = new frmHistory(session);
    // Form_Load runs right after construction, so the caller gets a screen already filled.
    screen->Form_Load();
    return screen;
}

} // namespace slamvale
