/*
 * Tests the title-history entry dialog for adding and editing entries of one belt. The fixture
 * seeds "Harbour Cup" with one entry and sets it as the session's current belt. open() sets
 * HistoryEntryId and picks the add caption for ID 0, the edit caption otherwise. dialog_ is a
 * QPointer, so closed() can flush deferred deletes and tell whether the dialog destroyed itself;
 * the destructor deletes whatever is left. Tests check the notices, the saved signal and the
 * stored rows.
 */
#include "screens/editors/frmEntryEdit.h"

#include "EditorFixture.h"
#include "PlayerInput.h"

#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace slamvale::editors {
namespace {

using test::retype;

// One belt with one entry, and the dialog as the belt editor opens it.
class EntryDialogTest : public test::EditorTest {
protected:
    EntryDialogTest() {
        store::BeltRow belt;
        belt.BeltName = "Harbour Cup";
        beltId_ = store::insertBelt(db(), belt);
        // The entry row passes 0 as its ID and gets the real one back; the date is stored as
        // YYYY-MM-DD while the dialog shows M/D/YYYY.
        entryId_ = store::insertTitleHistory(db(), {0, beltId_, "Ada Quill", "2023-05-01"});
        session_.CurrentBeltId = beltId_;
    }
    // data() is null once the dialog has deleted itself, and deleting null does nothing.
    ~EntryDialogTest() override { delete dialog_.data(); }

    frmEntryEdit* open(std::int16_t entryId, const QString& name, const QString& date) {
        // Set before the dialog is built; 0 means adding a new entry.
        session_.HistoryEntryId = entryId;
        dialog_ = new frmEntryEdit(
            session_, entryId ? frmEntryEdit::kEditCaption : frmEntryEdit::kAddCaption, name, date);
        dialog_->show();
        return dialog_;
    }

    bool closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog_.isNull();
    }

    std::vector<store::TitleHistoryRow> history() {
        return store::titleHistoryOfBelt(db(), beltId_);
    }

    std::int16_t beltId_ = 0;
    std::int16_t entryId_ = 0;
    QPointer<frmEntryEdit> dialog_;
};

// A roster held by another program is something to wait out: the dialog
// says what the editors say, and keeps what was typed.
TEST_F(EntryDialogTest, AStoreHeldByAnotherProgramAsksToTryAgain) {
    auto* dialog = open(0, "", "7/4/2024");
    retype(dialog->txtName, "Bram Stoke");
    auto other = store::Database::open(dataFile(), password());
    // BEGIN IMMEDIATE takes SQLite's write lock on a second connection, so the dialog's save runs
    // while the store is locked; the rollback after the click releases it.
    other.execute("BEGIN IMMEDIATE"); // another program in the middle of writing
    QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
    other.execute("ROLLBACK");
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].contains("in use by another program. Please close that "
                                               "program and try again."))
        << dialogs_.notices()[0].toStdString();
    // The notice asks to close the other program and try again, not to restart the game, and the
    // typed name survives for the retry.
    EXPECT_FALSE(dialogs_.notices()[0].contains("start Slamvale again"));
    EXPECT_EQ(dialog->txtName->text(), "Bram Stoke");
    EXPECT_EQ(history().size(), 1u);
}

TEST_F(EntryDialogTest, AddingWritesATypedEntryToTheCurrentBelt) {
    auto* dialog = open(0, "", "7/4/2024");
    EXPECT_EQ(dialog->windowTitle(), "Slamvale: Add Title History Entry");
    EXPECT_EQ(dialog->size(), QSize(340, 159));
    EXPECT_EQ(dialog->txtDate->toolTip(), "Date format should be the following: M/D/YYYY");
    QSignalSpy saved(dialog, &frmEntryEdit::saved);

    // Odd letters and the longest name the box takes.
    const QString name =
        QString::fromUtf8("Zoë O'Hara & \"Mad\" Ñico Ballantyne-Vasquez").leftJustified(50, 'x');
    retype(dialog->txtName, name + "y");
    EXPECT_EQ(dialog->txtName->text(), name) << "the box stops at 50 characters";
    // Spaces around the date are accepted, and Return in the date box saves; "12/25/1999" is
    // stored as "1999-12-25".
    retype(dialog->txtDate, " 12/25/1999 ");
    QTest::keyClick(dialog->txtDate, Qt::Key_Return);

    EXPECT_TRUE(dialogs_.asked().empty()) << dialogs_.notices().join("|").toStdString();
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(closed());
    const auto rows = history();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Holder, name.toStdString());
    EXPECT_EQ(rows[1].Date, "1999-12-25");
    EXPECT_EQ(rows[1].BeltID, beltId_);
}

// The window manager prints the caption on the title bar beside the window's
// icon and its buttons; a window narrower than that gets a shortened caption
// ("Slamvale:...story Entry"). The caption is measured in the game's bold
// 9-point face, wider than a title bar's usual bold 8-point one.
TEST_F(EntryDialogTest, TheTitleBarHasRoomForTheWholeCaption) {
    // The window's icon and three title-bar buttons with the gaps between them,
    // as measured on a title bar of the usual look.
    constexpr int kTitleBarButtons = 100;
    QFont titleFont(QStringLiteral("DejaVu Sans"), 9, QFont::Bold);
    const QFontMetrics title(titleFont);
    for (const QString& caption : {frmEntryEdit::kAddCaption, frmEntryEdit::kEditCaption}) {
        auto* dialog = open(caption == frmEntryEdit::kAddCaption ? 0 : entryId_, "", "7/4/2024");
        EXPECT_EQ(dialog->windowTitle(), caption);
        // The width must be at least the caption's advance in this font plus the 100 px for the
        // icon and buttons, and at most 1024.
        EXPECT_GE(dialog->width(), title.horizontalAdvance(caption) + kTitleBarButtons)
            << caption.toStdString();
        EXPECT_LE(dialog->width(), 1024);
        delete dialog;
    }
}

TEST_F(EntryDialogTest, EditingRewritesTheEntryInPlace) {
    auto* dialog = open(entryId_, "Ada Quill", "5/1/2023");
    EXPECT_EQ(dialog->windowTitle(), "Slamvale: Edit Title History Entry");
    retype(dialog->txtName, "Ada Quill & Bram Stoke");
    // A year below 1000 written with four digits is accepted and stored as "0541-01-31".
    retype(dialog->txtDate, "1/31/0541");
    QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
    EXPECT_TRUE(closed());
    // Still one row with the same ID: editing rewrites the entry and adds none.
    EXPECT_EQ(history(), (std::vector<store::TitleHistoryRow>{
                             {entryId_, beltId_, "Ada Quill & Bram Stoke", "0541-01-31"}}));
}

TEST_F(EntryDialogTest, RefusalsKeepTheDialogOpenAndWriteNothing) {
    // The name is checked before the date, so a blank name with a blank date gives only the name
    // notice. A blank date is reported as missing, while "2/30/2024" (no such day), ISO form and a
    // two-digit year fail the M/D/YYYY check.
    const struct {
        const char* name;
        const char* date;
        QString notice;
    } cases[] = {
        {"", "7/4/2024", "You must insert a Wrestler Name."},
        {"   ", "", "You must insert a Wrestler Name."},
        {"Bram Stoke", "  ", "You must insert a Date."},
        {"Bram Stoke", "2/30/2024", frmEntryEdit::kDateFormNotice},
        {"Bram Stoke", "2024-07-04", frmEntryEdit::kDateFormNotice},
        {"Bram Stoke", "7/4/24", frmEntryEdit::kDateFormNotice},
        {"Bram Stoke", "yesterday", frmEntryEdit::kDateFormNotice},
    };
    for (const auto& c : cases) {
        dialogs_.clear();
        auto* dialog = open(0, c.name, c.date);
        QSignalSpy saved(dialog, &frmEntryEdit::saved);
        QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
        EXPECT_EQ(dialogs_.notices(), QStringList{c.notice}) << c.name << " / " << c.date;
        EXPECT_FALSE(closed()) << c.date;
        // A refusal keeps both boxes as typed and writes nothing.
        EXPECT_EQ(dialog->txtName->text(), c.name) << "what was typed stays";
        EXPECT_EQ(dialog->txtDate->text(), c.date);
        EXPECT_EQ(saved.count(), 0);
        EXPECT_EQ(history().size(), 1u);
        delete dialog;
    }
    EXPECT_TRUE(frmEntryEdit::kDateFormNotice.contains("M/D/YYYY"));
}

// Enter in a box saves once: one notice for a refusal, however it is pressed.
TEST_F(EntryDialogTest, EnterInABoxTellsARefusalOnce) {
    const struct {
        const char* box;
        const char* name;
        const char* date;
        QString notice;
    } cases[] = {
        {"txtDate", "Bram Stoke", "yesterday", frmEntryEdit::kDateFormNotice},
        {"txtDate", "Bram Stoke", "", "You must insert a Date."},
        {"txtName", "Bram Stoke", "13/1/2024", frmEntryEdit::kDateFormNotice},
        {"txtName", "", "7/4/2024", "You must insert a Wrestler Name."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " / " + c.date);
        dialogs_.clear();
        // The dialog opens empty and the texts arrive by typing, as a player would enter them.
        auto* dialog = open(0, "", "");
        retype(dialog->txtName, c.name);
        retype(dialog->txtDate, c.date);
        auto* box = dialog->findChild<QLineEdit*>(c.box);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(dialogs_.notices(), QStringList{c.notice});
        EXPECT_FALSE(closed());
        EXPECT_EQ(history().size(), 1u);
        delete dialog;
    }
}

TEST_F(EntryDialogTest, CancelEscapeAndTheCloseKeysWriteNothing) {
    enum class Way { Cancel, Escape, WindowClose };
    for (Way way : {Way::Cancel, Way::Escape, Way::WindowClose}) {
        auto* dialog = open(entryId_, "Ada Quill", "5/1/2023");
        retype(dialog->txtName, "Somebody Else");
        QSignalSpy saved(dialog, &frmEntryEdit::saved);
        switch (way) {
        case Way::Cancel:
            QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);
            break;
        case Way::Escape:
            QTest::keyClick(dialog->txtName, Qt::Key_Escape);
            break;
        case Way::WindowClose: // Alt+F4 or a close box drawn by the window manager
            dialog->close();
            // The close event is processed before closed() checks.
            QCoreApplication::processEvents();
            break;
        }
        EXPECT_TRUE(closed()) << static_cast<int>(way);
        EXPECT_EQ(saved.count(), 0);
    }
    // The edited name was thrown away each time, so the stored holder is still the seeded one and
    // no dialog was shown.
    EXPECT_EQ(history()[0].Holder, "Ada Quill");
    EXPECT_TRUE(dialogs_.asked().empty());
}

TEST_F(EntryDialogTest, AnEntryOrBeltGoneMeanwhileIsReportedNotRecreated) {
    auto* dialog = open(entryId_, "Ada Quill", "5/1/2023");
    // The entry is removed behind the open dialog; saving reports it gone, keeps the dialog open,
    // and does not insert it again.
    ASSERT_TRUE(store::deleteTitleHistory(db(), entryId_));
    QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].contains("no longer exists"));
    EXPECT_FALSE(closed());
    EXPECT_TRUE(history().empty());
    delete dialog;

    dialogs_.clear();
    dialog = open(0, "Ada Quill", "5/1/2023");
    // With the belt deleted, adding an entry is refused rather than writing a row for a belt that
    // does not exist.
    ASSERT_TRUE(store::deleteBelt(db(), beltId_));
    QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].contains("no longer exists"));
    EXPECT_TRUE(history().empty());
}

TEST_F(EntryDialogTest, AStoreThatWillNotWriteIsReported) {
    // Every write now fails; the notice starts with "The entry could not be saved", and the dialog
    // stays open with the typed name.
    makeStoreReadOnly();
    auto* dialog = open(0, "Bram Stoke", "7/4/2024");
    QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].startsWith("The entry could not be saved"));
    EXPECT_FALSE(closed());
    EXPECT_EQ(dialog->txtName->text(), "Bram Stoke");
    EXPECT_EQ(history().size(), 1u);
}

} // namespace
} // namespace slamvale::editors
