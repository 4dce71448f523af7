/*
 * Tests the title-history screen against the fixture's database. Each test fills the database
 * through the store helpers or raw SQL before opening the screen. It then checks the belt list,
 * the total label, the grid model and the picture key. Selection is driven by real mouse clicks
 * and key presses, so the screen's own selection handling runs rather than being called directly.
 */
#include "screens/reports/frmHistory.h"

#include "ReportsFixture.h"
#include "app/GameScreens.h"
#include "screens/reports/ReportGrid.h"
#include "store/Dates.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace slamvale {
namespace {

class HistoryTest : public test::ReportsFixture {
protected:
    // Returns the id that insertBelt hands back, for linking reigns. An empty picture means the
    // belt names no picture file.
    std::int16_t addBelt(const std::string& name, const std::string& picture = "") {
        store::BeltRow row;
        row.BeltName = name;
        row.Picture = picture;
        return store::insertBelt(db(), row);
    }

    // Dates go in as year-month-day and the grid shows month/day/year without leading zeros, so
    // "2023-04-01" reads "4/1/2023".
    void addReign(std::int16_t belt, const std::string& holder, const std::string& date) {
        store::insertTitleHistory(db(), store::TitleHistoryRow{0, belt, holder, date});
    }

    // The cast relies on openHistoryScreen building a frmHistory. The screen is shown so item
    // rectangles and keyboard focus are real for the click and key tests.
    frmHistory* open() {
        auto* screen = static_cast<frmHistory*>(openHistoryScreen(session_));
        screen->show();
        return screen;
    }

    static QStringList listed(const frmHistory& screen) { return screen.lstBelts->names(); }

    // Selects a championship the way the player does: a click on its entry.
    static void pick(frmHistory& screen, const QString& name) {
        // Matches the exact item text. The click lands at the centre of the item's rectangle
        // inside the viewport, because the list receives mouse input there. ADD_FAILURE records a
        // miss but lets the test carry on.
        for (int i = 0; i < screen.lstBelts->count(); ++i) {
            QListWidgetItem* item = screen.lstBelts->item(i);
            if (item->text() == name) {
                const QRect at = screen.lstBelts->visualItemRect(item);
                QTest::mouseClick(screen.lstBelts->viewport(), Qt::LeftButton, {}, at.center());
                return;
            }
        }
        ADD_FAILURE() << "no championship " << name.toStdString();
    }
};

// The expected order is case-insensitive. A plain code-point sort would put "Anvil Title", "Zenith
// Crown" ahead of the lowercase names.
TEST_F(HistoryTest, ListsEveryChampionshipIgnoringCaseAndShowsTheFirst) {
    const auto harbour = addBelt("harbour Shield");
    addBelt("Zenith Crown");
    addBelt("Anvil Title");
    addBelt("bronze Fist");
    addReign(harbour, "Vale Orrin", "2023-04-01");
    frmHistory* screen = open();
    EXPECT_EQ(screen->windowTitle(), "Slamvale: Title Histories");
    EXPECT_EQ(listed(*screen),
              (QStringList{"Anvil Title", "bronze Fist", "harbour Shield", "Zenith Crown"}));
    EXPECT_EQ(screen->lblTotal->text(), "Total Belts: 4");
    EXPECT_EQ(screen->lstBelts->currentRow(), 0);
    EXPECT_EQ(headers(*screen->model()), (QStringList{"#", "Wrestler Name", "Date Won"}));
    // The first championship has no reign yet: one row numbered 1, empty otherwise.
    ASSERT_EQ(screen->model()->rowCount(), 1);
    EXPECT_EQ(row(*screen->model(), 0), (QStringList{"1", "", ""}));

    // Clicking a second belt must replace the placeholder row with that belt's single reign.
    pick(*screen, "harbour Shield");
    ASSERT_EQ(screen->model()->rowCount(), 1);
    EXPECT_EQ(row(*screen->model(), 0), (QStringList{"1", "Vale Orrin", "4/1/2023"}));
}

// Newest date comes first. Same-day reigns keep insertion order, with the later one above.
// Numbering counts up from the oldest: Oskar 1, Mara 2, Early Bird 3, Late Comer 4, Tev 5.
TEST_F(HistoryTest, ReignsRunNewestFirstNumberedFromTheOldest) {
    const auto crown = addBelt("Iron Crown");
    // Added out of order; two were won on the same day.
    addReign(crown, "Mara Quell", "2022-11-05");
    addReign(crown, "Oskar Brine", "2021-03-09");
    addReign(crown, "Tev Arrow & Lio Sand", "2024-01-20");
    addReign(crown, "Early Bird", "2022-11-05");
    addReign(crown, "Late Comer", "2022-11-05");
    frmHistory* screen = open();
    const HistoryModel& model = *screen->model();
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(column(model, HistoryModel::Number), (QStringList{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(column(model, HistoryModel::Holder),
              (QStringList{"Tev Arrow & Lio Sand", "Late Comer", "Early Bird", "Mara Quell",
                           "Oskar Brine"}));
    EXPECT_EQ(column(model, HistoryModel::DateWon),
              (QStringList{"1/20/2024", "11/5/2022", "11/5/2022", "11/5/2022", "3/9/2021"}));
}

TEST_F(HistoryTest, EachSelectionShowsItsOwnHistoryAndPicture) {
    // Sets up a belts folder under the program directory with one real JPEG and one file of plain
    // text bytes named .jpg.
    ASSERT_TRUE(QDir(programDir()).mkdir("belts"));
    QImage picture(40, 24, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(folder("belts") + "/gold.jpg", "JPEG"));
    QFile junk(folder("belts") + "/junk.jpg");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all");
    junk.close();

    const auto gold = addBelt("Gold Standard", "gold.jpg");
    const auto quote = addBelt("O'Malley's Trophy", "missing.jpg");
    const auto junkBelt = addBelt("Rusty Plate", "junk.jpg");
    // Two championships whose names differ only in case keep their own histories.
    const auto lower = addBelt("gold standard", "");
    addReign(gold, "Pike Harrow", "2020-06-15");
    addReign(quote, "Nell O'Day", "2019-02-28");
    addReign(junkBelt, "Rook Vey", "2018-08-08");
    addReign(lower, "Small Print", "2017-07-07");
    frmHistory* screen = open();
    const HistoryModel& model = *screen->model();

    const struct {
        QString name;
        QString holder;
        QString picture;
    } cases[] = {
        {"Gold Standard", "Pike Harrow", "file:belts/gold.jpg"},
        {"O'Malley's Trophy", "Nell O'Day", "builtin:blank-belt"},
        {"Gold Standard", "Pike Harrow", "file:belts/gold.jpg"},
        // A file that is no picture shows the blank one, not the last belt's.
        {"Rusty Plate", "Rook Vey", "builtin:blank-belt"},
        {"gold standard", "Small Print", "builtin:blank-belt"},
    };
    // Gold Standard is visited twice, so switching back after another belt must reload both its
    // reign and its picture. The streamed name shows which case failed.
    for (const auto& c : cases) {
        pick(*screen, c.name);
        ASSERT_EQ(model.rowCount(), 1) << c.name.toStdString();
        EXPECT_EQ(model.index(0, HistoryModel::Holder).data().toString(), c.holder);
        EXPECT_EQ(screen->imgBelt->key(), c.picture) << c.name.toStdString();
    }

    // The arrow keys move through the list and show each championship too.
    screen->lstBelts->setFocus();
    // From row 0, one Down key must move selection to the second listed belt and fill the grid for
    // it.
    screen->lstBelts->setCurrentRow(0);
    QTest::keyClick(screen->lstBelts, Qt::Key_Down);
    EXPECT_EQ(screen->lstBelts->currentItem()->text(), listed(*screen).at(1));
    EXPECT_NE(screen->model()->rowCount(), 0);
}

// The belts folder is never created, so a named picture still yields the blank key.
TEST_F(HistoryTest, PicturesFallBackToBlankWhenTheFolderIsMissing) {
    addBelt("Silver Line", "silver.jpg");
    frmHistory* screen = open();
    EXPECT_FALSE(QDir(folder("belts")).exists());
    EXPECT_EQ(screen->imgBelt->key(), "builtin:blank-belt");
}

// ID 70000 is past the int16 maximum of 32767.
TEST_F(HistoryTest, ReignsWhoseNumbersOutgrowSixteenBitsStillShow) {
    const auto belt = addBelt("Long Reign");
    // Rows the game cannot number in 16 bits, as a long career might leave.
    store::Statement insert(db(), "INSERT INTO TitleHistory (ID, BeltID, Holder, Date) "
                                  "VALUES (?, ?, ?, ?)");
    // Bound now but run only after addReign, so the large-ID row is inserted last. It must still
    // show, ordered by its 2030 date ahead of the 2001 reign.
    insert.bind(1, std::int64_t{70000}).bind(2, belt).bind(3, "Far Future").bind(4, "2030-01-01");
    addReign(belt, "First One", "2001-01-01");
    insert.run();
    frmHistory* screen = open();
    EXPECT_EQ(column(*screen->model(), HistoryModel::Holder),
              (QStringList{"Far Future", "First One"}));
}

TEST_F(HistoryTest, NoChampionshipsLeaveAnEmptyGrid) {
    frmHistory* screen = open();
    EXPECT_EQ(screen->lstBelts->count(), 0);
    EXPECT_EQ(screen->lblTotal->text(), "Total Belts: 0");
    EXPECT_EQ(screen->model()->rowCount(), 0);
    // With no belts the picture key stays empty rather than becoming the blank belt.
    EXPECT_EQ(screen->imgBelt->key(), "");
}

TEST_F(HistoryTest, OpensFromTheMainMenuAndReturnsWithBack) {
    addBelt("Iron Crown");
    // Screens are registered before showMainMenu so the menu's history button can open one.
    registerGameScreens(session_);
    frmEnter* menu = showMainMenu(session_, nullptr);
    ASSERT_TRUE(menu);
    QTest::mouseClick(menu->cmdHistory, Qt::LeftButton);
    // Flushes deferred deletions so the replaced menu is really gone before windows are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // QPointer turns null once the screen is deleted, which is how closing is shown to destroy it.
    QPointer<frmHistory> screen = visibleWindow<frmHistory>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(visibleWindow<frmEnter>(), nullptr);
    EXPECT_EQ(screen->lblTotal->text(), "Total Belts: 1");
    screen->close(); // the close box is "Back"
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(visibleWindow<frmEnter>());
}

TEST_F(HistoryTest, KeyboardOrderAndAccessibleNames) {
    addBelt("Iron Crown");
    frmHistory* screen = open();
    // Three Tab presses from the list visit the grid, then Back, then return to the list, so the
    // tab cycle has exactly these stops.
    EXPECT_EQ(tabRound(screen, screen->lstBelts, 3),
              (QList<QWidget*>{screen->flxHistory, screen->cmdBack, screen->lstBelts}));
    for (QWidget* w : std::initializer_list<QWidget*>{screen->lstBelts, screen->flxHistory,
                                                      screen->imgBelt, screen->cmdBack})
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    // The label's buddy sends its mnemonic focus to the belt list.
    EXPECT_EQ(screen->lblTotal->buddy(), screen->lstBelts);
}

} // namespace
} // namespace slamvale
