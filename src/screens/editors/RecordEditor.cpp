/*
 * Builds and runs the shared record editor. The constructor lays out the total, the sorted name
 * list, the name box and the New, Save, Delete and exit row, and a derived editor adds its detail
 * fields through placeDetail(). Form_Load fills the lists, reads the names and selects the first
 * entry; each selection goes through lstNames_Click, which records the store's generation and
 * calls the editor's showRecord. Save and Delete run their checks, pass that generation to
 * requireGeneration and work inside one store::Transaction that is committed only on success, so
 * an early return or a StoreError leaves it uncommitted. Leaving runs windowClosing once, guarded
 * by leaving_.
 */
#include "screens/editors/RecordEditor.h"

#include "screens/editors/SubordinateExit.h"
#include "session/ScreenRegistry.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "ui/Dialogs.h"
#include "ui/RegularFile.h"
#include "ui/TextLimit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <vector>

namespace slamvale::editors {

namespace {

// Where a list entry keeps the ID of its row.
constexpr int kIdRole = Qt::UserRole;
// Pixel height of a main editor's banner; only main editors get imgBanner.
constexpr int kBannerHeight = 54;

// Focus must be plain to see on the dark theme, on every kind of control.
const char* const kFocusStyle = R"(
QLineEdit:focus, QListWidget:focus, QComboBox:focus { border: 2px solid #d4a437; }
QCheckBox:focus { color: #f6d77c; text-decoration: underline; }
)";
// Styles for captions made by caption(), the total above the name list, and the lines made by
// infoLabel().
const char* const kCaptionStyle = "color: #d9b45a; font-weight: bold;";
const char* const kTotalStyle = "color: #ffffff; font-weight: bold;";
const char* const kInfoStyle = "color: #c9ccd3; font-size: 8pt;";

// Declaration strings and the style constants are all read as UTF-8 through this helper.
QString text(const char* latin) {
    return QString::fromUtf8(latin);
}

// Every widget of a layout that takes the focus by Tab, in the order added.
void focusChain(QLayout* layout, std::vector<QWidget*>& out) {
    // The search stops at a widget that takes Tab focus, so its inner widgets are not listed
    // separately; a widget without Tab focus that holds a layout is searched through.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) {
            if (w->focusPolicy() & Qt::TabFocus)
                out.push_back(w);
            else if (QLayout* inner = w->layout())
                focusChain(inner, out);
        } else if (QLayout* inner = item->layout()) {
            focusChain(inner, out);
        }
    }
}

} // namespace

// The window size comes from the declaration in twips, and the last ui::Screen argument is true
// only for a main editor. buildPictures runs only when a picture folder is declared, so otherwise
// lstPictures, imgPreview and lblPicture stay null; loadLists and selectedPicture check
// lstPictures before use.
RecordEditor::RecordEditor(Session& session, const EditorDeclaration& declaration)
    : ui::Screen(text(declaration.caption), declaration.widthTwips, declaration.heightTwips,
                 declaration.kind == EditorKind::Main),
      session_(session), declaration_(declaration) {
    setObjectName(text(declaration.objectName));
    setStyleSheet(text(kFocusStyle));
    // A main editor is given the main menu's background when it opens; a
    // subordinate window brings the arena along itself.
    if (declaration.kind == EditorKind::Subordinate)
        setBackground(ui::BuiltinPicture(QStringLiteral("background")));
    buildFrame();
    if (declaration_.pictureFolder)
        buildPictures();
}

RecordEditor::~RecordEditor() = default;

void RecordEditor::buildFrame() {
    const EditorDeclaration& d = declaration_;
    const QString records = text(d.records);

    // The total starts without a count; Load_List rewrites it with the number of listed entries.
    lblTotal = new QLabel(QStringLiteral("Total ") + records + QStringLiteral(": "), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setStyleSheet(text(kTotalStyle));

    lstNames = new ui::SortedListWidget(this);
    lstNames->setObjectName(text(d.listName));
    lstNames->setAccessibleName(records);
    lblTotal->setBuddy(lstNames);
    lstNames->setAccessibleDescription(QStringLiteral("Choose the entry to show and edit"));
    lstNames->setFixedWidth(d.listWidth);
    lstNames->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstNames->setUniformItemSizes(true); // long lists lay out without measuring every row
    // Row -1 means there is no current entry and is skipped. Selections made from code block these
    // signals and call lstNames_Click themselves, so each such selection shows the record once.
    connect(lstNames, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lstNames_Click();
    });
    // A click on the entry already selected shows it again (after New, say).
    connect(lstNames, &QListWidget::itemClicked, this, [this] { lstNames_Click(); });

    txtName = new QLineEdit(this);
    txtName->setObjectName(text(d.nameBoxName));
    ui::limitTyping(txtName, d.nameLength);
    lblName = caption(text(d.nameCaption), txtName, QStringLiteral("lblName"));

    const QString record = text(d.record);
    cmdNew = button(QStringLiteral("cmdNew"), QStringLiteral("New ") + record);
    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("Save ") + record);
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("Delete ") + record);
    cmdExit = button(text(d.exitName), text(d.exitCaption));
    connect(cmdNew, &QPushButton::clicked, this, &RecordEditor::cmdNew_Click);
    connect(cmdSave, &QPushButton::clicked, this, &RecordEditor::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &RecordEditor::cmdDelete_Click);
    connect(cmdExit, &QPushButton::clicked, this, &RecordEditor::cmdExit_Click);
    // Only a subordinate window gets a SubordinateExit; cmdExit_Click hands leaving to it instead
    // of opening the main menu.
    if (d.kind == EditorKind::Subordinate)
        subordinateExit_ = new SubordinateExit(this, cmdExit);

    auto* outer = new QVBoxLayout(this);
    const bool main = d.kind == EditorKind::Main;
    // Main and subordinate windows differ here only in margins and spacing, plus the banner above
    // the body.
    outer->setContentsMargins(0, 0, 0, main ? 12 : 8);
    outer->setSpacing(main ? 10 : 6);
    if (main) {
        imgBanner = new ui::PictureBox(this);
        imgBanner->setObjectName(QStringLiteral("imgBanner"));
        imgBanner->setBuiltin(ui::BuiltinPicture(text(d.banner)));
        imgBanner->setFixedHeight(kBannerHeight);
        outer->addWidget(imgBanner);
    }

    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    names->addWidget(lblTotal);
    names->addWidget(lstNames, 1);
    // body_ and buttons_ are kept so that placeDetail and addButton can extend the layout after
    // construction. A derived editor's detail layout joins the body only through placeDetail.
    body_ = new QHBoxLayout;
    body_->setContentsMargins(main ? 14 : 10, main ? 0 : 8, main ? 14 : 10, 0);
    // listGap is used only by main editors; a subordinate window always uses a gap of 10 pixels.
    body_->setSpacing(main ? d.listGap : 10);
    body_->addLayout(names);
    outer->addLayout(body_, 1);

    buttons_ = new QHBoxLayout;
    buttons_->setContentsMargins(main ? 14 : 10, 0, main ? 14 : 10, 0);
    buttons_->setSpacing(main ? 12 : 6);
    // The exit button is added last. addButton inserts extra buttons before it, so it stays at the
    // right end of the row.
    for (QPushButton* b : {cmdNew, cmdSave, cmdDelete, cmdExit})
        buttons_->addWidget(b);
    outer->addLayout(buttons_);
}

void RecordEditor::buildPictures() {
    const EditorDeclaration& d = declaration_;
    // imgBlank is kept as a value so that lstPictures_Click, selectPicture and showsPlaceholder
    // can fall back on it or compare against it.
    imgBlank = ui::BuiltinPicture(text(d.blankPicture));
    imgPreview = new ui::PictureBox(this);
    imgPreview->setObjectName(text(d.previewName));
    imgPreview->setAccessibleName(text(d.record) + QStringLiteral(" picture"));
    imgPreview->setBuiltin(imgBlank);
    lstPictures = new ui::SortedListWidget(this);
    lstPictures->setObjectName(QStringLiteral("lstPictures"));
    lstPictures->showWholeRowsOnly();
    lblPicture = caption(QStringLiteral("Picture"), lstPictures, QStringLiteral("lblPicture"));
    // The preview follows the selection, not the current row: a mouse click
    // makes the row current before it selects it.
    connect(lstPictures, &QListWidget::itemSelectionChanged, this, [this] { lstPictures_Click(); });
}

void RecordEditor::placeDetail(QLayout* detail) {
    // Stretch factor 1 gives the detail area the width left over by the fixed-width name list.
    body_->addLayout(detail, 1);

    // Adjacent widgets are linked in turn. For example, the list, three detail boxes and four
    // buttons make eight widgets and seven setTabOrder calls. A button added by addButton after
    // this call is not in the chain.
    std::vector<QWidget*> order{lstNames};
    focusChain(detail, order);
    focusChain(buttons_, order);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void RecordEditor::addButton(QPushButton* extra) {
    // indexOf finds the exit button's current position. Each extra button lands just left of it,
    // so several calls keep their order.
    buttons_->insertWidget(buttons_->indexOf(cmdExit), extra);
}

// ---- Opening and the name list

void RecordEditor::Form_Load() {
    // loadLists fills the drop-downs and pictures that showRecord picks from, so it must run
    // before any entry is shown.
    loadLists();
    Load_List();
    selectFirst();
}

void RecordEditor::loadLists() {
    if (lstPictures)
        Transfer_Pics();
}

void RecordEditor::Load_List() {
    // After a StoreError the notice is shown and rows stays empty. The list is then cleared and
    // the total reads 0, rather than keeping stale entries.
    std::vector<store::NamedRow> rows;
    try {
        rows = store::listNamedRows(db(), declaration_.table);
    } catch (const store::StoreError& error) {
        notice(QString::fromUtf8(error.what()));
    }
    {
        // With signals blocked, clearing and refilling emit no row changes, so lstNames_Click does
        // not run mid-rebuild. Painting is also off for this span.
        const QSignalBlocker quiet(lstNames);
        lstNames->setUpdatesEnabled(false);
        lstNames->clear();
        // Sorted once and added in one go, which keeps a long roster quick to
        // list; the order is the sorted list's own, equal names oldest first.
        std::vector<std::pair<QString, std::int16_t>> entries;
        entries.reserve(rows.size());
        for (const store::NamedRow& row : rows)
            entries.emplace_back(qs(row.name), row.ID);
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return ui::caseInsensitiveLess(a.first, b.first);
        });
        for (const auto& [name, id] : entries) {
            auto* item = new QListWidgetItem(name);
            // selectedId and selectId read this ID back. The row is never found by the entry's
            // text.
            item->setData(kIdRole, id);
            // Whole on hover too, where a scroll bar leaves a long name less room.
            item->setToolTip(name);
            lstNames->addItem(item);
        }
        lstNames->setUpdatesEnabled(true);
    }
    // The total counts listed entries, read from the list itself.
    lblTotal->setText(QStringLiteral("Total ") + text(declaration_.records) + QStringLiteral(": ") +
                      QString::number(lstNames->count()));
}

void RecordEditor::readRosterAgain() {
    // Once leaving has begun, a roster change made elsewhere is ignored.
    if (leaving_)
        return;
    // The ID is read before the reload because Load_List clears the current item.
    const std::int16_t shown = selectedId();
    loadLists();
    Load_List();
    // When nothing was selected (ID 0) or that row is gone, the first entry is shown instead. When
    // selectId finds the row, it has already run lstNames_Click.
    if (shown == 0 || !selectId(shown))
        selectFirst();
}

void RecordEditor::selectFirst() {
    // An empty list leaves the fields as they are: nothing is shown or cleared.
    if (lstNames->count() == 0)
        return;
    {
        const QSignalBlocker quiet(lstNames);
        lstNames->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    }
    lstNames_Click();
}

bool RecordEditor::selectName(const QString& name) {
    bool found = false;
    {
        const QSignalBlocker quiet(lstNames);
        found = lstNames->selectName(name);
    }
    if (found)
        lstNames_Click();
    return found;
}

bool RecordEditor::selectId(std::int16_t id) {
    int row = -1;
    // The first entry carrying the ID wins, and the loop stops there.
    for (int i = 0; i < lstNames->count() && row < 0; ++i) {
        if (lstNames->item(i)->data(kIdRole).toInt() == id)
            row = i;
    }
    if (row < 0)
        return false;
    {
        const QSignalBlocker quiet(lstNames);
        lstNames->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    lstNames_Click();
    return true;
}

QString RecordEditor::selectedName() const {
    const QListWidgetItem* item = lstNames->currentItem();
    return item ? item->text() : QString();
}

std::int16_t RecordEditor::selectedId() const {
    const QListWidgetItem* item = lstNames->currentItem();
    if (!item)
        return 0;
    return ui::rowId(item->data(kIdRole));
}

void RecordEditor::lstNames_Click() {
    const std::int16_t id = selectedId();
    // With no current entry, the fields keep what they show.
    if (id == 0)
        return;
    // NewRecordMode is cleared before the read, so even after a failed show, Save rewrites the
    // selected row rather than appending one.
    NewRecordMode = false;
    try {
        // The generation is taken before the read. Save and Delete later pass it to
        // requireGeneration, so a store changed in between refuses them.
        shownAt_ = db().generation();
        if (!showRecord(db(), id))
            notice(selectedName() + QStringLiteral(" is no longer in the database."));
    } catch (const store::StoreError& error) {
        notice(QString::fromUtf8(error.what()));
    }
}

// ---- New, Save, Delete

void RecordEditor::cmdNew_Click() {
    // shownTexts_ is emptied so that storedOrTyped cannot return a text read for the previous
    // record; each box then writes what it currently shows.
    NewRecordMode = true;
    shownTexts_.clear();
    txtName->clear();
    newRecordDefaults();
    txtName->setFocus();
}

void RecordEditor::cmdSave_Click() {
    // The checks run before any transaction is opened, so a refused save touches nothing in the
    // store.
    if (!saveChecksPass())
        return;
    std::int16_t id = 0;
    try {
        store::Database& database = db();
        // Fields read before another program changed the roster may belong
        // to another row now (a restore gives IDs to other records).
        database.requireGeneration(shownAt_);
        store::Transaction transaction(database);
        std::int16_t target = 0;
        // In New mode target stays 0, which storeRecord takes as "append a row". Otherwise target
        // is the selected ID, and an empty selection is refused rather than turned into an append.
        if (!NewRecordMode) {
            target = selectedId();
            if (target == 0) {
                rowGone(QStringLiteral("Nothing was saved."));
                return;
            }
        }
        id = storeRecord(database, target);
        // storeRecord returns 0 when the row to rewrite has gone. Returning here leaves the
        // transaction uncommitted.
        if (id == 0) {
            rowGone(QStringLiteral("Nothing was saved."));
            return;
        }
        transaction.commit();
    } catch (const store::StoreError& error) {
        storeFailed(error, QStringLiteral("Nothing was saved."));
        return;
    }
    // afterStore runs after the commit and before the reload, while the old list is still shown.
    afterStore(id);
    Load_List();
    // Reselecting by ID finds the saved row even when another row has the same name. When the row
    // is found, lstNames_Click also clears NewRecordMode.
    selectId(id);
    beep();
}

void RecordEditor::cmdDelete_Click() {
    // This counts listed entries. With fewestRows 2 and two entries, Delete stops at the notice;
    // with three, it goes on to the question.
    if (lstNames->count() <= declaration_.fewestRows) {
        notice(text(declaration_.fewestRowsNotice));
        return;
    }
    if (!riskyQuestion(text(declaration_.deleteQuestion)))
        return;
    try {
        store::Database& database = db();
        database.requireGeneration(shownAt_);
        store::Transaction transaction(database);
        // The selected ID is read inside the transaction, after the generation check.
        const std::int16_t id = selectedId();
        if (id == 0) {
            rowGone(QStringLiteral("Nothing was deleted."));
            return;
        }
        if (!deleteRecord(database, id)) {
            rowGone(QStringLiteral("Nothing was deleted."));
            return;
        }
        transaction.commit();
    } catch (const store::StoreError& error) {
        storeFailed(error, QStringLiteral("Nothing was deleted."));
        return;
    }
    Load_List();
    beep();
    // The deleted entry is no longer listed, so the first entry is shown in its place. afterDelete
    // therefore sees that entry's fields.
    selectFirst();
    afterDelete();
}

void RecordEditor::storeFailed(const store::StoreError& error, const QString& outcome) {
    // The store's own words fit, but for a lock: the game need not start again,
    // the player can simply try once more.
    const QString reason =
        error.kind() == store::StoreErrorKind::Locked
            ? QStringLiteral("The database file data.mdb is in use by another program. Please "
                             "close that program and try again.")
            : QString::fromUtf8(error.what());
    // The outcome, such as "Nothing was saved.", follows the reason after a blank line.
    notice(reason + QStringLiteral("\n\n") + outcome);
}

// This uses the current entry's name, which is empty when nothing is selected.
void RecordEditor::rowGone(const QString& outcome) {
    notice(selectedName() +
           QStringLiteral(" is no longer in the database; another program may have removed it. ") +
           outcome);
}

bool RecordEditor::saveChecksPass() {
    // The && short-circuits: a refused name shows only its own notice, and the store is not asked
    // about uniqueness.
    return nameCheckPasses() && uniqueNameCheckPasses();
}

// These default hooks do nothing; an editor overrides only the ones it needs.
void RecordEditor::afterStore(std::int16_t) {}

bool RecordEditor::deleteRecord(store::Database& database, std::int16_t id) {
    // The default delete removes only the row with that ID from the declared table.
    return store::deleteById(database, declaration_.table, id);
}

void RecordEditor::afterDelete() {}

void RecordEditor::windowClosing() {}

bool RecordEditor::check(bool ok, const QString& failure) {
    if (!ok)
        notice(failure);
    return ok;
}

bool RecordEditor::nameCheckPasses() {
    const QString name = trimmedName();
    // The name is trimmed first, so "  None " is refused too. The comparison is exact, so "none"
    // in another letter case passes.
    return check(!name.isEmpty() && name != QStringLiteral("None"), text(declaration_.nameNotice));
}

bool RecordEditor::uniqueNameCheckPasses() {
    const QString name = trimmedName();
    // An existing row saved under its unchanged name needs no lookup. The comparison is exact
    // after trimming, so a change of letter case alone still runs Check_Name.
    if (!NewRecordMode && name == selectedName())
        return true;
    int found = 0;
    try {
        // A store failure during this lookup is reported like a failed Save and stops the save.
        found = Check_Name();
    } catch (const store::StoreError& error) {
        storeFailed(error, QStringLiteral("Nothing was saved."));
        return false;
    }
    return check(found == 0, text(declaration_.uniquePhrase) + name +
                                 QStringLiteral(" already exists. Please choose a unique name."));
}

int RecordEditor::Check_Name() {
    return store::countNamed(db(), declaration_.table, utf8(trimmedName()));
}

QString RecordEditor::trimmedName() const {
    return txtName->text().trimmed();
}

void RecordEditor::showStored(QLineEdit* box, const std::string& stored) {
    // The exact bytes read are kept per box, so that storedOrTyped can return them untouched.
    shownTexts_[box] = stored;
    box->setText(qs(stored));
}

std::string RecordEditor::storedOrTyped(const QLineEdit* box, bool trim) const {
    const auto shown = shownTexts_.find(box);
    // The box counts as unchanged only while its text equals the converted stored text. For
    // example, a stored "Ann " that is shown and not edited is written back with its trailing
    // space, even with trim set.
    if (shown != shownTexts_.end() && box->text() == qs(shown->second))
        return shown->second;
    return utf8(trim ? box->text().trimmed() : box->text());
}

// ---- Pictures

void RecordEditor::Transfer_Pics() {
    // Only .jpg files are listed.
    fillFromFolder(lstPictures, declaration_.pictureFolder, QStringLiteral("*.jpg"));
    // An empty folder selects nothing, so the preview is reset here directly. When row 0 is
    // selected, itemSelectionChanged runs lstPictures_Click instead.
    if (lstPictures->count() > 0)
        lstPictures->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    else
        lstPictures_Click();
}

void RecordEditor::lstPictures_Click() {
    const QString file = selectedPicture();
    // With no picture selected, the built-in placeholder is shown.
    if (file.isEmpty()) {
        imgPreview->setBuiltin(imgBlank);
        return;
    }
    imgPreview->loadOr(session_.programDir(), text(declaration_.pictureFolder), file, imgBlank);
}

void RecordEditor::selectPicture(const QString& file) {
    // An empty name, or one not listed, leaves no current row and no selection. lstPictures_Click
    // is then called directly so the preview matches.
    if (file.isEmpty() || !lstPictures->selectName(file)) {
        lstPictures->setCurrentRow(-1);
        lstPictures->clearSelection();
        lstPictures_Click();
    }
}

QString RecordEditor::selectedPicture() const {
    return lstPictures ? lstPictures->selectedText() : QString();
}

bool RecordEditor::showsPlaceholder() const {
    // A temporary PictureBox showing the placeholder is compared using PictureBox's own
    // comparison.
    ui::PictureBox blank;
    blank.setBuiltin(imgBlank);
    return imgPreview && imgPreview->showsSameAs(blank);
}

void RecordEditor::fillFromFolder(ui::SortedListWidget* list, const char* folder,
                                  const QString& pattern) {
    // The folder is looked up under the program directory. Only readable files are listed, sorted
    // by name with letter case ignored.
    const QDir dir(session_.programDir() + QDir::separator() + text(folder));
    const QStringList files =
        dir.entryList({pattern}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    // Signals stay blocked through the refill, so no selection handler runs on the cleared list.
    const QSignalBlocker quiet(list);
    list->clear();
    // Qt counts a link to a device as a file; only a regular file is ever read.
    for (const QString& file : files)
        if (ui::isRegularFile(dir.filePath(file)))
            list->addName(file);
}

// ---- Building blocks

store::Database& RecordEditor::db() const {
    return session_.db();
}

ui::Dialogs& RecordEditor::dialogs() const {
    return session_.dialogs();
}

void RecordEditor::notice(const QString& message) {
    dialogs().notice(this, message);
}

bool RecordEditor::question(const QString& message) {
    return dialogs().question(this, message);
}

bool RecordEditor::riskyQuestion(const QString& message) {
    return dialogs().riskyQuestion(this, message);
}

void RecordEditor::beep() {
    // Each beep is counted in beeps_, which beeps() reports.
    ++beeps_;
    QApplication::beep();
}

QLabel* RecordEditor::caption(const QString& label, QWidget* control, const QString& objectName) {
    auto* heading = new QLabel(label, this);
    if (!objectName.isEmpty())
        heading->setObjectName(objectName);
    heading->setStyleSheet(text(kCaptionStyle));
    heading->setBuddy(control);
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(label);
    return heading;
}

QBoxLayout* RecordEditor::labelled(const QString& label, QWidget* control,
                                   const QString& objectName) {
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(caption(label, control, objectName));
    column->addWidget(control);
    return column;
}

ui::NumericBox* RecordEditor::numericBox(const QString& objectName, const QString& spokenName,
                                         int maxChars, std::optional<int> maximum) {
    auto* box = new ui::NumericBox(this);
    box->setObjectName(objectName);
    box->setAccessibleName(spokenName);
    ui::limitTyping(box, maxChars);
    if (maximum)
        box->setMaximum(*maximum);
    return box;
}

QPushButton* RecordEditor::button(const QString& objectName, const QString& label) {
    auto* b = new QPushButton(label, this);
    b->setObjectName(objectName);
    b->setAccessibleName(label);
    b->setAutoDefault(true); // Enter presses the button that has the focus
    return b;
}

QLabel* RecordEditor::infoLabel(const QString& objectName) {
    auto* info = new QLabel(this);
    info->setObjectName(objectName);
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    info->setStyleSheet(text(kInfoStyle));
    return info;
}

std::int16_t RecordEditor::smallNumber(const QLineEdit* box) {
    // wholeValue is given int16's full range, -32768 to 32767, before the narrowing cast.
    return static_cast<std::int16_t>(ui::wholeValue(box->text(),
                                                    std::numeric_limits<std::int16_t>::min(),
                                                    std::numeric_limits<std::int16_t>::max()));
}

std::int32_t RecordEditor::wholeNumber(const QLineEdit* box) {
    return ui::wholeValue(box->text(), std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max());
}

QString RecordEditor::qs(const std::string& value) {
    // Both conversions use UTF-8, as text() does for declarations.
    return QString::fromStdString(value);
}

std::string RecordEditor::utf8(const QString& value) {
    return value.toStdString();
}

// ---- Leaving

void RecordEditor::cmdExit_Click() {
    // leave() runs windowClosing before either way out. A subordinate hands back to its opener and
    // never opens the main menu.
    leave();
    if (subordinateExit_) {
        subordinateExit_->leave(); // the opener gets its input and the focus back
        return;
    }
    // A main editor shows the main menu, passing itself as the screen being left.
    showScreen(session_, ScreenId::MainMenu, this);
}

void RecordEditor::leave() {
    // The flag makes windowClosing run only once, whether the exit button or a close comes first.
    if (leaving_)
        return;
    leaving_ = true;
    windowClosing();
}

void RecordEditor::closeEvent(QCloseEvent* event) {
    // Already leaving: the close goes ahead without opening anything else.
    if (leaving_) {
        ui::Screen::closeEvent(event);
        return;
    }
    if (!isEnabled()) {
        event->ignore(); // a subordinate window is open: it goes first
        return;
    }
    if (event->spontaneous()) {
        // The window manager's close presses "Back", which opens the one main
        // menu and closes this screen: nothing to open here as well.
        ui::Screen::closeEvent(event);
        return;
    }
    // Closed from code: the main menu still comes back.
    leave();
    // leave() has already run windowClosing. nullptr is passed because this screen closes through
    // the event itself.
    showScreen(session_, ScreenId::MainMenu, nullptr);
    ui::Screen::closeEvent(event);
}

} // namespace slamvale::editors
