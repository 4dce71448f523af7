#include "screens/reports/ReportGrid.h"

#include "ui/Screen.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace slamvale {

QColor gridCellColour() {
    return QColor(0x3a, 0x3c, 0x42);
}

QColor gridHeaderColour() {
    return QColor(0x2b, 0x2d, 0x33);
}

ReportGrid::ReportGrid(QWidget* parent) : ui::ReaderGrid(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false); // Tab leaves the grid; the arrow keys move within it
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    // Every row the same height: the view then never measures rows, which
    // keeps a grid of a hundred thousand rows as quick as one of ten.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);

    // Dark grey cells with white text even where the game's theme is not on.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, gridCellColour());
    colours.setColor(QPalette::Text, Qt::white);
    colours.setColor(QPalette::Window, gridHeaderColour());
    colours.setColor(QPalette::WindowText, Qt::white);
    colours.setColor(QPalette::Button, gridHeaderColour());
    colours.setColor(QPalette::ButtonText, Qt::white);
    setPalette(colours);

    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (sortable_ && index.isValid())
            emit sortRequested(index.column());
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (sortable_)
            emit sortRequested(column);
    });
}

void ReportGrid::setColumnWidthsTwips(std::initializer_list<int> widths) {
    int column = 0;
    for (int width : widths)
        setColumnWidth(column++, ui::twips(width));
}

void ReportGrid::setStretchColumn(int column) {
    horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
}

void ReportGrid::showEvent(QShowEvent* event) {
    // Measured once the theme's font and padding are on the header.
    QHeaderView* header = horizontalHeader();
    header->ensurePolished();
    for (int column = 0; column < header->count(); ++column) {
        if (header->sectionResizeMode(column) == QHeaderView::Stretch)
            continue;
        const int needed = header->sectionSizeHint(column);
        if (columnWidth(column) < needed)
            setColumnWidth(column, needed);
    }
    ui::ReaderGrid::showEvent(event);
}

void ReportGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (sortable_ && enter && event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        emit sortRequested(currentIndex().column());
        return;
    }
    ui::ReaderGrid::keyPressEvent(event);
}

} // namespace slamvale
