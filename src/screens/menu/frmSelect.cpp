#include "screens/menu/frmSelect.h"

#include "screens/menu/frmRules.h"
#include "session/ScreenRegistry.h"
#include "session/Session.h"
#include "store/EditorQueries.h"
#include "store/Queries.h"
#include "ui/Accessibility.h"
#include "ui/Dialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace slamvale {

namespace {

const QString kAll = QStringLiteral("All");
const QString kNone = QStringLiteral("None");
const QString kNotApplicable = QStringLiteral("N/A");

constexpr int kWidth = 794;
constexpr int kMargin = 14;

// The wrestler columns: left to right the slots stand as 2, 0, 1, 3.
constexpr int kColumnBottom = 326;
constexpr int kRandomHeight = 26;
constexpr int kComboHeight = 24;
constexpr int kGap = 4;

// The lower band: announcers left and right, the title in the middle.
constexpr int kBandTop = 336;
constexpr int kBandListTop = 356;
// An announcer list is wide enough for the longest name an announcer takes,
// and as tall as the band, so that a roster's announcers rarely need a scroll bar.
constexpr int kAnnouncerList = 186;
constexpr int kAnnouncerPicture = 84;
constexpr int kAnnouncerBlock = kAnnouncerList + 6 + kAnnouncerPicture;
constexpr int kBeltLeft = kMargin + kAnnouncerBlock + 12;
constexpr int kBeltWidth = kWidth - 2 * kBeltLeft;
constexpr int kButtonTop = 522;
constexpr int kAnnouncerListHeight = kButtonTop - 12 - kBandListTop;
constexpr int kButtonWidth = 160;
constexpr int kButtonHeight = 32;

const char* const kHeading = "color: #d9b45a; font-size: 9pt; font-weight: bold;";
const char* const kHolder = "color: #ffffff; font-size: 9pt;";
const char* const kVersus = "color: #d4a437; font-size: 30pt; font-weight: 900;";

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}
// Entries carry their row's ID: once picked, a wrestler, announcer or title
// is that row, whatever its name (two names that differ only in case, an
// empty name, a name that is not valid text).
constexpr int kIdRole = Qt::UserRole;

std::int16_t idOf(const QListWidgetItem* item) {
    return item ? ui::rowId(item->data(kIdRole)) : std::int16_t{0};
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const char* style,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(align);
    label->setStyleSheet(QString::fromLatin1(style));
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    return button;
}

// A list is as tall as the whole rows that fit in `available`: a name cut in
// half at the bottom reads as a fault. What is left over stays empty below it.
int wholeRowsHeight(QListWidget* list, int available) {
    list->ensurePolished();
    QListWidget probe;
    probe.setFont(list->font());
    probe.addItem(QStringLiteral("Wg"));
    probe.ensurePolished();
    const int row = std::max(1, probe.sizeHintForRow(0));
    const int frame = 2 * list->frameWidth();
    return std::max(1, (available - frame) / row) * row + frame;
}

QString indexed(const char* name, int index) {
    return QString::fromLatin1(name) + QString::number(index);
}

// Where a slot's column stands and how big its picture is.
struct Column {
    int x;
    int width;
    int picture;
};

Column columnOf(int slot, bool tag) {
    if (tag) {
        // 10 | 2 | 6 | 0 | 18 | 1 | 6 | 3 | 10: each list wide enough for the
        // longest name beside its scroll bar; VS stands between the pictures.
        constexpr int width = 186;
        constexpr int xs[4] = {202, 406, 10, 598};
        return {xs[slot], width, 112};
    }
    constexpr int width = 200;
    constexpr int xs[2] = {137, 457};
    return {xs[slot], width, 128};
}

} // namespace

frmSelect::frmSelect(Session& session, Rng& generator)
    : ui::Screen(QStringLiteral("Slamvale: Wrestler Selection"), 11910, 8520), rng(&generator),
      session_(session) {
    setObjectName(QStringLiteral("frmSelect"));
    setBackground(ui::BuiltinPicture(QStringLiteral("background")));

    imgTag = ui::BuiltinPicture(QStringLiteral("banner-tag"));
    imgBlankWrestler = ui::BuiltinPicture(QStringLiteral("blank-wrestler"));
    imgBlankAnnouncer = ui::BuiltinPicture(QStringLiteral("blank-announcer"));
    imgBlankBelt = ui::BuiltinPicture(QStringLiteral("blank-belt"));

    imgBanner = new ui::PictureBox(this);
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    imgBanner->setBuiltin(ui::BuiltinPicture(QStringLiteral("banner-singles")));

    // Created in the order the keyboard should visit them.
    for (int slot : {2, 0, 1, 3})
        buildSlot(slot);
    lblVS =
        makeLabel(this, QStringLiteral("lblVS"), QStringLiteral("VS"), kVersus, Qt::AlignCenter);
    buildAnnouncer(0);
    buildBelt();
    buildAnnouncer(1);
    buildButtons();
    arrange();
}

void frmSelect::buildSlot(int slot) {
    imgWrestler[slot] = new ui::PictureBox(this);
    imgWrestler[slot]->setObjectName(indexed("imgWrestler", slot));

    cboBrand[slot] = new ui::SortedComboBox(this);
    cboBrand[slot]->setObjectName(indexed("cboBrand", slot));
    cboBrand[slot]->setAccessibleName(QStringLiteral("Brand of wrestler %1").arg(slot + 1));
    lblBrand[slot] = new QLabel(cboBrand[slot]->accessibleName(), this);
    lblBrand[slot]->setObjectName(indexed("lblBrand", slot));
    lblBrand[slot]->setBuddy(cboBrand[slot]);
    lblBrand[slot]->hide();
    cboBrand[slot]->setMaxVisibleItems(12);
    connect(cboBrand[slot], &QComboBox::currentIndexChanged, this, [this, slot](int index) {
        if (index >= 0)
            cboBrand_Click(slot);
    });

    lstWrestler[slot] = new ui::SortedListWidget(this);
    // A name wider than the list ends in an ellipsis, never half a letter.
    lstWrestler[slot]->showWholeRowsOnly();
    lstWrestler[slot]->setTextElideMode(Qt::ElideRight);
    lstWrestler[slot]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One line of text each: ten thousand rows lay out without measuring each.
    lstWrestler[slot]->setUniformItemSizes(true);
    lstWrestler[slot]->setObjectName(indexed("lstWrestler", slot));
    lstWrestler[slot]->setAccessibleName(QStringLiteral("Wrestler %1").arg(slot + 1));
    connect(lstWrestler[slot], &QListWidget::currentRowChanged, this, [this, slot](int row) {
        if (row >= 0)
            lstWrestler_Click(slot);
    });

    cmdRandom[slot] = makeButton(this, indexed("cmdRandom", slot), QStringLiteral("Random"));
    cmdRandom[slot]->setAccessibleName(QStringLiteral("Random wrestler %1").arg(slot + 1));
    connect(cmdRandom[slot], &QPushButton::clicked, this, [this, slot] {
        cmdRandom_Click(slot);
        // The pick shows in the list, away from the button the keyboard is on.
        ui::tellReader(this, lstWrestler[slot]->accessibleName() + QStringLiteral(": ") +
                                 lstWrestler[slot]->selectedText());
    });
}

void frmSelect::buildAnnouncer(int index) {
    QLabel*& caption = index == 0 ? lblPBP : lblColor;
    caption = makeLabel(this, index == 0 ? QStringLiteral("lblPBP") : QStringLiteral("lblColor"),
                        index == 0 ? QStringLiteral("Play-By-Play Commentator")
                                   : QStringLiteral("Color Commentator"),
                        kHeading,
                        index == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                   : Qt::AlignRight | Qt::AlignVCenter);

    lstAnnouncer[index] = new ui::SortedListWidget(this);
    lstAnnouncer[index]->showWholeRowsOnly();
    lstAnnouncer[index]->setTextElideMode(Qt::ElideRight);
    lstAnnouncer[index]->setObjectName(indexed("lstAnnouncer", index));
    lstAnnouncer[index]->setAccessibleName(caption->text());
    caption->setBuddy(lstAnnouncer[index]);
    connect(lstAnnouncer[index], &QListWidget::currentRowChanged, this, [this, index](int row) {
        if (row >= 0)
            lstAnnouncer_Click(index);
    });

    imgAnnouncer[index] = new ui::PictureBox(this);
    imgAnnouncer[index]->setObjectName(indexed("imgAnnouncer", index));
}

void frmSelect::buildBelt() {
    lblBelt = makeLabel(this, QStringLiteral("lblBelt"), QStringLiteral("Championship"), kHeading,
                        Qt::AlignCenter);
    cboBelt = new ui::SortedComboBox(this);
    cboBelt->setObjectName(QStringLiteral("cboBelt"));
    lblBelt->setBuddy(cboBelt); // names the drop-down for a screen reader
    cboBelt->setMaxVisibleItems(12);
    connect(cboBelt, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            cboBelt_Click();
    });
    // The holders show beside the drop-down, where the keyboard is not; they
    // are told after the title itself.
    connect(cboBelt, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || !cboBelt->hasFocus())
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                QString holders = lblHolderName[0]->text();
                const QString partner = lblHolderName[1]->text();
                if (tag_ && partner != kNone && partner != kNotApplicable)
                    holders += QStringLiteral(" and ") + partner;
                ui::tellReader(this, QStringLiteral("Current Holder: ") + holders);
            },
            Qt::QueuedConnection);
    });
    imgBelt = new ui::PictureBox(this);
    imgBelt->setObjectName(QStringLiteral("imgBelt"));
    lblHolder = makeLabel(this, QStringLiteral("lblHolder"), QStringLiteral("Current Holder"),
                          kHeading, Qt::AlignCenter);
    for (int i = 0; i < 2; ++i)
        lblHolderName[i] =
            makeLabel(this, indexed("lblHolderName", i), kNotApplicable, kHolder, Qt::AlignCenter);
}

void frmSelect::buildButtons() {
    cmdStart = makeButton(this, QStringLiteral("cmdStart"), QStringLiteral("Start Match"));
    cmdRules = makeButton(this, QStringLiteral("cmdRules"), QStringLiteral("Set Match Rules"));
    cmdBack = makeButton(this, QStringLiteral("cmdBack"), QStringLiteral("Back"));
    cmdStart->setDefault(true);
    connect(cmdStart, &QPushButton::clicked, this, &frmSelect::cmdStart_Click);
    connect(cmdRules, &QPushButton::clicked, this, &frmSelect::cmdRules_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmSelect::cmdBack_Click);
}

// Places every control for the kind of match: a singles set-up centres its
// two columns, a tag-team set-up spreads four across the screen.
void frmSelect::arrange() {
    imgBanner->setGeometry(0, 0, kWidth, 62);

    for (int slot = 0; slot < 4; ++slot) {
        const bool shown = slot < activeSlots();
        for (QWidget* w : std::initializer_list<QWidget*>{imgWrestler[slot], cboBrand[slot],
                                                          lstWrestler[slot], cmdRandom[slot]})
            w->setVisible(shown);
        if (!shown)
            continue;
        const Column c = columnOf(slot, tag_);
        const int randomTop = kColumnBottom - kRandomHeight;
        const int pictureTop = 68;
        const int comboTop = pictureTop + c.picture + 6;
        const int listTop = comboTop + kComboHeight + kGap;
        imgWrestler[slot]->setGeometry(c.x + (c.width - c.picture) / 2, pictureTop, c.picture,
                                       c.picture);
        cboBrand[slot]->setGeometry(c.x, comboTop, c.width, kComboHeight);
        lstWrestler[slot]->setGeometry(
            c.x, listTop, c.width, wholeRowsHeight(lstWrestler[slot], randomTop - kGap - listTop));
        cmdRandom[slot]->setGeometry(c.x, randomTop, c.width, kRandomHeight);
    }
    const Column left = columnOf(0, tag_);
    const Column right = columnOf(1, tag_);
    const int vsLeft = left.x + (left.width + left.picture) / 2;
    const int vsRight = right.x + (right.width - right.picture) / 2;
    lblVS->setGeometry(vsLeft, 96, vsRight - vsLeft, 64);

    // Announcer pictures face the middle of the screen.
    lblPBP->setGeometry(kMargin, kBandTop, kAnnouncerBlock, 18);
    const int announcerRows = wholeRowsHeight(lstAnnouncer[0], kAnnouncerListHeight);
    lstAnnouncer[0]->setGeometry(kMargin, kBandListTop, kAnnouncerList, announcerRows);
    imgAnnouncer[0]->setGeometry(kMargin + kAnnouncerList + 6, kBandListTop, kAnnouncerPicture,
                                 kAnnouncerPicture);
    const int rightBlock = kWidth - kMargin - kAnnouncerBlock;
    lblColor->setGeometry(rightBlock, kBandTop, kAnnouncerBlock, 18);
    imgAnnouncer[1]->setGeometry(rightBlock, kBandListTop, kAnnouncerPicture, kAnnouncerPicture);
    lstAnnouncer[1]->setGeometry(rightBlock + kAnnouncerPicture + 6, kBandListTop, kAnnouncerList,
                                 announcerRows);

    lblBelt->setGeometry(kBeltLeft, kBandTop, kBeltWidth, 18);
    cboBelt->setGeometry(kBeltLeft, kBandListTop, kBeltWidth, kComboHeight);
    // The belt with its holders stacked underneath: a full-width line for
    // each name, however long.
    constexpr int beltWidth = 110;
    constexpr int beltHeight = 66;
    const int beltTop = kBandListTop + kComboHeight + 6;
    imgBelt->setGeometry(kBeltLeft + (kBeltWidth - beltWidth) / 2, beltTop, beltWidth, beltHeight);
    const int holderTop = beltTop + beltHeight + 4;
    lblHolder->setGeometry(kBeltLeft, holderTop, kBeltWidth, 18);
    // The holders' names, centred under the belt, may run out past the title's
    // column below the announcers' pictures: the longest name shows whole.
    constexpr int holderLeft = kMargin + kAnnouncerList + 6;
    constexpr int holderWidth = kWidth - 2 * holderLeft;
    lblHolderName[0]->setGeometry(holderLeft, holderTop + 18, holderWidth, 18);
    lblHolderName[1]->setGeometry(holderLeft, holderTop + 36, holderWidth, 18);
    lblHolderName[1]->setVisible(tag_);

    const int buttonsLeft = (kWidth - 3 * kButtonWidth - 2 * 16) / 2;
    const std::array<QPushButton*, 3> buttons = {cmdStart, cmdRules, cmdBack};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setGeometry(buttonsLeft + i * (kButtonWidth + 16), kButtonTop, kButtonWidth,
                                kButtonHeight);
}

void frmSelect::Form_Load() {
    // A set-up of its own: the one match started from it records one result.
    session_.setupNumber = session_.recorder.openSetup();
    readAt_ = session_.DbConnection ? session_.DbConnection->generation() : 0;
    tag_ = session_.setup.isTag();
    if (tag_)
        imgBanner->setBuiltin(imgTag);
    nameSlotsByTeam();
    arrange();
    // Without a match screen to open there is nothing to start.
    cmdStart->setEnabled(hasScreen(session_, ScreenId::Match));

    Load_Brands();
    Load_Announcers();
    Load_Belts();
    if (session_.cardErrand && session_.cardErrand->addToCard)
        becomeCardBooking();
}

void frmSelect::becomeCardBooking() {
    cmdStart->setText(QStringLiteral("Add to Card"));
    cmdStart->setAccessibleName(cmdStart->text());
    cmdStart->setEnabled(true);
    if (const auto& picks = session_.cardErrand->startFrom)
        showPicks(*picks);
}

void frmSelect::showPicks(const MatchSetup& picks) {
    // Each list shows the whole roster so that every earlier pick is there to select.
    const auto selectId = [](QListWidget* list, std::int16_t id) {
        for (int row = 0; row < list->count(); ++row)
            if (idOf(list->item(row)) == id) {
                list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
                return;
            }
    };
    for (int slot = 0; slot < activeSlots(); ++slot) {
        if (cboBrand[slot]->currentIndex() != 0)
            cboBrand[slot]->setCurrentIndex(0);
        selectId(lstWrestler[slot], picks.MatchWrestlerId[slot]);
    }
    for (int index = 0; index < 2; ++index)
        selectId(lstAnnouncer[index], picks.MatchAnnouncerId[index]);
    for (int i = 0; i < cboBelt->count(); ++i)
        if (picks.MatchBeltId > 0 && ui::rowId(cboBelt->itemData(i, kIdRole)) == picks.MatchBeltId)
            cboBelt->setCurrentIndex(i);
}

// In a tag-team match the partners stand apart on the screen (wrestlers 1
// and 3 on the left, 2 and 4 on the right): the names say who is with whom.
void frmSelect::nameSlotsByTeam() {
    for (int slot = 0; slot < activeSlots(); ++slot) {
        const QString who = tag_ ? QStringLiteral("wrestler %1 (team %2)").arg(slot + 1).arg(slot % 2 + 1)
                                 : QStringLiteral("wrestler %1").arg(slot + 1);
        lstWrestler[slot]->setAccessibleName(who.left(1).toUpper() + who.mid(1));
        cboBrand[slot]->setAccessibleName(QStringLiteral("Brand of ") + who);
        lblBrand[slot]->setText(cboBrand[slot]->accessibleName());
        cmdRandom[slot]->setAccessibleName(QStringLiteral("Random ") + who);
    }
}

// ---- Wrestlers

void frmSelect::Load_Brands() {
    std::vector<store::BrandRow> brands;
    try {
        brands = store::listBrands(session_.db());
    } catch (const store::StoreError&) {
        // The filters still offer the whole roster and the wrestlers without a brand.
    }
    for (int slot = 0; slot < activeSlots(); ++slot) {
        ui::SortedComboBox* filter = cboBrand[slot];
        const QSignalBlocker quiet(filter);
        filter->clear();
        // Each brand by its ID, "None" 0: two brands whose names differ only
        // in letter case are two filters.
        filter->addName(kNone, 0);
        for (const store::BrandRow& brand : brands)
            filter->addName(qs(brand.BrandName), brand.ID);
        // "All" stays on top even when a brand sorts ahead of it, so the top
        // entry always means the whole roster and never runs dry.
        filter->insertItem(0, kAll);
        filter->setCurrentIndex(-1);
    }
    // Every slot opens on the whole roster: it is read and ordered once for all of them.
    std::vector<ui::NamedEntry> roster;
    try {
        roster = wrestlerEntries(std::nullopt);
        wholeRoster_ = &roster;
    } catch (const store::StoreError&) {
        // Each slot tries on its own, and keeps what it showed when it fails.
    }
    struct Forget {
        const std::vector<ui::NamedEntry>*& shared;
        ~Forget() { shared = nullptr; }
    } forget{wholeRoster_};
    for (int slot = 0; slot < activeSlots(); ++slot)
        cboBrand[slot]->setCurrentIndex(0);
}

std::vector<ui::NamedEntry> frmSelect::wrestlerEntries(std::optional<std::int16_t> brandId) {
    // Names and IDs alone: the lists show nothing else, and a pick reads its row.
    const std::vector<store::NamedRow> rows = store::listWrestlerNames(session_.db(), brandId);
    std::vector<ui::NamedEntry> entries;
    entries.reserve(rows.size());
    for (const store::NamedRow& row : rows)
        entries.push_back({qs(row.name), QVariant(int(row.ID))});
    // Ordered here once, so that each list finds them in order already.
    ui::sortByName(entries);
    return entries;
}

void frmSelect::cboBrand_Click(int slot) {
    Load_Wrestlers(slot);
}

void frmSelect::Load_Wrestlers(int slot) {
    ui::SortedComboBox* filter = cboBrand[slot];
    const int choice = filter->currentIndex();
    if (choice < 0)
        return;
    const std::int16_t brandId = ui::rowId(filter->itemData(choice));

    std::vector<ui::NamedEntry> rows;
    try {
        if (choice == 0 && wholeRoster_)
            rows = *wholeRoster_;
        else
            rows = wrestlerEntries(choice == 0 ? std::nullopt : std::optional(brandId));
    } catch (const store::StoreError&) {
        // The list stays as it was; its wrestler is picked again for the slot.
        imgWrestler[slot]->setBuiltin(imgBlankWrestler);
        lstWrestler_Click(slot);
        return;
    }

    ui::SortedListWidget* list = lstWrestler[slot];
    const bool any = !rows.empty();
    {
        const QSignalBlocker quiet(list);
        list->setEntries(std::move(rows), kIdRole);
    }
    if (any) {
        cmdRandom_Click(slot);
        return;
    }
    session_.dialogs().information(
        this, QStringLiteral("There are no wrestlers assigned to the selected brand."));
    filter->setCurrentIndex(0); // an empty whole roster does not come back here
}

void frmSelect::cmdRandom_Click(int slot) {
    ui::SortedListWidget* list = lstWrestler[slot];
    const int count = list->count();
    if (count == 0)
        return;
    const int row = std::clamp(rng->below(count), 0, count - 1);
    if (row == list->currentRow()) {
        // The same entry again: no change to report, but the pick still runs.
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        lstWrestler_Click(slot);
    } else {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
}

void frmSelect::lstWrestler_Click(int slot) {
    const std::int16_t id = wrestlerId(slot);
    if (id == 0)
        return;
    const QString name = wrestlerName(slot);
    try {
        const auto row = store::findWrestler(session_.db(), id);
        if (!row)
            return; // gone from the store: the slot keeps what it showed
        session_.setup.MatchWrestlerId[slot] = row->ID;
        imgWrestler[slot]->loadOr(session_.programDir(), ui::kWrestlersFolder, qs(row->Picture),
                                  imgBlankWrestler);
        imgWrestler[slot]->setMedal(ui::styleMedal(int(row->Style)));
        imgWrestler[slot]->setToolTip(name);
    } catch (const store::StoreError&) {
        // Passed over: the slot keeps what it showed.
    }
}

std::int16_t frmSelect::wrestlerId(int slot) const {
    return idOf(lstWrestler[slot]->currentItem());
}

QString frmSelect::wrestlerName(int slot) const {
    // The current entry, not the selection: a Ctrl+click can clear the
    // highlight but the slot still holds its wrestler.
    const QListWidgetItem* item = lstWrestler[slot]->currentItem();
    return item ? item->text() : QString();
}

// ---- Announcers

void frmSelect::Load_Announcers() {
    std::vector<store::AnnouncerRow> rows;
    try {
        rows = store::listAnnouncers(session_.db());
    } catch (const store::StoreError&) {
        return;
    }
    for (ui::SortedListWidget* list : lstAnnouncer) {
        const QSignalBlocker quiet(list);
        list->clear();
        for (const store::AnnouncerRow& row : rows)
            list->item(list->addName(qs(row.AnnouncerName)))->setData(kIdRole, row.ID);
    }
    // By default the first two announcers in alphabetical order.
    if (lstAnnouncer[0]->count() > 0)
        lstAnnouncer[0]->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    if (lstAnnouncer[1]->count() > 1)
        lstAnnouncer[1]->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
}

void frmSelect::lstAnnouncer_Click(int index) {
    const std::int16_t id = idOf(lstAnnouncer[index]->currentItem());
    if (id == 0)
        return;
    const QString name = announcerName(index);
    try {
        const auto row = store::findAnnouncer(session_.db(), id);
        if (!row)
            return;
        imgAnnouncer[index]->loadOr(session_.programDir(), ui::kAnnouncersFolder, qs(row->Picture),
                                    imgBlankAnnouncer);
        imgAnnouncer[index]->setToolTip(name);
        session_.setup.MatchAnnouncerId[index] = row->ID;
    } catch (const store::StoreError&) {
    }
}

QString frmSelect::announcerName(int index) const {
    const QListWidgetItem* item = lstAnnouncer[index]->currentItem();
    return item ? item->text() : QString();
}

// ---- Championship

void frmSelect::Load_Belts() {
    std::vector<store::BeltRow> belts;
    try {
        belts =
            store::listBeltsOfType(session_.db(), tag_ ? store::kTagTeamBelt : store::kSinglesBelt);
    } catch (const store::StoreError&) {
        // "None" alone: a match without a title can still be set up.
    }
    {
        const QSignalBlocker quiet(cboBelt);
        cboBelt->clear();
        cboBelt->addName(kNone);
        for (const store::BeltRow& belt : belts)
            cboBelt->setItemData(cboBelt->addName(qs(belt.BeltName)), belt.ID, kIdRole);
        cboBelt->setCurrentIndex(-1);
    }
    cboBelt->selectName(kNone);
}

void frmSelect::cboBelt_Click() {
    const QString title = cboBelt->selectedText();
    const std::int16_t beltId = ui::rowId(cboBelt->currentData(kIdRole));
    holderId_ = {0, 0};
    if (beltId == 0) {
        session_.setup.MatchBeltId = 0;
        imgBelt->setBuiltin(imgBlankBelt);
        imgBelt->setToolTip(QString());
        lblHolderName[0]->setText(kNotApplicable);
        lblHolderName[1]->setText(kNotApplicable);
        return;
    }
    std::vector<store::BeltHolderRow> rows;
    try {
        rows = store::beltWithHoldersById(session_.db(), beltId);
    } catch (const store::StoreError&) {
        return;
    }
    if (rows.empty())
        return; // the title has gone: the controls keep what they showed

    const store::BeltHolderRow& first = rows.front();
    session_.setup.MatchBeltId = first.belt.ID;
    imgBelt->loadOr(session_.programDir(), ui::kBeltsFolder, qs(first.belt.Picture), imgBlankBelt);
    imgBelt->setToolTip(title + QStringLiteral(" Championship"));

    if (!first.WrestlerName || first.WrestlerName->empty()) {
        lblHolderName[0]->setText(kNone);
        lblHolderName[1]->setText(kNone);
        session_.setup.ChampionNames = "None";
        return;
    }
    const std::string& holder = *first.WrestlerName;
    holderId_[0] = first.WrestlerID.value_or(0);
    if (rows.size() == 1 || !rows[1].WrestlerName) {
        lblHolderName[0]->setText(qs(holder));
        lblHolderName[1]->setText(kNone);
        session_.setup.ChampionNames = holder;
        return;
    }
    const std::string& partner = *rows[1].WrestlerName;
    holderId_[1] = rows[1].WrestlerID.value_or(0);
    lblHolderName[0]->setText(qs(holder));
    lblHolderName[1]->setText(qs(partner));
    session_.setup.ChampionNames = holder + " & " + partner;
}

// ---- Buttons

void frmSelect::cmdStart_Click() {
    if (handingOver())
        return;
    if (rosterChangedSinceRead())
        return;
    if (!startChecksPass())
        return;
    if (!championsQuestionAgreed())
        return;
    if (session_.cardErrand && session_.cardErrand->addToCard) {
        const auto addToCard = session_.cardErrand->addToCard;
        addToCard(*this);
        return;
    }
    openMatch();
}

bool frmSelect::startChecksPass() {
    const QString pbp = announcerName(0);
    const QString color = announcerName(1);
    if (idOf(lstAnnouncer[0]->currentItem()) == idOf(lstAnnouncer[1]->currentItem())) {
        session_.dialogs().notice(this,
                                  QStringLiteral("You cannot select the same announcer twice."));
        return false;
    }
    const int active = activeSlots();
    for (int i = 0; i < active; ++i) {
        for (int j = i + 1; j < active; ++j) {
            if (wrestlerId(i) == wrestlerId(j)) {
                session_.dialogs().notice(
                    this, QStringLiteral("You cannot select the same wrestler twice."));
                return false;
            }
        }
    }
    for (int i = 0; i < active; ++i) {
        const QString name = wrestlerName(i);
        if (name == pbp || name == color) {
            session_.dialogs().notice(this, QStringLiteral("You cannot have a wrestler do "
                                                           "commentary for a match that he/she "
                                                           "is a part of."));
            return false;
        }
    }
    return true;
}

bool frmSelect::championsQuestionAgreed() {
    const QString holder = lblHolderName[0]->text();
    if (cboBelt->selectedText() == kNone || holder == kNone)
        return true;

    if (!tag_) {
        if (wrestlerId(0) == holderId_[0] || wrestlerId(1) == holderId_[0])
            return true;
        return session_.dialogs().question(
            this, QStringLiteral("The current champion, ") + holder +
                      QStringLiteral(" is not a part of this match.\r\nDo you want to continue "
                                     "and crown a new champion?"));
    }

    // The champions are in the match when they make up one whole team, in
    // either order: the pair of rows, not their names glued together.
    const QString partner = lblHolderName[1]->text();
    const auto isTeam = [&](int a, int b) {
        const std::int16_t first = wrestlerId(a);
        const std::int16_t second = wrestlerId(b);
        return (first == holderId_[0] && second == holderId_[1]) ||
               (first == holderId_[1] && second == holderId_[0]);
    };
    if (isTeam(0, 2) || isTeam(1, 3))
        return true;
    return session_.dialogs().question(
        this, QStringLiteral("The current champions, ") + holder + QStringLiteral(" & ") + partner +
                  QStringLiteral(" is not a part of this match.\r\nDo you want to continue and "
                                 "crown new champions?"));
}

void frmSelect::openMatch() {
    QWidget* match = nullptr;
    try {
        match = buildScreen(session_, ScreenId::Match);
    } catch (const std::exception& error) {
        // The match could not load: stay here with every pick as it was.
        session_.dialogs().notice(this, QString::fromUtf8(error.what()));
        return;
    }
    if (!match)
        return;
    if (auto* banner = match->findChild<ui::PictureBox*>(QStringLiteral("imgBanner")))
        banner->copyFrom(*imgBanner);
    ui::replaceScreen(this, match);
}

void frmSelect::cmdRules_Click() {
    ui::openSubordinate(this, new frmRules(session_));
}

void frmSelect::cmdBack_Click() {
    showScreen(session_, session_.cardErrand ? session_.cardErrand->returnTo : ScreenId::MainMenu,
               this);
}

// ---- Another program changed the roster

namespace {

// Draws the first entry every time: filling a list again lands on its top
// entry before the player's own pick is put back, and uses none of the game's draws.
class FirstEntry final : public Rng {
public:
    double next() override { return 0.0; }
};

int indexOfId(const QComboBox* box, std::int16_t id, int role) {
    for (int i = 0; i < box->count(); ++i) {
        if (ui::rowId(box->itemData(i, role)) == id)
            return i;
    }
    return -1;
}

int rowOfId(const QListWidget* list, std::int16_t id) {
    for (int i = 0; i < list->count(); ++i) {
        if (idOf(list->item(i)) == id)
            return i;
    }
    return -1;
}

// Makes `row` the list's pick; its handler runs even when it already was.
template <typename Handler> void pickRow(QListWidget* list, int row, Handler handler) {
    if (row < 0)
        return;
    if (row == list->currentRow()) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        handler();
        return;
    }
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

} // namespace

bool frmSelect::rosterChangedSinceRead() {
    if (!session_.DbConnection)
        return false;
    // Looking counts a change not seen yet; the lists are then read again
    // (and the player told) as soon as this click is over.
    return session_.DbConnection->generation() != readAt_;
}

void frmSelect::readRosterAgain() {
    if (!session_.DbConnection)
        return;
    constexpr std::int16_t kWholeRoster = -1; // "All" has no row
    std::array<std::int16_t, 4> brandKept{};
    std::array<std::int16_t, 4> wrestlerKept{};
    for (int slot = 0; slot < activeSlots(); ++slot) {
        const int choice = cboBrand[slot]->currentIndex();
        brandKept[slot] = choice <= 0 ? kWholeRoster : ui::rowId(cboBrand[slot]->itemData(choice));
        wrestlerKept[slot] = wrestlerId(slot);
    }
    const std::array<std::int16_t, 2> announcerKept = {idOf(lstAnnouncer[0]->currentItem()),
                                                       idOf(lstAnnouncer[1]->currentItem())};
    const std::int16_t beltKept = ui::rowId(cboBelt->currentData(kIdRole));

    readAt_ = session_.DbConnection->generationSeen();
    FirstEntry first;
    struct Borrowed {
        Rng*& held;
        Rng* const own;
        ~Borrowed() { held = own; }
    } borrowed{rng, rng};
    rng = &first;
    {
        std::vector<std::unique_ptr<QSignalBlocker>> quiet;
        for (int slot = 0; slot < activeSlots(); ++slot)
            quiet.push_back(std::make_unique<QSignalBlocker>(cboBrand[slot]));
        Load_Brands();
        for (int slot = 0; slot < activeSlots(); ++slot) {
            const int index = brandKept[slot] == kWholeRoster
                                  ? 0
                                  : indexOfId(cboBrand[slot], brandKept[slot], Qt::UserRole);
            cboBrand[slot]->setCurrentIndex(std::max(index, 0));
        }
    }
    for (int slot = 0; slot < activeSlots(); ++slot) {
        Load_Wrestlers(slot);
        pickRow(lstWrestler[slot], rowOfId(lstWrestler[slot], wrestlerKept[slot]),
                [this, slot] { lstWrestler_Click(slot); });
    }

    Load_Announcers();
    for (int index = 0; index < 2; ++index)
        pickRow(lstAnnouncer[index], rowOfId(lstAnnouncer[index], announcerKept[index]),
                [this, index] { lstAnnouncer_Click(index); });

    Load_Belts();
    const int belt = beltKept == 0 ? -1 : indexOfId(cboBelt, beltKept, kIdRole);
    if (belt >= 0)
        cboBelt->setCurrentIndex(belt);
}

QWidget* openSelectScreen(Session& session, Rng& rng) {
    auto* screen = new frmSelect(session, rng);
    screen->Form_Load();
    return screen;
}

QWidget* openSelectScreen(Session& session) {
    return openSelectScreen(session, session.rng ? *session.rng : gameRng());
}

} // namespace slamvale
