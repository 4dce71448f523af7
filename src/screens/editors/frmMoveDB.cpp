/*
 * The move library editor, built on RecordEditor, with fields for damage, BD (Body Damage), a pin
 * flag and a submission flag. kMoves sets a 28-character name, no unique-name phrase and at least
 * one row. The overrides show, reset and store those fields, and the only name check is for a
 * blank name. cmdSelect_Click is the way back to the wrestler editor: it strips parenthesised
 * notes from the name and passes the move to frmWrestlerEdit::fillMoveSlot for the slot held in
 * the session's MoveSlotIndex. It then closes through cmdExit_Click.
 */
#include "screens/editors/frmMoveDB.h"

#include "screens/editors/frmWrestlerEdit.h"
#include "session/Session.h"
#include "store/Queries.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace slamvale::editors {

namespace {

// uniquePhrase is null, and saveChecksPass below never calls the uniqueness check, so two moves
// may share a name.
const EditorDeclaration kMoves{
    .objectName = "frmMoveDB",
    .caption = "Slamvale: Move Database",
    .kind = EditorKind::Subordinate,
    .widthTwips = 8940,
    .heightTwips = 4260,
    .exitName = "cmdCancel",
    .exitCaption = "Cancel",
    .table = store::kMoveNames,
    .record = "Move",
    .records = "Moves",
    .listName = "lstMoves",
    .nameBoxName = "txtMoveName",
    .nameCaption = "Move Name",
    .nameLength = 28,
    .listWidth = 228,
    .nameNotice = "You must insert a Move Name.",
    .uniquePhrase = nullptr,
    .fewestRows = 1,
    .fewestRowsNotice = "You must have at least one move in the database.",
    .deleteQuestion = "Are you sure that you want to delete this move?",
};

// This is the guidance shown in lblInfo by loadLists. Its limits of 15 for damage and 5 for BD are
// the same numbers passed to numericBox just below.
const char* const kInfo =
    "Moves higher up on a wrestler's list are more likely to be used, while moves lower on the "
    "list are less likely to be used. In order to balance the gameplay, the more damaging moves "
    "should be placed at the bottom of a wrestler's move list.\n\n"
    "The most damage a regular move can do is 5 while the most damage a finishing move can do is "
    "15. The most BD (Body Damage) a move can do is 5.";

} // namespace

frmMoveDB::frmMoveDB(Session& session, frmWrestlerEdit& wrestlers)
    : RecordEditor(session, kMoves), wrestlers_(wrestlers) {
    // Damage gets 15 and BD gets 5 here, matching the largest values the information text allows
    // for a finishing move and for BD.
    txtDamage = numericBox(QStringLiteral("txtDamage"), QStringLiteral("Damage"), 2, 15);
    txtBD = numericBox(QStringLiteral("txtBD"), QStringLiteral("BD"), 2, 5);
    txtBD->setToolTip(QStringLiteral("BD (Body Damage): Increases chance of submission."));
    chkPin = new QCheckBox(QStringLiteral("Pin Attempt"), this);
    chkPin->setObjectName(QStringLiteral("chkPin"));
    chkPin->setAccessibleName(chkPin->text());
    chkSub = new QCheckBox(QStringLiteral("Submission"), this);
    chkSub->setObjectName(QStringLiteral("chkSub"));
    chkSub->setAccessibleName(chkSub->text());
    lblInfo = infoLabel(QStringLiteral("lblInfo"));

    cmdSelect = button(QStringLiteral("cmdSelect"), QStringLiteral("Select Move"));
    cmdSelect->setAccessibleDescription(
        QStringLiteral("Copy this move into the wrestler's move slot"));
    connect(cmdSelect, &QPushButton::clicked, this, &frmMoveDB::cmdSelect_Click);
    addButton(cmdSelect);

    // Row 0 holds the captions, row 1 the boxes and row 2 the flags, with the submission box
    // spanning the two number columns.
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(8);
    boxes->setVerticalSpacing(2);
    boxes->addWidget(lblName, 0, 0);
    boxes->addWidget(caption(QStringLiteral("Damage"), txtDamage), 0, 1);
    boxes->addWidget(caption(QStringLiteral("BD"), txtBD), 0, 2);
    boxes->addWidget(txtName, 1, 0);
    boxes->addWidget(txtDamage, 1, 1);
    boxes->addWidget(txtBD, 1, 2);
    boxes->addWidget(chkPin, 2, 0);
    boxes->addWidget(chkSub, 2, 1, 1, 2);
    boxes->setColumnStretch(0, 1);
    // The number boxes keep a fixed 44 pixels, so the stretch on column 0 goes entirely to the
    // name box.
    txtDamage->setFixedWidth(44);
    txtBD->setFixedWidth(44);

    auto* detail = new QVBoxLayout;
    detail->setSpacing(6);
    detail->addLayout(boxes);
    detail->addWidget(lblInfo, 1);
    placeDetail(detail);
}

void frmMoveDB::loadLists() {
    lblInfo->setText(QString::fromUtf8(kInfo));
}

bool frmMoveDB::showRecord(store::Database& database, std::int16_t id) {
    const auto move = store::findMove(database, id);
    if (!move)
        return false;
    showStored(txtName, move->MoveName);
    txtDamage->setValue(move->MoveDamage);
    txtBD->setValue(move->MoveSubDamage);
    // Any stored value other than 0 counts as checked.
    chkPin->setChecked(move->MovePin != 0);
    chkSub->setChecked(move->MoveSub != 0);
    return true;
}

// A new move starts with zero damage and zero BD and with neither flag set.
void frmMoveDB::newRecordDefaults() {
    txtDamage->setValue(0);
    txtBD->setValue(0);
    chkPin->setChecked(false);
    chkSub->setChecked(false);
}

// Any name but a blank one: moves may share names, and "None" is a move name like any other.
bool frmMoveDB::saveChecksPass() {
    // Only a blank or all-whitespace name is refused, and its notice comes from the declaration.
    return check(!trimmedName().isEmpty(), QString::fromUtf8(declaration().nameNotice));
}

std::int16_t frmMoveDB::storeRecord(store::Database& database, std::int16_t id) {
    // The check boxes are stored as store::kTrue or store::kFalse, not as a raw bool.
    const store::MoveRow move{id,
                              storedOrTyped(txtName),
                              smallNumber(txtDamage),
                              smallNumber(txtBD),
                              chkPin->isChecked() ? store::kTrue : store::kFalse,
                              chkSub->isChecked() ? store::kTrue : store::kFalse};
    if (id == 0)
        return store::insertMove(database, move);
    // A failed update gives 0, the same value as no stored record.
    return store::updateMove(database, move) ? id : std::int16_t{0};
}

// Each pass removes every copy of the first "(...)" group and then trims the ends. For example,
// "Kick (left) (high)" becomes "Kick  (high)" and then "Kick". Inner spaces stay, so "Kick (left)
// Drop" gives "Kick  Drop". Each pass removes at least the "(" it found, so the loop ends.
QString frmMoveDB::stripNotes(QString name) {
    while (true) {
        const qsizetype open = name.indexOf(QLatin1Char('('));
        if (open < 0)
            break;
        // The search starts at the "(", so a ")" that comes before it is ignored. For example,
        // "a)b(c" truncates to "a)b".
        const qsizetype close = name.indexOf(QLatin1Char(')'), open);
        if (close < 0)
            name.truncate(open);
        else
            name.remove(name.mid(open, close - open + 1));
        name = name.trimmed();
    }
    return name;
}

void frmMoveDB::cmdSelect_Click() {
    const QString cleaned = stripNotes(txtName->text());
    // The name box shows the cleaned name too, so what this window shows matches what the slot
    // receives.
    txtName->setText(cleaned);
    // Damage and BD travel as the text shown. fillMoveSlot lowers any value above the slot box's
    // own maximum.
    wrestlers_.fillMoveSlot(session().MoveSlotIndex, cleaned, txtDamage->text(), txtBD->text(),
                            chkPin->isChecked(), chkSub->isChecked());
    cmdExit_Click(); // the wrestler editor gets its input and the focus back
}

} // namespace slamvale::editors
