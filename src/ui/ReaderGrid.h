#pragma once

#include <QTableView>

namespace slamvale::ui {

// A grid that tells a screen reader only where the keyboard is: the cell the
// keyboard lands on when it comes in (by Tab or a click), and each cell it
// moves to. A current cell set while the keyboard is on another control (a
// belt picked in the list beside the grid) is kept quiet: Qt's own grid
// would have the reader speak a row of it for the list. The keyboard comes
// in on the current cell, or on the first row when there is none, selected
// so that the first Down goes to the second row.
class ReaderGrid : public QTableView {
    Q_OBJECT
public:
    explicit ReaderGrid(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void announceCurrent();

    bool entering_ = false; // the keyboard is coming in: the cell is told once it is in
};

} // namespace slamvale::ui
