/*
 * A small window that adds or edits one title-history entry, made of a holder name and a date won.
 * The constructor fills two length-limited boxes with the text the caller passes in. It also
 * records the store generation seen at that moment and wires Save and Cancel, and a
 * SubordinateExit handles every way out. cmdSave_Click checks the name, then the date, then that
 * the date converts from M/D/YYYY, and it stops at the first failure with a notice and the focus
 * on that box. writeEntry then inserts or updates through the session's IDs, and saved() is
 * emitted before the window leaves.
 */
#include "screens/editors/frmEntryEdit.h"

#include "screens/editors/SubordinateExit.h"
#include "session/Session.h"
#include "store/Dates.h"
#include "store/Queries.h"
#include "ui/Dialogs.h"
#include "ui/TextLimit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace slamvale::editors {

// The captions are public so the opener can pick the add or the edit wording when it builds the
// window.
const QString frmEntryEdit::kAddCaption = QStringLiteral("Slamvale: Add Title History Entry");
const QString frmEntryEdit::kEditCaption = QStringLiteral("Slamvale: Edit Title History Entry");
const QString frmEntryEdit::kDateFormNotice = QStringLiteral(
    "The Date must be written as M/D/YYYY (month, day, four-digit year), for example "
    "7/4/2024.");

namespace {

// Wide enough for the window manager to print the whole caption beside its
// title-bar buttons ("Slamvale: Edit Title History Entry" is the longer one).
constexpr int kWidthTwips = 5100;
constexpr int kHeightTwips = 2385;
// These are the typing limits that textBox hands to limitTyping: 50 characters for the holder and
// 28 for the date.
constexpr int kNameLength = 50;
constexpr int kDateLength = 28;

// The editors' look: gold captions, and a box with the focus plain to see.
const char* const kStyle = R"(
QLabel#lblName, QLabel#lblDate { color: #d9b45a; font-weight: bold; }
QLineEdit:focus { border: 2px solid #d4a437; }
)";

// Builds a named line edit with a typing limit and a screen-reader name, owned by the given
// parent.
QLineEdit* textBox(const QString& name, const QString& accessibleName, int maxLength,
                   QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    ui::limitTyping(box, maxLength);
    box->setAccessibleName(accessibleName);
    return box;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter presses the focused button, as in any dialog.
    b->setAutoDefault(true);
    return b;
}

} // namespace

frmEntryEdit::frmEntryEdit(Session& session, const QString& caption, const QString& name,
                           const QString& date)
    : ui::Screen(caption, kWidthTwips, kHeightTwips, false), session_(session),
      // The name and date come from the belt editor's rows, read before now.
      readAt_(session.DbConnection ? session.DbConnection->generationSeen() : 0) {
    setObjectName(QStringLiteral("frmEntryEdit"));
    setBackground(ui::BuiltinPicture(QStringLiteral("background")));
    setStyleSheet(QString::fromLatin1(kStyle));

    lblName = new QLabel(QStringLiteral("Wrestler Name"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    txtName =
        textBox(QStringLiteral("txtName"), QStringLiteral("Wrestler Name"), kNameLength, this);
    txtName->setAccessibleDescription(
        QStringLiteral("The holder as the history shows him: one name, two joined by \" & \", "
                       "or Vacant."));
    txtName->setText(name);
    lblName->setBuddy(txtName);

    lblDate = new QLabel(QStringLiteral("Date Won"), this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    txtDate = textBox(QStringLiteral("txtDate"), QStringLiteral("Date Won"), kDateLength, this);
    txtDate->setToolTip(QStringLiteral("Date format should be the following: M/D/YYYY"));
    txtDate->setAccessibleDescription(txtDate->toolTip());
    txtDate->setText(date);
    lblDate->setBuddy(txtDate);

    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("Save Entry"), this);
    // Save is the default button, the one Enter reaches through the window as described below.
    cmdSave->setDefault(true);
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("Cancel"), this);
    connect(cmdSave, &QPushButton::clicked, this, &frmEntryEdit::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmEntryEdit::cmdClose_Click);
    // Escape, Alt+F4 and a close box press "Cancel".
    exit_ = new SubordinateExit(this, cmdClose);
    // Enter in either box saves: the boxes leave Enter to the window, which
    // presses the default button once.

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setVerticalSpacing(3);
    layout->addWidget(lblName, 0, 0, 1, 2);
    layout->addWidget(txtName, 1, 0, 1, 2);
    layout->addWidget(lblDate, 2, 0, 1, 2);
    layout->addWidget(txtDate, 3, 0, 1, 2);
    // The empty row 4 keeps a gap of at least 6 pixels between the date box and the buttons.
    layout->setRowMinimumHeight(4, 6);
    layout->addWidget(cmdSave, 5, 0);
    layout->addWidget(cmdClose, 5, 1);

    // Tab runs name, date, Save, Cancel, the same order the boxes are laid out in.
    setTabOrder(txtName, txtDate);
    setTabOrder(txtDate, cmdSave);
    setTabOrder(cmdSave, cmdClose);
    txtName->setFocus();
}

void frmEntryEdit::cmdSave_Click() {
    ui::Dialogs& dialogs = session_.dialogs();
    // The trimmed text is both checked and stored, so "  Vacant " is saved as "Vacant" and a name
    // of only blanks is refused.
    const QString name = txtName->text().trimmed();
    if (name.isEmpty()) {
        dialogs.notice(this, QStringLiteral("You must insert a Wrestler Name."));
        txtName->setFocus();
        return;
    }
    const QString date = txtDate->text().trimmed();
    if (date.isEmpty()) {
        dialogs.notice(this, QStringLiteral("You must insert a Date."));
        txtDate->setFocus();
        return;
    }
    // An empty result means the text is not a readable M/D/YYYY date. For example, "7/4/2024"
    // converts, while "July 4" stops here with kDateFormNotice.
    const auto isoDate = store::isoFromDisplayDate(date.toStdString());
    if (!isoDate) {
        dialogs.notice(this, kDateFormNotice);
        txtDate->setFocus();
        return;
    }
    // On failure writeEntry has already told the player, and the window stays open with the typed
    // text kept.
    if (!writeEntry(name.toStdString(), *isoDate))
        return;
    // The signal fires while the dialog still exists, before leave() ends it.
    emit saved();
    exit_->leave();
}

bool frmEntryEdit::writeEntry(const std::string& holder, const std::string& isoDate) {
    ui::Dialogs& dialogs = session_.dialogs();
    try {
        store::Database& db = session_.db();
        // This runs first and inside the try, so any exception it raises ends in the notice below,
        // before a row is built or written.
        db.requireGeneration(readAt_);
        store::TitleHistoryRow row;
        row.ID = session_.HistoryEntryId;
        row.BeltID = session_.CurrentBeltId;
        row.Holder = holder;
        row.Date = isoDate;
        // HistoryEntryId 0 is the add case; any other value names the entry being edited.
        if (row.ID == 0) {
            // The belt could have gone from under the dialog; an entry for
            // no belt would never be seen again.
            if (!store::findBelt(db, row.BeltID)) {
                dialogs.notice(this, QStringLiteral("The belt of this entry no longer exists. "
                                                    "The entry was not saved."));
                return false;
            }
            store::insertTitleHistory(db, row);
            return true;
        }
        // The entry is read again, so an entry removed since the dialog opened is reported instead
        // of being updated.
        const auto stored = store::findTitleHistory(db, row.ID);
        if (!stored) {
            dialogs.notice(this, QStringLiteral("This title history entry no longer exists. "
                                                "The entry was not saved."));
            return false;
        }
        row.BeltID = stored->BeltID; // an edit never moves an entry to another belt
        store::updateTitleHistory(db, row);
        return true;
    } catch (const std::exception& error) {
        dialogs.notice(this, QStringLiteral("The entry could not be saved: %1")
                                 .arg(QString::fromUtf8(error.what())));
        return false;
    }
}

void frmEntryEdit::cmdClose_Click() {
    // Leaves without writing anything and without emitting saved().
    exit_->leave();
}

} // namespace slamvale::editors
