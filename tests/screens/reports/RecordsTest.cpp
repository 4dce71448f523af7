/*
 * Tests the match records report: the winningPercentage rounding rule, the grid the screen builds
 * from wrestler rows inserted into the fixture's database, and every way to sort that grid, by
 * double-clicking a cell, clicking or double-clicking a header, or pressing Enter on the current
 * column. Further tests cover header widths under the game's style sheet, match totals beyond 32
 * bits, an empty roster and the read-only dark grid. Others follow the round trip from the main
 * menu through each exit, the window manager's close of each report screen, and what a screen
 * reader gets, including announcements of a new sort order.
 */
#include "screens/reports/frmRecords.h"

#include "ReaderLog.h"

#include "ReportsFixture.h"
#include "WindowManager.h"
#include "app/GameScreens.h"
#include "screens/reports/ReportGrid.h"
#include "ui/Screen.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

namespace slamvale {
namespace {

// Each expected value is 100 × wins / (wins + losses), with exact halves going to the even
// neighbour: 1-7 gives 12.5 → 12, 3-5 gives 37.5 → 38, 5-195 gives 2.5 → 2, 3-197 gives 1.5 → 2
// and 1-199 gives 0.5 → 0; other fractions round to the nearest value, as 3-13 gives 18.75 → 19,
// and 0-0 gives 0 instead of dividing by zero.
TEST(WinningPercentage, RoundsHalvesToTheEvenNeighbour) {
    const struct {
        std::int64_t wins, losses, percent;
    } cases[] = {
        {0, 0, 0},  {0, 5, 0},  {5, 0, 100}, {2, 1, 67},  {1, 2, 33},  {1, 7, 12},  {3, 5, 38},
        {7, 1, 88}, {5, 3, 62}, {1, 1, 50},  {1, 199, 0}, {3, 197, 2}, {5, 195, 2}, {1, 39, 2},
        {2, 38, 5}, {3, 37, 8}, {1, 15, 6},  {3, 13, 19}, {2, 0, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(winningPercentage(c.wins, c.losses), c.percent) << c.wins << "-" << c.losses;
}

// What a real double-click sends: a click, then the double-click.
void doubleClick(QWidget* widget, QPoint at) {
    // The click comes first, as in a real double-click, so the grid sees the same press sequence a
    // user would send and the current cell is already the clicked one when the double-click
    // arrives.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}

class RecordsTest : public test::ReportsFixture {
protected:
    // Only name, wins and losses feed the report; the row is inserted straight into the database
    // the screen reads when it opens.
    void addWrestler(const std::string& name, std::int32_t wins, std::int32_t losses) {
        store::WrestlerRow row;
        row.WrestlerName = name;
        row.HP = 40;
        row.Wins = wins;
        row.Losses = losses;
        store::insertWrestler(db(), row);
    }

    // openRecordsScreen hands back a more general type, hence the cast; showing the screen gives
    // the grid real geometry for the clicks.
    frmRecords* open() {
        auto* screen = static_cast<frmRecords*>(openRecordsScreen(session_));
        screen->show();
        return screen;
    }

    // Stored most wins first, the order the grid is built in.
    void addRoster() {
        addWrestler("Ivo Stark", 9, 3);   // 75%, 12 matches
        addWrestler("bryn Hollow", 2, 1); // 67%, 3
        addWrestler("Aldo Fenn", 3, 5);   // 38%, 8
        addWrestler("Cass Rook", 1, 7);   // 12%, 8
        addWrestler("Zed Marlow", 0, 0);  // 0%, 0
        addWrestler("Dawn Ray", 0, 9);    // 0%, 9
    }
};

TEST_F(RecordsTest, OpensWithEveryWrestlerSortedByWinningPercentage) {
    addRoster();
    frmRecords* screen = open();
    const RecordsModel& model = *screen->model();
    EXPECT_EQ(screen->windowTitle(), "Slamvale: Match Records");
    EXPECT_EQ(headers(model),
              (QStringList{"Wrestler Name", "Wins", "Losses", "Winning %", "Matches"}));
    EXPECT_EQ(screen->flxRecords->toolTip(),
              "Double click any column in order to sort by that column.");
    ASSERT_EQ(model.rowCount(), 6);
    // The default order is Winning % highest first: 75, 67, 38, 12, then the two at 0.
    EXPECT_EQ(row(model, 0), (QStringList{"Ivo Stark", "9", "3", "75%", "12"}));
    EXPECT_EQ(row(model, 1), (QStringList{"bryn Hollow", "2", "1", "67%", "3"}));
    EXPECT_EQ(row(model, 2), (QStringList{"Aldo Fenn", "3", "5", "38%", "8"}));
    EXPECT_EQ(row(model, 3), (QStringList{"Cass Rook", "1", "7", "12%", "8"}));
    // Equal percentages follow their names.
    EXPECT_EQ(row(model, 4), (QStringList{"Dawn Ray", "0", "9", "0%", "9"}));
    EXPECT_EQ(row(model, 5), (QStringList{"Zed Marlow", "0", "0", "0%", "0"}));
    // The opening sort also puts the current cell and the header's sort arrow on the Winning %
    // column.
    EXPECT_EQ(screen->flxRecords->currentIndex().column(), RecordsModel::WinningPercent);
    EXPECT_EQ(screen->flxRecords->horizontalHeader()->sortIndicatorSection(),
              RecordsModel::WinningPercent);
}

TEST_F(RecordsTest, DoubleClickOnACellSortsByItsColumn) {
    addRoster();
    frmRecords* screen = open();
    ReportGrid* grid = screen->flxRecords;
    const RecordsModel& model = *screen->model();
    const struct {
        int column;
        QStringList names;
    } cases[] = {
        // Names by their exact text: capitals before small letters.
        {RecordsModel::Name,
         {"Aldo Fenn", "Cass Rook", "Dawn Ray", "Ivo Stark", "Zed Marlow", "bryn Hollow"}},
        {RecordsModel::Wins,
         {"Ivo Stark", "Aldo Fenn", "bryn Hollow", "Cass Rook", "Dawn Ray", "Zed Marlow"}},
        {RecordsModel::Losses,
         {"Dawn Ray", "Cass Rook", "Aldo Fenn", "Ivo Stark", "bryn Hollow", "Zed Marlow"}},
        {RecordsModel::Matches,
         {"Ivo Stark", "Dawn Ray", "Aldo Fenn", "Cass Rook", "bryn Hollow", "Zed Marlow"}},
        {RecordsModel::WinningPercent,
         {"Ivo Stark", "bryn Hollow", "Aldo Fenn", "Cass Rook", "Dawn Ray", "Zed Marlow"}},
    };
    // Numeric columns sort highest first and break ties by name: under Matches, Aldo Fenn and Cass
    // Rook both have 8 and Aldo comes first, and under Wins Dawn Ray comes before Zed Marlow at 0.
    // Each case starts from the order the previous one left.
    for (const auto& c : cases) {
        // Any row of the column will do: the last one, so the sort must move it.
        const QRect cell = grid->visualRect(model.index(model.rowCount() - 1, c.column));
        doubleClick(grid->viewport(), cell.center());
        EXPECT_EQ(column(model, RecordsModel::Name), c.names) << "column " << c.column;
        // After sorting, the current cell moves to the sorted column.
        EXPECT_EQ(grid->currentIndex().column(), c.column);
    }
}

TEST_F(RecordsTest, HeadersAndTheEnterKeySortToo) {
    addRoster();
    frmRecords* screen = open();
    ReportGrid* grid = screen->flxRecords;
    const RecordsModel& model = *screen->model();
    QHeaderView* header = grid->horizontalHeader();

    // Gives the middle of a section in the header viewport's coordinates, which is where header
    // clicks must land.
    const auto headerCentre = [&](int section) {
        return QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                      header->height() / 2);
    };
    // A double-click on a numeric header sorts that column highest first, and the header shows a
    // descending arrow.
    doubleClick(header->viewport(), headerCentre(RecordsModel::Losses));
    EXPECT_EQ(column(model, RecordsModel::Losses), (QStringList{"9", "7", "5", "3", "1", "0"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // A single click on the Name header also sorts, with A first and an ascending arrow.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headerCentre(RecordsModel::Name));
    EXPECT_EQ(column(model, RecordsModel::Name).first(), "Aldo Fenn");
    EXPECT_EQ(header->sortIndicatorSection(), RecordsModel::Name);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);

    // From the keyboard: move to the "Matches" column and press Enter.
    grid->setFocus();
    grid->setCurrentIndex(model.index(0, RecordsModel::Name));
    // Column indexes count from Name at 0, so pressing Right Matches times moves from Name to
    // Matches.
    for (int i = 0; i < RecordsModel::Matches; ++i)
        QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(column(model, RecordsModel::Matches), (QStringList{"12", "9", "8", "8", "3", "0"}));
    // Return sorts by the current column and puts the current cell at the top of that column.
    EXPECT_EQ(grid->currentIndex(), model.index(0, RecordsModel::Matches));
}

// Under the game's look, every heading shows whole beside the sort arrow,
// wherever the arrow stands.
TEST_F(RecordsTest, EveryHeadingShowsWholeBesideTheSortArrow) {
    // The application's style sheet is shared by every test in the process, so the old sheet is
    // kept to be put back at the end.
    const QString previousSheet = qApp->styleSheet();
    qApp->setStyleSheet(ui::arenaStyleSheet());
    addRoster();
    frmRecords* screen = open();
    // Waiting until the window is exposed makes the section sizes those of the laid-out window,
    // not defaults.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    QHeaderView* header = screen->flxRecords->horizontalHeader();
    ASSERT_TRUE(header->isSortIndicatorShown());
    const QAbstractItemModel& model = *screen->model();
    for (int section = 0; section < header->count(); ++section) {
        const QString heading = model.headerData(section, Qt::Horizontal).toString();
        // Each section gets the arrow in turn, and its width must still reach its size hint.
        header->setSortIndicator(section, Qt::DescendingOrder);
        EXPECT_GE(header->sectionSize(section), header->sectionSizeHint(section))
            << heading.toStdString() << " is cut or covered by the arrow";
    }
    // The width the sections gain for the arrow must not push the total header length past the
    // viewport.
    EXPECT_LE(header->length(), screen->flxRecords->viewport()->width())
        << "the grid still fits without a horizontal scroll bar";
    qApp->setStyleSheet(previousSheet);
}

TEST_F(RecordsTest, MatchesAddUpBeyondSixteenAndThirtyTwoBits) {
    // 30000 + 30000 = 60000, more than a signed 16-bit total can hold.
    addWrestler("Long Career", 30000, 30000);
    // 2000000000 + 2000000000 = 4000000000, above the largest signed 32-bit value of 2147483647,
    // so the Matches total must be added in a wider type; both rows stay at 50%.
    addWrestler("Endless", 2000000000, 2000000000);
    frmRecords* screen = open();
    const RecordsModel& model = *screen->model();
    ASSERT_EQ(model.rowCount(), 2);
    screen->sortByColumn(RecordsModel::Matches);
    EXPECT_EQ(row(model, 0),
              (QStringList{"Endless", "2000000000", "2000000000", "50%", "4000000000"}));
    EXPECT_EQ(row(model, 1), (QStringList{"Long Career", "30000", "30000", "50%", "60000"}));
}

TEST_F(RecordsTest, AnEmptyRosterShowsTheHeaderRowAlone) {
    frmRecords* screen = open();
    EXPECT_EQ(screen->model()->rowCount(), 0);
    EXPECT_EQ(screen->model()->columnCount(), 5);
    // Sorting an empty grid is harmless.
    QTest::keyClick(screen->flxRecords, Qt::Key_Return);
    screen->sortByColumn(RecordsModel::Name);
    EXPECT_EQ(screen->model()->rowCount(), 0);
}

TEST_F(RecordsTest, TheGridIsReadOnlyDarkGreyWithWhiteText) {
    addRoster();
    frmRecords* screen = open();
    ReportGrid* grid = screen->flxRecords;
    const QModelIndex cell = screen->model()->index(0, RecordsModel::Name);
    // The model marks cells as not editable, and typing plus F2, the usual edit key, must leave
    // both the shown name and the stored row unchanged.
    EXPECT_FALSE(screen->model()->flags(cell) & Qt::ItemIsEditable);
    grid->setCurrentIndex(cell);
    QTest::keyClicks(grid, "xyz");
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_EQ(cell.data().toString(), "Ivo Stark");
    // Reading the database back shows that no edit reached storage.
    EXPECT_EQ(store::listRecords(db()).front().WrestlerName, "Ivo Stark");
    EXPECT_EQ(grid->palette().color(QPalette::Base), gridCellColour());
    EXPECT_EQ(grid->palette().color(QPalette::Text), QColor(Qt::white));
    // Lightness runs from 0 to 255 in Qt; keeping the cell colour below 96 keeps it dark behind
    // white text.
    EXPECT_LT(gridCellColour().lightness(), 96);
}

TEST_F(RecordsTest, OpensFromTheMainMenuAndEveryWayOutLeadsBack) {
    addRoster();
    registerGameScreens(session_);
    // Opens the main menu, clicks Records and flushes deferred deletes so the menu is gone before
    // the records screen is fetched.
    const auto openFromMenu = [this] {
        frmEnter* menu = showMainMenu(session_, nullptr);
        EXPECT_TRUE(menu);
        EXPECT_TRUE(menu->cmdRecords->isEnabled());
        QTest::mouseClick(menu->cmdRecords, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return visibleWindow<frmRecords>();
    };
    const struct {
        const char* way;
        std::function<void(frmRecords*)> leave;
    } ways[] = {
        {"Back", [](frmRecords* s) { QTest::mouseClick(s->cmdBack, Qt::LeftButton); }},
        {"Enter on Back",
         [](frmRecords* s) {
             s->cmdBack->setFocus();
             QTest::keyClick(s->cmdBack, Qt::Key_Return);
         }},
        {"Escape", [](frmRecords* s) { QTest::keyClick(s->flxRecords, Qt::Key_Escape); }},
        {"close box", [](frmRecords* s) { s->close(); }},
    };
    // Each way starts from a new menu; after leaving, the screen must be deleted and a main menu
    // shown, which is then closed so the next round starts with no windows.
    for (const auto& way : ways) {
        QPointer<frmRecords> screen = openFromMenu();
        ASSERT_TRUE(screen) << way.way;
        // While the report is up, no main menu may be visible.
        EXPECT_EQ(visibleWindow<frmEnter>(), nullptr) << "one full-size screen at a time";
        EXPECT_EQ(screen->model()->rowCount(), 6);
        way.leave(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(screen.isNull()) << way.way << ": the screen closes";
        frmEnter* menu = visibleWindow<frmEnter>();
        ASSERT_TRUE(menu) << way.way << ": the main menu is back";
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The fixture's ends_ count must still be 0 after all four round trips.
    EXPECT_EQ(ends_, 0);
}

// The window manager's close (close box, Alt+F4) of any report leads back to
// exactly one main menu.
TEST_F(RecordsTest, TheWindowManagersCloseOfAReportLeavesOneMainMenu) {
    addRoster();
    registerGameScreens(session_);
    const struct {
        const char* screen;
        // A pointer to a button member of frmEnter, applied to each new menu with ->* so one loop
        // can open every report.
        QPushButton* frmEnter::*button;
    } reports[] = {{"frmRecords", &frmEnter::cmdRecords},
                   {"frmHistory", &frmEnter::cmdHistory},
                   {"frmLogs", &frmEnter::cmdLogs}};
    // Counting every visible top-level frmEnter, instead of fetching just one, catches a second
    // menu being shown.
    const auto visibleMenus = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int menus = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            menus += qobject_cast<frmEnter*>(w) && w->isVisible() ? 1 : 0;
        return menus;
    };
    for (const auto& report : reports) {
        SCOPED_TRACE(report.screen);
        frmEnter* menu = showMainMenu(session_, nullptr);
        ASSERT_TRUE(menu);
        QTest::mouseClick(menu->*report.button, Qt::LeftButton);
        // Each report is fetched through the shared ReportScreen type, and its objectName tells
        // which one opened.
        QPointer<ReportScreen> screen = visibleWindow<ReportScreen>();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->objectName(), report.screen);
        ASSERT_EQ(visibleMenus(), 0);
        test::pressCloseBox(screen);
        EXPECT_EQ(visibleMenus(), 1);
        EXPECT_TRUE(screen.isNull()) << "the report closes";
        // Closing every window between rounds keeps a menu from one round from being counted in
        // the next.
        test::closeAllWindows();
    }
    EXPECT_EQ(ends_, 0);
}

TEST_F(RecordsTest, EveryControlHasAnAccessibleName) {
    addRoster();
    frmRecords* screen = open();
    // A screen reader reads the grid as a table of rows and named columns.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(screen->flxRecords);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->text(QAccessible::Name), "Match records");
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rowCount(), 6);
    EXPECT_EQ(table->columnCount(), 5);
    // Column descriptions are the header texts.
    EXPECT_EQ(table->columnDescription(RecordsModel::WinningPercent), "Winning %");
    // Row 1 in the default order is bryn Hollow, whose 2-1 record reads 67%.
    QAccessibleInterface* cell = table->cellAt(1, RecordsModel::WinningPercent);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(QAccessible::Name), "67%");

    EXPECT_FALSE(screen->flxRecords->accessibleName().isEmpty());
    EXPECT_FALSE(screen->flxRecords->accessibleDescription().isEmpty());
    EXPECT_EQ(screen->cmdBack->accessibleName(), "Back");
    EXPECT_EQ(screen->cmdBack->text(), "Back");
    // Tab goes from the grid to Back and round again.
    EXPECT_EQ(tabRound(screen, screen->flxRecords, 2),
              (QList<QWidget*>{screen->cmdBack, screen->flxRecords}));
}

// The sort arrow is not heard: the grid's description says the order, and a
// new order is told as it comes.
TEST_F(RecordsTest, TheSortOrderIsHeard) {
    addRoster();
    frmRecords* screen = open();
    ReportGrid* grid = screen->flxRecords;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    // Before any sort, the description already states the default order.
    EXPECT_TRUE(iface->text(QAccessible::Description).startsWith("Sorted by Winning %, highest first."));
    QHeaderView* header = grid->horizontalHeader();
    const auto headerCentre = [&](int section) {
        return QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                      header->height() / 2);
    };
    // Created after the screen opens, so only the two sorts below are expected in its news.
    test::ReaderLog log;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headerCentre(RecordsModel::Name));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right); // to "Wins"
    QTest::keyClick(grid, Qt::Key_Return);
    // Name sorts A to Z while numbers sort highest first, and each announcement names the column
    // by its header text.
    EXPECT_EQ(log.news(), (QStringList{"Sorted by Wrestler Name, A to Z.",
                                       "Sorted by Wins, highest first."}));
    // The grid's description follows the latest sort as well.
    EXPECT_TRUE(iface->text(QAccessible::Description).startsWith("Sorted by Wins, highest first."));
    delete screen;
}

} // namespace
} // namespace slamvale
