#pragma once

#include <QColor>
#include "ui/ReaderGrid.h"

#include <initializer_list>

namespace slamvale {

// The read-only grid of the report screens: dark grey cells with white text,
// one header row, no row numbers, one cell current at a time.
//
// A sortable grid asks for sorting by a column when the player double-clicks
// one of its cells or headers, clicks a header, or presses Enter on a cell;
// what sorting means is the screen's business.
class ReportGrid : public ui::ReaderGrid {
    Q_OBJECT
public:
    explicit ReportGrid(QWidget* parent = nullptr);

    void setSortable(bool sortable) { sortable_ = sortable; }
    // Column widths as designed, in twips; a column too narrow for its
    // heading (with the sort arrow, where one is shown) is widened to fit it
    // when the grid is shown, at the stretch column's expense.
    void setColumnWidthsTwips(std::initializer_list<int> widths);
    // The column that takes whatever width the others leave, so that the grid
    // never needs a horizontal scroll bar.
    void setStretchColumn(int column);

signals:
    void sortRequested(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool sortable_ = false;
};

// The grids' colours, so that a model can paint a fixed column like the header.
QColor gridCellColour();
QColor gridHeaderColour();

} // namespace slamvale
