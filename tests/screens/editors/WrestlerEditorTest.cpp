/*
 * Tests the wrestler editor against a store built fresh for each test: three brands, four
 * wrestlers, two pictures and two music files. Each test opens the editor through open(), drives
 * it by clicks, keys or direct handler calls, then checks the fields, the notices and questions
 * dialogs_ recorded, and the rows read back from the store. The move database and the brand editor
 * are reached through openSubordinateWindow() and end by deferred deletion, so tests flush posted
 * deletes before checking that the editor is enabled again. Later groups cover theme music, the
 * way in from the main menu and the keyboard order.
 */
#include "screens/editors/frmWrestlerEdit.h"

#include "EditorFixture.h"
#include "screens/editors/frmBrandEdit.h"
#include "screens/editors/frmMoveDB.h"
#include "screens/menu/frmEnter.h"
#include "store/EditorQueries.h"
#include "ui/TextLimit.h"

#include <QCheckBox>
#include <QDataStream>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <cmath>

namespace slamvale::editors {
namespace {

// The exact notices the save checks give, compared whole.
const QString kMoveNotice = QStringLiteral("You must insert a Move Name for each move.");
const QString kNameNotice = QStringLiteral("You must insert a Wrestler Name.");

// Built around the name as the test expects it: " cy marsh " appears trimmed, while "ACE HARLAN"
// keeps its case.
QString unique(const QString& name) {
    return "A wrestler named " + name + " already exists. Please choose a unique name.";
}

// A short tone the mixer can play (it tells the format by the content, not the name).
void writeTone(const QString& path) {
    // A standard RIFF WAVE file of 16-bit mono PCM: 22050 / 10 = 2205 samples, a tenth of a
    // second, so the data is 4410 bytes.
    const int rate = 22050;
    const int samples = rate / 10;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts all that follows it: 36 bytes of "WAVE", the fmt chunk and the data
    // header, plus the 4410 data bytes.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // fmt chunk: 16 bytes long, format 1 (PCM), one channel, the sample rate, bytes per second
    // (rate times 2), blocks of 2 bytes and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int i = 0; i < samples; ++i)
        out << qint16(6000 * std::sin(i * 0.12));
}

// Four wrestlers in three brands, one of them with an apostrophe and one
// sorting ahead of "None"; one wrestler without a brand and one whose brand
// has gone.
class WrestlerEditorTest : public test::EditorTest {
protected:
    // Brands are added first so their ids exist for the wrestler rows.
    WrestlerEditorTest() {
        apex_ = addBrand("Apex");
        ironVale_ = addBrand("Iron Vale's");
        addBrand("Night Shift");

        store::WrestlerRow ace = wrestler("Ace Harlan", apex_);
        ace.Picture = "ace.jpg";
        ace.Music = "ace.mp3";
        // Style 4 shows as "Technical", the fifth entry of the alphabetical style list; a new
        // wrestler set to Power is stored as 3, so the stored number is the position in that list.
        ace.Style = 4;
        ace.MovePin[3] = store::kTrue;
        // Slot 3 has only a pin and slot 4 only a submission, each shown as ticked.
        ace.MoveSub[4] = store::kTrue;
        ace.MovePin[0] = store::kTrue; // stored with both flags in slot 0
        ace.MoveSub[0] = store::kTrue;
        ids_["Ace Harlan"] = addWrestler(ace);
        store::WrestlerRow bo = wrestler("Bo O'Brien", ironVale_);
        // gone.jpg is not among the pictures added, so Bo shows the placeholder.
        bo.Picture = "gone.jpg";
        ids_["Bo O'Brien"] = addWrestler(bo);
        ids_["cy marsh"] = addWrestler(wrestler("cy marsh", 0));
        // Brand 0 is no brand; 99 matches none of the three brands added above.
        ids_["Dee Vance"] = addWrestler(wrestler("Dee Vance", 99));

        addPicture("wrestlers", "ace.jpg", Qt::red);
        addPicture("wrestlers", "bo.jpg", Qt::blue);
        addFile("music", "ace.mp3");
        // zeta.mp3 holds a WAVE tone despite its name and is the one file that really plays;
        // ace.mp3, from addFile, plays nothing.
        writeTone(dir_.path() + "/music/zeta.mp3");
    }

    frmWrestlerEdit* open() {
        auto* editor = new frmWrestlerEdit(session_);
        editor->Form_Load();
        activate(editor);
        return editor;
    }

    // Types into a box through the keyboard and leaves it with Tab.
    static void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        // Ctrl+A selects the old text so the typed text replaces it; Tab then leaves the box,
        // which is when the numeric boxes apply their limits.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    // A complete new wrestler, typed in.
    static void fillNew(frmWrestlerEdit* e, const QString& name) {
        e->cmdNew_Click();
        // setText skips the limits applied on leaving; slot n is named "Hold n", so every move
        // name the save requires is filled.
        e->txtName->setText(name);
        for (int slot = 0; slot < frmWrestlerEdit::kSlots; ++slot)
            e->txtMoveName[slot]->setText(QStringLiteral("Hold %1").arg(slot));
    }

    store::WrestlerRow stored(const std::string& name) {
        const auto row = store::findWrestlerByName(db(), name);
        EXPECT_TRUE(row.has_value()) << name;
        // A missing row adds a failure but returns an empty row, so the test carries on.
        return row.value_or(store::WrestlerRow{});
    }

    std::int16_t apex_ = 0;
    std::int16_t ironVale_ = 0;
    std::map<std::string, std::int16_t> ids_;
};

TEST_F(WrestlerEditorTest, OpensWithEveryListFilledAndTheFirstWrestlerShown) {
    frmWrestlerEdit* e = open();
    EXPECT_EQ(e->windowTitle(), "Slamvale: Wrestler Editor");
    EXPECT_EQ(names(e->lstNames),
              (QStringList{"Ace Harlan", "Bo O'Brien", "cy marsh", "Dee Vance"}));
    EXPECT_EQ(e->lblTotal->text(), "Total Wrestlers: 4");
    EXPECT_EQ(e->cboStyle->names(),
              (QStringList{"Aerial", "Balanced", "Brawler", "Power", "Technical"}));
    EXPECT_EQ(e->cboBrand->names(), (QStringList{"Apex", "Iron Vale's", "Night Shift", "None"}));
    EXPECT_EQ(names(e->lstPictures), (QStringList{"ace.jpg", "bo.jpg"}));
    EXPECT_EQ(names(e->lstMusic), (QStringList{"ace.mp3", "zeta.mp3"}));

    EXPECT_EQ(e->txtName->text(), "Ace Harlan");
    // HP 40, 3 wins, 1 loss and the finisher "Ace Harlan Driver" come from the wrestler() helper,
    // since the fixture sets none of them.
    EXPECT_EQ(e->txtHP->text(), "40");
    EXPECT_EQ(e->txtWins->text(), "3");
    EXPECT_EQ(e->txtLosses->text(), "1");
    EXPECT_EQ(e->cboBrand->currentText(), "Apex");
    EXPECT_EQ(e->cboStyle->currentText(), "Technical");
    EXPECT_EQ(e->selectedPicture(), "ace.jpg");
    EXPECT_EQ(e->imgPreview->objectName(), "imgWrestler");
    EXPECT_FALSE(e->showsPlaceholder());
    EXPECT_EQ(e->lstMusic->selectedText(), "ace.mp3");
    EXPECT_EQ(e->txtMoveName[5]->text(), "Ace Harlan Driver");
    EXPECT_EQ(e->txtDamage[5]->text(), "12");
    EXPECT_EQ(e->txtBD[5]->text(), "3");
    EXPECT_TRUE(e->chkPin[5]->isChecked());
    EXPECT_TRUE(e->chkPin[3]->isChecked());
    EXPECT_TRUE(e->chkSub[4]->isChecked());
    // Both flags stored: the submission wins.
    EXPECT_FALSE(e->chkPin[0]->isChecked());
    EXPECT_TRUE(e->chkSub[0]->isChecked());

    // The captions and the limits of every box.
    EXPECT_EQ(e->findChild<QLabel*>("lblMoveName0")->text(), "Move Name");
    EXPECT_EQ(e->findChild<QLabel*>("lblMoveName5")->text(), "Finisher Name");
    EXPECT_EQ(e->cmdDB[2]->toolTip(), "Click to select a move from the database.");
    EXPECT_EQ(e->txtBD[1]->toolTip(), "BD (Body Damage): Increases chance of submission.");
    EXPECT_EQ(e->findChild<QLabel*>("lblBD1")->toolTip(), e->txtBD[1]->toolTip());
    EXPECT_EQ(ui::typingLimit(e->txtName), 22);
    EXPECT_EQ(ui::typingLimit(e->txtMoveName[0]), 28);
    // One character for a move's damage and two for the finisher's match their caps of 5 and 15.
    EXPECT_EQ(ui::typingLimit(e->txtDamage[0]), 1);
    EXPECT_EQ(ui::typingLimit(e->txtDamage[5]), 2);
    EXPECT_EQ(ui::typingLimit(e->txtHP), 2);
    EXPECT_EQ(ui::typingLimit(e->txtWins), 5);
}

TEST_F(WrestlerEditorTest, ShowsNoneForAMissingBrandAndThePlaceholderForAMissingPicture) {
    frmWrestlerEdit* e = open();
    e->selectName(QStringLiteral("Dee Vance"));
    EXPECT_EQ(e->cboBrand->currentText(), "None");
    e->selectName(QStringLiteral("Bo O'Brien"));
    EXPECT_EQ(e->cboBrand->currentText(), "Iron Vale's");
    EXPECT_EQ(e->selectedPicture(), "");
    EXPECT_TRUE(e->showsPlaceholder());
    EXPECT_EQ(e->lstMusic->selectedText(), "");

    // A brand that no longer exists is saved as no brand.
    e->selectName(QStringLiteral("Dee Vance"));
    e->cmdSave_Click();
    EXPECT_EQ(stored("Dee Vance").Brand, 0);
}

// The preview wears the medal of the style in the box, not one of the photo:
// the stored style when a wrestler is chosen, the new one as soon as the
// player picks another, whichever picture is chosen.
TEST_F(WrestlerEditorTest, ThePreviewWearsTheMedalOfTheStyleInTheBox) {
    frmWrestlerEdit* e = open();
    EXPECT_EQ(e->imgPreview->medal().name(), "medal-technical") << "Ace is stored Technical";
    e->cboStyle->setFocus();
    // Up from Technical goes to Power, the entry before it, and the medal follows at once, before
    // anything is saved.
    QTest::keyClick(e->cboStyle, Qt::Key_Up);
    ASSERT_EQ(e->cboStyle->currentText(), "Power");
    EXPECT_EQ(e->imgPreview->medal().name(), "medal-power");
    e->lstPictures->setFocus();
    // Down from ace.jpg goes to bo.jpg; the medal still follows the style box, not the photo.
    QTest::keyClick(e->lstPictures, Qt::Key_Down);
    ASSERT_EQ(e->selectedPicture(), "bo.jpg");
    EXPECT_EQ(e->imgPreview->medal().name(), "medal-power") << "another photo, the same style";

    e->cmdNew_Click();
    // New resets the style to Balanced, and the medal with it.
    EXPECT_EQ(e->imgPreview->medal().name(), "medal-balanced");
}

// A picture that will not decode shows the empty frame, whether it is the
// stored picture of the wrestler clicked or the file clicked in the list:
// never the picture of the wrestler shown before.
TEST_F(WrestlerEditorTest, APictureThatWillNotDecodeShowsTheEmptyFrame) {
    store::WrestlerRow eli = wrestler("Eli Broke", apex_);
    eli.Picture = "broken.jpg";
    addWrestler(eli);
    addFile("wrestlers", "broken.jpg"); // one byte: no picture at all
    frmWrestlerEdit* e = open();
    // Row of the entry with this text, -1 if absent, so clicks do not depend on where Eli Broke
    // sorts.
    const auto rowOf = [](QListWidget* list, const QString& text) {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() == text)
                return row;
        return -1;
    };
    clickRow(e->lstNames, rowOf(e->lstNames, "Ace Harlan"));
    // Ace is shown first so a picture is on screen; the failed decode must then clear it rather
    // than keep Ace's.
    ASSERT_EQ(e->imgPreview->key(), "file:wrestlers/ace.jpg");
    clickRow(e->lstNames, rowOf(e->lstNames, "Eli Broke"));
    // The file name stays selected though nothing decoded.
    EXPECT_EQ(e->selectedPicture(), "broken.jpg");
    EXPECT_FALSE(e->imgPreview->hasPicture()) << e->imgPreview->key().toStdString();

    clickRow(e->lstPictures, rowOf(e->lstPictures, "bo.jpg"));
    ASSERT_EQ(e->imgPreview->key(), "file:wrestlers/bo.jpg");
    // broken.jpg is listed because it is in the folder, even though it does not decode.
    clickRow(e->lstPictures, rowOf(e->lstPictures, "broken.jpg"));
    EXPECT_FALSE(e->imgPreview->hasPicture()) << e->imgPreview->key().toStdString();
}

TEST_F(WrestlerEditorTest, PinAndSubmissionClearEachOtherWhoeverTicksThem) {
    frmWrestlerEdit* e = open();
    e->selectName(QStringLiteral("Bo O'Brien"));
    // Slot 0 is an ordinary move and slot 5 the finisher; each starts with both boxes cleared.
    for (int slot : {0, 5}) {
        SCOPED_TRACE(slot);
        QCheckBox* pin = e->chkPin[slot];
        QCheckBox* sub = e->chkSub[slot];
        pin->setChecked(false);
        sub->setChecked(false);
        // Clicks at x 8, halfway down, to land on the box itself.
        QTest::mouseClick(pin, Qt::LeftButton, {}, QPoint(8, pin->height() / 2));
        EXPECT_TRUE(pin->isChecked());
        QTest::mouseClick(sub, Qt::LeftButton, {}, QPoint(8, sub->height() / 2));
        EXPECT_TRUE(sub->isChecked());
        EXPECT_FALSE(pin->isChecked());
        sub->setFocus();
        QTest::keyClick(sub, Qt::Key_Space); // clearing one leaves the other alone
        EXPECT_FALSE(sub->isChecked());
        EXPECT_FALSE(pin->isChecked());
        sub->setChecked(true);
        pin->setChecked(true); // the program ticks: the same rule
        EXPECT_FALSE(sub->isChecked());
        // The neighbouring slot, 1 for slot 0 and 4 for slot 5, keeps its own state.
        EXPECT_FALSE(e->chkPin[slot == 0 ? 1 : 4]->isChecked()) << "other slots untouched";
    }

    // Saving the wrestler stored with both flags writes the pin flag as 0.
    e->selectName(QStringLiteral("Ace Harlan"));
    e->cmdSave_Click();
    // Flags are stored as -1 when ticked and 0 when not.
    EXPECT_EQ(stored("Ace Harlan").MovePin[0], 0);
    EXPECT_EQ(stored("Ace Harlan").MoveSub[0], -1);
}

TEST_F(WrestlerEditorTest, NumericBoxesApplyTheirLimitsOnLeaving) {
    frmWrestlerEdit* e = open();
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* shown;
    };
    // Damage caps at 5 in slots 0 and 4 and at 15 in the finisher slot; BD at 5 in both kinds; HP
    // at 60; a box with no digits shows 0 and trailing letters are dropped, so "12abc" becomes 12.
    const Case cases[] = {
        {e->txtDamage[0], "9", "5"},   {e->txtDamage[4], "4", "4"}, {e->txtDamage[5], "12", "12"},
        {e->txtDamage[5], "20", "15"}, {e->txtBD[2], "7", "5"},     {e->txtBD[5], "7", "5"},
        {e->txtHP, "75", "60"},        {e->txtHP, "x", "0"},        {e->txtWins, "99999", "99999"},
        {e->txtLosses, "12abc", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box->objectName().toStdString()) + " " + c.typed);
        typeInto(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), c.shown);
    }
}

TEST_F(WrestlerEditorTest, SaveNoticesComeInTheirOrderAndWriteNothing) {
    frmWrestlerEdit* e = open();
    struct Case {
        const char* name;
        bool blankMove;
        QString notice;
    };
    // The checks come in order: name, then every move name, then uniqueness. "ACE HARLAN" with a
    // blank finisher gets the move notice although the name is taken; only with every move filled
    // does the duplicate notice appear.
    const Case cases[] = {
        {"  ", true, kNameNotice},
        {"None", false, kNameNotice},
        {"Fay Orr", true, kMoveNotice}, // even the finisher's name is needed
        {"ACE HARLAN", true, kMoveNotice},
        {"ACE HARLAN", false, unique("ACE HARLAN")},
        {" cy marsh ", false, unique("cy marsh")},
    };
    const auto before = store::listNames(db(), store::kWrestlerNames);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_.clear();
        fillNew(e, QString::fromUtf8(c.name));
        if (c.blankMove)
            e->txtMoveName[5]->setText(QStringLiteral("   "));
        e->cmdSave_Click();
        EXPECT_EQ(dialogs_.notices(), QStringList{c.notice});
        EXPECT_EQ(e->txtName->text(), QString::fromUtf8(c.name));
        EXPECT_TRUE(e->NewRecordMode);
    }
    // No refused save adds a row, and no beep is counted.
    EXPECT_EQ(store::listNames(db(), store::kWrestlerNames), before);
    EXPECT_EQ(e->beeps(), 0);
}

TEST_F(WrestlerEditorTest, NewWrestlerIsSavedWithEveryColumn) {
    frmWrestlerEdit* e = open();
    fillNew(e, QStringLiteral("  Zoë \"Quake\" O'Dell "));
    // Defaults after New: HP and damage 0, the first brand, Balanced, no picture, no music, no
    // flags.
    EXPECT_EQ(e->txtHP->text(), "0");
    EXPECT_EQ(e->cboBrand->currentText(), "Apex"); // the first entry
    EXPECT_EQ(e->cboStyle->currentText(), "Balanced");
    EXPECT_EQ(e->selectedPicture(), "");
    EXPECT_EQ(e->lstMusic->selectedText(), "");
    EXPECT_EQ(e->txtDamage[3]->text(), "0");
    EXPECT_FALSE(e->chkSub[0]->isChecked());

    typeInto(e->txtHP, QStringLiteral("55"));
    typeInto(e->txtWins, QStringLiteral("12"));
    typeInto(e->txtLosses, QStringLiteral("4"));
    e->cboBrand->selectName(QStringLiteral("Iron Vale's"));
    e->cboStyle->selectName(QStringLiteral("Power"));
    e->lstPictures->selectName(QStringLiteral("bo.jpg"));
    e->lstMusic->selectName(QStringLiteral("zeta.mp3"));
    e->txtMoveName[5]->setText(QStringLiteral(" Quake Bomb "));
    typeInto(e->txtDamage[5], QStringLiteral("14"));
    typeInto(e->txtBD[5], QStringLiteral("4"));
    e->chkPin[5]->setChecked(true);
    typeInto(e->txtDamage[1], QStringLiteral("3"));
    e->chkSub[1]->setChecked(true);
    QTest::mouseClick(e->cmdSave, Qt::LeftButton);

    EXPECT_TRUE(dialogs_.asked().empty()) << dialogs_.notices().join('|').toStdString();
    const store::WrestlerRow w = stored("Zoë \"Quake\" O'Dell");
    EXPECT_EQ(w.HP, 55);
    EXPECT_EQ(w.Wins, 12);
    EXPECT_EQ(w.Losses, 4);
    EXPECT_EQ(w.Brand, ironVale_);
    // Power is index 3 of Aerial, Balanced, Brawler, Power, Technical.
    EXPECT_EQ(w.Style, 3);
    EXPECT_EQ(w.Picture, "bo.jpg");
    EXPECT_EQ(w.Music, "zeta.mp3");
    EXPECT_EQ(w.MoveName[0], "Hold 0");
    // Slot 1 got damage 3 and a submission tick: MoveSub -1, MovePin 0.
    EXPECT_EQ(w.MoveDamage[1], 3);
    EXPECT_EQ(w.MoveSub[1], -1);
    EXPECT_EQ(w.MovePin[1], 0);
    // The finisher goes into columns of its own: "Quake Bomb" trimmed, damage 14, the BD of 4 as
    // FinisherSubDamage, and the pin tick.
    EXPECT_EQ(w.FinisherName, "Quake Bomb");
    EXPECT_EQ(w.FinisherDamage, 14);
    EXPECT_EQ(w.FinisherSubDamage, 4);
    EXPECT_EQ(w.FinisherPin, -1);
    EXPECT_EQ(w.FinisherSub, 0);

    EXPECT_EQ(e->selectedName(), "Zoë \"Quake\" O'Dell");
    EXPECT_EQ(e->lblTotal->text(), "Total Wrestlers: 5");
    EXPECT_FALSE(e->NewRecordMode);
    EXPECT_EQ(e->beeps(), 1);

    // The greatest lengths fit everywhere.
    const QString longest = QString(22, QChar(u'Ž'));
    fillNew(e, longest);
    e->txtMoveName[0]->setText(QString(28, QChar(u'ß')));
    e->cmdSave_Click();
    EXPECT_EQ(stored(longest.toStdString()).MoveName[0], QString(28, QChar(u'ß')).toStdString());
}

TEST_F(WrestlerEditorTest, ChoosingAnEntryAfterNewRewritesThatWrestler) {
    frmWrestlerEdit* e = open();
    e->cmdNew_Click();
    // Row 1 is Bo O'Brien; clicking it after New leaves new mode, so the save updates Bo and the
    // count stays 4.
    test::EditorTest::clickRow(e->lstNames, 1);
    EXPECT_FALSE(e->NewRecordMode);
    typeInto(e->txtHP, QStringLiteral("22"));
    e->cmdSave_Click();
    EXPECT_EQ(store::listNames(db(), store::kWrestlerNames).size(), 4u);
    EXPECT_EQ(stored("Bo O'Brien").HP, 22);
    // Bo's brand comes from his stored row, untouched by the New pressed before.
    EXPECT_EQ(stored("Bo O'Brien").Brand, ironVale_);
}

TEST_F(WrestlerEditorTest, DeleteKeepsTwoWrestlersAndTouchesNothingElse) {
    store::BeltRow belt;
    belt.BeltName = "Crown";
    // A belt held by Ace shows that deleting a wrestler leaves belts alone.
    belt.Holder1 = ids_["Ace Harlan"];
    const auto beltId = store::insertBelt(db(), belt);
    frmWrestlerEdit* e = open();

    // Each delete removes the wrestler shown, the first in the list: Ace, then Bo.
    for (int i = 0; i < 2; ++i) {
        dialogs_.answerNext(true);
        e->cmdDelete_Click();
    }
    EXPECT_EQ(dialogs_.questions(),
              QStringList(2, "Are you sure that you want to delete this wrestler?"));
    EXPECT_EQ(names(e->lstNames), (QStringList{"cy marsh", "Dee Vance"}));
    EXPECT_EQ(e->txtName->text(), "cy marsh");
    // The belt still points at Ace's id after Ace is gone.
    EXPECT_EQ(store::findBelt(db(), beltId)->Holder1, ids_["Ace Harlan"]);

    dialogs_.clear();
    e->cmdDelete_Click();
    EXPECT_EQ(dialogs_.notices(),
              QStringList{"You must have at least two wrestlers in the database."});
    EXPECT_TRUE(dialogs_.questions().isEmpty());
    EXPECT_EQ(store::listNames(db(), store::kWrestlerNames).size(), 2u);
}

TEST_F(WrestlerEditorTest, AFailingWriteIsToldAndTheFieldsKeepWhatWasTyped) {
    frmWrestlerEdit* e = open();
    e->selectName(QStringLiteral("Bo O'Brien"));
    typeInto(e->txtHP, QStringLiteral("33"));
    e->txtMoveName[2]->setText(QStringLiteral("Brand New Hold"));
    // The edits come before the store turns read-only, so only the save meets the failure.
    makeStoreReadOnly();

    e->cmdSave_Click();
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].contains("cannot be written to"));
    EXPECT_EQ(e->txtHP->text(), "33");
    EXPECT_EQ(e->txtMoveName[2]->text(), "Brand New Hold");
    // The stored row keeps its earlier HP while the fields keep what was typed.
    EXPECT_EQ(stored("Bo O'Brien").HP, 40);
    EXPECT_EQ(e->beeps(), 0);
}

TEST_F(WrestlerEditorTest, AStoreHeldByAnotherProgramIsToldAndNothingIsWritten) {
    frmWrestlerEdit* e = open();
    fillNew(e, QStringLiteral("Gil Rowe"));
    // A second connection to the same file; BEGIN IMMEDIATE takes the write lock at once, so the
    // editor's save finds the store busy.
    auto other = store::Database::open(dataFile(), password());
    other.execute("BEGIN IMMEDIATE"); // another program in the middle of writing

    e->cmdSave_Click();
    // The lock is released right after the save, so the lookups below can read.
    other.execute("ROLLBACK");
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].contains("in use by another program"));
    EXPECT_TRUE(dialogs_.notices()[0].endsWith("Nothing was saved."));
    EXPECT_EQ(e->txtName->text(), "Gil Rowe");
    EXPECT_TRUE(e->NewRecordMode);
    EXPECT_FALSE(store::findWrestlerByName(db(), "Gil Rowe").has_value());
}

// ---- The move database

TEST_F(WrestlerEditorTest, TheMoveDatabaseHandsAMoveIntoTheSlotWithItsLimits) {
    addMove("Suplex (Vertical)", 12, 9, true, true);
    addMove("Arm Bar", 2, 3, false, true);
    frmWrestlerEdit* e = open();

    struct Case {
        int slot;
        const char* damage;
    };
    // The same library move arrives with damage 5 in slot 2 and 12 in finisher slot 5: the limits
    // of the slot receiving it apply.
    for (const Case c : {Case{2, "5"}, Case{5, "12"}}) {
        SCOPED_TRACE(c.slot);
        QTest::mouseClick(e->cmdDB[c.slot], Qt::LeftButton);
        auto* moves = qobject_cast<frmMoveDB*>(e->openSubordinateWindow());
        ASSERT_NE(moves, nullptr);
        // The slot whose button opened the window is kept in the session.
        EXPECT_EQ(session_.MoveSlotIndex, c.slot);
        EXPECT_FALSE(e->isEnabled());
        moves->selectName(QStringLiteral("Suplex (Vertical)"));
        // BD is set to 9 without leaving the box, so the move window applies no limit; the slot
        // still receives 5.
        moves->txtBD->setText(QStringLiteral("9")); // as shown, never left
        QPointer<frmMoveDB> guard(moves);
        QTest::mouseClick(moves->cmdSelect, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
        EXPECT_TRUE(e->isEnabled());
        // The part in brackets is dropped from the name on the way in.
        EXPECT_EQ(e->txtMoveName[c.slot]->text(), "Suplex");
        EXPECT_EQ(e->txtDamage[c.slot]->text(), c.damage);
        EXPECT_EQ(e->txtBD[c.slot]->text(), "5");
        EXPECT_TRUE(e->chkSub[c.slot]->isChecked());
        EXPECT_FALSE(e->chkPin[c.slot]->isChecked()) << "both ticked arrives as a submission";
    }

    // Cancel leaves the slot as it was.
    const QString before = e->txtMoveName[1]->text();
    // Opens the window for slot 1 by calling the handler instead of clicking.
    e->cmdDB_Click(1);
    auto* moves = qobject_cast<frmMoveDB*>(e->openSubordinateWindow());
    ASSERT_NE(moves, nullptr);
    moves->selectName(QStringLiteral("Arm Bar"));
    QTest::mouseClick(moves->cmdExit, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(e->txtMoveName[1]->text(), before);
    EXPECT_TRUE(e->isEnabled());
    // Nothing handed over was saved to the library.
    EXPECT_EQ(store::findMoveByName(db(), "Suplex (Vertical)")->MoveSubDamage, 9);
}

// ---- Brands

TEST_F(WrestlerEditorTest, ManageBrandsRefillsTheBrandListAfterEverySaveAndDelete) {
    frmWrestlerEdit* e = open();
    e->selectName(QStringLiteral("Bo O'Brien"));
    QTest::mouseClick(e->cmdBrands, Qt::LeftButton);
    auto* brands = qobject_cast<frmBrandEdit*>(e->openSubordinateWindow());
    ASSERT_NE(brands, nullptr);
    EXPECT_FALSE(e->isEnabled());

    brands->cmdNew_Click();
    brands->txtName->setText(QStringLiteral("All Stars"));
    // The brand editor asks a question while saving, answered Yes.
    dialogs_.answerNext(true);
    brands->cmdSave_Click();
    // The brand list is refilled at once, while the brand window is still open, and the new brand
    // sorts first.
    EXPECT_EQ(e->cboBrand->names(),
              (QStringList{"All Stars", "Apex", "Iron Vale's", "Night Shift", "None"}));
    EXPECT_EQ(e->cboBrand->currentText(), "All Stars") << "the shown brand is lost";

    // Deleting Bo's brand moves him to no brand.
    brands->selectName(QStringLiteral("Iron Vale's"));
    dialogs_.answerNext(true);
    brands->cmdDelete_Click();
    EXPECT_EQ(e->cboBrand->names(), (QStringList{"All Stars", "Apex", "Night Shift", "None"}));
    // Deleting a brand leaves the wrestler who had it with brand 0.
    EXPECT_EQ(stored("Bo O'Brien").Brand, 0);

    QPointer<frmBrandEdit> guard(brands);
    QTest::mouseClick(brands->cmdExit, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(e->isEnabled());
    e->selectName(QStringLiteral("Bo O'Brien"));
    // Shown again after the brand window closes, Bo has None.
    EXPECT_EQ(e->cboBrand->currentText(), "None");
}

TEST_F(WrestlerEditorTest, ABrandWithAnApostropheIsResolvedToItsID) {
    frmWrestlerEdit* e = open();
    e->selectName(QStringLiteral("cy marsh"));
    e->cboBrand->selectName(QStringLiteral("Iron Vale's"));
    e->cmdSave_Click();
    EXPECT_EQ(stored("cy marsh").Brand, ironVale_);
    e->cboBrand->selectName(QStringLiteral("None"));
    e->cmdSave_Click();
    EXPECT_EQ(stored("cy marsh").Brand, 0);
}

// After the move database or the brand editor, the button that opened it has
// the focus again, so Space opens it once more.
TEST_F(WrestlerEditorTest, TheFocusGoesBackToTheButtonThatOpenedASubordinateWindow) {
    addMove("Arm Bar", 2, 3, false, true);
    frmWrestlerEdit* e = open();
    // The brands button, an ordinary move's database button and the finisher's each go through the
    // same round.
    for (QPushButton* opener : {e->cmdBrands, e->cmdDB[2], e->cmdDB[frmWrestlerEdit::kFinisher]}) {
        SCOPED_TRACE(opener->objectName().toStdString());
        opener->setFocus();
        QTest::keyClick(opener, Qt::Key_Space);
        auto* window = qobject_cast<RecordEditor*>(e->openSubordinateWindow());
        ASSERT_NE(window, nullptr);
        // Waiting for activation keeps the focus check from running before the window has taken
        // over.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::mouseClick(window->cmdExit, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(QTest::qWaitForWindowActive(e));
        EXPECT_EQ(QApplication::focusWidget(), opener);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        auto* again = qobject_cast<RecordEditor*>(e->openSubordinateWindow());
        ASSERT_NE(again, nullptr) << "Space opens it again";
        QTest::mouseClick(again->cmdExit, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// ---- Theme music

// Play with no theme chosen says what is missing instead of doing nothing.
TEST_F(WrestlerEditorTest, PlayWithNoThemeChosenSaysSo) {
    frmWrestlerEdit* e = open();
    clickRow(e->lstNames, 1); // Bo O'Brien, whose theme is none of the files
    ASSERT_EQ(e->lstMusic->selectedText(), "");
    QTest::mouseClick(e->cmdPlay, Qt::LeftButton);
    EXPECT_EQ(dialogs_.notices(),
              QStringList{"Choose a theme in the Theme Music list first, then Play."});
    EXPECT_EQ(e->cmdPlay->text(), "Play");
    EXPECT_FALSE(e->player.isPlaying());
}

TEST_F(WrestlerEditorTest, PlayAndStopFollowThePlayer) {
    frmWrestlerEdit* e = open();
    // ace.mp3 is no sound at all: nothing plays and the button stays.
    QTest::mouseClick(e->cmdPlay, Qt::LeftButton);
    EXPECT_EQ(e->cmdPlay->text(), "Play");

    e->lstMusic->selectName(QStringLiteral("zeta.mp3"));
    QTest::mouseClick(e->cmdPlay, Qt::LeftButton);
    EXPECT_EQ(e->cmdPlay->text(), "Stop");
    QTest::mouseClick(e->cmdPlay, Qt::LeftButton);
    EXPECT_EQ(e->cmdPlay->text(), "Play");
    EXPECT_FALSE(e->player.isPlaying());

    // The end of the track brings the caption back.
    QSignalSpy finished(&e->player, &ui::AudioPlayer::finished);
    e->cmdPlay_Click();
    ASSERT_EQ(e->cmdPlay->text(), "Stop");
    // The tone lasts a tenth of a second, so finished arrives long before the 5 seconds run out.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(e->cmdPlay->text(), "Play");

    // Choosing another entry ends the music, and so does showing a wrestler,
    // even one whose theme is the entry already chosen.
    e->cmdPlay_Click();
    e->lstMusic->selectName(QStringLiteral("ace.mp3"));
    EXPECT_EQ(e->cmdPlay->text(), "Play");
    EXPECT_FALSE(e->player.isPlaying());
    store::WrestlerRow cy = stored("cy marsh");
    cy.Music = "zeta.mp3";
    // cy marsh is given zeta.mp3 so that showing him selects the entry already chosen.
    store::updateWrestler(db(), cy);
    e->selectName(QStringLiteral("cy marsh"));
    e->cmdPlay_Click();
    ASSERT_TRUE(e->player.isPlaying());
    // Row 2 is cy marsh himself; showing him again still stops the music.
    test::EditorTest::clickRow(e->lstNames, 2);
    EXPECT_EQ(e->cmdPlay->text(), "Play");
    EXPECT_FALSE(e->player.isPlaying());
}

// ---- The way in and out, by keyboard

TEST_F(WrestlerEditorTest, TheMainMenuOpensItAndBackReturns) {
    // Registers the editor's opener under its screen id, so the menu button opens a real wrestler
    // editor.
    session_.screens[ScreenId::WrestlerEdit] = openEditor<frmWrestlerEdit>;
    frmEnter* menu = showMainMenu(session_, nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->cmdWrestlerEdit->isEnabled());
    QTest::mouseClick(menu->cmdWrestlerEdit, Qt::LeftButton);
    frmWrestlerEdit* e = visibleWindow<frmWrestlerEdit>();
    ASSERT_NE(e, nullptr);
    // The menu is hidden while the editor is shown.
    EXPECT_EQ(visibleWindow<frmEnter>(), nullptr);
    EXPECT_EQ(e->txtName->text(), "Ace Harlan");

    // Enter on the focused "Back" leaves.
    e->cmdExit->setFocus();
    QPointer<frmWrestlerEdit> guard(e);
    // Return on the focused Back button deletes the editor and brings the menu back.
    QTest::keyClick(e->cmdExit, Qt::Key_Return);
    EXPECT_NE(visibleWindow<frmEnter>(), nullptr);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(WrestlerEditorTest, ClosingTheWindowGoesBackToTheMainMenu) {
    frmWrestlerEdit* e = open();
    QPointer<frmWrestlerEdit> guard(e);
    e->close(); // the close box, Alt+F4
    EXPECT_NE(visibleWindow<frmEnter>(), nullptr);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(WrestlerEditorTest, EveryControlIsNamedAndReachedByTab) {
    frmWrestlerEdit* e = open();
    // The round starts at the names list; every control in it must carry an accessible name.
    const QList<QWidget*> round = tabRound(e->lstNames);
    for (QWidget* w : round)
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    for (QWidget* control : std::initializer_list<QWidget*>{
             e->txtName,   e->txtHP,          e->txtWins,  e->txtLosses,    e->cboBrand,
             e->cmdBrands, e->txtMoveName[0], e->cmdDB[0], e->txtDamage[0], e->txtBD[0],
             e->chkPin[0], e->chkSub[5],      e->cboStyle, e->lstPictures,  e->lstMusic,
             e->cmdPlay,   e->cmdNew,         e->cmdSave,  e->cmdDelete,    e->cmdExit})
        EXPECT_TRUE(round.contains(control)) << control->objectName().toStdString();
    // Reading order: the list, the name, ..., the moves, the right column, the buttons.
    ASSERT_GE(round.size(), 2);
    // The list comes first, so the name box directly after it is at index 1.
    EXPECT_EQ(round[1], e->txtName);
    EXPECT_LT(round.indexOf(e->cmdBrands), round.indexOf(e->txtMoveName[0]));
    EXPECT_LT(round.indexOf(e->chkSub[5]), round.indexOf(e->cboStyle));
    // New follows Play directly, and Back closes the round.
    EXPECT_EQ(round.indexOf(e->cmdNew), round.indexOf(e->cmdPlay) + 1);
    EXPECT_EQ(round.back(), e->cmdExit);
}

} // namespace
} // namespace slamvale::editors
