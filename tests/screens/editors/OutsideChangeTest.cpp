#include "EditorFixture.h"
#include "PlayerInput.h"
#include "screens/editors/frmAnnouncerEdit.h"
#include "screens/editors/frmBeltEdit.h"
#include "screens/editors/frmBrandEdit.h"
#include "screens/editors/frmEntryEdit.h"
#include "screens/editors/frmMoveDB.h"
#include "screens/editors/frmWrestlerEdit.h"
#include "session/RosterViews.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <map>
#include <memory>

namespace slamvale::editors {
namespace {

const QString kRefused = QStringLiteral("changed the roster after this screen read it");
const QString kToldWhileOpen = QStringLiteral("changed the roster while Slamvale had it open");

// The game's session watching its store, and another program (the roster
// tool, a restore) writing to the same file through a connection of its own.
class OutsideChangeTest : public test::EditorTest {
protected:
    OutsideChangeTest() { watchForOutsideChanges(session_); }
    ~OutsideChangeTest() override {
        for (auto& window : opened_)
            delete window.data();
    }

    void otherProgramRuns(const std::string& sql) {
        auto other = store::Database::open(dataFile(), password());
        other.execute(sql);
    }
    std::string storedName(const char* table, const char* column, std::int16_t id) {
        auto other = store::Database::open(dataFile(), password(), store::OpenMode::ReadOnly);
        store::Statement read(other, std::string("SELECT ") + column + " FROM " + table +
                                         " WHERE ID = ?");
        read.bind(1, id);
        return read.step() ? read.text(0) : std::string("(gone)");
    }
    // Every value of a row but its name, as the store holds them.
    std::string rowButName(const char* table, const char* column, std::int16_t id) {
        auto other = store::Database::open(dataFile(), password(), store::OpenMode::ReadOnly);
        store::Statement read(other, std::string("SELECT * FROM ") + table + " WHERE ID = ?");
        read.bind(1, id);
        std::string values;
        if (read.step()) {
            for (int i = 0; i < read.columnCount(); ++i)
                values += read.text(i) == storedName(table, column, id) ? "<name>|"
                                                                         : read.text(i) + "|";
        }
        return values;
    }
    // What the queued reading-again does once the current handler is over.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    RecordEditor* keep(RecordEditor* editor) {
        opened_.emplace_back(editor);
        return editor;
    }

    std::vector<QPointer<QWidget>> opened_;
};

struct EditorCase {
    const char* name;
    const char* table;
    const char* column;
    bool asksBeforeSaving; // the brand editor's question, answered Yes
    std::function<RecordEditor*(Session&, std::vector<QPointer<QWidget>>&)> open;
};

template <typename Editor> RecordEditor* mainEditor(Session& s, std::vector<QPointer<QWidget>>&) {
    auto* editor = new Editor(s);
    editor->Form_Load();
    return editor;
}

const std::vector<EditorCase>& editorCases() {
    static const std::vector<EditorCase> cases{
        {"wrestlers", "Wrestlers", "WrestlerName", false, mainEditor<frmWrestlerEdit>},
        {"belts", "Belts", "BeltName", false, mainEditor<frmBeltEdit>},
        {"announcers", "Announcers", "AnnouncerName", false, mainEditor<frmAnnouncerEdit>},
        {"brands", "Brands", "BrandName", true,
         [](Session& s, std::vector<QPointer<QWidget>>&) -> RecordEditor* {
             auto* editor = new frmBrandEdit(s, [] {});
             editor->Form_Load();
             return editor;
         }},
        {"moves", "Moves", "MoveName", false,
         [](Session& s, std::vector<QPointer<QWidget>>& opened) -> RecordEditor* {
             auto* wrestlers = new frmWrestlerEdit(s);
             wrestlers->Form_Load();
             opened.emplace_back(wrestlers);
             auto* editor = new frmMoveDB(s, *wrestlers);
             editor->Form_Load();
             return editor;
         }},
    };
    return cases;
}

// Alpha is shown; a restore gives Alpha's ID to Beta. Save must not turn
// Beta back into Alpha: it is refused, the player is told, the editor shows
// the roster as it is, and the next Save, of what is now shown, is written.
TEST_F(OutsideChangeTest, EveryEditorRefusesToSaveRowsReadBeforeAnotherProgramChangedThem) {
    std::map<std::string, std::int16_t> alpha;
    alpha["Wrestlers"] = addWrestler(wrestler("Alpha"));
    addWrestler(wrestler("Gamma"));
    store::BeltRow belt;
    belt.BeltName = "Alpha";
    alpha["Belts"] = store::insertBelt(db(), belt);
    belt.BeltName = "Gamma";
    store::insertBelt(db(), belt);
    alpha["Announcers"] = store::insertAnnouncer(db(), {0, "Alpha", ""});
    store::insertAnnouncer(db(), {0, "Gamma", ""});
    alpha["Brands"] = addBrand("Alpha");
    addBrand("Gamma");
    alpha["Moves"] = addMove("Alpha", 3, 1, false, false);
    addMove("Gamma", 2, 1, false, false);

    for (const EditorCase& c : editorCases()) {
        SCOPED_TRACE(c.name);
        const std::int16_t id = alpha[c.table];
        RecordEditor* editor = keep(c.open(session_, opened_));
        activate(editor);
        ASSERT_TRUE(names(editor->lstNames).contains("Alpha"));
        clickRow(editor->lstNames, int(names(editor->lstNames).indexOf("Alpha")));
        ASSERT_EQ(editor->txtName->text(), "Alpha");
        dialogs_.clear();

        otherProgramRuns(std::string("UPDATE ") + c.table + " SET " + c.column +
                         " = 'Beta' WHERE ID = " + std::to_string(id));
        const std::string restored = rowButName(c.table, c.column, id);
        if (c.asksBeforeSaving)
            dialogs_.answerNext(true);
        QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
        settle();
        EXPECT_EQ(storedName(c.table, c.column, id), "Beta");
        // Told once: the refusal says it all, no second notice follows it.
        ASSERT_EQ(dialogs_.notices().size(), 1) << dialogs_.notices().join("|").toStdString();
        EXPECT_TRUE(dialogs_.notices().first().contains(kRefused))
            << dialogs_.notices().first().toStdString();
        EXPECT_EQ(names(editor->lstNames), (QStringList{"Beta", "Gamma"}));
        EXPECT_EQ(editor->txtName->text(), "Beta");

        test::retype(editor->txtName, "Beta Prime");
        if (c.asksBeforeSaving)
            dialogs_.answerNext(true);
        QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
        EXPECT_EQ(storedName(c.table, c.column, id), "Beta Prime");
        // The fields read again are the row's own: only the name changed.
        EXPECT_EQ(rowButName(c.table, c.column, id), restored);
        for (auto& window : opened_)
            delete window.data();
        opened_.clear();
    }
}

// The roster tool imports while the editor waits behind it; when the game
// comes back to the front its lists show the new rows and the player is told.
TEST_F(OutsideChangeTest, ComingBackToTheFrontShowsWhatAnotherProgramWrote) {
    addWrestler(wrestler("Alpha"));
    const std::int16_t gone = addWrestler(wrestler("Gamma"));
    RecordEditor* editor = keep(mainEditor<frmWrestlerEdit>(session_, opened_));
    activate(editor);
    clickRow(editor->lstNames, 1);
    dialogs_.clear();

    otherProgramRuns("DELETE FROM Wrestlers WHERE ID = " + std::to_string(gone));
    otherProgramRuns("INSERT INTO Wrestlers (WrestlerName) VALUES ('Imported One')");
    QEvent comesBack(QEvent::ApplicationActivate);
    QCoreApplication::sendEvent(qApp, &comesBack);
    settle();
    EXPECT_EQ(names(editor->lstNames), (QStringList{"Alpha", "Imported One"}));
    EXPECT_EQ(editor->txtName->text(), "Alpha"); // the shown row went: the first is shown
    ASSERT_EQ(dialogs_.notices().size(), 1) << dialogs_.notices().join("|").toStdString();
    EXPECT_TRUE(dialogs_.notices().first().contains(kToldWhileOpen));
}

// The entry dialog has no list to read again: an entry ID it read before the
// change may name another entry now, so its Save is refused.
TEST_F(OutsideChangeTest, TheHistoryEntryDialogRefusesToSaveAnEntryReadBeforeTheChange) {
    store::BeltRow belt;
    belt.BeltName = "Harbour Cup";
    session_.CurrentBeltId = store::insertBelt(db(), belt);
    const std::int16_t entry =
        store::insertTitleHistory(db(), {0, session_.CurrentBeltId, "Ada Quill", "2023-05-01"});
    session_.HistoryEntryId = entry;
    QPointer<frmEntryEdit> dialog =
        new frmEntryEdit(session_, frmEntryEdit::kEditCaption, "Ada Quill", "5/1/2023");
    opened_.emplace_back(dialog.data());
    dialog->show();

    otherProgramRuns("UPDATE TitleHistory SET Holder = 'Bram Stoke' WHERE ID = " +
                     std::to_string(entry));
    test::retype(dialog->txtName, "Ada Quill Jr");
    QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
    settle();
    EXPECT_EQ(storedName("TitleHistory", "Holder", entry), "Bram Stoke");
    ASSERT_FALSE(dialogs_.notices().isEmpty());
    EXPECT_TRUE(dialogs_.notices().first().contains(kRefused));
}

} // namespace
} // namespace slamvale::editors
