/*
 * Collects the settings for a new tournament, lets the player pick its entrants from the wrestler
 * roster, and creates the tournament in the store. Form_Load fills the roster, announcer and
 * championship lists. The player then adds entrants one by one, through the find box or at random,
 * and entrants_ holds one Entrant per wrestler or per team of two; showEntrants redraws that list
 * after every change. Before starting, problem checks the whole form; cmdStart_Click then builds a
 * TournamentPlan, creates the tournament, stores its id in the session and hands over to the
 * tournament screen. Changing the kind empties the entrants and reloads the championships, because
 * the belts listed depend on the kind.
 */
#include "screens/cards/frmTournamentSetup.h"

#include "screens/cards/CardScreens.h"
#include "session/ScreenRegistry.h"
#include "session/Session.h"
#include "store/Queries.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace slamvale {

using cardscreens::qs;

namespace {

// Roster items keep the wrestler id under this role, next to the shown name.
constexpr int kIdRole = Qt::UserRole;

const char* const kHeading = "color: #d9b45a; font-size: 10pt; font-weight: bold;";

// The label's access key moves focus to buddy.
QLabel* heading(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QString::fromLatin1(kHeading));
    label->setBuddy(buddy);
    return label;
}

// The accessible name drops '&' and "..." from the caption; the Add and Remove buttons get fuller
// names afterwards.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    return button;
}

} // namespace

frmTournamentSetup::frmTournamentSetup(Session& session)
    : ui::Screen(QStringLiteral("Slamvale: New Tournament"), 11910, 8520), session_(session) {
    setObjectName(QStringLiteral("frmTournamentSetup"));
    setBackground(ui::BuiltinPicture(QStringLiteral("background")));

    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setAccessibleName(QStringLiteral("Tournament name"));
    txtName->setMaxLength(50);
    cboSize = new QComboBox(this);
    cboSize->setObjectName(QStringLiteral("cboSize"));
    cboSize->setAccessibleName(QStringLiteral("Entrants"));
    // Each size item carries its entrant count as data, which size() reads; index 1 makes 8 the
    // default.
    for (int n : {4, 8, 16})
        cboSize->addItem(QString::number(n), n);
    cboSize->setCurrentIndex(1);
    cboKind = new QComboBox(this);
    cboKind->setObjectName(QStringLiteral("cboKind"));
    cboKind->setAccessibleName(QStringLiteral("Kind"));
    // tag() treats index 1, Tag teams, as the tag kind.
    cboKind->addItems({QStringLiteral("Singles"), QStringLiteral("Tag teams")});
    cboSeeding = new QComboBox(this);
    cboSeeding->setObjectName(QStringLiteral("cboSeeding"));
    cboSeeding->setAccessibleName(QStringLiteral("Seeding"));
    // cmdStart_Click reads seeding index 1 as random and anything else as by winning percentage.
    cboSeeding->addItems({QStringLiteral("By winning percentage"), QStringLiteral("At random")});
    cboBelt = new QComboBox(this);
    cboBelt->setObjectName(QStringLiteral("cboBelt"));
    cboBelt->setAccessibleName(QStringLiteral("Championship"));
    cboPBP = new QComboBox(this);
    cboPBP->setObjectName(QStringLiteral("cboPBP"));
    cboPBP->setAccessibleName(QStringLiteral("Play-By-Play Commentator"));
    cboColor = new QComboBox(this);
    cboColor->setObjectName(QStringLiteral("cboColor"));
    cboColor->setAccessibleName(QStringLiteral("Color Commentator"));
    chkPinFall = new QCheckBox(QStringLiteral("&Pin fall"), this);
    chkPinFall->setObjectName(QStringLiteral("chkPinFall"));
    chkSubmission = new QCheckBox(QStringLiteral("&Submission"), this);
    chkSubmission->setObjectName(QStringLiteral("chkSubmission"));
    chkKnockOut = new QCheckBox(QStringLiteral("&Knock-out"), this);
    chkKnockOut->setObjectName(QStringLiteral("chkKnockOut"));
    // The rule boxes start from the session's victory rules, where nonzero means allowed.
    const VictoryRules& rules = session_.rules;
    chkPinFall->setChecked(rules.AllowPinFall != 0);
    chkSubmission->setChecked(rules.AllowSubmission != 0);
    chkKnockOut->setChecked(rules.AllowKnockOut != 0);

    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setAccessibleName(QStringLiteral("Find a wrestler"));
    txtFind->setPlaceholderText(QStringLiteral("Find a wrestler"));
    txtFind->setClearButtonEnabled(true);
    lstRoster = new QListWidget(this);
    lstRoster->setObjectName(QStringLiteral("lstRoster"));
    lstRoster->setAccessibleName(QStringLiteral("Roster"));
    lstRoster->setUniformItemSizes(true);
    lstEntrants = new QListWidget(this);
    lstEntrants->setObjectName(QStringLiteral("lstEntrants"));
    lstEntrants->setAccessibleName(QStringLiteral("Entrants"));
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setStyleSheet(QString::fromLatin1(kHeading));

    cmdAdd = makeButton(this, "cmdAdd", QStringLiteral("&Add >"));
    cmdAdd->setAccessibleName(QStringLiteral("Add to the entrants"));
    cmdRemove = makeButton(this, "cmdRemove", QStringLiteral("< &Remove"));
    cmdRemove->setAccessibleName(QStringLiteral("Remove from the entrants"));
    cmdRandom = makeButton(this, "cmdRandom", QStringLiteral("&Fill at Random"));
    cmdStart = makeButton(this, "cmdStart", QStringLiteral("S&tart Tournament"));
    cmdBack = makeButton(this, "cmdBack", QStringLiteral("Back"));
    cmdStart->setDefault(true);

    connect(txtFind, &QLineEdit::textChanged, this, &frmTournamentSetup::filterRoster);
    // The filter lets the find box handle Enter, Up and Down itself; see eventFilter.
    txtFind->installEventFilter(this);
    // Activating a roster item adds it, and activating an entrant removes it, just as the buttons
    // do.
    connect(lstRoster, &QListWidget::itemActivated, this, &frmTournamentSetup::cmdAdd_Click);
    connect(lstEntrants, &QListWidget::itemActivated, this, &frmTournamentSetup::cmdRemove_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmTournamentSetup::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmTournamentSetup::cmdRemove_Click);
    connect(cmdRandom, &QPushButton::clicked, this, &frmTournamentSetup::cmdRandom_Click);
    connect(cmdStart, &QPushButton::clicked, this, &frmTournamentSetup::cmdStart_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmTournamentSetup::cmdBack_Click);
    // A new size only redraws the list. Entrants beyond the new count are kept, so the label can
    // read 8 of 4, and problem refuses to start until the count matches.
    connect(cboSize, &QComboBox::currentIndexChanged, this, [this] { showEntrants(); });
    connect(cboKind, &QComboBox::currentIndexChanged, this, [this] {
        // Wrestlers and teams do not mix: a new kind starts a new list.
        entrants_.clear();
        showEntrants();
        loadBelts();
    });

    auto* form = new QFormLayout;
    form->addRow(heading(this, QStringLiteral("&Name"), txtName), txtName);
    form->addRow(heading(this, QStringLiteral("&Entrants"), cboSize), cboSize);
    form->addRow(heading(this, QStringLiteral("&Kind"), cboKind), cboKind);
    form->addRow(heading(this, QStringLiteral("See&ding"), cboSeeding), cboSeeding);
    form->addRow(heading(this, QStringLiteral("&Championship"), cboBelt), cboBelt);
    form->addRow(heading(this, QStringLiteral("Pla&y-by-play"), cboPBP), cboPBP);
    form->addRow(heading(this, QStringLiteral("C&olor"), cboColor), cboColor);
    auto* rulesBox = new QVBoxLayout;
    rulesBox->addWidget(chkPinFall);
    rulesBox->addWidget(chkSubmission);
    rulesBox->addWidget(chkKnockOut);
    auto* rulesLabel = new QLabel(QStringLiteral("Rules"), this);
    rulesLabel->setStyleSheet(QString::fromLatin1(kHeading));
    form->addRow(rulesLabel, rulesBox);

    auto* picks = new QGridLayout;
    picks->addWidget(heading(this, QStringLiteral("Ro&ster"), lstRoster), 0, 0);
    picks->addWidget(txtFind, 1, 0);
    picks->addWidget(lstRoster, 2, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(cmdAdd);
    middle->addWidget(cmdRemove);
    middle->addWidget(cmdRandom);
    middle->addStretch(1);
    picks->addLayout(middle, 2, 1);
    picks->addWidget(lblCount, 0, 2);
    lblCount->setBuddy(lstEntrants);
    picks->addWidget(lstEntrants, 1, 2, 2, 1);
    picks->setColumnStretch(0, 1);
    picks->setColumnStretch(2, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(form, 0);
    top->addSpacing(12);
    top->addLayout(picks, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdBack);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // The order a player fills the screen in.
    QWidget* order[] = {txtName, cboSize,    cboKind,   cboSeeding, cboBelt,       cboPBP,
                        cboColor, chkPinFall, chkSubmission, chkKnockOut, txtFind, lstRoster,
                        cmdAdd,  cmdRemove,  cmdRandom, lstEntrants, cmdStart,     cmdBack};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

bool frmTournamentSetup::eventFilter(QObject* watched, QEvent* event) {
    // In the find box Enter adds the wrestler found and Up and Down walk the
    // roster, so a player finds and adds without leaving the box.
    if (watched == txtFind && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            cmdAdd_Click();
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // The arrow key is sent on to the roster as a fresh key press with the same key and
            // modifiers, so the roster moves its current row. Returning true keeps the key from
            // reaching the find box.
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(lstRoster, &copy);
            return true;
        }
    }
    // Every other event goes on to the base screen's filter.
    return ui::Screen::eventFilter(watched, event);
}

// The entrant count, 4, 8 or 16, comes from the chosen item's data.
int frmTournamentSetup::size() const {
    return cboSize->currentData().toInt();
}

bool frmTournamentSetup::tag() const {
    return cboKind->currentIndex() == 1;
}

void frmTournamentSetup::Form_Load() {
    store::Database& db = session_.db();
    try {
        std::vector<store::WrestlerRow> rows = store::listWrestlers(db);
        std::vector<std::pair<QString, std::int16_t>> names;
        names.reserve(rows.size());
        for (const store::WrestlerRow& row : rows)
            names.emplace_back(qs(row.WrestlerName), row.ID);
        // The compare ignores case, and the sort is stable, so names that differ only in case keep
        // the store's order.
        std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
            return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
        });
        // Drawing is paused while the list fills and resumed afterwards.
        lstRoster->setUpdatesEnabled(false);
        for (const auto& [name, id] : names) {
            auto* item = new QListWidgetItem(name);
            // The 16-bit id is read back through kIdRole by cmdAdd_Click and cmdRandom_Click.
            item->setData(kIdRole, id);
            lstRoster->addItem(item);
        }
        lstRoster->setUpdatesEnabled(true);
        if (lstRoster->count() > 0)
            lstRoster->setCurrentRow(0);

        std::vector<store::AnnouncerRow> announcers = store::listAnnouncers(db);
        std::sort(announcers.begin(), announcers.end(), [](const auto& a, const auto& b) {
            return qs(a.AnnouncerName).compare(qs(b.AnnouncerName), Qt::CaseInsensitive) < 0;
        });
        // Both commentator boxes list the same announcers, with the announcer id as data.
        for (const store::AnnouncerRow& a : announcers) {
            cboPBP->addItem(qs(a.AnnouncerName), a.ID);
            cboColor->addItem(qs(a.AnnouncerName), a.ID);
        }
        // The color box starts on the second announcer when there are two or more, so the defaults
        // differ. With only one announcer both boxes name the same one, and problem refuses to
        // start.
        cboColor->setCurrentIndex(cboColor->count() > 1 ? 1 : 0);
    } catch (const std::exception& error) {
        // The notice gets no parent because the screen is not shown yet, and loading goes on with
        // whatever was filled.
        session_.dialogs().notice(nullptr, QString::fromUtf8(error.what()));
    }
    // The belts and the entrant count are drawn even after a failure above.
    loadBelts();
    showEntrants();
    txtName->setFocus();
}

void frmTournamentSetup::loadBelts() {
    cboBelt->clear();
    // None always comes first, with id 0, which cmdStart_Click passes on as beltId.
    cboBelt->addItem(QStringLiteral("None"), 0);
    try {
        // Tag-team belts are listed for Tag teams, and singles belts otherwise.
        std::vector<store::BeltRow> belts = store::listBeltsOfType(
            session_.db(), tag() ? store::kTagTeamBelt : store::kSinglesBelt);
        std::sort(belts.begin(), belts.end(), [](const auto& a, const auto& b) {
            return qs(a.BeltName).compare(qs(b.BeltName), Qt::CaseInsensitive) < 0;
        });
        for (const store::BeltRow& belt : belts)
            cboBelt->addItem(qs(belt.BeltName), belt.ID);
    } catch (const std::exception&) {
        // "None" alone: a tournament without a title can still be run.
    }
}

// Hides each roster row whose name does not contain the trimmed text, ignoring case, and empty
// text shows every row. With Ace, Bo and Cade and the text "a", only Bo is hidden.
void frmTournamentSetup::filterRoster(const QString& text) {
    const QString wanted = text.trimmed();
    int first = -1;
    lstRoster->setUpdatesEnabled(false);
    for (int row = 0; row < lstRoster->count(); ++row) {
        QListWidgetItem* item = lstRoster->item(row);
        const bool shown = wanted.isEmpty() || item->text().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && first < 0)
            first = row;
    }
    lstRoster->setUpdatesEnabled(true);
    // The current row moves to the first shown row only when none is current or the current one
    // was hidden, so a visible selection survives typing.
    if (first >= 0 && (!lstRoster->currentItem() || lstRoster->currentItem()->isHidden()))
        lstRoster->setCurrentRow(first);
}

// True when the id is in either slot of any entrant, which keeps a wrestler out of two entrants
// and out of one team twice.
bool frmTournamentSetup::chosen(std::int16_t id) const {
    return std::any_of(entrants_.begin(), entrants_.end(), [id](const cards::Entrant& e) {
        return e.wrestlerIds[0] == id || e.wrestlerIds[1] == id;
    });
}

void frmTournamentSetup::addWrestler(std::int16_t id, const QString& name) {
    // names_ keeps each added wrestler's shown name for the commentator check in problem.
    names_[id] = name;
    // In tag mode, a last entrant whose second slot is 0 is a team still missing its partner, and
    // the next wrestler fills that slot: adding Ace and then Bo gives one entrant named "Ace &
    // Bo".
    if (tag() && !entrants_.empty() && entrants_.back().wrestlerIds[1] == 0) {
        // The second half of the team begun last.
        cards::Entrant& team = entrants_.back();
        team.wrestlerIds[1] = id;
        team.name += " & " + name.toStdString();
        return;
    }
    // Otherwise a new entrant begins with this wrestler in its first slot.
    cards::Entrant entrant;
    entrant.wrestlerIds[0] = id;
    entrant.name = name.toStdString();
    entrants_.push_back(entrant);
}

void frmTournamentSetup::cmdAdd_Click() {
    QListWidgetItem* item = lstRoster->currentItem();
    // There is nothing to add when no roster row is current or the current row is filtered out.
    if (!item || item->isHidden())
        return;
    const auto id = std::int16_t(item->data(kIdRole).toInt());
    // The list is full when the entrant count has reached size() and, for tag teams, the last team
    // has both wrestlers. With 4 teams wanted and the fourth holding one wrestler, one more can
    // still be added to finish it.
    const bool full = int(entrants_.size()) >= size() &&
                      (!tag() || entrants_.back().wrestlerIds[1] != 0);
    if (full) {
        session_.dialogs().notice(this, QStringLiteral("The tournament has all %1 of its entrants.")
                                            .arg(size()));
        return;
    }
    if (chosen(id)) {
        session_.dialogs().notice(
            this, QStringLiteral("%1 is an entrant already.").arg(item->text()));
        return;
    }
    addWrestler(id, item->text());
    showEntrants();
    // The new or completed entrant is always the last line, and it is selected.
    lstEntrants->setCurrentRow(lstEntrants->count() - 1);
}

void frmTournamentSetup::cmdRemove_Click() {
    const int row = lstEntrants->currentRow();
    if (row < 0 || std::size_t(row) >= entrants_.size())
        return;
    // The whole entrant goes, so removing a team removes both of its wrestlers.
    entrants_.erase(entrants_.begin() + row);
    showEntrants();
    if (lstEntrants->count() > 0)
        lstEntrants->setCurrentRow(std::min(row, lstEntrants->count() - 1));
}

void frmTournamentSetup::cmdRandom_Click() {
    // free holds the roster rows, hidden ones included, whose wrestler is not yet chosen. Each
    // pick is erased from it, so no wrestler is drawn twice.
    std::vector<int> free;
    for (int row = 0; row < lstRoster->count(); ++row)
        if (!chosen(std::int16_t(lstRoster->item(row)->data(kIdRole).toInt())))
            free.push_back(row);
    Rng& rng = session_.rng ? *session_.rng : gameRng();
    // complete is the full test from cmdAdd_Click, except that an empty list counts as having no
    // open team.
    const auto complete = [this] {
        return int(entrants_.size()) >= size() &&
               (!tag() || entrants_.empty() || entrants_.back().wrestlerIds[1] != 0);
    };
    while (!complete() && !free.empty()) {
        // rng.below gives an index into free, clamped to its bounds.
        const int pick = std::clamp(rng.below(int(free.size())), 0, int(free.size()) - 1);
        QListWidgetItem* item = lstRoster->item(free[std::size_t(pick)]);
        free.erase(free.begin() + pick);
        // An open team is finished first, because addWrestler fills a missing partner before
        // starting a new entrant. For singles with 8 wanted, 3 chosen and 10 free, five are drawn.
        addWrestler(std::int16_t(item->data(kIdRole).toInt()), item->text());
    }
    // The roster ran out before the entrants were complete; the wrestlers already drawn stay.
    if (!complete())
        session_.dialogs().notice(this, QStringLiteral("The roster has too few wrestlers for %1 "
                                                       "entrants.")
                                            .arg(size()));
    showEntrants();
}

void frmTournamentSetup::showEntrants() {
    lstEntrants->clear();
    for (std::size_t i = 0; i < entrants_.size(); ++i) {
        const cards::Entrant& e = entrants_[i];
        // Lines are numbered from 1, and a team still missing its partner gets a placeholder after
        // its name.
        QString line = QStringLiteral("%1. %2").arg(i + 1).arg(qs(e.name));
        if (tag() && e.wrestlerIds[1] == 0)
            line += QStringLiteral(" & (a partner to add)");
        lstEntrants->addItem(line);
    }
    // The count is of entrants, so in tag mode it counts teams, half-filled ones included.
    lblCount->setText(QStringLiteral("Entrants: %1 of %2").arg(entrants_.size()).arg(size()));
}

// Returns the first thing that stops the start, or an empty string when nothing does;
// cmdStart_Click shows that text.
QString frmTournamentSetup::problem() const {
    if (txtName->text().trimmed().isEmpty())
        return QStringLiteral("Please give the tournament a name.");
    // The count must equal size() exactly and the last team must be whole: with 4 teams wanted and
    // the fourth half-filled, the teams message is returned.
    const bool complete = !entrants_.empty() && (!tag() || entrants_.back().wrestlerIds[1] != 0);
    if (int(entrants_.size()) != size() || !complete)
        return tag() ? QStringLiteral("Please choose %1 teams of two wrestlers.").arg(size())
                     : QStringLiteral("Please choose %1 wrestlers.").arg(size());
    if (cboPBP->count() == 0 || cboColor->count() == 0)
        return QStringLiteral("The tournament needs two announcers.");
    // Announcers are compared by their id data, not by their shown names.
    if (cboPBP->currentData() == cboColor->currentData())
        return QStringLiteral("You cannot select the same announcer twice.");
    for (const cards::Entrant& e : entrants_)
        for (std::int16_t id : e.wrestlerIds) {
            // The empty slot 0 and ids with no saved name are skipped; the other wrestlers are
            // compared by name with both announcers' shown text.
            const auto name = names_.find(id);
            if (id == 0 || name == names_.end())
                continue;
            if (name->second == cboPBP->currentText() || name->second == cboColor->currentText())
                return QStringLiteral("You cannot have a wrestler do commentary for a match that "
                                      "he/she is a part of.");
        }
    // At least one of the three win boxes must be ticked.
    if (!chkPinFall->isChecked() && !chkSubmission->isChecked() && !chkKnockOut->isChecked())
        return QStringLiteral("At least one way of winning must be allowed.");
    return {};
}

void frmTournamentSetup::cmdStart_Click() {
    if (handingOver())
        return;
    if (const QString why = problem(); !why.isEmpty()) {
        session_.dialogs().notice(this, why);
        return;
    }
    cards::TournamentPlan plan;
    plan.name = txtName->text().trimmed().toStdString();
    plan.size = size();
    plan.tag = tag();
    plan.entrants = entrants_;
    plan.seeding = cboSeeding->currentIndex() == 1 ? cards::Seeding::Random
                                                   : cards::Seeding::WinningPercentage;
    // A beltId of 0 comes from the None item.
    plan.beltId = std::int16_t(cboBelt->currentData().toInt());
    plan.announcers = {std::int16_t(cboPBP->currentData().toInt()),
                       std::int16_t(cboColor->currentData().toInt())};
    plan.rules.AllowPinFall = chkPinFall->isChecked() ? 1 : 0;
    plan.rules.AllowSubmission = chkSubmission->isChecked() ? 1 : 0;
    plan.rules.AllowKnockOut = chkKnockOut->isChecked() ? 1 : 0;
    std::int64_t id = 0;
    try {
        Rng& rng = session_.rng ? *session_.rng : gameRng();
        // createTournament returns the new tournament's id, and the date it gets is todayIso from
        // runPlace.
        id = cards::createTournament(session_.db(), plan, rng, cardscreens::runPlace(session_).todayIso);
    } catch (const std::exception& error) {
        // On failure the player is told and stays on this screen with the form as it was filled.
        session_.dialogs().notice(this, QString::fromUtf8(error.what()));
        return;
    }
    // The tournament screen reads its tournament from session_.tournamentId, so the id is set
    // before that screen is shown.
    session_.tournamentId = id;
    showScreen(session_, ScreenId::Tournament, this);
}

void frmTournamentSetup::cmdBack_Click() {
    if (handingOver())
        return;
    showScreen(session_, ScreenId::MainMenu, this);
}

QWidget* openTournamentSetup(Session& session) {
    auto* screen = new frmTournamentSetup(session);
    // Form_Load reports its own failures, so the screen is always returned.
    screen->Form_Load();
    return screen;
}

} // namespace slamvale
