#include "ui/ReaderGrid.h"

#include "ui/Accessibility.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QItemSelectionModel>

namespace slamvale::ui {

ReaderGrid::ReaderGrid(QWidget* parent) : QTableView(parent) {}

void ReaderGrid::focusInEvent(QFocusEvent* event) {
    entering_ = true;
    QTableView::focusInEvent(event);
    if (model() && selectionModel() && model()->rowCount() > 0) {
        QModelIndex current = currentIndex();
        if (!current.isValid())
            current = model()->index(0, 0);
        if (!selectionModel()->isSelected(current)) {
            const auto rows = selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
                                                                : QItemSelectionModel::NoUpdate;
            selectionModel()->setCurrentIndex(current,
                                              QItemSelectionModel::ClearAndSelect | rows);
        }
    }
    entering_ = false;
    // Qt tells the reader of the grid itself once this handler is done; the
    // cell comes after that, so that it is what the reader speaks last.
    QMetaObject::invokeMethod(this, [this] { announceCurrent(); }, Qt::QueuedConnection);
}

void ReaderGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Past QTableView's own, which tells the reader whatever has the focus.
    QAbstractItemView::currentChanged(current, previous);
    if (!entering_)
        announceCurrent();
}

void ReaderGrid::announceCurrent() {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !hasFocus())
        return;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = grid ? grid->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(current.row(), current.column()) : nullptr;
    if (cell)
        announceFocusedEntry(this, grid->indexOfChild(cell));
}

} // namespace slamvale::ui
