/*
 * Tests the brand editor against a new store seeded with two brands and three wrestlers: Ann and
 * Bea on Night Shift, Cat on Apex. Each test opens the form through open(), whose callback counts
 * into refills_, then presses buttons directly or by keys. It checks the scripted dialogs, the
 * brand names read back from the store, and the wrestlers' stored brand IDs. Any answer to a
 * question must be queued with answerNext before the click that asks it.
 */
#include "screens/editors/frmBrandEdit.h"

#include "EditorFixture.h"
#include "store/EditorQueries.h"
#include "ui/TextLimit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace slamvale::editors {
namespace {

// The expected confirmation text includes the \r\n between its two sentences, so a question built
// with a different line break fails the comparison.
const QString kQuestion = QStringLiteral(
    "After saving brand data, you may have to reselect the current wrestler's brand.\r\n"
    "Are you sure you want to continue?");
const QString kNameNotice = QStringLiteral("You must insert a Brand Name.");

class BrandEditorTest : public test::EditorTest {
protected:
    // Brands are inserted first so their returned IDs can be given as the wrestlers' Brand; Ann's
    // and Bea's IDs are kept for later lookups, while Cat is found by name.
    BrandEditorTest() {
        nightShift_ = addBrand("Night Shift");
        apex_ = addBrand("Apex");
        ann_ = addWrestler(wrestler("Ann", nightShift_));
        bea_ = addWrestler(wrestler("Bea", nightShift_));
        addWrestler(wrestler("Cat", apex_));
    }

    frmBrandEdit* open() {
        // The lambda counts each call the editor makes to the callback it is given; the tests
        // expect one call per save or delete that reaches the store, and none for refusals.
        auto* editor = new frmBrandEdit(session_, [this] { ++refills_; });
        // Form_Load runs before show, and the first test expects the list filled and its first
        // name selected by the time open() returns.
        editor->Form_Load();
        editor->show();
        return editor;
    }

    // Reads the names straight from the store, so the tests compare what was written rather than
    // what the form shows.
    QStringList brands() {
        QStringList out;
        for (const auto& name : store::listNames(db(), store::kBrandNames))
            out << QString::fromStdString(name);
        return out;
    }

    // Zero is what a wrestler's Brand becomes when its brand is deleted, so it also stands for no
    // brand.
    std::int16_t nightShift_ = 0, apex_ = 0, ann_ = 0, bea_ = 0;
    int refills_ = 0;
};

TEST_F(BrandEditorTest, OpensWithTheListAndTheInformation) {
    frmBrandEdit* b = open();
    EXPECT_EQ(b->windowTitle(), "Slamvale: Brand Editor");
    // Night Shift was inserted first but Apex is listed first, so the list is ordered by name, not
    // by insertion.
    EXPECT_EQ(names(b->lstNames), (QStringList{"Apex", "Night Shift"}));
    EXPECT_EQ(b->lblTotal->text(), "Total Brands: 2");
    EXPECT_EQ(b->txtName->objectName(), "txtBrandName");
    // The limit is 20, which the longest save case below fills exactly.
    EXPECT_EQ(ui::typingLimit(b->txtName), 20);
    EXPECT_EQ(b->txtName->text(), "Apex");
    EXPECT_EQ(b->SelectedBrandId, apex_);
    EXPECT_EQ(b->lblInfo->text(), "When deleting a brand, all wrestlers currently assigned to "
                                  "that brand will be set to have no brand.");
    EXPECT_EQ(b->cmdExit->text(), "Close");
}

// Order of checks: a duplicate name is refused first, then an empty or reserved name, and only
// then is the question asked.
TEST_F(BrandEditorTest, SaveChecksUniquenessThenTheNameThenAsks) {
    frmBrandEdit* b = open();
    struct Case {
        const char* typed;
        QStringList asked; // notices and questions, in order
        bool yes;
        const char* stored; // null: nothing written
    };
    // Worked cases: "apex  " matches Apex ignoring case and trailing spaces, and the notice quotes
    // it trimmed; "None" is refused like an empty name, while " None" with a leading space passes
    // and is stored untrimmed.
    const Case cases[] = {
        // An empty name passes the uniqueness check (nothing has it) and then fails.
        {"", {kNameNotice}, false, nullptr},
        {"None", {kNameNotice}, false, nullptr},
        {"  ", {kNameNotice}, false, nullptr},
        {"apex  ",
         {"A brand named apex already exists. Please choose a unique name."},
         false,
         nullptr},
        {"Iron Row", {kQuestion}, false, nullptr},
        {" None", {kQuestion}, true, " None"},
        {"Fort O'Neil  ", {kQuestion}, true, "Fort O'Neil  "},
        {"Ñandú's \"Crew\" Clubs", {kQuestion}, true, "Ñandú's \"Crew\" Clubs"}, // 20 letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared per case so asked holds only this case's dialogs.
        dialogs_.clear();
        const QStringList before = brands();
        // Each case starts in new-record mode so a stored case inserts a brand instead of renaming
        // the one stored just before.
        b->cmdNew_Click();
        b->txtName->setText(QString::fromUtf8(c.typed));
        // Without a queued answer the question is declined, as the "Iron Row" case shows by
        // writing nothing.
        if (c.yes)
            dialogs_.answerNext(true);
        b->cmdSave_Click();
        QStringList asked;
        for (const auto& a : dialogs_.asked())
            asked << a.text;
        EXPECT_EQ(asked, c.asked);
        // A refused or declined save leaves the store, the typed text and new-record mode as they
        // were.
        if (!c.stored) {
            EXPECT_EQ(brands(), before);
            EXPECT_EQ(b->txtName->text(), QString::fromUtf8(c.typed));
            EXPECT_TRUE(b->NewRecordMode);
        } else {
            EXPECT_TRUE(brands().contains(QString::fromUtf8(c.stored)));
            EXPECT_EQ(b->selectedName(), QString::fromUtf8(c.stored)); // untrimmed
            EXPECT_EQ(b->txtName->text(), QString::fromUtf8(c.stored));
        }
    }
    // Three cases are stored, so three callback calls.
    EXPECT_EQ(refills_, 3);
    EXPECT_EQ(b->beeps(), 3);
}

TEST_F(BrandEditorTest, EveryControlIsNamedAndReachedByTab) {
    frmBrandEdit* b = open();
    activate(b);
    // The round starts at the name list and ends when Tab brings focus back to it.
    const QList<QWidget*> round = tabRound(b->lstNames);
    for (QWidget* w : round)
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    const QList<QWidget*> expected = {b->lstNames, b->txtName,   b->cmdNew,
                                      b->cmdSave,  b->cmdDelete, b->cmdExit};
    EXPECT_EQ(round, expected);

    // Enter on the focused button presses it.
    b->cmdNew->setFocus();
    // Return on a focused button triggers it like a click, so new-record mode switches on.
    QTest::keyClick(b->cmdNew, Qt::Key_Return);
    EXPECT_TRUE(b->NewRecordMode);
}

// A rename rewrites the existing row, so the ID and every wrestler pointing at it stay unchanged.
TEST_F(BrandEditorTest, RenamingKeepsTheIDSoItsWrestlersStay) {
    frmBrandEdit* b = open();
    b->selectName(QStringLiteral("Night Shift"));
    b->txtName->setText(QStringLiteral("Late Shift"));
    dialogs_.answerNext(true);
    b->cmdSave_Click();
    EXPECT_EQ(brands(), (QStringList{"Apex", "Late Shift"}));
    EXPECT_EQ(store::findBrandByName(db(), "Late Shift")->ID, nightShift_);
    EXPECT_EQ(store::findWrestler(db(), ann_)->Brand, nightShift_);
    EXPECT_EQ(refills_, 1);
}

// Deleting a brand sets its wrestlers' Brand to zero and leaves wrestlers of other brands alone;
// the remaining brand becomes the selection.
TEST_F(BrandEditorTest, DeleteMovesItsWrestlersToNoBrand) {
    frmBrandEdit* b = open();
    b->selectName(QStringLiteral("Night Shift"));
    dialogs_.answerNext(true);
    b->cmdDelete_Click();
    EXPECT_EQ(dialogs_.questions(),
              QStringList{"Are you sure that you want to delete this brand?"});
    EXPECT_EQ(brands(), QStringList{"Apex"});
    EXPECT_EQ(store::findWrestler(db(), ann_)->Brand, 0);
    EXPECT_EQ(store::findWrestler(db(), bea_)->Brand, 0);
    EXPECT_EQ(store::findWrestlerByName(db(), "Cat")->Brand, apex_);
    EXPECT_EQ(b->txtName->text(), "Apex");
    EXPECT_EQ(refills_, 1);

    dialogs_.clear();
    // With one brand left, delete is refused by a notice before any question is asked, and nothing
    // changes.
    b->cmdDelete_Click();
    EXPECT_EQ(dialogs_.notices(), QStringList{"You must have at least one brand in the database."});
    EXPECT_EQ(brands(), QStringList{"Apex"});
}

// This trigger aborts any update of Wrestlers.Brand, so the delete fails at the step that moves
// the wrestlers.
TEST_F(BrandEditorTest, ABrandDeleteThatCannotMoveItsWrestlersDeletesNothing) {
    // The wrestlers' update fails after the brand row has gone: all of it is undone.
    db().execute("CREATE TRIGGER refuse BEFORE UPDATE OF Brand ON Wrestlers "
                 "BEGIN SELECT RAISE(ABORT, 'the roster is being checked'); END");
    frmBrandEdit* b = open();
    b->selectName(QStringLiteral("Night Shift"));
    dialogs_.answerNext(true);
    b->cmdDelete_Click();
    ASSERT_EQ(dialogs_.notices().size(), 1);
    // The notice carries the store's own error text and ends with "Nothing was deleted."
    EXPECT_TRUE(dialogs_.notices()[0].contains("the roster is being checked"));
    EXPECT_TRUE(dialogs_.notices()[0].endsWith("Nothing was deleted."));
    EXPECT_EQ(brands(), (QStringList{"Apex", "Night Shift"}));
    EXPECT_EQ(store::findWrestler(db(), ann_)->Brand, nightShift_);
    // A failed delete makes no callback call and keeps Night Shift selected.
    EXPECT_EQ(refills_, 0);
    EXPECT_EQ(b->selectedName(), "Night Shift");
}

} // namespace
} // namespace slamvale::editors
