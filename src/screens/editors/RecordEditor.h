#pragma once

// The record-editor pattern: one window over one table of the roster.
//
// Every editor shows a sorted list of the names of all rows with a total
// above it, a detail area for the row selected there, and New, Save and
// Delete. RecordEditor does all of that once; an editor declares itself and
// supplies only its fields and the places where it departs:
//
//   1. An EditorDeclaration (below): the window, the table and its name
//      column, the name box, the notices and the fewest rows kept, and the
//      picture folder when the table has pictures.
//   2. A constructor that builds the detail fields and hands them to
//      placeDetail() in reading order (that order is also the tab order).
//   3. Three functions every editor has:
//        showRecord(db, id)     read the row with that ID into the fields;
//        newRecordDefaults()    the fields after New (the name box is cleared);
//        storeRecord(db, id)    write the fields into row `id`, a new row when 0.
//   4. Only where it departs, the hooks: loadLists() (its drop-downs, before
//      the name list is read), saveChecksPass() (its checks in its order, made
//      of check(), nameCheckPasses() and uniqueNameCheckPasses()), afterStore(),
//      deleteRecord(), afterDelete(), windowClosing().
//
// The shared steps, as every editor runs them:
//   Opening   loadLists(), Load_List(), the first entry selected.
//   Selecting NewRecordMode cleared, showRecord() of the selected entry.
//   New       NewRecordMode set, name box emptied, newRecordDefaults().
//   Save      saveChecksPass(); then, in one transaction, the row of the
//             selected entry (or a new row while NewRecordMode is set) is
//             written by storeRecord(); afterStore(); the list reloaded, the
//             saved row selected, a beep.
//   Delete    the fewest rows kept (else its notice), the question, then in
//             one transaction deleteRecord() of the selected entry's row; the
//             list reloaded, a beep, the first entry selected, afterDelete().
// Each list entry carries the ID of its row, and Save and Delete act on that
// row: never on another row that happens to carry the same name (names may
// repeat, in another letter case, where another program wrote them). Rows
// whose ID the game cannot hold are not listed at all.
// A text read from the store (a name, a move name) is saved as it was read,
// byte for byte, unless the player changed it: a name that is not valid
// UTF-8, or longer than its box, is never altered by an unrelated Save.
// A store that fails (locked, read-only, a row deleted meanwhile) gets a
// notice; nothing is half-written and the fields keep what was typed.
//
// Main editors are full-size screens opened from the main menu, with a banner
// and "Back"; closing one by the window manager goes back to the main menu too.
// Subordinate windows belong to the editor that opens them (open them with
// ui::openSubordinate, built anew every time), have no close box and are left
// only by their own buttons: see SubordinateExit, which a subordinate dialog
// without a name list can use alone.

#include "session/RosterViews.h"
#include "store/EditorQueries.h"
#include "ui/NumericBox.h"
#include "ui/Pictures.h"
#include "ui/Screen.h"
#include "ui/SortedLists.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

namespace slamvale {

class Session;

namespace store {
class Database;
class StoreError;
} // namespace store

namespace ui {
class Dialogs;
}

namespace editors {

class SubordinateExit;

enum class EditorKind {
    Main,        // a full-size screen with a banner and "Back"
    Subordinate, // a small window owned by the editor that opened it
};

struct EditorDeclaration {
    // The window.
    const char* objectName; // "frmWrestlerEdit"
    const char* caption;    // "Slamvale: Wrestler Editor"
    EditorKind kind = EditorKind::Main;
    int widthTwips = 11910;
    int heightTwips = 8520;
    const char* exitName = "cmdBack";     // the button that leaves the window
    const char* banner = "banner-editor"; // a main editor's own built-in banner
    const char* exitCaption = "Back";

    // The table, its name list and its name box.
    store::NamedTable table;
    const char* record;      // "Wrestler": "New Wrestler", "Save Wrestler", "Delete Wrestler"
    const char* records;     // "Wrestlers": "Total Wrestlers: " and the list's spoken name
    const char* listName;    // "lstWrestlers"
    const char* nameBoxName; // "txtName"
    const char* nameCaption; // "Wrestler Name"
    int nameLength;          // the most characters the name box takes
    // The name list's width in pixels: a long name of nameLength characters
    // shows whole in it, beside the scroll bar of a long list where the window
    // has the room.
    int listWidth = 176;
    // The gap between the name list and the rest of a main editor.
    int listGap = 16;

    // Save and Delete.
    const char* nameNotice;   // a refused name: "You must insert a Wrestler Name."
    const char* uniquePhrase; // "A wrestler named "; null when names may repeat
    int fewestRows;
    const char* fewestRowsNotice; // "You must have at least two wrestlers in the database."
    const char* deleteQuestion;   // "Are you sure that you want to delete this wrestler?"

    // Pictures, for tables that name a picture file; null for none.
    const char* pictureFolder = nullptr; // ui::kWrestlersFolder
    const char* previewName = nullptr;   // "imgWrestler"
    const char* blankPicture = nullptr;  // the built-in placeholder, "blank-wrestler"
};

class RecordEditor : public ui::Screen, public RosterView {
    Q_OBJECT
public:
    RecordEditor(Session& session, const EditorDeclaration& declaration);
    ~RecordEditor() override;

    // The opening steps. Call once, after construction.
    void Form_Load();

    // The shared handlers; selecting an entry from code runs lstNames_Click too.
    void lstNames_Click();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    // "Back" on a main editor, the exit button ("Cancel", "Close") on a subordinate.
    virtual void cmdExit_Click();

    // Empties the name list, reads every name in order and sets the total.
    void Load_List();
    // Another program changed the roster: the lists are read anew and the
    // row that was shown is shown again by its ID (the first one when it is
    // gone). A Save or Delete of rows read before is refused.
    void readRosterAgain() override;
    // How many rows carry the trimmed name box text (letter case ignored).
    int Check_Name();
    // Fills the picture list from the editor's folder and selects its first entry.
    void Transfer_Pics();
    // Shows the picture of the selected entry, or the placeholder.
    void lstPictures_Click();

    // Selects the entry `name` (running lstNames_Click); false when it is not listed.
    bool selectName(const QString& name);
    // Selects the entry of the row with that ID, the same way.
    bool selectId(std::int16_t id);
    QString selectedName() const;
    // The ID of the selected entry's row, 0 when nothing is selected.
    std::int16_t selectedId() const;
    // Selects the picture `file`, or nothing (and the placeholder) when it is not listed.
    void selectPicture(const QString& file);
    // The selected picture's file name, "" when none.
    QString selectedPicture() const;
    // Whether the preview shows the placeholder rather than a picture file.
    bool showsPlaceholder() const;

    const EditorDeclaration& declaration() const { return declaration_; }
    int beeps() const { return beeps_; }

    // Set by New; cleared by every selection in the name list.
    bool NewRecordMode = false;

    QLabel* lblTotal = nullptr;
    ui::SortedListWidget* lstNames = nullptr; // named as the declaration says
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr; // the name box, named as the declaration says
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdExit = nullptr; // named as the declaration says
    // Only with a picture folder:
    QLabel* lblPicture = nullptr;
    ui::SortedListWidget* lstPictures = nullptr;
    ui::PictureBox* imgPreview = nullptr; // named as the declaration says
    ui::BuiltinPicture imgBlank;
    ui::PictureBox* imgBanner = nullptr; // main editors only

protected:
    // ---- What each editor supplies

    // Reads the row with that ID into the fields; false when there is none.
    virtual bool showRecord(store::Database& db, std::int16_t id) = 0;
    // The fields after New, beyond the emptied name box.
    virtual void newRecordDefaults() {}
    // Writes the fields into row `id`, or appends a row when `id` is 0. Returns
    // the ID of the stored row, 0 when the row to rewrite is gone. Runs inside
    // the save's transaction: throw to write nothing.
    virtual std::int16_t storeRecord(store::Database& db, std::int16_t id) = 0;

    // ---- Hooks for the editors that depart from the pattern

    // The lists filled before the name list is read; by default the pictures.
    virtual void loadLists();
    // The checks before anything is written, each with its notice; by default
    // the name check and then the uniqueness check.
    virtual bool saveChecksPass();
    // Runs once the row is stored, before the list is reloaded.
    virtual void afterStore(std::int16_t id);
    // Removes the row (and whatever goes with it) inside the delete's
    // transaction; false when the row was already gone.
    virtual bool deleteRecord(store::Database& db, std::int16_t id);
    // Runs after a delete has reloaded the list and shown the first entry.
    virtual void afterDelete();
    // Runs when the window goes, however it is closed.
    virtual void windowClosing();

    // ---- Building blocks

    Session& session() const { return session_; }
    store::Database& db() const;
    ui::Dialogs& dialogs() const;
    void notice(const QString& text);
    bool question(const QString& text);
    // A question whose Yes destroys something: No is its default answer.
    bool riskyQuestion(const QString& text);
    void beep();

    // Shows `failure` and returns false unless `ok`: checks read as
    // `return check(a, "...") && check(b, "...");`.
    bool check(bool ok, const QString& failure);
    // The trimmed name is not empty and not exactly "None".
    bool nameCheckPasses();
    // Made when NewRecordMode is set or the trimmed name differs from the
    // selected entry: no other row may carry the name.
    bool uniqueNameCheckPasses();
    QString trimmedName() const;

    // Shows a text read from the store in a box and remembers it as read.
    void showStored(QLineEdit* box, const std::string& stored);
    // What to write for a box: the text exactly as it was read while the box
    // still shows it, else what the player typed (trimmed when `trim`).
    std::string storedOrTyped(const QLineEdit* box, bool trim = true) const;

    // Puts the detail fields beside the name list and sets the tab order:
    // the list, the detail widgets in layout order, then the buttons.
    void placeDetail(QLayout* detail);
    // Adds a button to the bottom row, before the exit button.
    void addButton(QPushButton* button);

    // A caption above its control; the caption also names the control for a
    // screen reader (unless it already has a name) and is its keyboard buddy.
    QLabel* caption(const QString& text, QWidget* control, const QString& objectName = {});
    QBoxLayout* labelled(const QString& text, QWidget* control, const QString& objectName = {});
    ui::NumericBox* numericBox(const QString& objectName, const QString& spokenName, int maxChars,
                               std::optional<int> maximum);
    QPushButton* button(const QString& objectName, const QString& text);
    // A line of explanation in the detail area.
    QLabel* infoLabel(const QString& objectName);

    // Fills a sorted list with the names of the files of a media folder that
    // match a pattern ("*.jpg"); a missing folder leaves it empty.
    void fillFromFolder(ui::SortedListWidget* list, const char* folder, const QString& pattern);
    // The number a box stands for, held to what a column can keep. Used when
    // saving: a value read from the store is saved as it was shown.
    static std::int16_t smallNumber(const QLineEdit* box);
    static std::int32_t wholeNumber(const QLineEdit* box);

    static QString qs(const std::string& text);
    static std::string utf8(const QString& text);

    void closeEvent(QCloseEvent* event) override;

private:
    void buildFrame();
    void buildPictures();
    void selectFirst();
    void storeFailed(const store::StoreError& error, const QString& outcome);
    void rowGone(const QString& outcome);
    void leave();

    Session& session_;
    std::map<const QLineEdit*, std::string> shownTexts_; // as read, per box
    EditorDeclaration declaration_;
    QHBoxLayout* body_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    SubordinateExit* subordinateExit_ = nullptr; // subordinate windows only
    int beeps_ = 0;
    bool leaving_ = false;
    std::uint64_t shownAt_ = 0; // the store's generation when the fields were read
};

// Builds a main editor and runs its opening steps: a screen factory for the
// main menu, as in `session.screens[ScreenId::WrestlerEdit] = openEditor<frmWrestlerEdit>;`.
template <typename Editor> QWidget* openEditor(Session& session) {
    auto* editor = new Editor(session);
    editor->Form_Load();
    return editor;
}

} // namespace editors
} // namespace slamvale
