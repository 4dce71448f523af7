/*
 * The card screen, where one card of matches is named, booked, reordered and run. Form_Load loads
 * the card that session_.cardId names into card_ (an empty card when the id is 0). fillList
 * rebuilds the list from card_, and updateButtons works out each button's state from the selected
 * row and card_.nextMatch(). Renaming, removing and moving change card_ in memory and then go
 * through saveOrTell, which reloads the stored card when a save fails. Booking, editing and
 * playing a match pass control to other screens through the cardscreens helpers, while simulating
 * runs here through simulateNext. Most handlers return early once handingOver() is true.
 */
#include "screens/cards/frmCard.h"

#include "screens/cards/CardScreens.h"
#include "screens/cards/frmCardResults.h"
#include "session/ScreenRegistry.h"
#include "session/Session.h"
#include "ui/Accessibility.h"
#include "ui/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace slamvale {

using cardscreens::qs;

namespace {

// Both updateButtons (which disables Add) and addMatch enforce this cap, so a card never grows
// past 12 matches through this screen.
constexpr int kMaxMatches = 12;
// Used only as the name box's maximum length, so a name typed here is never longer than 50
// characters.
constexpr int kMaxName = 50;

// The accessible name is the caption with its mnemonic marker taken out, so "Move &Up" is read as
// "Move Up". The removal works on a copy, so the caption itself keeps its shortcut.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return button;
}

const char* const kHeading = "color: #d9b45a; font-size: 10pt; font-weight: bold;";

} // namespace

frmCard::frmCard(Session& session)
    : ui::Screen(QStringLiteral("Slamvale: Card"), 11910, 8520), session_(session) {
    setObjectName(QStringLiteral("frmCard"));
    setBackground(ui::BuiltinPicture(QStringLiteral("background")));

    auto* lblName = new QLabel(QStringLiteral("Card &name"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setStyleSheet(QString::fromLatin1(kHeading));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setAccessibleName(QStringLiteral("Card name"));
    txtName->setMaxLength(kMaxName);
    lblName->setBuddy(txtName);
    // editingFinished fires on Enter or when focus leaves the box. renameCard then decides whether
    // anything needs saving.
    connect(txtName, &QLineEdit::editingFinished, this, &frmCard::renameCard);

    auto* lblMatches = new QLabel(QStringLiteral("&Matches, in running order"), this);
    lblMatches->setObjectName(QStringLiteral("lblMatches"));
    lblMatches->setStyleSheet(QString::fromLatin1(kHeading));
    lstMatches = new QListWidget(this);
    lstMatches->setObjectName(QStringLiteral("lstMatches"));
    lstMatches->setAccessibleName(QStringLiteral("Matches"));
    lstMatches->setWordWrap(true);
    lblMatches->setBuddy(lstMatches);
    // The row number is ignored, because updateButtons reads the current row again itself.
    connect(lstMatches, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    // Activating a row edits it only when Edit is enabled, that is when the row is a waiting
    // match. Activating a match that has already run does nothing.
    connect(lstMatches, &QListWidget::itemActivated, this, [this] {
        if (cmdEdit->isEnabled())
            cmdEdit_Click();
    });

    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    lblResult->setStyleSheet(QStringLiteral("color: #ffffff; font-size: 10pt; font-weight: bold;"));
    // news_ receives the same result lines as lblResult, through tell().
    news_ = new ui::ReaderNews(this);

    cmdAdd = makeButton(this, "cmdAdd", QStringLiteral("&Add Match"));
    // Add has no click handler of its own. Pressing it opens this menu, and the menu's two actions
    // choose singles or tag.
    mnuAdd = new QMenu(cmdAdd);
    mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
    QAction* singles = mnuAdd->addAction(QStringLiteral("&Singles Match"));
    singles->setObjectName(QStringLiteral("mnuAddSingles"));
    QAction* tag = mnuAdd->addAction(QStringLiteral("&Tag Team Match"));
    tag->setObjectName(QStringLiteral("mnuAddTag"));
    cmdAdd->setMenu(mnuAdd);
    connect(singles, &QAction::triggered, this, [this] { addMatch(false); });
    connect(tag, &QAction::triggered, this, [this] { addMatch(true); });
    cmdEdit = makeButton(this, "cmdEdit", QStringLiteral("&Edit"));
    cmdRemove = makeButton(this, "cmdRemove", QStringLiteral("&Remove"));
    cmdUp = makeButton(this, "cmdUp", QStringLiteral("Move &Up"));
    cmdDown = makeButton(this, "cmdDown", QStringLiteral("Move &Down"));
    cmdPlay = makeButton(this, "cmdPlay", QStringLiteral("&Play"));
    cmdSimulate = makeButton(this, "cmdSimulate", QStringLiteral("&Simulate"));
    cmdSimulateRest = makeButton(this, "cmdSimulateRest", QStringLiteral("Simulate the Res&t"));
    cmdResults = makeButton(this, "cmdResults", QStringLiteral("Resu&lts"));
    cmdBack = makeButton(this, "cmdBack", QStringLiteral("Back"));
    cmdPlay->setToolTip(QStringLiteral("Play the next match on the match screen"));
    cmdSimulate->setToolTip(QStringLiteral("Run the next match to its end at once"));
    cmdSimulateRest->setToolTip(QStringLiteral("Run every match still waiting at once"));
    connect(cmdEdit, &QPushButton::clicked, this, &frmCard::cmdEdit_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmCard::cmdRemove_Click);
    connect(cmdUp, &QPushButton::clicked, this, [this] { move(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { move(+1); });
    connect(cmdPlay, &QPushButton::clicked, this, &frmCard::cmdPlay_Click);
    connect(cmdSimulate, &QPushButton::clicked, this, &frmCard::cmdSimulate_Click);
    connect(cmdSimulateRest, &QPushButton::clicked, this, &frmCard::cmdSimulateRest_Click);
    connect(cmdResults, &QPushButton::clicked, this, &frmCard::cmdResults_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmCard::cmdBack_Click);

    // Grid rows: 0 holds the name across both columns, 1 the list heading, 2 the list with the
    // side buttons, 3 the result line and 4 the run buttons. Row 2 takes all the extra height.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setHorizontalSpacing(12);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(lblName);
    nameRow->addWidget(txtName, 1);
    layout->addLayout(nameRow, 0, 0, 1, 2);
    layout->addWidget(lblMatches, 1, 0);
    layout->addWidget(lstMatches, 2, 0);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdRemove, cmdUp, cmdDown}) {
        b->setMinimumWidth(150);
        side->addWidget(b);
    }
    side->addStretch(1);
    layout->addLayout(side, 2, 1);
    layout->addWidget(lblResult, 3, 0, 1, 2);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {cmdPlay, cmdSimulate, cmdSimulateRest, cmdResults, cmdBack})
        bottom->addWidget(b);
    layout->addLayout(bottom, 4, 0, 1, 2);
    layout->setRowStretch(2, 1);

    // Tab order differs from the layout: after the list come the run buttons, then the editing
    // buttons, and Back comes last.
    setTabOrder(txtName, lstMatches);
    setTabOrder(lstMatches, cmdPlay);
    setTabOrder(cmdPlay, cmdSimulate);
    setTabOrder(cmdSimulate, cmdSimulateRest);
    setTabOrder(cmdSimulateRest, cmdResults);
    setTabOrder(cmdResults, cmdAdd);
    setTabOrder(cmdAdd, cmdEdit);
    setTabOrder(cmdEdit, cmdRemove);
    setTabOrder(cmdRemove, cmdUp);
    setTabOrder(cmdUp, cmdDown);
    setTabOrder(cmdDown, cmdBack);
}

bool frmCard::Form_Load() {
    // Back from the set-up or match screen: the card's errand is over.
    cardscreens::endErrand(session_);
    // Resetting first means a session cardId of 0 leaves an empty card with id 0, which is what
    // the "New Card" title and the focus choice below test.
    card_ = {};
    if (session_.cardId != 0) {
        try {
            card_ = cards::loadCard(session_.db(), session_.cardId);
        } catch (const std::exception& error) {
            // On failure the screen is never shown. openCardScreen deletes it and builds the main
            // menu instead.
            session_.dialogs().notice(nullptr, QString::fromUtf8(error.what()));
            return false;
        }
    }
    txtName->setText(qs(card_.name));
    setWindowTitle(card_.id == 0 ? QStringLiteral("Slamvale: New Card")
                                 : QStringLiteral("Slamvale: Card - ") + qs(card_.name));
    // Selects the first waiting match. When every match has run, fillList clamps the row to the
    // last one.
    fillList(int(card_.nextMatch()));
    // A new card must be named before a match can be booked (addMatch checks the name for id 0),
    // so the name box gets focus first.
    if (card_.id == 0)
        txtName->setFocus();
    else
        lstMatches->setFocus();
    return true;
}

// Rebuilds every row from card_ and clamps keepRow into range: with 3 rows, keepRow 5 becomes row
// 2, and with no rows nothing is selected. updateButtons runs at the end so the buttons follow the
// new card even when the current row number stays the same.
void frmCard::fillList(int keepRow) {
    lstMatches->clear();
    store::Database& db = session_.db();
    for (std::size_t i = 0; i < card_.matches.size(); ++i)
        lstMatches->addItem(cardscreens::matchLine(db, card_.matches[i], i));
    if (lstMatches->count() > 0)
        lstMatches->setCurrentRow(std::clamp(keepRow, 0, lstMatches->count() - 1));
    updateButtons();
}

// Returns the current row only when it is a match still waiting, and -1 otherwise. The size check
// also covers a list and card_ that are out of step.
int frmCard::selectedWaiting() const {
    const int row = lstMatches->currentRow();
    if (row < 0 || std::size_t(row) >= card_.matches.size() ||
        card_.matches[std::size_t(row)].state != cards::MatchState::Waiting)
        return -1;
    return row;
}

// For example, with 3 matches where match 0 has run and row 1 is selected: Edit, Remove and Down
// are enabled, Up is not (row 0 has run), and Play is the default button.
void frmCard::updateButtons() {
    const int row = selectedWaiting();
    const std::size_t next = card_.nextMatch();
    // nextMatch() is taken as "nothing waiting" whenever it is not a valid index.
    const bool waiting = next < card_.matches.size();
    const int count = int(card_.matches.size());
    cmdAdd->setEnabled(count < kMaxMatches);
    cmdEdit->setEnabled(row >= 0);
    // A card keeps at least one match: an unwanted card is deleted from the list of cards.
    cmdRemove->setEnabled(row >= 0 && count > 1);
    // Matches already run keep their places ahead of those still waiting.
    cmdUp->setEnabled(row > 0 &&
                      card_.matches[std::size_t(row - 1)].state == cards::MatchState::Waiting);
    cmdDown->setEnabled(row >= 0 && row + 1 < count);
    cmdPlay->setEnabled(waiting);
    cmdSimulate->setEnabled(waiting);
    cmdSimulateRest->setEnabled(waiting);
    cmdResults->setEnabled(count > 0);
    // With nothing left to run, Enter leads back; else it plays the next match.
    cmdPlay->setDefault(waiting);
    // A card without a match yet: Enter, from the name box too, opens Add Match's menu.
    cmdAdd->setDefault(count == 0);
    // The three defaults never overlap. An empty card makes Add the default, a card with a waiting
    // match makes Play the default, and a fully run card makes Back the default.
    cmdBack->setDefault(!waiting && count > 0);
}

// The name is trimmed, then compared case-insensitively with every other card's name, skipping
// this card's own id. So "spring brawl" clashes with an existing "Spring Brawl".
QString frmCard::checkedName() {
    const QString name = txtName->text().trimmed();
    if (name.isEmpty()) {
        session_.dialogs().notice(this, QStringLiteral("Please give the card a name."));
        txtName->setFocus();
        return {};
    }
    try {
        for (const cards::CardSummary& other : cards::listCards(session_.db()))
            if (other.id != card_.id &&
                qs(other.name).compare(name, Qt::CaseInsensitive) == 0) {
                session_.dialogs().notice(
                    this, QStringLiteral("There is already a card named \"%1\". Please choose "
                                         "another name.")
                              .arg(name));
                txtName->setFocus();
                return {};
            }
    } catch (const std::exception&) {
        // The store has the last word when the card is saved.
    }
    return name;
}

// Saves the whole card_ and records its id in session_.cardId, so a later Form_Load reads this
// card. On failure the player is told and card_ is reloaded when the card has an id. If that
// reload also fails, card_ keeps the unsaved edit.
bool frmCard::saveOrTell() {
    try {
        cards::saveCard(session_.db(), card_);
        session_.cardId = card_.id;
        return true;
    } catch (const std::exception& error) {
        session_.dialogs().notice(this, QString::fromUtf8(error.what()));
        // What the store holds is what the screen shows.
        if (card_.id != 0) {
            try {
                card_ = cards::loadCard(session_.db(), card_.id);
            } catch (const std::exception&) {
            }
        }
        return false;
    }
}

// Runs on editingFinished and from Back. A new card (id 0) is skipped, because its name goes to
// bookCardMatch with its first match. An unchanged name is also skipped. An unfit name puts the
// stored name back in the box, and a failed save restores the previous name.
void frmCard::renameCard() {
    if (card_.id == 0 || handingOver() || txtName->text().trimmed() == qs(card_.name))
        return;
    const QString name = checkedName();
    if (name.isEmpty()) {
        txtName->setText(qs(card_.name));
        return;
    }
    const std::string before = card_.name;
    card_.name = name.toStdString();
    if (!saveOrTell())
        card_.name = before;
    txtName->setText(qs(card_.name));
    setWindowTitle(QStringLiteral("Slamvale: Card - ") + qs(card_.name));
}

// A new card's name is checked here because bookCardMatch makes the card under that name. An
// existing card passes its stored name unchanged.
void frmCard::addMatch(bool tag) {
    if (handingOver() || int(card_.matches.size()) >= kMaxMatches)
        return;
    const QString name = card_.id == 0 ? checkedName() : qs(card_.name);
    if (name.isEmpty())
        return;
    cardscreens::bookCardMatch(session_, this, card_.id, name, tag);
}

void frmCard::cmdEdit_Click() {
    const int row = selectedWaiting();
    if (row < 0 || handingOver())
        return;
    // The selected row goes in as editIndex, so the set-up screen changes that match instead of
    // adding one.
    cardscreens::bookCardMatch(session_, this, card_.id, qs(card_.name), false, row);
}

// Requires a waiting row and at least two matches, the same test updateButtons uses for Remove.
void frmCard::cmdRemove_Click() {
    const int row = selectedWaiting();
    if (row < 0 || card_.matches.size() < 2)
        return;
    // The question is modal, so the screen is checked again after it returns before card_ is
    // touched.
    QPointer<frmCard> self(this);
    const bool remove = session_.dialogs().riskyQuestion(
        this, QStringLiteral("Do you want to remove match %1 from the card?").arg(row + 1));
    if (!self || !remove)
        return;
    card_.matches.erase(card_.matches.begin() + row);
    saveOrTell();
    // Keeps the same position, which now shows the following match. It is clamped when the last
    // row was removed.
    fillList(row);
}

// Swaps only with a neighbouring waiting match, so matches that have run stay ahead. For example,
// row 2 with step -1 moves to row 1 only if match 1 is still waiting.
void frmCard::move(int step) {
    const int row = selectedWaiting();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= int(card_.matches.size()) ||
        card_.matches[std::size_t(to)].state != cards::MatchState::Waiting)
        return;
    std::swap(card_.matches[std::size_t(row)], card_.matches[std::size_t(to)]);
    // The selection follows the match to its new row only if the save worked. Otherwise card_ was
    // reloaded and the selection stays put.
    fillList(saveOrTell() ? to : row);
    lstMatches->setFocus();
}

// Always plays the next waiting match, not the selected row. The match screen is told to lead back
// to this screen (ScreenId::Card).
void frmCard::cmdPlay_Click() {
    if (handingOver())
        return;
    const std::size_t next = card_.nextMatch();
    if (next >= card_.matches.size())
        return;
    if (!cardscreens::playCardMatch(session_, this, card_, next, ScreenId::Card)) {
        // It could not be played (a row gone): the card shows what it holds now.
        try {
            card_ = cards::loadCard(session_.db(), card_.id);
        } catch (const std::exception&) {
        }
        fillList(int(card_.nextMatch()));
    }
}

// Uses the session's own rng when one is set, and gameRng() otherwise. The returned match replaces
// the entry in card_, and its line goes to lblResult and news_. Returns false when nothing waits
// or the run fails, which is what ends the loop in cmdSimulateRest_Click.
bool frmCard::simulateNext() {
    const std::size_t next = card_.nextMatch();
    if (next >= card_.matches.size())
        return false;
    try {
        Rng& rng = session_.rng ? *session_.rng : gameRng();
        card_.matches[next] =
            cards::simulateMatch(session_.db(), card_, next, rng, cardscreens::runPlace(session_));
    } catch (const std::exception& error) {
        session_.dialogs().notice(this, QString::fromUtf8(error.what()));
        return false;
    }
    const QString line = cardscreens::matchLine(session_.db(), card_.matches[next], next);
    lblResult->setText(line);
    news_->tell(line);
    return true;
}

void frmCard::cmdSimulate_Click() {
    if (handingOver())
        return;
    simulateNext();
    // Refilling selects the new next waiting match.
    fillList(int(card_.nextMatch()));
}

// Runs matches until none waits or one fails. When more than one ran, a summary replaces the last
// match's line. With a single run, that match's own line stays.
void frmCard::cmdSimulateRest_Click() {
    if (handingOver())
        return;
    int run = 0;
    while (simulateNext())
        ++run;
    fillList(int(card_.nextMatch()));
    if (run > 1) {
        const QString line = QStringLiteral("%1 matches simulated; the card is complete.").arg(run);
        lblResult->setText(line);
        news_->tell(line);
    }
}

void frmCard::cmdResults_Click() {
    if (card_.matches.empty())
        return;
    // frmCardResults takes its card by value, so the results window keeps its own copy of card_.
    openCardResults(session_, this, card_);
}

void frmCard::cmdBack_Click() {
    if (handingOver())
        return;
    // A name typed but not yet confirmed is kept as well.
    renameCard();
    showScreen(session_, ScreenId::MainMenu, this);
}

// Always returns a screen for the caller to show. When loading fails, the card screen is deleted
// here, before anything else can see it.
QWidget* openCardScreen(Session& session) {
    auto* screen = new frmCard(session);
    if (!screen->Form_Load()) {
        delete screen;
        // The way on is still a screen: the main menu.
        return buildScreen(session, ScreenId::MainMenu);
    }
    return screen;
}

} // namespace slamvale
