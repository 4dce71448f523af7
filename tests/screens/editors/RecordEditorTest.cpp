// The shared steps of every editor, driven through a small editor declared
// the way the game's editors are: a table, a name box, a picture list.

#include "screens/editors/RecordEditor.h"

#include "EditorFixture.h"
#include "store/EditorQueries.h"
#include "ui/TextLimit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace slamvale {
namespace {

using editors::EditorDeclaration;
using editors::EditorKind;

// A minimal editor over the announcer table, so every caption and notice these tests compare comes
// from here: nameLength 25 is the typing limit checked, uniquePhrase opens the duplicate notice,
// fewestRows 2 blocks deleting down to one voice, and the record words are the ones expected in
// "Total Voices: 3" and "New Voice".
const EditorDeclaration kCommentators{
    .objectName = "frmCommentators",
    .caption = "Slamvale: Commentators",
    .kind = EditorKind::Subordinate,
    .widthTwips = 7000,
    .heightTwips = 5000,
    .exitName = "cmdClose",
    .exitCaption = "Close",
    .table = store::kAnnouncerNames,
    .record = "Voice",
    .records = "Voices",
    .listName = "lstVoices",
    .nameBoxName = "txtName",
    .nameCaption = "Voice Name",
    .nameLength = 25,
    .nameNotice = "Name the voice.",
    .uniquePhrase = "A voice named ",
    .fewestRows = 2,
    .fewestRowsNotice = "Keep two voices.",
    .deleteQuestion = "Delete this voice?",
    .pictureFolder = "announcers",
    .previewName = "imgVoice",
    .blankPicture = "blank-announcer",
};

// Just what an editor has to supply: its fields, showing and storing a row.
class Commentators : public editors::RecordEditor {
public:
    // Lays out only the detail column, built from widgets the base class supplies: the name box
    // with its label, the preview, the picture caption and the picture list, all handed to
    // placeDetail.
    explicit Commentators(Session& session) : RecordEditor(session, kCommentators) {
        auto* detail = new QVBoxLayout;
        detail->addLayout(labelled(QStringLiteral("Voice Name"), txtName));
        detail->addWidget(imgPreview);
        detail->addWidget(lblPicture);
        detail->addWidget(lstPictures);
        placeDetail(detail);
    }

protected:
    // Fills the fields from the stored row with this id; returns false when no row has it.
    bool showRecord(store::Database& db, std::int16_t id) override {
        const auto row = store::findAnnouncer(db, id);
        if (!row)
            return false;
        txtName->setText(qs(row->AnnouncerName));
        selectPicture(qs(row->Picture));
        return true;
    }
    // An id of 0 means a new record, and the insert's id is passed back. For an existing id the
    // update decides: the same id on success, 0 when it fails, the case the removed-row test
    // drives.
    std::int16_t storeRecord(store::Database& db, std::int16_t id) override {
        store::AnnouncerRow row{id, utf8(trimmedName()), utf8(selectedPicture())};
        if (id == 0)
            return store::insertAnnouncer(db, row);
        return store::updateAnnouncer(db, row) ? id : std::int16_t{0};
    }
};

class RecordEditorTest : public test::EditorTest {
protected:
    // Inserts with id 0 so the store picks the id, which is returned for later lookups.
    std::int16_t addVoice(const std::string& name, const std::string& picture = {}) {
        return store::insertAnnouncer(db(), store::AnnouncerRow{0, name, picture});
    }

    Commentators* open() {
        auto* editor = new Commentators(session_);
        editor->Form_Load();
        editor->show();
        return editor;
    }

    // Names come in the order the query returns them; the tests compare whole lists against it.
    QStringList storedNames() {
        QStringList out;
        for (const auto& name : store::listNames(db(), store::kAnnouncerNames))
            out << QString::fromStdString(name);
        return out;
    }
};

TEST_F(RecordEditorTest, OpensWithSortedListTotalAndFirstEntryShown) {
    addVoice("mel Rook");
    addVoice("Zed Quarry", "zed.jpg");
    addVoice("Ann O'Hara", "ann.jpg");
    addPicture("announcers", "ann.jpg", Qt::red);
    addPicture("announcers", "zed.jpg", Qt::blue);

    Commentators* editor = open();
    // The list ignores case: by character codes "Zed Quarry" would come before "mel Rook", yet it
    // sorts last.
    EXPECT_EQ(test::EditorTest::names(editor->lstNames),
              (QStringList{"Ann O'Hara", "mel Rook", "Zed Quarry"}));
    EXPECT_EQ(editor->lblTotal->text(), "Total Voices: 3");
    EXPECT_EQ(editor->txtName->text(), "Ann O'Hara");
    EXPECT_EQ(editor->selectedPicture(), "ann.jpg");
    EXPECT_FALSE(editor->NewRecordMode);
    EXPECT_EQ(ui::typingLimit(editor->txtName), 25);
    EXPECT_EQ(editor->lstNames->objectName(), "lstVoices");
    EXPECT_EQ(editor->cmdNew->text(), "New Voice");
    EXPECT_EQ(editor->cmdExit->objectName(), "cmdClose");

    // A picture that is not in the folder leaves the list without a selection
    // and the preview on the placeholder.
    test::EditorTest::clickRow(editor->lstNames, 1);
    EXPECT_EQ(editor->txtName->text(), "mel Rook");
    EXPECT_EQ(editor->selectedPicture(), "");
    EXPECT_TRUE(editor->showsPlaceholder());
}

TEST_F(RecordEditorTest, NewThenSaveAddsTrimmedNameAndSelectsIt) {
    addVoice("Bea Lark");
    addVoice("Cy Moss");
    Commentators* editor = open();

    QTest::mouseClick(editor->cmdNew, Qt::LeftButton);
    EXPECT_TRUE(editor->NewRecordMode);
    EXPECT_EQ(editor->txtName->text(), "");
    EXPECT_EQ(editor->selectedName(), "Bea Lark"); // the list keeps its selection

    // Spaces at both ends, double quotes, an apostrophe and an accented letter; the stored list
    // shows it trimmed and otherwise unchanged.
    editor->txtName->setText(QStringLiteral("  Dó \"Quill\" O'Dea  "));
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);

    EXPECT_TRUE(dialogs_.asked().empty());
    EXPECT_EQ(storedNames(), (QStringList{"Bea Lark", "Cy Moss", "Dó \"Quill\" O'Dea"}));
    EXPECT_EQ(editor->selectedName(), "Dó \"Quill\" O'Dea");
    EXPECT_EQ(editor->lblTotal->text(), "Total Voices: 3");
    EXPECT_FALSE(editor->NewRecordMode);
    // One beep for the one successful save.
    EXPECT_EQ(editor->beeps(), 1);
}

TEST_F(RecordEditorTest, RefusedNamesWriteNothingAndKeepTheFields) {
    addVoice("Bea Lark");
    addVoice("Cy Moss");
    Commentators* editor = open();

    struct Case {
        const char* typed;
        bool newRecord;
        const char* notice; // null: saved
    };
    // Each case starts with Bea Lark selected, pressing New first when newRecord is set. "None" in
    // that case is refused as no name even with spaces round it, while "none" is an ordinary name;
    // the duplicate check ignores case, so "cy moss" clashes with Cy Moss. The saving case is
    // last, so each earlier case can expect just the two original names.
    const Case cases[] = {
        {"   ", true, "Name the voice."},
        {"None", true, "Name the voice."},
        {" None ", false, "Name the voice."},
        {"cy moss", true, "A voice named cy moss already exists. Please choose a unique name."},
        // Renaming to another letter case finds the row itself.
        {"BEA LARK", false, "A voice named BEA LARK already exists. Please choose a unique name."},
        {"none", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs_.clear();
        editor->selectName(QStringLiteral("Bea Lark"));
        if (c.newRecord)
            editor->cmdNew_Click();
        editor->txtName->setText(QString::fromUtf8(c.typed));
        editor->cmdSave_Click();
        if (c.notice) {
            EXPECT_EQ(dialogs_.notices(), QStringList{QString::fromUtf8(c.notice)});
            // A refused save leaves the typed text and the mode just as they were.
            EXPECT_EQ(editor->txtName->text(), QString::fromUtf8(c.typed));
            EXPECT_EQ(editor->NewRecordMode, c.newRecord);
            EXPECT_EQ(storedNames(), (QStringList{"Bea Lark", "Cy Moss"}));
        } else {
            EXPECT_TRUE(dialogs_.notices().isEmpty());
            EXPECT_EQ(storedNames(), (QStringList{"Bea Lark", "Cy Moss", "none"}));
        }
    }
}

TEST_F(RecordEditorTest, SavingUnderTheUnchangedNameRewritesTheSelectedRow) {
    const auto id = addVoice("Bea Lark", "old.jpg");
    addVoice("Cy Moss");
    addPicture("announcers", "new.jpg", Qt::green);
    Commentators* editor = open();

    editor->lstPictures->selectName(QStringLiteral("new.jpg"));
    editor->cmdSave_Click();
    EXPECT_TRUE(dialogs_.asked().empty());
    // Saving under the selected row's own name rewrites that row instead of reporting it as a
    // duplicate of itself.
    EXPECT_EQ(store::findAnnouncer(db(), id)->Picture, "new.jpg");

    // New, then choosing an entry again: the save rewrites that entry.
    editor->cmdNew_Click();
    // Clicking a row after New leaves new-record mode, so the save below updates that row instead
    // of inserting.
    test::EditorTest::clickRow(editor->lstNames, 0);
    EXPECT_FALSE(editor->NewRecordMode);
    editor->txtName->setText(QStringLiteral("Bea Lark-Wren"));
    editor->cmdSave_Click();
    EXPECT_EQ(store::findAnnouncer(db(), id)->AnnouncerName, "Bea Lark-Wren");
    EXPECT_EQ(storedNames(), (QStringList{"Bea Lark-Wren", "Cy Moss"}));
}

TEST_F(RecordEditorTest, DeleteKeepsTheFewestRowsAndAsksFirst) {
    addVoice("Bea Lark");
    addVoice("Cy Moss");
    addVoice("Al O'Dare");
    Commentators* editor = open();

    editor->selectName(QStringLiteral("Cy Moss"));
    editor->cmdDelete_Click(); // unscripted: No
    EXPECT_EQ(dialogs_.questions(), QStringList{"Delete this voice?"});
    EXPECT_EQ(storedNames().size(), 3);

    // After New the selected entry is still the one deleted.
    editor->cmdNew_Click();
    dialogs_.answerNext(true);
    editor->cmdDelete_Click();
    // With Yes scripted, the delete removes Cy Moss, still the selected entry after New.
    EXPECT_EQ(storedNames(), (QStringList{"Al O'Dare", "Bea Lark"}));
    // The selection then moves to the first remaining name, and the fields show it.
    EXPECT_EQ(editor->selectedName(), "Al O'Dare");
    EXPECT_EQ(editor->txtName->text(), "Al O'Dare");
    EXPECT_EQ(editor->lblTotal->text(), "Total Voices: 2");
    EXPECT_EQ(editor->beeps(), 1);

    dialogs_.clear();
    // Two voices remain and fewestRows is 2, so the notice comes instead of the question.
    editor->cmdDelete_Click();
    EXPECT_EQ(dialogs_.notices(), QStringList{"Keep two voices."});
    EXPECT_TRUE(dialogs_.questions().isEmpty());
    EXPECT_EQ(storedNames().size(), 2);
}

TEST_F(RecordEditorTest, FailingStoreIsToldAndLosesNothingTyped) {
    addVoice("Bea Lark");
    addVoice("Cy Moss");
    addVoice("Di Fenn");
    Commentators* editor = open();
    // From here every write fails; the editor read its rows before.
    makeStoreReadOnly();

    editor->cmdNew_Click();
    editor->txtName->setText(QStringLiteral("Eve Gale"));
    editor->cmdSave_Click();
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].contains("cannot be written to"));
    EXPECT_TRUE(dialogs_.notices()[0].endsWith("Nothing was saved."));
    // The failed save keeps the typed name and New mode, so nothing typed is lost; the failed
    // delete below leaves all three rows and counts no beep.
    EXPECT_EQ(editor->txtName->text(), "Eve Gale");
    EXPECT_TRUE(editor->NewRecordMode);

    dialogs_.clear();
    dialogs_.answerNext(true);
    editor->selectName(QStringLiteral("Cy Moss"));
    editor->cmdDelete_Click();
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].endsWith("Nothing was deleted."));
    EXPECT_EQ(storedNames(), (QStringList{"Bea Lark", "Cy Moss", "Di Fenn"}));
    EXPECT_EQ(editor->beeps(), 0);
}

TEST_F(RecordEditorTest, ARowRemovedMeanwhileIsToldNotRecreated) {
    addVoice("Bea Lark");
    const auto gone = addVoice("Cy Moss");
    Commentators* editor = open();
    editor->selectName(QStringLiteral("Cy Moss"));
    // The row is deleted behind the editor after it was selected, so the editor still holds its
    // id.
    store::deleteAnnouncer(db(), gone);

    editor->txtName->setText(QStringLiteral("Cy Moss II"));
    editor->cmdSave_Click();
    // The update finds no row: the notice names the entry as it was listed, not the typed "Cy Moss
    // II", and no row is inserted in its place.
    EXPECT_EQ(dialogs_.notices(),
              QStringList{"Cy Moss is no longer in the database; another program may have "
                          "removed it. Nothing was saved."});
    EXPECT_EQ(storedNames(), QStringList{"Bea Lark"});
    EXPECT_EQ(editor->txtName->text(), "Cy Moss II");
}

TEST_F(RecordEditorTest, SubordinateWindowLeavesOnlyByItsButtonsAndGivesBackTheParent) {
    addVoice("Bea Lark");
    addVoice("Cy Moss");
    ui::Screen parent(QStringLiteral("parent"), 11910, 8520);
    parent.show();
    QPointer<Commentators> editor = new Commentators(session_);
    editor->Form_Load();
    // While the subordinate window is open the parent is disabled and the window has no close
    // button, so only its own buttons end it.
    ui::openSubordinate(&parent, editor);
    EXPECT_FALSE(parent.isEnabled());
    EXPECT_FALSE(editor->windowFlags() & Qt::WindowCloseButtonHint);

    // The close keys press "Close": the window goes, the parent comes back.
    QTest::keyClick(editor, Qt::Key_Escape);
    // The window goes by deferred deletion, so posted deletes must run before the QPointer reads
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(parent.isEnabled());
}

} // namespace
} // namespace slamvale
