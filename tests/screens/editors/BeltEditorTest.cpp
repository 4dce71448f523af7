// The belt editor driven as a player drives it: holders, the history grid,
// the entry dialog and the questions a save asks.

#include "screens/editors/frmBeltEdit.h"

#include "EditorFixture.h"
#include "PlayerInput.h"
#include "screens/editors/TitleChange.h"
#include "screens/editors/TitleHistoryModel.h"
#include "screens/editors/frmEntryEdit.h"
#include "store/Dates.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace slamvale {
namespace {

using test::choose;
using test::retype;

using editors::frmBeltEdit;
using editors::frmEntryEdit;

// Notice expected when the typed name is blank after trimming or is the word "None", as the first
// two save cases show; the tests compare whole strings, so the editor's wording must match this
// text exactly.
const QString kNoName = QStringLiteral("You must insert a Belt Name.");
// Notice for a tag belt where exactly one box reads "None"; the "open cup" cases show this check
// runs before the unique-name check.
const QString kOneHolder =
    QStringLiteral("You cannot have one title holder for a non-singles title.");
// Question asked on a singles save when box 1 differs from the last history holder; answering Yes
// adds an entry dated today.
const QString kSinglesAsk = QStringLiteral(
    "The current title holder does not have the same name as the last title history entry. Do "
    "you want to add a new entry?");
// Tag-team form of the same question, with plural wording, asked when the pair differs from the
// last entry in both orders.
const QString kTagAsk = QStringLiteral(
    "The current title holders do not have the same names as the last title history entry. Do "
    "you want to add a new entry?");

// Builds the duplicate-name notice around the name as the editor reports it. The " TWIN CROWNS "
// case expects "TWIN CROWNS": the name is trimmed but keeps its case, while the match against
// "Twin Crowns" ignores case.
QString taken(const QString& name) {
    return "A belt named " + name + " already exists. Please choose a unique name.";
}

// ---- The rules behind the save question and the grid, without the window

TEST(TitleRulesTest, SavingOffersAnEntryOnlyWhenTheHoldersDifferFromTheLastOne) {
    // Each case gives the belt kind, the two box texts, the last history holder ("" meaning no
    // history yet) and the holder text of the expected offer.
    const struct {
        bool tag;
        const char* box1;
        const char* box2;
        const char* last;
        const char* offered; // null: nothing is asked
    } cases[] = {
        {false, "Ada Quill", "None", "Ada Quill", nullptr},
        {false, "Ada Quill", "None", "", "Ada Quill"},
        {false, "ada quill", "None", "Ada Quill", "ada quill"}, // compared exactly
        {false, "None", "None", "Vacant", "Vacant"},
        {false, "None", "None", "", "Vacant"},
        {false, "Dara O'Neil", "None", "Ada Quill", "Dara O'Neil"},
        {true, "Ada Quill", "Bram Stoke", "Ada Quill & Bram Stoke", nullptr},
        {true, "Bram Stoke", "Ada Quill", "Ada Quill & Bram Stoke", nullptr},
        {true, "Ada Quill", "Bram Stoke", "Ada Quill", "Ada Quill & Bram Stoke"},
        {true, "Bram Stoke", "Ada Quill", "", "Bram Stoke & Ada Quill"}, // box 1 first
        {true, "Ada Quill", "Ada Quill", "Ada Quill & Ada Quill", nullptr},
        {true, "None", "None", "Vacant", "Vacant"},
        {true, "None", "None", "", "Vacant"},
    };
    // Each case is checked on its own, and a failure names it by its boxes and last holder.
    for (const auto& c : cases) {
        // Worked case: tag, "Bram Stoke" and "Ada Quill" after "Ada Quill & Bram Stoke" yields no
        // offer, because a pair matches in either order. After "" the same boxes offer "Bram Stoke
        // & Ada Quill", box 1 first. "None" in every box becomes "Vacant".
        const auto offer = editors::titleChangeOffer(c.tag, c.box1, c.box2, c.last);
        const std::string label = std::string(c.box1) + " / " + c.box2 + " after " + c.last;
        if (!c.offered) {
            EXPECT_FALSE(offer.has_value()) << label;
            continue;
        }
        // ASSERT ends this test on a missing offer, so the dereferences below never touch an empty
        // optional.
        ASSERT_TRUE(offer.has_value()) << label;
        EXPECT_EQ(offer->question, c.tag ? kTagAsk : kSinglesAsk) << label;
        EXPECT_EQ(offer->holder, c.offered) << label;
    }
}

// lonelyTagHolder is true only when exactly one box reads "None". Two "None" boxes mean a vacant
// belt, and the same name twice is not lonely.
TEST(TitleRulesTest, ATagTeamNeedsBothHoldersOrNone) {
    EXPECT_TRUE(editors::lonelyTagHolder("Ada Quill", "None"));
    EXPECT_TRUE(editors::lonelyTagHolder("None", "Ada Quill"));
    EXPECT_FALSE(editors::lonelyTagHolder("None", "None"));
    EXPECT_FALSE(editors::lonelyTagHolder("Ada Quill", "Bram Stoke"));
    EXPECT_FALSE(editors::lonelyTagHolder("Ada Quill", "Ada Quill"));
    // Only the exact text "None" counts as nobody, so "none" is a holder and the pair is not
    // lonely.
    EXPECT_FALSE(editors::lonelyTagHolder("none", "Ada Quill"))
        << "only the entry \"None\" means nobody";
}

// The history grid's model on its own: an empty one still shows one blank row, and a filled one
// shows entries in the order given.
TEST(TitleRulesTest, TheGridShowsEntriesInTheirOrderOrOneEmptyRow) {
    editors::TitleHistoryModel model;
    // An empty model still reports one row, so the grid draws a blank line; entryAt(0) returning
    // null tells that row from a real entry.
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_FALSE(model.hasEntries());
    EXPECT_EQ(model.entryAt(0), nullptr);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(model.index(0, column).data().toString(), "");
    EXPECT_EQ(model.lastHolder(), "");

    // Entries stay in the order given. ISO dates show as month/day/year without leading zeros but
    // with four-digit years: "2024-03-02" reads "3/2/2024" and "0541-10-14" reads "10/14/0541".
    model.setEntries({{7, 1, "Bram Stoke", "2024-03-02"}, {3, 1, "Vacant", "0541-10-14"}});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_TRUE(model.hasEntries());
    const QStringList headers = {model.headerData(0, Qt::Horizontal).toString(),
                                 model.headerData(1, Qt::Horizontal).toString(),
                                 model.headerData(2, Qt::Horizontal).toString()};
    EXPECT_EQ(headers, (QStringList{"ID", "Wrestler Name", "Date Won"}));
    EXPECT_EQ(model.index(0, 0).data().toString(), "7");
    EXPECT_EQ(model.index(0, 1).data().toString(), "Bram Stoke");
    EXPECT_EQ(model.index(0, 2).data().toString(), "3/2/2024");
    EXPECT_EQ(model.index(1, 2).data().toString(), "10/14/0541");
    EXPECT_EQ(model.entryAt(1)->ID, 3);
    // lastHolder reports row 0, the first entry given here, because the editor hands the model its
    // history newest first.
    EXPECT_EQ(model.lastHolder(), "Bram Stoke");
}

// ---- The window

// Four wrestlers, a singles belt with a history (two entries on one day), a
// tag belt held by a pair, and a vacant belt without history.
class BeltEditorTest : public test::EditorTest {
protected:
    // Wrestler IDs are kept by name in id_ so the tests can compare the holders stored on belts.
    BeltEditorTest() {
        for (const char* name : {"Ada Quill", "Bram Stoke", "Cole Vance", "Dara O'Neil"})
            id_[name] = addWrestler(wrestler(name));
        // Registered pictures under "belts" fill the editor's picture list; the colour only makes
        // the images differ.
        addPicture("belts", "crown.jpg", Qt::yellow);
        addPicture("belts", "harbour.jpg", Qt::blue);

        // A belt ID of 0 lets the store assign one. The holder fields are wrestler IDs, with 0
        // meaning nobody.
        harbour_ = store::insertBelt(
            db(), {0, "Harbour Cup", store::kSinglesBelt, id_["Cole Vance"], 0, "harbour.jpg"});
        // The store assigns the three entries increasing IDs; the two on one date let the tests
        // check that the higher ID sorts first.
        early_ = addEntry(harbour_, "Ada Quill", "2021-06-01");
        sameDayFirst_ = addEntry(harbour_, "Bram Stoke", "2023-02-10");
        sameDaySecond_ = addEntry(harbour_, "Cole Vance", "2023-02-10");
        // Holder1 is Bram and Holder2 is Ada, against name order, so the tests can see that the
        // boxes follow stored order.
        crowns_ = store::insertBelt(db(), {0, "Twin Crowns", store::kTagTeamBelt, id_["Bram Stoke"],
                                           id_["Ada Quill"], "crown.jpg"});
        addEntry(crowns_, "Ada Quill & Bram Stoke", "2022-01-01");
        // A belt with no holders, no picture and no history, used for the single blank grid row.
        store::insertBelt(db(), {0, "Open Cup", store::kSinglesBelt, 0, 0, ""});
    }

    // Returns the store-assigned ID of the new entry so the tests can find that row in the grid.
    std::int16_t addEntry(std::int16_t belt, const std::string& holder, const std::string& date) {
        return store::insertTitleHistory(db(), {0, belt, holder, date});
    }

    // Form_Load fills the lists and shows the first belt before the window appears. The editor
    // shares session_, which the tests read after each action.
    frmBeltEdit* open() {
        auto* editor = new frmBeltEdit(session_);
        editor->Form_Load();
        editor->show();
        return editor;
    }

    // Renders every grid row as its cells joined by " | ", so the blank row of an empty history
    // reads " |  | ".
    static QStringList grid(const frmBeltEdit* editor) {
        QStringList rows;
        const auto* model = editor->flxHistory->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join(" | ");
        }
        return rows;
    }

    // Selects a belt by clicking its list row, so the editor's own selection handling runs; the
    // name must match exactly one item.
    static void show(frmBeltEdit* editor, const QString& belt) {
        const auto items = editor->lstNames->findItems(belt, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << belt.toStdString();
        clickRow(editor->lstNames, editor->lstNames->row(items[0]));
    }

    // Scrolls the cell into view first, because an off-screen cell has no visible rectangle to
    // click.
    static void clickGridRow(frmBeltEdit* editor, int row) {
        const QModelIndex index = editor->flxHistory->model()->index(row, 1);
        editor->flxHistory->scrollTo(index);
        QTest::mouseClick(editor->flxHistory->viewport(), Qt::LeftButton, {},
                          editor->flxHistory->visualRect(index).center());
    }

    // Reads straight from the store, so the checks see what was written and not what the editor
    // shows.
    std::optional<store::BeltRow> belt(const std::string& name) {
        return store::findBeltByName(db(), name);
    }
    std::vector<store::TitleHistoryRow> historyOf(std::int16_t beltId) {
        return store::titleHistoryOfBelt(db(), beltId);
    }

    // Today's date as the grid shows it.
    static QString today() {
        // Lets the tests match grid text and dialog defaults on any day they run.
        return QString::fromStdString(store::displayDate(store::todayIsoDate()));
    }

    // Wrestler ID by name, filled by the constructor.
    std::map<std::string, std::int16_t> id_;
    std::int16_t harbour_ = 0;
    std::int16_t crowns_ = 0;
    // IDs of the three Harbour Cup entries, oldest first by insertion.
    std::int16_t early_ = 0;
    std::int16_t sameDayFirst_ = 0;
    std::int16_t sameDaySecond_ = 0;
};

TEST_F(BeltEditorTest, OpensOnTheFirstBeltWithItsHoldersAndHistory) {
    auto* editor = open();
    EXPECT_EQ(editor->windowTitle(), "Slamvale: Belt Editor");
    // Belts are listed alphabetically, whatever order they were inserted in.
    EXPECT_EQ(names(editor->lstNames), (QStringList{"Harbour Cup", "Open Cup", "Twin Crowns"}));
    EXPECT_EQ(editor->lblTotal->text(), "Total Belts: 3");
    EXPECT_EQ(editor->cboType->currentText(), "Singles");
    const QStringList holders = {"Ada Quill", "Bram Stoke", "Cole Vance", "Dara O'Neil", "None"};
    // Both holder boxes list every wrestler alphabetically, with "None" last.
    for (const QComboBox* box : editor->cboHolder) {
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        EXPECT_EQ(entries, holders);
    }
    EXPECT_EQ(editor->txtName->text(), "Harbour Cup");
    EXPECT_EQ(editor->cboHolder[0]->currentText(), "Cole Vance");
    EXPECT_EQ(editor->cboHolder[1]->currentText(), "None");
    EXPECT_FALSE(editor->cboHolder[1]->isEnabled()) << "a singles belt has one holder";
    EXPECT_EQ(editor->lstPictures->selectedText(), "harbour.jpg");
    // Showing a belt records it in the session as the current one.
    EXPECT_EQ(session_.CurrentBeltId, harbour_);

    // Newest first; of the two entries of one day, the later one (higher ID) first.
    EXPECT_EQ(grid(editor), (QStringList{QString("%1 | Cole Vance | 2/10/2023").arg(sameDaySecond_),
                                         QString("%1 | Bram Stoke | 2/10/2023").arg(sameDayFirst_),
                                         QString("%1 | Ada Quill | 6/1/2021").arg(early_)}));
    const auto* model = editor->flxHistory->model();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Wrestler Name");
    // After the grid is filled, its current cell is the top-left one, so edit and delete act on
    // the newest entry until another row is clicked.
    EXPECT_EQ(editor->flxHistory->currentIndex(), model->index(0, 0));
    EXPECT_TRUE(editor->cmdAddEntry->isEnabled());
    EXPECT_TRUE(editor->cmdEditEntry->isEnabled());
    EXPECT_TRUE(editor->cmdDeleteEntry->isEnabled());

    show(editor, "Open Cup");
    // With no history only Add stays usable, since the blank row has no entry to edit or delete.
    EXPECT_EQ(grid(editor), QStringList{" |  | "}) << "one empty row";
    EXPECT_TRUE(editor->cmdAddEntry->isEnabled());
    EXPECT_FALSE(editor->cmdEditEntry->isEnabled());
    EXPECT_FALSE(editor->cmdDeleteEntry->isEnabled());

    show(editor, "Twin Crowns");
    EXPECT_EQ(editor->cboType->currentText(), "Tag Team");
    EXPECT_TRUE(editor->cboHolder[1]->isEnabled());
    // Box 1 shows Holder1's wrestler even when Holder2's name sorts first.
    EXPECT_EQ(editor->cboHolder[0]->currentText(), "Bram Stoke") << "Holder1's wrestler first";
    EXPECT_EQ(editor->cboHolder[1]->currentText(), "Ada Quill");
    EXPECT_EQ(session_.CurrentBeltId, crowns_);
}

TEST_F(BeltEditorTest, HoldersNoLongerInTheRosterShowAsNone) {
    // The wrestlers are removed before the editor opens, so the belt IDs that point to them find
    // no one in the boxes.
    store::deleteWrestler(db(), id_["Ada Quill"]);
    store::deleteWrestler(db(), id_["Cole Vance"]);
    auto* editor = open();
    // Holder1 still holds a missing wrestler's ID, so the box falls back to "None".
    EXPECT_EQ(editor->cboHolder[0]->currentText(), "None");
    EXPECT_EQ(grid(editor).size(), 3) << "the history keeps its names";

    // A tag belt that lost one holder shows the other first, and cannot be
    // saved so until box 2 names someone or both say "None".
    show(editor, "Twin Crowns");
    // Holder2's wrestler is gone, so Bram appears in box 1 and box 2 reads "None".
    EXPECT_EQ(editor->cboHolder[0]->currentText(), "Bram Stoke");
    EXPECT_EQ(editor->cboHolder[1]->currentText(), "None");
    // That leaves a tag belt with one holder, so the save is refused with a notice.
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs_.notices(), QStringList{kOneHolder});

    dialogs_.clear();
    show(editor, "Harbour Cup");
    // Saving Harbour Cup writes Holder1 as 0 for "None", and asks because "Vacant" differs from
    // the last entry, Cole Vance.
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs_.questions(), QStringList{kSinglesAsk}) << "None differs from Cole Vance";
    EXPECT_EQ(belt("Harbour Cup")->Holder1, 0) << "the lost holder is saved as nobody";
}

TEST_F(BeltEditorTest, TypeRuleGovernsTheSecondHolderBox) {
    auto* editor = open();
    show(editor, "Twin Crowns");
    // Switching to Singles disables box 2 and resets it to "None"; switching back enables it but
    // keeps "None".
    choose(editor->cboType, "Singles");
    EXPECT_FALSE(editor->cboHolder[1]->isEnabled());
    EXPECT_EQ(editor->cboHolder[1]->currentText(), "None");
    choose(editor->cboType, "Tag Team");
    EXPECT_TRUE(editor->cboHolder[1]->isEnabled());
    EXPECT_EQ(editor->cboHolder[1]->currentText(), "None");
}

// Each case fails a different check. Blank name comes first, then a lone tag holder, then a name
// already taken, and none of them writes to the store.
TEST_F(BeltEditorTest, SaveChecksComeInOrderAndWriteNothing) {
    const struct {
        const char* name;
        const char* type;
        const char* box1;
        const char* box2;
        QString notice;
    } cases[] = {
        {"   ", "Tag Team", "Ada Quill", "None", kNoName},
        {"None", "Singles", "Ada Quill", "None", kNoName},
        {"Pair Cup", "Tag Team", "Ada Quill", "None", kOneHolder},
        {"Pair Cup", "Tag Team", "None", "Dara O'Neil", kOneHolder},
        {"open cup", "Tag Team", "Ada Quill", "None", kOneHolder},
        {"open cup", "Tag Team", "Ada Quill", "Bram Stoke", taken("open cup")},
        {" TWIN CROWNS ", "Singles", "None", "None", taken("TWIN CROWNS")},
    };
    auto* editor = open();
    for (const auto& c : cases) {
        dialogs_.clear();
        // Reselecting Harbour Cup before each case resets the fields, because a refused save keeps
        // what was typed.
        show(editor, "Harbour Cup");
        retype(editor->txtName, c.name);
        choose(editor->cboType, c.type);
        choose(editor->cboHolder[0], c.box1);
        // Box 2 is set only for tag cases, since singles leaves it disabled.
        if (editor->cboHolder[1]->isEnabled())
            choose(editor->cboHolder[1], c.box2);
        QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
        EXPECT_EQ(dialogs_.notices(), QStringList{c.notice}) << c.name << " " << c.box1;
        EXPECT_TRUE(dialogs_.questions().isEmpty());
        EXPECT_EQ(editor->txtName->text(), c.name) << "what was typed stays";
        EXPECT_EQ(editor->cboHolder[0]->currentText(), c.box1);
    }
    // After all refusals Harbour Cup still has its original holder, type and three entries.
    EXPECT_EQ(belt("Harbour Cup")->Holder1, id_["Cole Vance"]);
    EXPECT_EQ(belt("Harbour Cup")->Type, store::kSinglesBelt);
    EXPECT_EQ(historyOf(harbour_).size(), 3u);
}

// Both boxes offer one list; what is picked in either is that box's own
// holder, by his row, twins told apart, and a refill leaves both on "None".
TEST_F(BeltEditorTest, EachHolderBoxPicksItsOwnRowFromTheListBothOffer) {
    // A second wrestler whose name differs only in case, added before the editor opens. It sorts
    // after "Bram Stoke" and must be told apart by its row, not by its text.
    const std::int16_t lowerBram = addWrestler(wrestler("bram stoke"));
    auto* editor = open();
    show(editor, "Twin Crowns");
    // Waits until the window is on screen so the combo-box choices below land in it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    const QStringList offered = {"Ada Quill",   "Bram Stoke", "bram stoke",
                                 "Cole Vance",  "Dara O'Neil", "None"};
    for (const QComboBox* box : editor->cboHolder) {
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        EXPECT_EQ(entries, offered);
    }

    choose(editor->cboHolder[1], "bram stoke");
    choose(editor->cboHolder[0], "Dara O'Neil");
    EXPECT_EQ(editor->cboHolder[0]->currentText(), "Dara O'Neil");
    EXPECT_EQ(editor->cboHolder[1]->currentText(), "bram stoke");
    // Get_WrestlerIDs returns the pair in name order, not box order: box 2's "bram stoke" comes
    // first, and box 1's "Dara O'Neil" second.
    EXPECT_EQ(editor->Get_WrestlerIDs(), std::make_pair(lowerBram, id_["Dara O'Neil"]));

    // No to the tag question still saves the belt, only without a history entry.
    dialogs_.answerNext(false);
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    EXPECT_EQ(belt("Twin Crowns")->Holder1, lowerBram);
    EXPECT_EQ(belt("Twin Crowns")->Holder2, id_["Dara O'Neil"]);

    // Refilling the wrestler lists sets both boxes to "None" and keeps the same six entries.
    editor->Load_Wrestlers();
    EXPECT_EQ(editor->cboHolder[0]->currentText(), "None");
    EXPECT_EQ(editor->cboHolder[1]->currentText(), "None");
    EXPECT_EQ(editor->cboHolder[0]->count(), offered.size());
}

TEST_F(BeltEditorTest, TagHoldersAreStoredInNameOrderAndMatchTheHistoryInEitherOrder) {
    auto* editor = open();
    show(editor, "Twin Crowns");

    // The same pair the other way round: the last entry matches, nothing is asked.
    choose(editor->cboHolder[0], "Ada Quill");
    choose(editor->cboHolder[1], "Bram Stoke");
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    EXPECT_TRUE(dialogs_.asked().empty());
    EXPECT_EQ(belt("Twin Crowns")->Holder1, id_["Ada Quill"]);
    EXPECT_EQ(belt("Twin Crowns")->Holder2, id_["Bram Stoke"]);
    // One beep marks each successful save.
    EXPECT_EQ(editor->beeps(), 1);

    // A later name in box 1: the IDs go in name order, the entry reads box 1 first.
    dialogs_.answerNext(true);
    choose(editor->cboHolder[0], "Dara O'Neil");
    choose(editor->cboHolder[1], "Cole Vance");
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs_.questions(), QStringList{kTagAsk});
    EXPECT_EQ(belt("Twin Crowns")->Holder1, id_["Cole Vance"]);
    EXPECT_EQ(belt("Twin Crowns")->Holder2, id_["Dara O'Neil"]);
    // The new entry names box 1 first, even though the IDs were stored in name order.
    EXPECT_EQ(historyOf(crowns_)[0].Holder, "Dara O'Neil & Cole Vance");
    EXPECT_EQ(grid(editor)[0].section(" | ", 1), "Dara O'Neil & Cole Vance | " + today());
    // After the save the boxes are filled again from the belt, so Cole, now Holder1, appears in
    // box 1.
    EXPECT_EQ(editor->cboHolder[0]->currentText(), "Cole Vance") << "shown again in stored order";

    // The same wrestler twice is one holder: stored once, shown beside "None".
    dialogs_.clear();
    dialogs_.answerNext(false);
    choose(editor->cboHolder[0], "Bram Stoke");
    choose(editor->cboHolder[1], "Bram Stoke");
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    // "Bram Stoke & Bram Stoke" differs from the last entry, so the question is asked; one name
    // twice is not a lone holder, so no notice appears.
    EXPECT_EQ(dialogs_.questions(), QStringList{kTagAsk});
    EXPECT_TRUE(dialogs_.notices().isEmpty());
    EXPECT_EQ(belt("Twin Crowns")->Holder1, id_["Bram Stoke"]);
    EXPECT_EQ(belt("Twin Crowns")->Holder2, 0);
    // One entry from the fixture plus the one added on Yes; this save's No added none.
    EXPECT_EQ(historyOf(crowns_).size(), 2u) << "No adds no entry";
    EXPECT_EQ(editor->cboHolder[0]->currentText(), "Bram Stoke");
    EXPECT_EQ(editor->cboHolder[1]->currentText(), "None");
}

TEST_F(BeltEditorTest, SinglesQuestionAddsAnEntryOnYesOnly) {
    auto* editor = open();
    dialogs_.answerNext(false);
    choose(editor->cboHolder[0], "Dara O'Neil");
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs_.questions(), QStringList{kSinglesAsk});
    // The belt is written before the answer is read, so No only skips the entry.
    EXPECT_EQ(belt("Harbour Cup")->Holder1, id_["Dara O'Neil"]) << "the belt is saved either way";
    EXPECT_EQ(historyOf(harbour_).size(), 3u);

    dialogs_.clear();
    dialogs_.answerNext(true);
    // A second save with the same holder asks again, because the last entry is still Cole Vance
    // after the earlier No.
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs_.questions(), QStringList{kSinglesAsk});
    EXPECT_EQ(historyOf(harbour_)[0].Holder, "Dara O'Neil");
    EXPECT_EQ(historyOf(harbour_)[0].Date, store::todayIsoDate());
    EXPECT_EQ(grid(editor)[0].section(" | ", 1), "Dara O'Neil | " + today());

    dialogs_.clear();
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    // The new entry now names Dara, so the same save asks nothing.
    EXPECT_TRUE(dialogs_.asked().empty()) << "the holder now matches the last entry";

    // Vacating: "None" is never the same text as "Vacant", so it is asked every time.
    for (int round = 0; round < 2; ++round) {
        dialogs_.clear();
        dialogs_.answerNext(true);
        choose(editor->cboHolder[0], "None");
        QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
        EXPECT_EQ(dialogs_.questions(), QStringList{kSinglesAsk});
        EXPECT_EQ(historyOf(harbour_)[0].Holder, "Vacant");
    }
    // Three from the fixture, plus Dara, plus two "Vacant" entries, gives six.
    EXPECT_EQ(historyOf(harbour_).size(), 6u);
    EXPECT_EQ(belt("Harbour Cup")->Holder1, 0);
}

TEST_F(BeltEditorTest, ANewBeltWithAHolderIsAlwaysAskedAndGetsItsFirstEntry) {
    auto* editor = open();
    show(editor, "Twin Crowns");
    QTest::mouseClick(editor->cmdNew, Qt::LeftButton);
    EXPECT_TRUE(editor->NewRecordMode);
    EXPECT_EQ(editor->txtName->text(), "");
    EXPECT_EQ(editor->cboType->currentText(), "Singles");
    EXPECT_EQ(editor->cboHolder[0]->currentText(), "None");
    EXPECT_EQ(editor->cboHolder[1]->currentText(), "None");
    EXPECT_EQ(editor->lstPictures->selectedText(), "");
    EXPECT_FALSE(editor->cmdAddEntry->isEnabled());
    EXPECT_FALSE(editor->cmdEditEntry->isEnabled());
    EXPECT_FALSE(editor->cmdDeleteEntry->isEnabled());
    // New clears the form but leaves the session on Twin Crowns until a save succeeds.
    EXPECT_EQ(session_.CurrentBeltId, crowns_) << "New leaves the current belt";

    // The longest name the box takes, with odd letters in it.
    const QString name = QString::fromUtf8("Ümit's \"Gold\" Strap #1").leftJustified(23, '!');
    retype(editor->txtName, name + "x");
    EXPECT_EQ(editor->txtName->text(), name) << "the box takes 23 characters";
    choose(editor->cboType, "Tag Team");
    choose(editor->cboHolder[0], "Dara O'Neil");
    choose(editor->cboHolder[1], "Ada Quill");
    dialogs_.answerNext(true);
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs_.questions(), QStringList{kTagAsk});
    const auto stored = belt(name.toStdString());
    ASSERT_TRUE(stored.has_value()) << dialogs_.notices().join("|").toStdString();
    // The IDs go in name order, Ada before Dara; the history text below keeps box order.
    EXPECT_EQ(stored->Holder1, id_["Ada Quill"]);
    EXPECT_EQ(stored->Holder2, id_["Dara O'Neil"]);
    EXPECT_EQ(session_.CurrentBeltId, stored->ID);
    // The entry ID is assigned by the store, so it is read back and only holder, belt and date are
    // really compared.
    EXPECT_EQ(historyOf(stored->ID), (std::vector<store::TitleHistoryRow>{
                                         {historyOf(stored->ID)[0].ID, stored->ID,
                                          "Dara O'Neil & Ada Quill", store::todayIsoDate()}}));
    // A successful save leaves new-record mode and selects the new belt in the list.
    EXPECT_FALSE(editor->NewRecordMode);
    EXPECT_EQ(editor->lstNames->currentItem()->text(), name);
    EXPECT_TRUE(editor->cmdEditEntry->isEnabled());
}

TEST_F(BeltEditorTest, EntriesAreAddedEditedAndDeletedThroughTheGrid) {
    auto* editor = open();

    // Add: the dialog opens over a disabled editor with today's date.
    QTest::mouseClick(editor->cmdAddEntry, Qt::LeftButton);
    // entryDialog becomes null once the dialog is deleted, which the tests use to see that it
    // closed.
    frmEntryEdit* dialog = editor->entryDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Slamvale: Add Title History Entry");
    EXPECT_EQ(dialog->txtName->text(), "");
    EXPECT_EQ(dialog->txtDate->text(), today());
    EXPECT_FALSE(editor->isEnabled());
    // A zero HistoryEntryId means the dialog adds an entry rather than editing one.
    EXPECT_EQ(session_.HistoryEntryId, 0);
    retype(dialog->txtName, "Dara O'Neil");
    // Read as month/day/year this date has month 13, so it is rejected with a notice and nothing
    // is written.
    retype(dialog->txtDate, "13/1/2024");
    QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs_.notices(), QStringList{frmEntryEdit::kDateFormNotice});
    EXPECT_EQ(historyOf(harbour_).size(), 3u) << "a date that does not read writes nothing";
    retype(dialog->txtDate, "1/13/2024");
    QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
    // The dialog is deleted through deferred deletion; flushing those events clears the pointer
    // before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor->entryDialog.isNull());
    EXPECT_TRUE(editor->isEnabled());
    // 1/13/2024 is the newest date, so the added entry leads the grid, now four rows.
    EXPECT_EQ(grid(editor)[0].section(" | ", 1), "Dara O'Neil | 1/13/2024");
    EXPECT_EQ(grid(editor).size(), 4);
    // The refused first save did not beep; only the accepted one did.
    EXPECT_EQ(editor->beeps(), 1);

    // Edit the row clicked last; an older date moves it down the grid.
    clickGridRow(editor, 1);
    const std::int16_t edited = sameDaySecond_;
    ASSERT_TRUE(grid(editor)[1].startsWith(QString::number(edited) + " |"));
    QTest::mouseClick(editor->cmdEditEntry, Qt::LeftButton);
    dialog = editor->entryDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Slamvale: Edit Title History Entry");
    EXPECT_EQ(dialog->txtName->text(), "Cole Vance");
    EXPECT_EQ(dialog->txtDate->text(), "2/10/2023");
    EXPECT_EQ(session_.HistoryEntryId, edited);
    retype(dialog->txtDate, "1/1/2020");
    // Return in the date box saves the entry, just as the Save button does.
    QTest::keyClick(dialog->txtDate, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // 1/1/2020 is older than every other entry, so the edited row moves to the bottom.
    EXPECT_EQ(grid(editor).last(), QString("%1 | Cole Vance | 1/1/2020").arg(edited));
    EXPECT_EQ(editor->currentHistoryRow(), 0) << "the refilled grid starts at its first row";

    // Delete asks with the row's holder and date; No keeps it, Yes removes it.
    clickGridRow(editor, 3);
    // The question names the row's holder and display date after a CR-LF line break.
    const QString ask = "Do you want to delete this entry?\r\nCole Vance - 1/1/2020";
    dialogs_.clear();
    dialogs_.answerNext(false);
    QTest::mouseClick(editor->cmdDeleteEntry, Qt::LeftButton);
    EXPECT_EQ(dialogs_.questions(), QStringList{ask});
    EXPECT_TRUE(dialogs_.asked().back().defaultNo) << "a stray Enter keeps the entry";
    EXPECT_EQ(grid(editor).size(), 4);
    dialogs_.answerNext(true);
    QTest::mouseClick(editor->cmdDeleteEntry, Qt::LeftButton);
    EXPECT_FALSE(store::findTitleHistory(db(), edited).has_value());
    EXPECT_EQ(grid(editor).size(), 3);
    // The beep count has run on since the add: add, edit and this delete make three.
    EXPECT_EQ(editor->beeps(), 3) << "add, edit and delete each beep";
}

// The entry is removed behind the editor's back while the grid still shows it in row 0.
TEST_F(BeltEditorTest, AnEntryRemovedMeanwhileIsToldAndLeavesTheGrid) {
    auto* editor = open();
    ASSERT_TRUE(store::deleteTitleHistory(db(), sameDaySecond_));
    dialogs_.answerNext(true);
    // Deleting the stale row ends in a notice and a refilled grid of two rows, with no beep.
    QTest::mouseClick(editor->cmdDeleteEntry, Qt::LeftButton);
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].contains("no longer in the database"));
    EXPECT_EQ(grid(editor).size(), 2);
    EXPECT_EQ(editor->beeps(), 0);
}

TEST_F(BeltEditorTest, TheKeyboardAloneReachesTheEntryDialogAndBack) {
    auto* editor = open();
    editor->flxHistory->setFocus();
    // Down moves from row 0 to row 1, Bram Stoke's entry, and Return opens the edit dialog on it.
    QTest::keyClick(editor->flxHistory, Qt::Key_Down);
    QTest::keyClick(editor->flxHistory, Qt::Key_Return);
    frmEntryEdit* dialog = editor->entryDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtName->text(), "Bram Stoke");
    // Escape closes the dialog without saving and enables the editor again.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor->entryDialog.isNull());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_EQ(historyOf(harbour_).size(), 3u);
}

TEST_F(BeltEditorTest, DeletingABeltTakesItsWholeHistoryAndKeepsOne) {
    auto* editor = open();
    dialogs_.answerNext(true);
    // Deleting a belt removes all its history entries; the list then shows its first belt, Open
    // Cup.
    QTest::mouseClick(editor->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(dialogs_.questions(), QStringList{"Are you sure that you want to delete this belt?"});
    EXPECT_FALSE(belt("Harbour Cup").has_value());
    EXPECT_TRUE(historyOf(harbour_).empty());
    EXPECT_EQ(historyOf(crowns_).size(), 1u) << "other belts keep their history";
    EXPECT_EQ(editor->txtName->text(), "Open Cup") << "the first belt is shown";

    // The second delete removes Open Cup and leaves only Twin Crowns; a third is refused because
    // one belt must remain.
    dialogs_.answerNext(true);
    QTest::mouseClick(editor->cmdDelete, Qt::LeftButton);
    dialogs_.clear();
    QTest::mouseClick(editor->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(dialogs_.notices(), QStringList{"You must have at least one belt in the database."});
    EXPECT_TRUE(belt("Twin Crowns").has_value());
    EXPECT_EQ(historyOf(crowns_).size(), 1u);
}

TEST_F(BeltEditorTest, AStoreThatWillNotWriteLosesNothingTyped) {
    auto* editor = open();
    // From here every write fails, so each action below should report one notice and keep its
    // state.
    makeStoreReadOnly();
    retype(editor->txtName, "Harbour Shield");
    choose(editor->cboHolder[0], "Ada Quill");
    // The failed save shows one notice and asks nothing, and the typed name and holder stay in the
    // form.
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.questions().isEmpty()) << "no history is offered for a belt not saved";
    EXPECT_EQ(editor->txtName->text(), "Harbour Shield");
    EXPECT_EQ(editor->cboHolder[0]->currentText(), "Ada Quill");

    dialogs_.clear();
    dialogs_.answerNext(true);
    // The failed entry delete also gives one notice, and both the grid and the store keep all
    // three rows.
    QTest::mouseClick(editor->cmdDeleteEntry, Qt::LeftButton);
    EXPECT_EQ(dialogs_.notices().size(), 1);
    EXPECT_EQ(grid(editor).size(), 3);
    EXPECT_EQ(historyOf(harbour_).size(), 3u);
}

} // namespace
} // namespace slamvale
