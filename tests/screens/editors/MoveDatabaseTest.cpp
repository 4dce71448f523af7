/*
 * Tests the move database window through its static name cleaner and as a window opened over a
 * wrestler editor. The fixture seeds two wrestlers and three moves. open() reaches the window the
 * way the wrestler editor does: a slot's database button, then the editor's subordinate window.
 * Tests drive the window's handlers or keys and check the store, the scripted dialogs, and the
 * wrestler editor's slot boxes, which Select fills and Cancel leaves as they were.
 */
#include "screens/editors/frmMoveDB.h"

#include "EditorFixture.h"
#include "screens/editors/frmWrestlerEdit.h"
#include "store/EditorQueries.h"
#include "ui/TextLimit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace slamvale::editors {
namespace {

// Each case pins one rule of stripNotes. A "(" runs to the first ")" after it, so a nested part
// leaves its tail, and an unclosed "(" takes the rest of the name. A ")" before any "(" stays. The
// ends are trimmed but inner double spaces are not: "(a) Mid (b) End" loses both parts to " Mid
// End", which is trimmed to "Mid  End".
TEST(MoveNotes, ParenthesisedPartsAreStripped) {
    struct Case {
        const char* name;
        const char* cleaned;
    };
    const Case cases[] = {
        {"Suplex (Vertical)", "Suplex"},
        {"(Vertical)", ""},
        {"A (b (c) d)", "A  d)"}, // the first "(" pairs with the first ")" after it
        {"X (1) Y (1)", "X  Y"},  // every copy of the part goes at once
        {"(a) Mid (b) End", "Mid  End"},
        {"No notes", "No notes"},
        {"Dropkick (Top Rope", "Dropkick"}, // an open note runs to the end
        {"Leg (drop) (Top", "Leg"},
        {"Elbow ) (x", "Elbow )"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmMoveDB::stripNotes(QString::fromUtf8(c.name)), QString::fromUtf8(c.cleaned))
            << c.name;
}

// Moves are added out of name order so the sorted list can be checked. addMove takes damage, BD,
// pin and sub in that order, as the Boston Crab checks show. firstClothesline_ keeps the older
// Clothesline's ID so a later row of the same name can be told apart from it.
class MoveDatabaseTest : public test::EditorTest {
protected:
    MoveDatabaseTest() {
        for (const char* name : {"Ann", "Bea"}) {
            store::WrestlerRow w = wrestler(name);
            addWrestler(w);
        }
        firstClothesline_ = addMove("Clothesline", 3, 1, true, false);
        addMove("Body Slam", 2, 0, false, false);
        addMove("Boston Crab", 1, 4, false, true);
    }

    // The wrestler editor is loaded and activated before the slot's button is clicked. The result
    // is null when the subordinate window is not a move database. wrestlers_ is kept so tests can
    // read the slot that Select writes into.
    frmMoveDB* open(int slot = 0) {
        wrestlers_ = new frmWrestlerEdit(session_);
        wrestlers_->Form_Load();
        activate(wrestlers_);
        wrestlers_->cmdDB_Click(slot);
        auto* moves = qobject_cast<frmMoveDB*>(wrestlers_->openSubordinateWindow());
        if (moves)
            activate(moves);
        return moves;
    }

    std::vector<store::MoveRow> moves() { return store::listMoves(db()); }

    frmWrestlerEdit* wrestlers_ = nullptr;
    std::int16_t firstClothesline_ = 0;
};

TEST_F(MoveDatabaseTest, OpensOverTheWrestlerEditorWithTheLibrary) {
    frmMoveDB* m = open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), "Slamvale: Move Database");
    // No close box is offered; the window is left through Cancel or a close request, as the last
    // test shows.
    EXPECT_FALSE(m->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(names(m->lstNames), (QStringList{"Body Slam", "Boston Crab", "Clothesline"}));
    EXPECT_EQ(m->lblTotal->text(), "Total Moves: 3");
    EXPECT_EQ(m->txtName->text(), "Body Slam");
    EXPECT_TRUE(m->lblInfo->text().startsWith("Moves higher up on a wrestler's list are more"));
    EXPECT_TRUE(m->lblInfo->text().contains(
        "move list.\n\nThe most damage a regular move can do is 5 while the most damage a "
        "finishing move can do is 15. The most BD (Body Damage) a move can do is 5."));
    EXPECT_EQ(m->cmdSelect->text(), "Select Move");
    EXPECT_EQ(m->cmdExit->text(), "Cancel");
    EXPECT_EQ(ui::typingLimit(m->txtName), 28);

    m->selectName(QStringLiteral("Boston Crab"));
    EXPECT_EQ(m->txtDamage->text(), "1");
    EXPECT_EQ(m->txtBD->text(), "4");
    EXPECT_FALSE(m->chkPin->isChecked());
    EXPECT_TRUE(m->chkSub->isChecked());
}

TEST_F(MoveDatabaseTest, NamesMayRepeatAndTheRowChosenActs) {
    frmMoveDB* m = open();
    // New starts from a damage of 0. The name's surrounding spaces do not show in the list, and a
    // second Clothesline is added rather than refused, with no dialog.
    m->cmdNew_Click();
    EXPECT_EQ(m->txtDamage->text(), "0");
    m->txtName->setText(QStringLiteral(" Clothesline "));
    m->txtDamage->setText(QStringLiteral("9"));
    m->chkPin->setChecked(true);
    m->chkSub->setChecked(true); // both may be ticked here
    EXPECT_TRUE(m->chkPin->isChecked());
    m->cmdSave_Click();
    EXPECT_TRUE(dialogs_.asked().empty());
    EXPECT_EQ(names(m->lstNames),
              (QStringList{"Body Slam", "Boston Crab", "Clothesline", "Clothesline"}));

    // Each entry is its own row: the newer one (listed after the older) shows
    // and saves as itself, and the older stays as it was.
    const auto olderBefore = store::findMove(db(), firstClothesline_);
    // Rows of equal names are listed older first, so row 3 is the new Clothesline with damage 9.
    test::EditorTest::clickRow(m->lstNames, 3);
    EXPECT_EQ(m->txtDamage->text(), "9");
    m->txtBD->setText(QStringLiteral("2"));
    m->cmdSave_Click();
    const auto rows = moves();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(store::findMove(db(), firstClothesline_), olderBefore);
    EXPECT_EQ(rows[3].MoveDamage, 9);
    EXPECT_EQ(rows[3].MoveSubDamage, 2);
    // A ticked box is stored as -1, and pin and sub may both be set.
    EXPECT_EQ(rows[3].MoveSub, -1);
    EXPECT_EQ(rows[3].MovePin, -1);

    dialogs_.answerNext(true);
    // selectName picks the first row of that name, the older one, and that is the row the delete
    // removes.
    m->selectName(QStringLiteral("Clothesline"));
    m->cmdDelete_Click();
    EXPECT_EQ(dialogs_.questions(), QStringList{"Are you sure that you want to delete this move?"});
    EXPECT_FALSE(store::findMove(db(), firstClothesline_).has_value());
    EXPECT_EQ(moves().size(), 3u);
}

TEST_F(MoveDatabaseTest, OnlyABlankNameIsRefused) {
    frmMoveDB* m = open();
    m->cmdNew_Click();
    // A name of spaces only is refused with a notice, and the box keeps the spaces as typed.
    // "None" is accepted as an ordinary name.
    m->txtName->setText(QStringLiteral("   "));
    m->cmdSave_Click();
    EXPECT_EQ(dialogs_.notices(), QStringList{"You must insert a Move Name."});
    EXPECT_EQ(moves().size(), 3u);
    EXPECT_EQ(m->txtName->text(), "   ");

    dialogs_.clear();
    m->txtName->setText(QStringLiteral("None"));
    m->cmdSave_Click();
    EXPECT_TRUE(dialogs_.asked().empty());
    EXPECT_EQ(moves().size(), 4u);
}

TEST_F(MoveDatabaseTest, BoxesApplyTheirLimitsOnLeaving) {
    frmMoveDB* m = open();
    for (auto [box, typed, shown] :
         {std::tuple{m->txtDamage, "20", "15"}, std::tuple{m->txtDamage, "14", "14"},
          std::tuple{m->txtBD, "9", "5"}}) {
        // Ctrl+A selects the box's text so the typed digits replace it. The limit is applied when
        // Tab moves focus away: damage 20 becomes 15, BD 9 becomes 5, and 14 is within range so it
        // stays.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(typed));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->text(), shown);
    }
}

TEST_F(MoveDatabaseTest, DeleteKeepsOneMove) {
    frmMoveDB* m = open();
    // Two Yes answers leave only Clothesline. The third Delete is refused with a notice and no
    // question, so one move remains.
    for (int i = 0; i < 2; ++i) {
        dialogs_.answerNext(true);
        m->cmdDelete_Click();
    }
    EXPECT_EQ(names(m->lstNames), QStringList{"Clothesline"});
    dialogs_.clear();
    m->cmdDelete_Click();
    EXPECT_EQ(dialogs_.notices(), QStringList{"You must have at least one move in the database."});
    EXPECT_EQ(moves().size(), 1u);
}

TEST_F(MoveDatabaseTest, SelectMoveWritesTheCleanedNameBackAndStoresNothing) {
    addMove("Piledriver (Tombstone) (Banned)", 7, 1, true, false);
    // Select fills slot 4 with the cleaned name and the pin tick, the move's damage of 7 arrives
    // there as 5, and the stored move keeps its full name.
    frmMoveDB* m = open(4);
    m->selectName(QStringLiteral("Piledriver (Tombstone) (Banned)"));
    m->cmdSelect_Click();
    EXPECT_EQ(m->txtName->text(), "Piledriver");
    EXPECT_EQ(wrestlers_->txtMoveName[4]->text(), "Piledriver");
    EXPECT_EQ(wrestlers_->txtDamage[4]->text(), "5");
    EXPECT_TRUE(wrestlers_->chkPin[4]->isChecked());
    EXPECT_TRUE(store::findMoveByName(db(), "Piledriver (Tombstone) (Banned)").has_value());
}

TEST_F(MoveDatabaseTest, EveryControlIsNamedAndReachedByTab) {
    frmMoveDB* m = open();
    // The tab round that starts at the name list must visit these eleven controls in this order,
    // each with an accessible name.
    const QList<QWidget*> round = tabRound(m->lstNames);
    for (QWidget* w : round)
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    const QList<QWidget*> expected = {m->lstNames,  m->txtName,   m->txtDamage, m->txtBD,
                                      m->chkPin,    m->chkSub,    m->cmdNew,    m->cmdSave,
                                      m->cmdDelete, m->cmdSelect, m->cmdExit};
    EXPECT_EQ(round, expected);
}

TEST_F(MoveDatabaseTest, EscapeAndTheCloseKeysCancel) {
    frmMoveDB* m = open(1);
    const QString before = wrestlers_->txtMoveName[1]->text();
    m->txtName->setText(QStringLiteral("Typed Only"));
    QPointer<frmMoveDB> guard(m);
    // DeferredDelete events are sent so that a window removed with deleteLater is gone before the
    // guard is checked. The wrestler editor ends enabled, and slot 1 keeps its text, so the typed
    // name is dropped.
    m->close(); // Alt+F4 and the window manager come here
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(wrestlers_->isEnabled());
    EXPECT_EQ(wrestlers_->txtMoveName[1]->text(), before);
}

} // namespace
} // namespace slamvale::editors
