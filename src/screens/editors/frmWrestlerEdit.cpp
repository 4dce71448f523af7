/*
 * The wrestler editor, built on RecordEditor, covers a wrestler's name, HP, wins, losses, brand,
 * style, picture and theme music, plus kSlots move slots, one of which is the finisher
 * (kFinisher). The constructor builds a top row, a grid of slots and a fixed-width right column
 * into a single detail layout. loadLists refills the style, picture, music and brand lists.
 * showRecord and storeRecord map the widgets to and from a WrestlerRow field by field. Each slot's
 * "..." button opens frmMoveDB, which writes back through fillMoveSlot, and Manage Brands opens
 * frmBrandEdit, which calls Load_BrandCombo after each change. Theme playback state is read from
 * cmdPlay's caption.
 */
#include "screens/editors/frmWrestlerEdit.h"

#include "screens/editors/frmBrandEdit.h"
#include "screens/editors/frmMoveDB.h"
#include "session/Session.h"
#include "store/Queries.h"
#include "ui/Dialogs.h"
#include "ui/TextLimit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace slamvale::editors {

namespace {

// The declaration gives names of up to 22 characters, requires at least two wrestlers and takes
// pictures from kWrestlersFolder, with "blank-wrestler" shown for a wrestler who has none.
const EditorDeclaration kWrestlers{
    .objectName = "frmWrestlerEdit",
    .caption = "Slamvale: Wrestler Editor",
    .table = store::kWrestlerNames,
    .record = "Wrestler",
    .records = "Wrestlers",
    .listName = "lstWrestlers",
    .nameBoxName = "txtName",
    .nameCaption = "Wrestler Name",
    .nameLength = 22,
    .listWidth = 184,
    .listGap = 8,
    .nameNotice = "You must insert a Wrestler Name.",
    .uniquePhrase = "A wrestler named ",
    .fewestRows = 2,
    .fewestRowsNotice = "You must have at least two wrestlers in the database.",
    .deleteQuestion = "Are you sure that you want to delete this wrestler?",
    .pictureFolder = ui::kWrestlersFolder,
    .previewName = "imgWrestler",
    .blankPicture = "blank-wrestler",
};

const QString kNone = QStringLiteral("None");
// cmdPlay's caption doubles as the player state: "Stop" means a theme is playing.
const QString kPlay = QStringLiteral("Play");
const QString kStop = QStringLiteral("Stop");
// In alphabetical order: a wrestler's Style is the position here.
const QStringList kStyles = {"Aerial", "Balanced", "Brawler", "Power", "Technical"};
// This is the index of "Balanced" in kStyles. It is the style of a new wrestler and the one saved
// when the style box shows nothing.
constexpr int kBalanced = 1;
const QString kBDTip = QStringLiteral("BD (Body Damage): Increases chance of submission.");
constexpr int kPreviewSize = 132;

// For example, indexed("txtDamage", 3) gives "txtDamage3".
QString indexed(const char* name, int index) {
    return QString::fromLatin1(name) + QString::number(index);
}

// "Move 3" or "Finisher", for what a screen reader says of a slot's controls.
QString slotName(int slot) {
    // Regular slots are numbered from 1, so slot 0 reads "Move 1".
    return slot == frmWrestlerEdit::kFinisher ? QStringLiteral("Finisher")
                                              : QStringLiteral("Move %1").arg(slot + 1);
}

std::int16_t flag(const QCheckBox* box) {
    return box->isChecked() ? store::kTrue : store::kFalse;
}

} // namespace

frmWrestlerEdit::frmWrestlerEdit(Session& session) : RecordEditor(session, kWrestlers) {
    auto* detail = new QVBoxLayout;
    detail->setSpacing(8);
    detail->addLayout(buildTopRow());
    auto* lower = new QHBoxLayout;
    lower->setSpacing(16);
    lower->addLayout(buildSlots(), 1);
    lower->addLayout(buildRightColumn());
    detail->addLayout(lower, 1);
    placeDetail(detail);

    // When a track ends, the caption goes back to "Play".
    connect(&player, &ui::AudioPlayer::finished, this, &frmWrestlerEdit::musicFinished);
}

frmWrestlerEdit::~frmWrestlerEdit() {
    // The open move database or brand editor is deleted along with this editor, so it never
    // outlives the window it writes back to.
    delete subordinate_.data();
}

QLayout* frmWrestlerEdit::buildTopRow() {
    // HP takes up to 2 characters with kHPMaximum as its limit. Wins and losses take 5 characters
    // with no maximum.
    txtHP = numericBox(QStringLiteral("txtHP"), QStringLiteral("HP"), 2, kHPMaximum);
    txtWins = numericBox(QStringLiteral("txtWins"), QStringLiteral("Wins"), 5, std::nullopt);
    txtLosses = numericBox(QStringLiteral("txtLosses"), QStringLiteral("Losses"), 5, std::nullopt);
    // The number boxes and the drop-down take no more than their longest
    // value needs: the name box beside them gets the rest, enough for the
    // longest name it takes.
    txtHP->setFixedWidth(32);
    txtWins->setFixedWidth(48);
    txtLosses->setFixedWidth(48);

    cboBrand = new ui::SortedComboBox(this);
    cboBrand->setObjectName(QStringLiteral("cboBrand"));
    cboBrand->setMaxVisibleItems(12);
    cboBrand->setMinimumWidth(113);
    // A long brand name is cut short with an ellipsis inside the drop-down
    // (its list shows it whole): it never widens the drop-down and squeezes
    // the name box.
    cboBrand->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With this setting the brand box shows room for at least 8 characters, however short or long
    // the brand names are.
    cboBrand->setMinimumContentsLength(8);
    cmdBrands = button(QStringLiteral("cmdBrands"), QStringLiteral("Manage Brands"));
    cmdBrands->setAccessibleDescription(QStringLiteral("Add, rename and delete brands"));
    connect(cmdBrands, &QPushButton::clicked, this, &frmWrestlerEdit::cmdBrands_Click);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(6);
    brand->addWidget(cboBrand, 1);
    brand->addWidget(cmdBrands);

    auto* row = new QGridLayout;
    row->setHorizontalSpacing(6);
    row->setVerticalSpacing(2);
    const std::array<std::pair<QString, QWidget*>, 4> boxes = {
        {{QStringLiteral("HP"), txtHP},
         {QStringLiteral("Wins"), txtWins},
         {QStringLiteral("Losses"), txtLosses},
         {QStringLiteral("Brand"), cboBrand}}};
    row->addWidget(lblName, 0, 0);
    row->addWidget(txtName, 1, 0);
    // All four captions go in row 0, but only the first three boxes go in row 1. The brand box
    // enters through the brand layout below, so it sits beside Manage Brands.
    for (int i = 0; i < 4; ++i) {
        row->addWidget(caption(boxes[i].first, boxes[i].second), 0, i + 1);
        if (i < 3)
            row->addWidget(boxes[i].second, 1, i + 1);
    }
    row->addLayout(brand, 1, 4);
    row->setColumnStretch(0, 1);
    return row;
}

QLayout* frmWrestlerEdit::buildSlots() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    // Each slot takes three grid rows, for the captions, the boxes and the flags. For example,
    // slot 2 uses rows 6 to 8.
    for (int slot = 0; slot < kSlots; ++slot) {
        const QString who = slotName(slot);
        txtMoveName[slot] = new QLineEdit(this);
        txtMoveName[slot]->setObjectName(indexed("txtMoveName", slot));
        ui::limitTyping(txtMoveName[slot], 28);
        txtMoveName[slot]->setAccessibleName(who + QStringLiteral(" name"));

        cmdDB[slot] = button(indexed("cmdDB", slot), QStringLiteral("..."));
        cmdDB[slot]->setToolTip(QStringLiteral("Click to select a move from the database."));
        cmdDB[slot]->setAccessibleName(who + QStringLiteral(": select from the move database"));
        cmdDB[slot]->setFixedWidth(34);
        // slot is captured by value, so each button reports its own slot, not the last value of
        // the loop.
        connect(cmdDB[slot], &QPushButton::clicked, this, [this, slot] { cmdDB_Click(slot); });

        // The finisher's damage box takes 2 characters and the others take 1. damageMaximum gives
        // each slot its limit.
        txtDamage[slot] = numericBox(indexed("txtDamage", slot), who + QStringLiteral(" damage"),
                                     slot == kFinisher ? 2 : 1, damageMaximum(slot));
        txtBD[slot] =
            numericBox(indexed("txtBD", slot), who + QStringLiteral(" BD"), 1, kBDMaximum);
        txtBD[slot]->setToolTip(kBDTip);
        txtBD[slot]->setAccessibleDescription(kBDTip);
        txtDamage[slot]->setFixedWidth(40);
        txtBD[slot]->setFixedWidth(40);

        chkPin[slot] = new QCheckBox(QStringLiteral("Pin Attempt"), this);
        chkPin[slot]->setObjectName(indexed("chkPin", slot));
        chkPin[slot]->setAccessibleName(who + QStringLiteral(": pin attempt"));
        chkSub[slot] = new QCheckBox(QStringLiteral("Submission"), this);
        chkSub[slot]->setObjectName(indexed("chkSub", slot));
        chkSub[slot]->setAccessibleName(who + QStringLiteral(": submission"));
        // One slot is never both: ticking either box, by hand or by the
        // program, clears the other.
        connect(chkPin[slot], &QCheckBox::toggled, this, [this, slot](bool on) {
            if (on)
                chkSub[slot]->setChecked(false);
        });
        connect(chkSub[slot], &QCheckBox::toggled, this, [this, slot](bool on) {
            if (on)
                chkPin[slot]->setChecked(false);
        });

        const int top = slot * 3;
        QLabel* name = caption(slot == kFinisher ? QStringLiteral("Finisher Name")
                                                 : QStringLiteral("Move Name"),
                               txtMoveName[slot], indexed("lblMoveName", slot));
        QLabel* damage =
            caption(QStringLiteral("Damage"), txtDamage[slot], indexed("lblDamage", slot));
        QLabel* bd = caption(QStringLiteral("BD"), txtBD[slot], indexed("lblBD", slot));
        bd->setToolTip(kBDTip);
        if (slot > 0)
            grid->setRowMinimumHeight(top, 22); // a little air between slots
        grid->addWidget(name, top, 0, Qt::AlignBottom);
        grid->addWidget(damage, top, 2, Qt::AlignBottom);
        grid->addWidget(bd, top, 3, Qt::AlignBottom);
        grid->addWidget(txtMoveName[slot], top + 1, 0);
        grid->addWidget(cmdDB[slot], top + 1, 1);
        grid->addWidget(txtDamage[slot], top + 1, 2);
        grid->addWidget(txtBD[slot], top + 1, 3);
        auto* flags = new QHBoxLayout;
        flags->setSpacing(18);
        flags->addWidget(chkPin[slot]);
        flags->addWidget(chkSub[slot]);
        flags->addStretch(1);
        grid->addLayout(flags, top + 2, 0, 1, 4);
    }
    grid->setColumnStretch(0, 1);
    // The stretch row after the last slot takes any spare height and keeps the slots packed at the
    // top.
    grid->setRowStretch(kSlots * 3, 1);
    return grid;
}

QLayout* frmWrestlerEdit::buildRightColumn() {
    cboStyle = new ui::SortedComboBox(this);
    cboStyle->setObjectName(QStringLiteral("cboStyle"));
    // The preview wears the medal of the style in the box, whatever the photo.
    connect(cboStyle, &QComboBox::currentIndexChanged, this,
            [this] { imgPreview->setMedal(ui::styleMedal(cboStyle->currentText())); });
    imgPreview->setFixedSize(kPreviewSize, kPreviewSize);

    lstMusic = new ui::SortedListWidget(this);
    lstMusic->setObjectName(QStringLiteral("lstMusic"));
    lstMusic->showWholeRowsOnly();
    connect(lstMusic, &QListWidget::currentRowChanged, this, &frmWrestlerEdit::lstMusic_Click);
    cmdPlay = button(QStringLiteral("cmdPlay"), kPlay);
    cmdPlay->setAccessibleName(QStringLiteral("Play or stop the theme music"));
    connect(cmdPlay, &QPushButton::clicked, this, &frmWrestlerEdit::cmdPlay_Click);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(caption(QStringLiteral("Wrestling Style"), cboStyle));
    column->addWidget(cboStyle);
    column->addSpacing(6);
    column->addWidget(imgPreview, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    column->addWidget(lblPicture);
    column->addWidget(lstPictures, 1);
    column->addSpacing(4);
    column->addWidget(caption(QStringLiteral("Theme Music"), lstMusic));
    column->addWidget(lstMusic, 1);
    column->addWidget(cmdPlay);
    // The 170-pixel holder keeps the right column from widening, so any extra window width goes to
    // the slots.
    auto* fixed = new QWidget(this);
    fixed->setFixedWidth(170);
    fixed->setLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    auto* holder = new QVBoxLayout;
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(fixed);
    return holder;
}

// ---- Opening and showing

void frmWrestlerEdit::loadLists() {
    // Filled anew when the roster is read again: a second set of styles
    // would move every index after the first five.
    {
        // The box is cleared with its signals blocked, so the medal handler does not run against
        // an emptied box.
        const QSignalBlocker quiet(cboStyle);
        cboStyle->clear();
    }
    for (const QString& style : kStyles)
        cboStyle->addName(style);
    // Pictures, then music, then brands; each of these refills only its own list.
    Transfer_Pics();
    Transfer_Music();
    Load_BrandCombo();
}

void frmWrestlerEdit::Transfer_Music() {
    fillFromFolder(lstMusic, ui::kMusicFolder, QStringLiteral("*.mp3"));
    // The first theme is selected whenever the folder has any file.
    if (lstMusic->count() > 0)
        lstMusic->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

void frmWrestlerEdit::Load_BrandCombo() {
    std::vector<store::BrandRow> brands;
    try {
        // If the query fails, brands stays empty and the box is still rebuilt, with "None" as its
        // only entry.
        brands = store::listBrands(db());
    } catch (const store::StoreError& error) {
        notice(QString::fromUtf8(error.what())); // "None" alone is still a choice
    }
    // Each entry carries its brand's ID, "None" 0: a brand is stored as the
    // one chosen, never as another whose name differs only in letter case.
    cboBrand->clear();
    cboBrand->addName(kNone, 0);
    for (const store::BrandRow& brand : brands)
        cboBrand->addName(qs(brand.BrandName), brand.ID);
    // Each refill resets the selection to "None", including the refill that follows a brand
    // change.
    cboBrand->setCurrentIndex(0);
}

std::int16_t frmWrestlerEdit::Get_BrandID() {
    // The entry's own brand, if it is still there; 0 for "None" (also where a
    // brand is named "none") and for a brand that has gone meanwhile.
    const std::int16_t id = cboBrand->currentIndex() >= 0 ? ui::rowId(cboBrand->currentData()) : 0;
    if (id == 0)
        return 0;
    // The lookup goes through db(), not the database handed to storeRecord.
    const auto brand = store::findBrand(db(), id);
    return brand ? brand->ID : std::int16_t{0};
}

bool frmWrestlerEdit::showRecord(store::Database& database, std::int16_t id) {
    const auto found = store::findWrestlerWithBrand(database, id);
    if (!found)
        return false;
    const store::WrestlerRow& w = found->wrestler;
    showStored(txtName, w.WrestlerName);
    txtHP->setValue(w.HP);
    txtWins->setValue(w.Wins);
    txtLosses->setValue(w.Losses);
    selectPicture(qs(w.Picture));
    // A theme that is not in the list leaves nothing selected.
    if (!lstMusic->selectName(qs(w.Music)))
        lstMusic->setCurrentRow(-1);
    closeMusic(); // also when the entry was selected already
    // The brand of that ID; "None" when it has none or it is gone.
    if (!cboBrand->selectData(found->BrandName ? w.Brand : 0))
        cboBrand->selectData(0);

    // Regular slots read the row's per-slot arrays, and the finisher reads its own Finisher
    // fields.
    for (int slot = 0; slot < kFinisher; ++slot)
        showStored(txtMoveName[slot], w.MoveName[std::size_t(slot)]);
    showStored(txtMoveName[kFinisher], w.FinisherName);
    for (int slot = 0; slot < kFinisher; ++slot)
        txtDamage[slot]->setValue(w.MoveDamage[std::size_t(slot)]);
    txtDamage[kFinisher]->setValue(w.FinisherDamage);
    for (int slot = 0; slot < kFinisher; ++slot)
        txtBD[slot]->setValue(w.MoveSubDamage[std::size_t(slot)]);
    txtBD[kFinisher]->setValue(w.FinisherSubDamage);
    // Every pin box first, then every submission box: a slot stored with
    // both flags shows as a submission.
    for (int slot = 0; slot < kFinisher; ++slot)
        chkPin[slot]->setChecked(w.MovePin[std::size_t(slot)] != 0);
    chkPin[kFinisher]->setChecked(w.FinisherPin != 0);
    for (int slot = 0; slot < kFinisher; ++slot)
        chkSub[slot]->setChecked(w.MoveSub[std::size_t(slot)] != 0);
    chkSub[kFinisher]->setChecked(w.FinisherSub != 0);

    // A style outside 0 to 4 leaves the box blank, and storeRecord then saves kBalanced.
    cboStyle->setCurrentIndex(w.Style >= 0 && w.Style < kStyles.size() ? w.Style : -1);
    return true;
}

// ---- New and Save

void frmWrestlerEdit::newRecordDefaults() {
    for (ui::NumericBox* box : {txtHP, txtWins, txtLosses})
        box->setValue(0);
    cboBrand->setCurrentIndex(0);
    // kBalanced is an index, so the box must already hold the five styles that loadLists adds.
    cboStyle->setCurrentIndex(kBalanced);
    selectPicture(QString());
    lstMusic->setCurrentRow(-1);
    closeMusic();
    for (int slot = 0; slot < kSlots; ++slot) {
        txtMoveName[slot]->clear();
        txtDamage[slot]->setValue(0);
        txtBD[slot]->setValue(0);
        chkPin[slot]->setChecked(false);
        chkSub[slot]->setChecked(false);
    }
}

bool frmWrestlerEdit::saveChecksPass() {
    // Every slot, the finisher included, needs a name that is not just blanks.
    const bool everyMoveNamed =
        std::all_of(txtMoveName.begin(), txtMoveName.end(),
                    [](QLineEdit* box) { return !box->text().trimmed().isEmpty(); });
    // The checks run in order and stop at the first failure, so only one notice is shown: the
    // wrestler's name, then the move names, then uniqueness.
    return nameCheckPasses() &&
           check(everyMoveNamed, QStringLiteral("You must insert a Move Name for each move.")) &&
           uniqueNameCheckPasses();
}

std::int16_t frmWrestlerEdit::storeRecord(store::Database& database, std::int16_t id) {
    store::WrestlerRow w;
    w.ID = id;
    // Get_BrandID may query the store, so a brand deleted since the list was filled is saved as 0.
    w.Brand = Get_BrandID();
    w.WrestlerName = storedOrTyped(txtName);
    w.HP = smallNumber(txtHP);
    w.Wins = wholeNumber(txtWins);
    w.Losses = wholeNumber(txtLosses);
    // A style the list does not show (only a damaged row has one) becomes the default.
    w.Style = static_cast<std::int16_t>(cboStyle->currentIndex() >= 0 ? cboStyle->currentIndex()
                                                                      : kBalanced);
    w.Picture = utf8(selectedPicture());
    w.Music = utf8(lstMusic->selectedText());
    for (int slot = 0; slot < kFinisher; ++slot) {
        const auto i = std::size_t(slot);
        w.MoveName[i] = storedOrTyped(txtMoveName[slot]);
        w.MoveDamage[i] = smallNumber(txtDamage[slot]);
        w.MoveSubDamage[i] = smallNumber(txtBD[slot]);
        w.MovePin[i] = flag(chkPin[slot]);
        w.MoveSub[i] = flag(chkSub[slot]);
    }
    w.FinisherName = storedOrTyped(txtMoveName[kFinisher]);
    w.FinisherDamage = smallNumber(txtDamage[kFinisher]);
    w.FinisherSubDamage = smallNumber(txtBD[kFinisher]);
    w.FinisherPin = flag(chkPin[kFinisher]);
    w.FinisherSub = flag(chkSub[kFinisher]);
    if (id == 0)
        return store::insertWrestler(database, w);
    // A failed update gives 0, the same value as no stored record.
    return store::updateWrestler(database, w) ? id : std::int16_t{0};
}

// ---- The move database and the brand editor

void frmWrestlerEdit::open(RecordEditor* window) {
    // The subordinate loads its lists before it is recorded and opened, so it appears already
    // filled.
    window->Form_Load();
    // Recording the window lets the destructor delete it.
    subordinate_ = window;
    ui::openSubordinate(this, window);
}

void frmWrestlerEdit::cmdDB_Click(int slot) {
    // MoveSlotIndex is set before frmMoveDB exists, and cmdSelect_Click reads it back to choose
    // the slot to fill.
    session().MoveSlotIndex = static_cast<std::int16_t>(slot);
    open(new frmMoveDB(session(), *this));
}

void frmWrestlerEdit::cmdBrands_Click() {
    // After each brand save or delete the brand box is rebuilt and reset to "None".
    open(new frmBrandEdit(session(), [this] { Load_BrandCombo(); }));
}

void frmWrestlerEdit::fillMoveSlot(int slot, const QString& name, const QString& damage,
                                   const QString& bd, bool pin, bool sub) {
    // A slot outside 0 to kSlots-1 is ignored, and nothing in the window changes.
    if (slot < 0 || slot >= kSlots)
        return;
    // The text as shown there, lowered to the box's maximum; one too long for
    // the box (a negative number from an old row) arrives as its value.
    const auto put = [](ui::NumericBox* box, const QString& text) {
        // A value above the box's maximum becomes the maximum itself. For example, with a maximum
        // of 5, "9" becomes "5".
        const QString lowered =
            ui::numericValue(text) > box->maximum() ? QString::number(box->maximum()) : text;
        // Text that fits the box's typing limit is shown as given. Longer text is passed through
        // wholeValue with the box's minimum and maximum.
        if (ui::visibleLength(lowered) <= ui::typingLimit(box))
            box->setText(lowered);
        else
            box->setValue(ui::wholeValue(lowered, box->minimum(), box->maximum()));
    };
    txtMoveName[slot]->setText(name);
    put(txtDamage[slot], damage);
    put(txtBD[slot], bd);
    // Pin is set before submission. If both are true, the submission handler clears pin, so the
    // slot ends up as a submission.
    chkPin[slot]->setChecked(pin);
    chkSub[slot]->setChecked(sub);
}

// ---- Theme music

void frmWrestlerEdit::cmdPlay_Click() {
    // Any caption other than "Play" means a theme is playing, so the click stops it.
    if (cmdPlay->text() != kPlay) {
        player.stop();
        closeMusic(); // the stop reports the end like a finished track
        return;
    }
    const QString file = lstMusic->selectedText();
    if (file.isEmpty()) {
        // A button that does nothing and says nothing looks broken.
        session().dialogs().notice(
            this, QStringLiteral("Choose a theme in the Theme Music list first, then Play."));
        return;
    }
    // A name that isBareFileName rejects is not played, and no notice is given.
    if (!ui::isBareFileName(file))
        return;
    if (!player.open(ui::mediaPath(session().programDir(), ui::kMusicFolder, file)))
        return; // nothing to play: the button stays "Play"
    player.play();
    // The caption changes only after open() succeeds and play() has been called.
    cmdPlay->setText(kStop);
}

void frmWrestlerEdit::lstMusic_Click() {
    // Picking another theme stops the one playing and resets the button.
    closeMusic();
}

void frmWrestlerEdit::closeMusic() {
    // closeMusic and the finished signal leave the same state behind: the player closed and the
    // caption reading "Play".
    player.close();
    musicFinished();
}

void frmWrestlerEdit::musicFinished() {
    player.close();
    cmdPlay->setText(kPlay);
}

void frmWrestlerEdit::windowClosing() {
    // The theme stops when the window closes.
    closeMusic();
}

} // namespace slamvale::editors
