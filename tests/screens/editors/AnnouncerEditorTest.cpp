// The announcer editor: its notices, New and Save, and the two announcers it keeps.

#include "screens/editors/frmAnnouncerEdit.h"

#include "EditorFixture.h"
#include "PlayerInput.h"
#include "app/GameScreens.h"
#include "screens/menu/frmEnter.h"
#include "ui/TextLimit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace slamvale {
namespace {

using test::retype;

using editors::frmAnnouncerEdit;

// The same notice is given for an empty, a blank or a "None" name.
const QString kNoName = QStringLiteral("You must insert an Announcer Name.");

class AnnouncerEditorTest : public test::EditorTest {
protected:
    // Two pictures are put in the folder. The three announcers use one picture that exists, no
    // picture, and a file that was never added.
    AnnouncerEditorTest() {
        addPicture("announcers", "booth.jpg", Qt::red);
        addPicture("announcers", "mic.jpg", Qt::green);
        for (const auto& [name, picture] :
             {std::pair{"Gus Pell", "mic.jpg"}, std::pair{"Hal Brink", ""},
              std::pair{"Ivy Marr", "gone.jpg"}})
            store::insertAnnouncer(db(), {0, name, picture});
    }

    // Form_Load runs before show, so the editor is filled before it appears.
    frmAnnouncerEdit* open() {
        auto* editor = new frmAnnouncerEdit(session_);
        editor->Form_Load();
        editor->show();
        return editor;
    }

    // Reads the database directly, so checks see what was written rather than what the screen
    // shows.
    std::vector<store::AnnouncerRow> stored() { return store::listAnnouncers(db()); }
};

TEST_F(AnnouncerEditorTest, OpensOnTheFirstAnnouncerWithTheNoteAndPicture) {
    auto* editor = open();
    EXPECT_EQ(editor->windowTitle(), "Slamvale: Announcer Editor");
    EXPECT_EQ(editor->size(), QSize(794, 568));
    EXPECT_EQ(editor->lblTotal->text(), "Total Announcers: 3");
    EXPECT_EQ(names(editor->lstNames), (QStringList{"Gus Pell", "Hal Brink", "Ivy Marr"}));
    EXPECT_TRUE(editor->lblInfo->text().startsWith(
        "The role of the announcer in Slamvale is basically that of a novelty."));
    EXPECT_EQ(editor->txtName->text(), "Gus Pell");
    EXPECT_EQ(editor->lstPictures->selectedText(), "mic.jpg");
    EXPECT_EQ(editor->imgPreview->key(), "file:announcers/mic.jpg");
    // Names are limited to 25 typed characters.
    EXPECT_EQ(ui::typingLimit(editor->txtName), 25);

    // A picture that is not in the folder shows the placeholder.
    clickRow(editor->lstNames, 2);
    // Row 2 is Ivy Marr, whose gone.jpg was never added: no picture is selected and the built-in
    // placeholder shows.
    EXPECT_EQ(editor->lstPictures->selectedText(), "");
    EXPECT_EQ(editor->imgPreview->key(), "builtin:blank-announcer");
}

TEST_F(AnnouncerEditorTest, RefusedNamesWriteNothing) {
    auto* editor = open();
    // Spaces alone count as no name, and the duplicate check ignores case, since "hal brink"
    // clashes with Hal Brink. After each refusal the typed text stays and nothing is written.
    const struct {
        const char* typed;
        QString notice;
    } cases[] = {
        {"", kNoName},
        {"   ", kNoName},
        {"None", kNoName},
        {"hal brink", "An announcer named hal brink already exists. Please choose a unique name."},
    };
    for (const auto& c : cases) {
        dialogs_.clear();
        retype(editor->txtName, c.typed);
        QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
        EXPECT_EQ(dialogs_.notices(), QStringList{c.notice}) << c.typed;
        EXPECT_EQ(editor->txtName->text(), c.typed);
    }
    EXPECT_EQ(stored()[0].AnnouncerName, "Gus Pell");
    EXPECT_EQ(stored().size(), 3u);

    dialogs_.clear();
    // The lower-case form passes, because only the exact word "None" is refused; the saved row
    // ends up at index 2.
    retype(editor->txtName, "none");
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    EXPECT_TRUE(dialogs_.notices().isEmpty()) << "only \"None\" itself is refused";
    EXPECT_EQ(stored()[2].AnnouncerName, "none");
}

TEST_F(AnnouncerEditorTest, NewKeepsThePictureAndSavingTwiceUpdatesTheNewAnnouncer) {
    auto* editor = open();
    QTest::mouseClick(editor->cmdNew, Qt::LeftButton);
    EXPECT_TRUE(editor->NewRecordMode);
    EXPECT_EQ(editor->txtName->text(), "");
    EXPECT_EQ(editor->lstPictures->selectedText(), "mic.jpg") << "New leaves the picture";

    // The name is padded with dots to 25 characters. Two spaces plus its first 23 characters make
    // 25 typed, and the saved name equals those 23 characters, so the leading spaces are trimmed.
    const QString name = QString::fromUtf8("Ré O'Dowd \"the Voice\"").leftJustified(25, '.');
    retype(editor->txtName, "  " + name.left(23));
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    ASSERT_EQ(stored().size(), 4u) << dialogs_.notices().join("|").toStdString();
    EXPECT_EQ(editor->lstNames->currentItem()->text(), name.left(23));
    EXPECT_FALSE(editor->NewRecordMode);

    // After the first save the editor is no longer in new mode, so saving the full 25-character
    // name with the first picture updates the same row; the count stays 4.
    retype(editor->txtName, name);
    clickRow(editor->lstPictures, 0);
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    const auto rows = stored();
    ASSERT_EQ(rows.size(), 4u) << "the second save rewrites the announcer just added";
    const auto added = store::findAnnouncerByName(db(), name.toStdString());
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->Picture, "booth.jpg");
}

TEST_F(AnnouncerEditorTest, NewThenChoosingAnAnnouncerSavesOverIt) {
    auto* editor = open();
    QTest::mouseClick(editor->cmdNew, Qt::LeftButton);
    // Choosing Hal Brink after New leaves new mode, so the save renames him rather than adding a
    // row.
    clickRow(editor->lstNames, 1);
    EXPECT_FALSE(editor->NewRecordMode);
    retype(editor->txtName, "Hal Brinkley");
    QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
    EXPECT_EQ(stored().size(), 3u);
    EXPECT_TRUE(store::findAnnouncerByName(db(), "Hal Brinkley").has_value());
    EXPECT_FALSE(store::findAnnouncerByName(db(), "Hal Brink").has_value());
}

TEST_F(AnnouncerEditorTest, DeleteKeepsTwoAnnouncers) {
    auto* editor = open();
    dialogs_.answerNext(true);
    // Deleting the first announcer, after a yes, leaves two and shows Hal Brink. A second delete
    // is refused with a notice before any question is asked.
    QTest::mouseClick(editor->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(dialogs_.questions(),
              QStringList{"Are you sure that you want to delete this announcer?"});
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(editor->lblTotal->text(), "Total Announcers: 2");
    EXPECT_EQ(editor->txtName->text(), "Hal Brink");

    dialogs_.clear();
    QTest::mouseClick(editor->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(dialogs_.notices(),
              QStringList{"You must have at least two announcers in the database."});
    EXPECT_TRUE(dialogs_.questions().isEmpty());
    EXPECT_EQ(stored().size(), 2u);
}

// The main menu's two buttons open the game's own editors, and Back returns.
TEST_F(AnnouncerEditorTest, MainMenuButtonsOpenTheBeltAndAnnouncerEditors) {
    // The game's screens are registered so the menu buttons can open the editors.
    registerGameScreens(session_);
    const struct {
        // A pointer to member lets one loop press each button on a fresh menu.
        QPushButton* frmEnter::*button;
        const char* screen;
    } cases[] = {{&frmEnter::cmdBeltEdit, "frmBeltEdit"},
                 {&frmEnter::cmdAnnouncers, "frmAnnouncerEdit"}};
    for (const auto& c : cases) {
        frmEnter* menu = showMainMenu(session_, nullptr);
        ASSERT_NE(menu, nullptr) << dialogs_.notices().join("|").toStdString();
        QPushButton* button = menu->*c.button;
        ASSERT_TRUE(button->isEnabled()) << c.screen;
        QTest::mouseClick(button, Qt::LeftButton);
        // Posted deferred deletions are run now, so closed windows are gone before the top-level
        // windows are scanned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* editor = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == c.screen)
                editor = w;
        ASSERT_NE(editor, nullptr) << c.screen;
        QTest::mouseClick(editor->findChild<QPushButton*>("cmdBack"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bool menuShown = false;
        // Back must leave a main menu visible again.
        for (QWidget* w : QApplication::topLevelWidgets())
            menuShown = menuShown || (w->isVisible() && qobject_cast<frmEnter*>(w));
        EXPECT_TRUE(menuShown) << c.screen;
    }
}

} // namespace
} // namespace slamvale
