// Rows and files another program left behind: IDs past 16 bits, names that
// differ only in letter case, names that are not UTF-8, NULL or far too long,
// numbers longer than their boxes. Every listed row is shown, edited and
// deleted as itself, and nothing is lost to an unrelated Save.

#include "EditorFixture.h"
#include "PlayerInput.h"
#include "screens/editors/frmBeltEdit.h"
#include "screens/editors/frmWrestlerEdit.h"
#include "store/EditorQueries.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>

namespace slamvale::editors {
namespace {

// Helpers that read and rewrite the store directly, beside the editors. Each test can set up rows
// that no editor would make, then check the exact stored values after an editor acts.
class OddRowsTest : public test::EditorTest {
protected:
    template <typename Editor> Editor* open() {
        auto* editor = new Editor(session_);
        editor->Form_Load();
        activate(editor);
        return editor;
    }

    // Gives a row another ID, as a hand edit with the sqlcipher shell would.
    void moveRow(const char* table, std::int64_t from, std::int64_t to) {
        // The table name is joined into the SQL text because only values can be bound; callers
        // pass fixed table names.
        store::Statement move(db(), std::string("UPDATE ") + table + " SET ID = ? WHERE ID = ?");
        move.bind(1, to).bind(2, from);
        move.run();
    }
    // The raw bytes of one column of one row; nothing when the row is gone.
    std::optional<std::string> raw(const char* table, const char* column, std::int64_t id) {
        // SQLite's quote() returns each value as an SQL literal. Text comes back in single quotes,
        // as in 'Edgar', and a NULL or a blob comes back in a form no text can take. Comparing two
        // reads therefore shows whether the stored bytes changed.
        store::Statement read(db(), std::string("SELECT quote(") + column + ") FROM " + table +
                                        " WHERE ID = ?");
        read.bind(1, id);
        // A missing row gives nullopt, which the tests use to check that a delete happened.
        if (!read.step())
            return std::nullopt;
        return read.text(0);
    }
    std::int64_t count(const char* table) {
        store::Statement read(db(), std::string("SELECT count(*) FROM ") + table);
        read.step();
        return read.integer(0);
    }

    // Clicks the entry with exactly this text (letter case included).
    static void clickName(QListWidget* list, const QString& name) {
        // Matching is exact and case-sensitive because twins differ only in letter case; any count
        // but one fails the test.
        const auto items = list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        clickRow(list, list->row(items[0]));
    }
    void deleteAnsweringYes(RecordEditor* editor) {
        // The Yes is queued before the click so it is ready when the delete question is asked.
        dialogs_.answerNext(true);
        QTest::mouseClick(editor->cmdDelete, Qt::LeftButton);
    }
};

// ---- IDs past 32,767

TEST_F(OddRowsTest, AWrestlerWhoseIdTheGameCannotHoldIsNeitherListedNorTouched) {
    addWrestler(wrestler("Able"));
    addWrestler(wrestler("Baker"));
    const std::int16_t edge = addWrestler(wrestler("Edge"));
    const std::int16_t far = addWrestler(wrestler("Far Away"));
    store::insertBelt(db(), {0, "World", store::kSinglesBelt, 0, 0, ""});
    // 32767 is the largest value an int16 holds, so Edge stays listed. At 40000, Far Away is past
    // that and is left out of the list, the total and every change.
    moveRow("Wrestlers", edge, 32767);
    moveRow("Wrestlers", far, 40000);
    // Name and HP are read together so a change to either shows in one comparison.
    const auto farBefore = raw("Wrestlers", "WrestlerName || HP", 40000);

    frmWrestlerEdit* e = open<frmWrestlerEdit>();
    EXPECT_EQ(names(e->lstNames), (QStringList{"Able", "Baker", "Edge"}));
    EXPECT_EQ(e->lblTotal->text(), "Total Wrestlers: 3");

    // Renaming and deleting the wrestler at the top of the range touch him alone.
    clickName(e->lstNames, "Edge");
    test::retype(e->txtName, "Edgar");
    QTest::mouseClick(e->cmdSave, Qt::LeftButton);
    EXPECT_EQ(raw("Wrestlers", "WrestlerName", 32767), "'Edgar'");
    deleteAnsweringYes(e);
    EXPECT_TRUE(dialogs_.notices().isEmpty()) << dialogs_.notices().join('\n').toStdString();
    EXPECT_FALSE(raw("Wrestlers", "ID", 32767).has_value());
    EXPECT_EQ(raw("Wrestlers", "WrestlerName || HP", 40000), farBefore);
    // Able, Baker and Far Away remain.
    EXPECT_EQ(count("Wrestlers"), 3);

    // No holder box offers him either.
    frmBeltEdit* belts = open<frmBeltEdit>();
    // findText gives -1 when no entry has that text.
    EXPECT_EQ(belts->cboHolder[0]->findText("Far Away"), -1);
}

TEST_F(OddRowsTest, ABeltWhoseIdTheGameCannotHoldKeepsItselfAndItsHistory) {
    const std::int16_t gold = store::insertBelt(db(), {0, "Gold", store::kSinglesBelt, 0, 0, ""});
    const std::int16_t far =
        store::insertBelt(db(), {0, "Far Belt", store::kSinglesBelt, 0, 0, ""});
    store::insertBelt(db(), {0, "Other", store::kSinglesBelt, 0, 0, ""});
    store::insertTitleHistory(db(), {0, gold, "Able", "2020-01-01"});
    store::insertTitleHistory(db(), {0, far, "Baker", "2021-01-01"});
    moveRow("Belts", gold, 32767);
    moveRow("Belts", far, 40000);
    // moveRow changes only the Belts table, so the history rows are moved by hand. Of the two
    // rows, Gold's goes to 32767 and Far Belt's goes to 40000.
    store::Statement follow(db(), "UPDATE TitleHistory SET BeltID = CASE BeltID WHEN ? THEN 32767 "
                                  "ELSE 40000 END");
    follow.bind(1, gold);
    follow.run();

    frmBeltEdit* e = open<frmBeltEdit>();
    EXPECT_EQ(names(e->lstNames), (QStringList{"Gold", "Other"}));
    clickName(e->lstNames, "Gold");
    deleteAnsweringYes(e);
    EXPECT_FALSE(raw("Belts", "ID", 32767).has_value());
    EXPECT_EQ(raw("Belts", "BeltName", 40000), "'Far Belt'");
    store::Statement history(db(), "SELECT BeltID FROM TitleHistory");
    // After Gold is deleted exactly one history row is left, and it is Far Belt's.
    ASSERT_TRUE(history.step());
    EXPECT_EQ(history.integer(0), 40000) << "only the deleted belt's history went";
    EXPECT_FALSE(history.step());
}

// ---- Names equal but for letter case

TEST_F(OddRowsTest, TheRowChosenIsTheRowShownSavedAndDeletedWhateverItsTwinsAreCalled) {
    // Only the upper-case twin has HP 11, and wrestler() gives the other the 40 checked below. The
    // values therefore show which row a save reached.
    store::WrestlerRow upper = wrestler("TWIN");
    upper.HP = 11;
    const std::int16_t upperId = addWrestler(upper);
    const std::int16_t lowerId = addWrestler(wrestler("twin"));
    addWrestler(wrestler("Third"));

    frmWrestlerEdit* e = open<frmWrestlerEdit>();
    clickName(e->lstNames, "TWIN");
    EXPECT_EQ(e->txtName->text(), "TWIN");
    EXPECT_EQ(e->txtHP->text(), "11");
    test::retype(e->txtHP, "22");
    QTest::mouseClick(e->cmdSave, Qt::LeftButton);
    EXPECT_EQ(store::findWrestler(db(), upperId)->HP, 22);
    EXPECT_EQ(store::findWrestler(db(), lowerId)->HP, 40);
    EXPECT_EQ(e->selectedId(), upperId) << "the saved row is selected again";

    clickName(e->lstNames, "TWIN");
    deleteAnsweringYes(e);
    EXPECT_FALSE(store::findWrestler(db(), upperId).has_value());
    EXPECT_TRUE(store::findWrestler(db(), lowerId).has_value());
}

// The belt starts held by the lower-case twin. Picking the upper-case one must put that twin's ID
// in Holder1 and leave Holder2 at 0.
TEST_F(OddRowsTest, ASinglesBeltGivenOneOfTwoTwinsHoldsThatOneAlone) {
    const std::int16_t lower = addWrestler(wrestler("rook"));
    const std::int16_t upper = addWrestler(wrestler("ROOK"));
    const std::int16_t belt =
        store::insertBelt(db(), {0, "Crown", store::kSinglesBelt, lower, 0, ""});
    frmBeltEdit* e = open<frmBeltEdit>();
    EXPECT_EQ(e->cboHolder[0]->currentText(), "rook");
    test::choose(e->cboHolder[0], "ROOK");
    // Save asks a question here. It is answered No, and the holder change is still written, as the
    // checks after it show.
    dialogs_.answerNext(false);
    QTest::mouseClick(e->cmdSave, Qt::LeftButton);
    EXPECT_EQ(store::findBelt(db(), belt)->Holder1, upper);
    EXPECT_EQ(store::findBelt(db(), belt)->Holder2, 0);
    EXPECT_EQ(e->cboHolder[0]->currentText(), "ROOK");
}

// ---- Names the boxes could not hold

TEST_F(OddRowsTest, NamesThatAreNotTextOrTooLongAreShownKeptAndDeletable) {
    addWrestler(wrestler("Able"));
    addWrestler(wrestler("Baker"));
    // A name holding bytes that are not valid UTF-8, and a name of 100 KB, far past the name box.
    const std::string notUtf8 = "Bad \xFF\xFE Name";
    const std::string huge(100 * 1024, 'h');
    const std::int16_t badId = addWrestler(wrestler(notUtf8));
    const std::int16_t hugeId = addWrestler(wrestler(huge));
    const std::int16_t nullId = addWrestler(wrestler("later NULL"));
    // addWrestler writes a string, so the NULL name is set afterwards with a direct UPDATE.
    store::Statement blank(db(), "UPDATE Wrestlers SET WrestlerName = NULL WHERE ID = ?");
    blank.bind(1, nullId);
    blank.run();

    frmWrestlerEdit* e = open<frmWrestlerEdit>();
    // All five rows are listed: no odd name drops a row.
    ASSERT_EQ(e->lstNames->count(), 5);
    const struct {
        std::int16_t id;
        const char* what;
    } rows[] = {{badId, "not UTF-8"}, {hugeId, "100 KB"}, {nullId, "NULL"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto before = raw("Wrestlers", "WrestlerName", row.id);
        // Rows are selected by ID because the shown text of these names need not match the stored
        // bytes.
        ASSERT_TRUE(e->selectId(row.id));
        EXPECT_TRUE(dialogs_.notices().isEmpty()) << dialogs_.notices().join('\n').toStdString();
        EXPECT_FALSE(e->NewRecordMode);
        // An unrelated change: the name stays exactly as it was.
        test::retype(e->txtWins, "7");
        QTest::mouseClick(e->cmdSave, Qt::LeftButton);
        if (row.id != nullId) {
            EXPECT_EQ(store::findWrestler(db(), row.id)->Wins, 7);
            EXPECT_EQ(raw("Wrestlers", "WrestlerName", row.id), before);
        } else {
            // A NULL name is shown empty, and an empty name must be given one first.
            EXPECT_EQ(dialogs_.notices(), QStringList{"You must insert a Wrestler Name."});
            dialogs_.clear();
        }
    }
    // The 100 KB name keeps its full length after the Save of another field.
    EXPECT_EQ(store::findWrestler(db(), hugeId)->WrestlerName.size(), huge.size());

    for (const auto& row : rows) {
        ASSERT_TRUE(e->selectId(row.id)) << row.what;
        // Each odd row is deleted by its ID with a Yes and no notice, leaving the two plain
        // wrestlers.
        deleteAnsweringYes(e);
        EXPECT_FALSE(store::findWrestler(db(), row.id).has_value()) << row.what;
    }
    EXPECT_TRUE(dialogs_.notices().isEmpty()) << dialogs_.notices().join('\n').toStdString();
    EXPECT_EQ(names(e->lstNames), (QStringList{"Able", "Baker"}));
}

TEST_F(OddRowsTest, AnEmojiAtTheEndOfTheNameBoxIsKeptWhole) {
    addWrestler(wrestler("Able"));
    addWrestler(wrestler("Baker"));
    frmWrestlerEdit* e = open<frmWrestlerEdit>();
    QTest::mouseClick(e->cmdNew, Qt::LeftButton);
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The emoji takes two UTF-16 units, so the box holds 22 characters in 23 units. The y typed
    // after them is refused and the emoji is not split.
    const QString name = QString(21, QLatin1Char('z')) + smile;   // 22 characters, 23 UTF-16 units
    test::typeCharacters(e->txtName, name + QStringLiteral("y")); // one more is not taken
    EXPECT_EQ(e->txtName->text(), name);
    // Every move slot gets a name so that the Save succeeds with no notice.
    for (int slot = 0; slot < frmWrestlerEdit::kSlots; ++slot)
        test::retype(e->txtMoveName[slot], QStringLiteral("Hold %1").arg(slot));
    QTest::mouseClick(e->cmdSave, Qt::LeftButton);
    EXPECT_TRUE(dialogs_.notices().isEmpty()) << dialogs_.notices().join('\n').toStdString();
    // The stored name is looked up by its UTF-8 bytes.
    EXPECT_TRUE(store::findWrestlerByName(db(), name.toStdString()).has_value());
    EXPECT_FALSE(e->NewRecordMode) << "the saved wrestler is shown";
    EXPECT_EQ(e->selectedName(), name);
}

// ---- Numbers longer than their boxes

TEST_F(OddRowsTest, NumbersLongerThanTheirBoxesAreShownAndSavedAsStored) {
    // These values are past what the boxes are meant to take: six-digit wins, negative losses and
    // damage, and a finisher damage of 150, which shows in the sixth damage box.
    store::WrestlerRow big = wrestler("Big Numbers");
    big.Wins = 100000;
    big.Losses = -42;
    big.HP = 99;
    big.MoveDamage[0] = -1;
    big.FinisherDamage = 150;
    const std::int16_t id = addWrestler(big);
    addWrestler(wrestler("Other"));

    frmWrestlerEdit* e = open<frmWrestlerEdit>();
    ASSERT_TRUE(e->selectId(id));
    EXPECT_EQ(e->txtWins->text(), "100000");
    EXPECT_EQ(e->txtLosses->text(), "-42");
    EXPECT_EQ(e->txtHP->text(), "99");
    EXPECT_EQ(e->txtDamage[0]->text(), "-1");
    EXPECT_EQ(e->txtDamage[5]->text(), "150");
    // Passing through every box with Tab edits nothing.
    tabRound(e->txtName);
    // The Save must write back the stored values unchanged.
    QTest::mouseClick(e->cmdSave, Qt::LeftButton);
    const auto saved = store::findWrestler(db(), id);
    EXPECT_EQ(saved->Wins, 100000);
    EXPECT_EQ(saved->Losses, -42);
    EXPECT_EQ(saved->HP, 99);
    EXPECT_EQ(saved->MoveDamage[0], -1);
    EXPECT_EQ(saved->FinisherDamage, 150);
}

// ---- "None" in the brand list

TEST_F(OddRowsTest, NoneInTheBrandListStoresNoBrandEvenBesideABrandCalledNone) {
    const std::int16_t apex = addBrand("Apex");
    // A brand named "none" in lower case sits beside the list's None entry. Choosing None must
    // store brand 0, not that brand's ID.
    addBrand("none");
    const std::int16_t id = addWrestler(wrestler("Branded", apex));
    addWrestler(wrestler("Other"));
    frmWrestlerEdit* e = open<frmWrestlerEdit>();
    ASSERT_TRUE(e->selectId(id));
    EXPECT_EQ(e->cboBrand->currentText(), "Apex");
    test::choose(e->cboBrand, "None");
    QTest::mouseClick(e->cmdSave, Qt::LeftButton);
    EXPECT_EQ(store::findWrestler(db(), id)->Brand, 0);
}

// ---- Letter case beyond ASCII

TEST_F(OddRowsTest, ANameThatDiffersOnlyInLetterCaseIsRefusedInEveryScript) {
    // The two names differ only in the case of a letter outside ASCII, and both are given as UTF-8
    // bytes.
    addWrestler(wrestler("Zo\xC3\xAB"));
    addWrestler(wrestler("Other"));
    frmWrestlerEdit* e = open<frmWrestlerEdit>();
    QTest::mouseClick(e->cmdNew, Qt::LeftButton);
    test::retype(e->txtName, QString::fromUtf8("ZO\xC3\x8B"));
    // The move slots are filled so that the only notice left is the duplicate-name refusal.
    for (int slot = 0; slot < frmWrestlerEdit::kSlots; ++slot)
        test::retype(e->txtMoveName[slot], QStringLiteral("Hold %1").arg(slot));
    QTest::mouseClick(e->cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs_.notices(),
              QStringList{QString::fromUtf8(
                  "A wrestler named ZO\xC3\x8B already exists. Please choose a unique name.")});
    // There are still two wrestlers: the new one was not stored.
    EXPECT_EQ(store::listNames(db(), store::kWrestlerNames).size(), 2u);
}

// ---- Media folders holding what is not a file

TEST_F(OddRowsTest, PipesAndDevicesInTheMediaFoldersAreNotListed) {
    addWrestler(wrestler("Able"));
    addWrestler(wrestler("Baker"));
    addPicture("wrestlers", "real.jpg", Qt::red);
    const QString base = dir_.path() + '/';
    // Named pipes with media extensions are made in both folders. Opening one for reading while it
    // has no writer blocks.
    ASSERT_EQ(::mkfifo(QFile::encodeName(base + "wrestlers/pipe.jpg").constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(base + "music/pipe.mp3").constData(), 0600), 0);
    // Symbolic links to the pipe and to /dev/zero also carry media extensions, but neither leads
    // to a regular file.
    ASSERT_TRUE(QFile::link(base + "wrestlers/pipe.jpg", base + "wrestlers/link.jpg"));
    ASSERT_TRUE(QFile::link("/dev/zero", base + "music/zero.mp3"));
    frmWrestlerEdit* e = open<frmWrestlerEdit>();
    // Only the one real picture is listed, and the music list is empty because that folder holds
    // only a pipe and a link.
    EXPECT_EQ(names(e->lstPictures), QStringList{"real.jpg"});
    EXPECT_TRUE(names(e->lstMusic).isEmpty());
}

} // namespace
} // namespace slamvale::editors
