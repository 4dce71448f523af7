/*
 * Belt editor built on RecordEditor. Besides a name and a picture, a belt has a type (singles or
 * tag team), up to two holders picked from the wrestler roster, and a title history. The history
 * is shown in a grid and edited through a subordinate frmEntryEdit dialog. loadLists fills the
 * type list, the shared lists and the holder names. showRecord sets the fields for one belt and
 * reloads its history by the selected ID. storeRecord writes the belt with holder IDs from
 * Get_WrestlerIDs, and afterStore may then add a history entry when the holders differ from the
 * grid's first entry.
 */
#include "screens/editors/frmBeltEdit.h"

#include "screens/editors/TitleChange.h"
#include "screens/editors/TitleHistoryModel.h"
#include "screens/editors/frmEntryEdit.h"
#include "session/Session.h"
#include "store/Dates.h"
#include "store/Queries.h"
#include "store/StoreError.h"
#include "ui/ReaderGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace slamvale::editors {

namespace {

const EditorDeclaration kBelts{
    .objectName = "frmBeltEdit",
    .caption = "Slamvale: Belt Editor",
    .banner = "banner-belts",
    .table = store::kBeltNames,
    .record = "Belt",
    .records = "Belts",
    .listName = "lstBelts",
    .nameBoxName = "txtName",
    .nameCaption = "Belt Name",
    .nameLength = 23,
    .nameNotice = "You must insert a Belt Name.",
    .uniquePhrase = "A belt named ",
    .fewestRows = 1,
    .fewestRowsNotice = "You must have at least one belt in the database.",
    .deleteQuestion = "Are you sure that you want to delete this belt?",
    .pictureFolder = ui::kBeltsFolder,
    .previewName = "imgBelt",
    .blankPicture = "blank-belt",
};

// Positions in the type list, as Type stores them.
const QStringList kTypes = {QStringLiteral("Singles"), QStringLiteral("Tag Team")};
// These values must match the positions of Singles and Tag Team in kTypes. cboType's index is
// compared with them and stored as the belt's Type.
constexpr std::int16_t kSingles = store::kSinglesBelt;
constexpr std::int16_t kTagTeam = store::kTagTeamBelt;

constexpr int kPreviewWidth = 150;
constexpr int kPreviewHeight = 84;
constexpr int kGridRowHeight = 20;

// With ten thousand names, a drop-down must not measure every entry to
// size itself, nor lay out every row of its list.
void keepQuickWithLongLists(QComboBox* box) {
    // The box sizes itself from a fixed character count, set on the next line, instead of
    // measuring its longest entry.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(14);
    box->setMaxVisibleItems(16);
    // Uniform item sizes let the popup list skip measuring each row. The cast yields null, and the
    // step is skipped, if the view is not a QListView.
    if (auto* list = qobject_cast<QListView*>(box->view()))
        list->setUniformItemSizes(true);
}

} // namespace

// Fields and history stack in the middle column, with the picture column to its right. The entry
// buttons start disabled, because no belt is shown yet.
frmBeltEdit::frmBeltEdit(Session& session) : RecordEditor(session, kBelts) {
    auto* middle = new QVBoxLayout;
    middle->setSpacing(8);
    middle->addLayout(buildFields());
    middle->addLayout(buildHistory(), 1);

    auto* detail = new QHBoxLayout;
    detail->setSpacing(14);
    detail->addLayout(middle, 1);
    detail->addLayout(buildPicture());
    placeDetail(detail);
    enableEntryButtons(false, false);
}

frmBeltEdit::~frmBeltEdit() {
    delete entryDialog.data();
}

QLayout* frmBeltEdit::buildFields() {
    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    lblType = caption(QStringLiteral("Type"), cboType, QStringLiteral("lblType"));
    // Fires on programmatic index changes as well as user choices; loadLists blocks it while it
    // refills the list.
    connect(cboType, &QComboBox::currentIndexChanged, this, [this] { cboType_Click(); });

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(2);
    fields->addWidget(lblName, 0, 0);
    fields->addWidget(txtName, 1, 0);
    fields->addWidget(lblType, 0, 1);
    fields->addWidget(cboType, 1, 1);
    // One name model is shared by both holder boxes, so the roster is loaded once and both boxes
    // list the same entries.
    holderNames_ = new ui::NameListModel(this);
    for (int box = 0; box < 2; ++box) {
        auto* holder = new ui::SortedComboBox(this);
        holder->setModel(holderNames_);
        holder->setObjectName(QStringLiteral("cboHolder%1").arg(box));
        holder->setAccessibleName(QStringLiteral("Title Holder %1").arg(box + 1));
        keepQuickWithLongLists(holder);
        cboHolder[static_cast<std::size_t>(box)] = holder;
        // Rows 2 and 3 hold the holder captions and boxes, under the name and type pair in rows 0
        // and 1.
        fields->addWidget(caption(QStringLiteral("Title Holder"), holder), 2, box);
        fields->addWidget(holder, 3, box);
    }
    fields->setColumnStretch(0, 1);
    fields->setColumnStretch(1, 1);
    return fields;
}

QLayout* frmBeltEdit::buildHistory() {
    history = new TitleHistoryModel(this);
    flxHistory = new ui::ReaderGrid(this);
    flxHistory->setObjectName(QStringLiteral("flxHistory"));
    flxHistory->setModel(history);
    // Whole rows are selected, one at a time, and cells are never edited in place; changes go
    // through the entry buttons and the dialog.
    flxHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    flxHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    flxHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves the focus out of the grid instead of walking its cells.
    flxHistory->setTabKeyNavigation(false);
    flxHistory->setWordWrap(false);
    flxHistory->verticalHeader()->hide();
    // Fixed row heights: a history of any length opens without measuring rows.
    flxHistory->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    flxHistory->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
    flxHistory->horizontalHeader()->setHighlightSections(false);
    flxHistory->horizontalHeader()->setStretchLastSection(true);
    // The designed widths pass through ui::twips before use as pixel widths; the last column also
    // stretches to fill the rest.
    for (int column = 0; column < TitleHistoryModel::ColumnCount; ++column)
        flxHistory->setColumnWidth(column, ui::twips(TitleHistoryModel::columnWidthTwips(column)));
    // The focus shows on the grid as on every other control of the editors.
    flxHistory->setStyleSheet(QStringLiteral("QTableView:focus { border: 2px solid #d4a437; }"));
    flxHistory->setAccessibleDescription(
        QStringLiteral("The belt's title history, newest first. Enter edits the chosen entry."));
    lblHistory = caption(QStringLiteral("Title History"), flxHistory, QStringLiteral("lblHistory"));
    // A double click edits only while Edit Entry is enabled, so the empty row of a belt without
    // history opens nothing.
    connect(flxHistory, &QTableView::doubleClicked, this, [this] {
        if (cmdEditEntry->isEnabled())
            cmdEditEntry_Click();
    });
    // Lets eventFilter below catch Enter on the grid.
    flxHistory->installEventFilter(this);

    cmdAddEntry = button(QStringLiteral("cmdAddEntry"), QStringLiteral("Add Entry"));
    cmdEditEntry = button(QStringLiteral("cmdEditEntry"), QStringLiteral("Edit Entry"));
    cmdDeleteEntry = button(QStringLiteral("cmdDeleteEntry"), QStringLiteral("Delete Entry"));
    connect(cmdAddEntry, &QPushButton::clicked, this, &frmBeltEdit::cmdAddEntry_Click);
    connect(cmdEditEntry, &QPushButton::clicked, this, &frmBeltEdit::cmdEditEntry_Click);
    connect(cmdDeleteEntry, &QPushButton::clicked, this, &frmBeltEdit::cmdDeleteEntry_Click);

    auto* entryButtons = new QHBoxLayout;
    entryButtons->setSpacing(8);
    for (QPushButton* b : {cmdAddEntry, cmdEditEntry, cmdDeleteEntry})
        entryButtons->addWidget(b);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->addWidget(lblHistory);
    column->addWidget(flxHistory, 1);
    column->addLayout(entryButtons);
    return column;
}

QLayout* frmBeltEdit::buildPicture() {
    // The belt preview is a wide rectangle, not the announcer editor's square; the picture list
    // matches its width.
    imgPreview->setFixedSize(kPreviewWidth, kPreviewHeight);
    lstPictures->setFixedWidth(kPreviewWidth);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(imgPreview);
    column->addWidget(lblPicture);
    column->addWidget(lstPictures, 1);
    return column;
}

// ---- Opening and showing a belt

void frmBeltEdit::loadLists() {
    {
        // Blocked, so clearing and refilling the list does not run cboType_Click against a
        // half-built list.
        const QSignalBlocker quiet(cboType);
        cboType->clear();
        cboType->addItems(kTypes);
    }
    RecordEditor::loadLists();
    Load_Wrestlers();
}

void frmBeltEdit::Load_Wrestlers() {
    std::vector<store::NamedRow> wrestlers;
    try {
        // On a store error the notice is shown and the roster stays empty, so both boxes offer
        // only None.
        wrestlers = store::listNamedRows(db(), store::kWrestlerNames);
    } catch (const store::StoreError& error) {
        notice(QString::fromUtf8(error.what()));
    }
    // Each entry carries its wrestler's ID ("None" 0), so the holder stored is
    // the one chosen even where two names differ only in letter case.
    std::vector<ui::NamedEntry> entries;
    entries.reserve(wrestlers.size() + 1);
    // None carries ID 0, the value that selectHolder and Get_WrestlerIDs treat as no holder.
    entries.push_back({kNoHolder, 0});
    for (const store::NamedRow& wrestler : wrestlers)
        entries.push_back({qs(wrestler.name), int(wrestler.ID)});
    // One model for both boxes, filled in one go: the boxes' own order, "None"
    // among the names.
    const QSignalBlocker quietFirst(cboHolder[0]);
    // Both boxes stay blocked while the model is replaced and None is selected, so neither reports
    // index changes in the middle of the refill.
    const QSignalBlocker quietSecond(cboHolder[1]);
    holderNames_->setEntries(std::move(entries));
    for (ui::SortedComboBox* box : cboHolder)
        box->selectData(0);
}

bool frmBeltEdit::showRecord(store::Database& database, std::int16_t id) {
    // Each returned row carries the belt; the WrestlerID of the first two rows, where set, names
    // its holders. An empty result means no belt has this ID.
    const auto rows = store::beltWithHoldersById(database, id);
    if (rows.empty())
        return false;
    const store::BeltRow& belt = rows.front().belt;
    showStored(txtName, belt.BeltName);
    selectPicture(qs(belt.Picture));
    // Any stored Type other than kTagTeam shows as Singles.
    cboType->setCurrentIndex(belt.Type == kTagTeam ? kTagTeam : kSingles);
    cboType_Click(); // also when the index did not change
    session().CurrentBeltId = belt.ID;

    // A holder who is no longer in the roster has no row here and shows as "None".
    const auto holderId = [&rows](std::size_t i) {
        // A missing row and an unset WrestlerID both give 0, which selectHolder shows as None.
        return i < rows.size() && rows[i].WrestlerID ? *rows[i].WrestlerID : std::int16_t{0};
    };
    selectHolder(0, holderId(0));
    selectHolder(1, holderId(1));
    Load_TitleHistory();
    return true;
}

void frmBeltEdit::selectHolder(int box, std::int16_t wrestlerId) {
    ui::SortedComboBox* holder = cboHolder[static_cast<std::size_t>(box)];
    // selectData returns false when no entry carries the ID, as for a wrestler missing from the
    // loaded roster, and the box then falls back to None.
    if (!holder->selectData(wrestlerId))
        holder->selectData(0);
}

// A singles belt has one holder, so the second box is reset to None and locked. Switching to tag
// team only unlocks it and keeps what it shows.
void frmBeltEdit::cboType_Click() {
    ui::SortedComboBox* second = cboHolder[1];
    if (isTagTeam()) {
        second->setEnabled(true);
        return;
    }
    second->selectData(0);
    second->setEnabled(false);
}

bool frmBeltEdit::isTagTeam() const {
    return cboType->currentIndex() == kTagTeam;
}

// ---- The history grid

void frmBeltEdit::Load_TitleHistory() {
    std::vector<store::TitleHistoryRow> entries;
    try {
        // By the belt's ID, once the name has found it: a long history reads
        // several times faster than through a join on the name.
        if (const std::int16_t belt = selectedId())
            entries = store::titleHistoryOfBelt(db(), belt);
    } catch (const store::StoreError& error) {
        notice(QString::fromUtf8(error.what()));
    }
    history->setEntries(std::move(entries));
    // Row 0 exists even with no entries, through the model's placeholder row, so the grid always
    // gets a current cell.
    flxHistory->setCurrentIndex(history->index(0, 0));
    flxHistory->scrollToTop();
    // Adding is allowed once a history has loaded; editing and deleting need a real entry in the
    // grid.
    enableEntryButtons(true, history->hasEntries());
}

int frmBeltEdit::currentHistoryRow() const {
    const QModelIndex current = flxHistory->currentIndex();
    // With no current cell, row 0 is used; on an empty history entryAt maps it to null, and the
    // edit and delete handlers return early.
    return current.isValid() ? current.row() : 0;
}

void frmBeltEdit::enableEntryButtons(bool add, bool editAndDelete) {
    cmdAddEntry->setEnabled(add);
    cmdEditEntry->setEnabled(editAndDelete);
    cmdDeleteEntry->setEnabled(editAndDelete);
}

void frmBeltEdit::cmdAddEntry_Click() {
    // The session's HistoryEntryId is 0 for Add and the chosen entry's ID for Edit. The dialog
    // itself receives only a caption, the holder text and a date, which is today's date for a new
    // entry.
    session().HistoryEntryId = 0;
    openEntryDialog(frmEntryEdit::kAddCaption, QString(),
                    qs(store::displayDate(store::todayIsoDate())));
}

void frmBeltEdit::cmdEditEntry_Click() {
    const store::TitleHistoryRow* entry = history->entryAt(currentHistoryRow());
    if (!entry)
        return;
    session().HistoryEntryId = entry->ID;
    openEntryDialog(frmEntryEdit::kEditCaption, qs(entry->Holder),
                    qs(store::displayDate(entry->Date)));
}

void frmBeltEdit::openEntryDialog(const QString& caption, const QString& name,
                                  const QString& date) {
    // A new dialog is made for each click; its saved signal reloads the grid so the change shows,
    // then beeps.
    entryDialog = new frmEntryEdit(session(), caption, name, date);
    connect(entryDialog, &frmEntryEdit::saved, this, [this] {
        Load_TitleHistory();
        beep();
    });
    ui::openSubordinate(this, entryDialog);
}

void frmBeltEdit::cmdDeleteEntry_Click() {
    const store::TitleHistoryRow* entry = history->entryAt(currentHistoryRow());
    if (!entry)
        return;
    const std::int16_t id = entry->ID;
    if (!riskyQuestion(QStringLiteral("Do you want to delete this entry?\r\n") + qs(entry->Holder) +
                       QStringLiteral(" - ") + qs(store::displayDate(entry->Date))))
        return;
    bool deleted = false;
    try {
        // A store error leaves the grid untouched and returns. A false result without an error is
        // reported as an entry already gone. The grid is then reloaded in either case to match the
        // store.
        deleted = store::deleteTitleHistory(db(), id);
    } catch (const store::StoreError& error) {
        notice(QString::fromUtf8(error.what()) + QStringLiteral("\n\nNothing was deleted."));
        return;
    }
    if (!deleted)
        notice(QStringLiteral("This entry is no longer in the database; another program may "
                              "have removed it."));
    Load_TitleHistory();
    // The beep confirms only a deletion that actually happened.
    if (deleted)
        beep();
}

bool frmBeltEdit::eventFilter(QObject* watched, QEvent* event) {
    // Enter on a history row edits it, as a double click does.
    if (watched == flxHistory && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only while Edit Entry is enabled; Enter on the empty row of a belt without history falls
        // through to the base filter.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdEditEntry->isEnabled()) {
            cmdEditEntry_Click();
            return true;
        }
    }
    return RecordEditor::eventFilter(watched, event);
}

// ---- New, Save, Delete

void frmBeltEdit::newRecordDefaults() {
    // A new belt starts as Singles with no picture, both holders None and an empty history, and
    // its entry buttons are off.
    cboType->setCurrentIndex(kSingles);
    cboType_Click();
    selectPicture(QString());
    selectHolder(0, 0);
    selectHolder(1, 0);
    // An empty history still leaves the placeholder row in the grid.
    history->setEntries({});
    enableEntryButtons(false, false);
}

bool frmBeltEdit::saveChecksPass() {
    // The && chain stops at the first check that fails: the name, then the tag-team holder
    // pairing, then the name's uniqueness.
    return nameCheckPasses() &&
           check(!(isTagTeam() &&
                   lonelyTagHolder(cboHolder[0]->currentText(), cboHolder[1]->currentText())),
                 QStringLiteral("You cannot have one title holder for a non-singles title.")) &&
           uniqueNameCheckPasses();
}

std::pair<std::int16_t, std::int16_t> frmBeltEdit::Get_WrestlerIDs() {
    // The wrestlers chosen, by the IDs their entries carry, in name order;
    // "None" is nobody, even where a wrestler is called "none", and one
    // wrestler in both boxes holds the belt once.
    std::vector<std::pair<QString, std::int16_t>> chosen;
    for (const ui::SortedComboBox* box : cboHolder) {
        // Index -1 means nothing is selected and counts as no holder, like the 0 that None
        // carries.
        const std::int16_t id = box->currentIndex() >= 0 ? ui::rowId(box->currentData()) : 0;
        // Example: boxes Ace (7) and Ace (7) leave chosen holding just Ace (7), and the function
        // returns (7, 0).
        if (id != 0 && (chosen.empty() || chosen.front().second != id))
            chosen.emplace_back(box->currentText(), id);
    }
    // Names are ordered ignoring case, and the ID breaks ties between names equal apart from case.
    // Example: Zed (3) and ace (9) sort as ace, Zed, giving (9, 3).
    std::sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) {
        if (ui::caseInsensitiveLess(a.first, b.first) || ui::caseInsensitiveLess(b.first, a.first))
            return ui::caseInsensitiveLess(a.first, b.first);
        return a.second < b.second;
    });
    // With one wrestler chosen the second ID is 0; with none, both are 0.
    return {chosen.empty() ? std::int16_t{0} : chosen.front().second,
            chosen.size() < 2 ? std::int16_t{0} : chosen.back().second};
}

std::int16_t frmBeltEdit::storeRecord(store::Database& database, std::int16_t id) {
    const auto [holder1, holder2] = Get_WrestlerIDs();
    // Type is stored as the matching index constant, and the holders in name order, with 0 for
    // none.
    const std::int16_t type = isTagTeam() ? kTagTeam : kSingles;
    const store::BeltRow belt{id,      utf8(trimmedName()),    type, holder1,
                              holder2, utf8(selectedPicture())};
    // ID 0 inserts the belt and passes on the new ID. Otherwise the same ID comes back when
    // updateBelt succeeds, and 0 when it reports false.
    if (id == 0)
        return store::insertBelt(database, belt);
    return store::updateBelt(database, belt) ? id : std::int16_t{0};
}

void frmBeltEdit::afterStore(std::int16_t id) {
    // The saved ID becomes the session's current belt, also for a belt just inserted.
    session().CurrentBeltId = id;
    // The grid still shows the history as it was before this save.
    const auto offer = titleChangeOffer(isTagTeam(), cboHolder[0]->currentText(),
                                        cboHolder[1]->currentText(), history->lastHolder());
    // Nothing is added unless the boxes differ from the grid's first entry and the player agrees.
    // Example: Tag Team boxes Ace and Zed against the last holder "Zed & Ace" offer nothing.
    if (!offer || !question(offer->question))
        return;
    try {
        // The new entry has ID 0, this belt, the offered holder text (Vacant when the boxes hold
        // None) and today's date.
        store::insertTitleHistory(db(), {0, id, utf8(offer->holder), store::todayIsoDate()});
    } catch (const store::StoreError& error) {
        notice(QString::fromUtf8(error.what()) +
               QStringLiteral("\n\nThe belt was saved; the new title history entry was not."));
    }
}

// The belt and its whole history go together or not at all.
bool frmBeltEdit::deleteRecord(store::Database& database, std::int16_t id) {
    return store::deleteBelt(database, id);
}

} // namespace slamvale::editors
