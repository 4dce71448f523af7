/*
 * Shows one tournament from the store: its bracket as a picture and as text lines, the round now
 * running as a list of its matches, and buttons to play, simulate, save or abandon it. Form_Load
 * calls reload to read the bracket and the current round card into bracket_ and round_, and then
 * show to draw them. Each button that changes the store ends with the same reload-then-show pair,
 * so the screen is redrawn from the store rather than patched. The tournament is the one
 * session_.tournamentId names, and abandoning it sets that id back to 0.
 */
#include "screens/cards/frmTournament.h"

#include "screens/cards/BracketPicture.h"
#include "screens/cards/CardScreens.h"
#include "session/ScreenRegistry.h"
#include "session/Session.h"
#include "ui/Accessibility.h"
#include "ui/Dialogs.h"

#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace slamvale {

using cardscreens::qs;

namespace {

// The accessible name is the caption without its access-key marker and trailing dots, so "Save
// Pi&cture..." is read as "Save Picture".
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(
        QString(caption).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    return button;
}

const char* const kHeading = "color: #d9b45a; font-size: 10pt; font-weight: bold;";

// Counts how often the entrant count halves before reaching 1: 8 goes 8, 4, 2, 1, so 3 rounds, and
// 16 gives 4. Sizes below 2 count as 2 and give 1 round, and integer division makes 6 give 2.
int roundsOf(int size) {
    int rounds = 0;
    for (int n = std::max(size, 2); n > 1; n /= 2)
        ++rounds;
    return rounds;
}

} // namespace

// Brackets of 16 entrants or more get the larger canvas; 4 and 8 use 1600 by 1000.
QSize savedBracketSize(const cards::Bracket& bracket) {
    return bracket.size >= 16 ? QSize(2000, 1500) : QSize(1600, 1000);
}

frmTournament::frmTournament(Session& session)
    : ui::Screen(QStringLiteral("Slamvale: Tournament"), 13500, 9900), session_(session) {
    setObjectName(QStringLiteral("frmTournament"));
    setBackground(ui::BuiltinPicture(QStringLiteral("background")));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setStyleSheet(QStringLiteral("color: #d9b45a; font-size: 13pt; font-weight: bold;"));
    picBracket = new BracketView(this);
    lblRound = new QLabel(this);
    lblRound->setObjectName(QStringLiteral("lblRound"));
    lblRound->setStyleSheet(QString::fromLatin1(kHeading));
    lstRound = new QListWidget(this);
    lstRound->setObjectName(QStringLiteral("lstRound"));
    lstRound->setAccessibleName(QStringLiteral("This round"));
    lstRound->setWordWrap(true);
    lblRound->setBuddy(lstRound);
    auto* lblBracket = new QLabel(QStringLiteral("The &bracket, line by line"), this);
    lblBracket->setObjectName(QStringLiteral("lblBracket"));
    lblBracket->setStyleSheet(QString::fromLatin1(kHeading));
    lstBracket = new QListWidget(this);
    lstBracket->setObjectName(QStringLiteral("lstBracket"));
    lstBracket->setAccessibleName(QStringLiteral("Bracket"));
    lstBracket->setWordWrap(true);
    lblBracket->setBuddy(lstBracket);
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    lblResult->setStyleSheet(QStringLiteral("color: #ffffff; font-size: 10pt; font-weight: bold;"));
    news_ = new ui::ReaderNews(this);

    cmdPlay = makeButton(this, "cmdPlay", QStringLiteral("&Play"));
    cmdSimulate = makeButton(this, "cmdSimulate", QStringLiteral("&Simulate"));
    cmdSimulateRound = makeButton(this, "cmdSimulateRound", QStringLiteral("Simulate the &Round"));
    cmdSavePicture = makeButton(this, "cmdSavePicture", QStringLiteral("Save Pi&cture..."));
    cmdSaveHtml = makeButton(this, "cmdSaveHtml", QStringLiteral("Save &Web Page..."));
    cmdAbandon = makeButton(this, "cmdAbandon", QStringLiteral("&Abandon..."));
    cmdBack = makeButton(this, "cmdBack", QStringLiteral("Back"));
    cmdPlay->setToolTip(QStringLiteral("Play the next match of this round on the match screen"));
    cmdSimulate->setToolTip(QStringLiteral("Run the next match of this round to its end at once"));
    cmdSimulateRound->setToolTip(QStringLiteral("Run every match of this round still waiting"));
    connect(cmdPlay, &QPushButton::clicked, this, &frmTournament::cmdPlay_Click);
    connect(cmdSimulate, &QPushButton::clicked, this, &frmTournament::cmdSimulate_Click);
    connect(cmdSimulateRound, &QPushButton::clicked, this, &frmTournament::cmdSimulateRound_Click);
    connect(cmdSavePicture, &QPushButton::clicked, this, &frmTournament::cmdSavePicture_Click);
    connect(cmdSaveHtml, &QPushButton::clicked, this, &frmTournament::cmdSaveHtml_Click);
    connect(cmdAbandon, &QPushButton::clicked, this, &frmTournament::cmdAbandon_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmTournament::cmdBack_Click);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->addWidget(lblTitle, 0, 0, 1, 2);
    layout->addWidget(picBracket, 1, 0, 1, 2);
    layout->addWidget(lblRound, 2, 0);
    layout->addWidget(lblBracket, 2, 1);
    layout->addWidget(lstRound, 3, 0);
    layout->addWidget(lstBracket, 3, 1);
    layout->addWidget(lblResult, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdPlay, cmdSimulate, cmdSimulateRound, cmdSavePicture, cmdSaveHtml,
                           cmdAbandon, cmdBack})
        buttons->addWidget(b);
    layout->addLayout(buttons, 5, 0, 1, 2);
    // Row 1 holds the bracket picture and row 3 the two lists; the picture gets three parts of any
    // spare height for each part the lists get.
    layout->setRowStretch(1, 3);
    layout->setRowStretch(3, 1);

    QWidget* order[] = {lstRound,       lstBracket,  cmdPlay,    cmdSimulate, cmdSimulateRound,
                        cmdSavePicture, cmdSaveHtml, cmdAbandon, cmdBack};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

bool frmTournament::Form_Load() {
    cardscreens::endErrand(session_);
    // reload has already told the player why it failed; returning false lets openTournamentScreen
    // delete this screen and open the main menu instead.
    if (!reload())
        return false;
    show();
    lstRound->setFocus();
    return true;
}

bool frmTournament::reload() {
    store::Database& db = session_.db();
    try {
        bracket_ = cards::loadBracket(db, session_.tournamentId);
        // round_ is emptied first, so a bracket whose currentCardId is 0 shows no stale matches.
        round_ = {};
        if (bracket_.currentCardId != 0) {
            round_ = cards::loadCard(db, bracket_.currentCardId);
            if (round_.nextMatch() >= round_.matches.size()) {
                // A round finished but not moved on (the game stopped between the two).
                bracket_ = cards::advance(db, session_.tournamentId, cardscreens::runPlace(session_));
                round_ = bracket_.currentCardId != 0 ? cards::loadCard(db, bracket_.currentCardId)
                                                     : cards::Card{};
            }
        }
    } catch (const std::exception& error) {
        // The notice has this screen as its parent only once the screen is visible; during
        // Form_Load it is not shown yet.
        session_.dialogs().notice(isVisible() ? this : nullptr, QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

void frmTournament::show() {
    QString title = qs(bracket_.name);
    if (!bracket_.beltName.empty())
        title += QStringLiteral(", for the ") + qs(bracket_.beltName) +
                 QStringLiteral(" Championship");
    lblTitle->setText(title);
    setWindowTitle(QStringLiteral("Slamvale: Tournament - ") + qs(bracket_.name));
    picBracket->setBracket(bracket_);

    // The bracket list is refilled on every show, so the selected row is kept and clamped to the
    // new count: row 7 of a list now 5 long becomes row 4, and no selection (-1) becomes row 0.
    const int keep = std::max(0, lstBracket->currentRow());
    lstBracket->clear();
    for (const std::string& line : cards::bracketLines(bracket_))
        lstBracket->addItem(qs(line));
    if (lstBracket->count() > 0)
        lstBracket->setCurrentRow(std::min(keep, lstBracket->count() - 1));

    lstRound->clear();
    const bool running = bracket_.currentCardId != 0 && !round_.matches.empty();
    if (running) {
        // Finds the first round holding a match with no winner that is still Waiting. Setting r to
        // the last index and breaking leaves both loops, because the outer ++r then ends it. With
        // no such match, round 0's name is used.
        int roundIndex = 0;
        for (std::size_t r = 0; r < bracket_.rounds.size(); ++r)
            for (const cards::BracketMatch& m : bracket_.rounds[r])
                if (m.winner < 0 && m.state == cards::MatchState::Waiting) {
                    roundIndex = int(r);
                    r = bracket_.rounds.size() - 1;
                    break;
                }
        lblRound->setText(QStringLiteral("This round: ") +
                          qs(cards::roundName(roundIndex, roundsOf(bracket_.size))));
        store::Database& db = session_.db();
        for (std::size_t i = 0; i < round_.matches.size(); ++i)
            lstRound->addItem(cardscreens::matchLine(db, round_.matches[i], i));
        // running guarantees at least one match; once every match is done nextMatch reaches the
        // match count, so the selection is clamped to the last match.
        lstRound->setCurrentRow(int(std::min(round_.nextMatch(), round_.matches.size() - 1)));
    } else {
        lblRound->setText(QStringLiteral("This round"));
        lstRound->addItem(bracket_.champion
                              ? QStringLiteral("The tournament is over: %1 won it.")
                                    .arg(qs(bracket_.champion->name))
                              : QStringLiteral("No round is running."));
        lstRound->setCurrentRow(0);
    }
    // The three match buttons work only while a match of the running round waits; Enter then
    // presses Play, and otherwise Back.
    const bool waiting = running && round_.nextMatch() < round_.matches.size();
    cmdPlay->setEnabled(waiting);
    cmdSimulate->setEnabled(waiting);
    cmdSimulateRound->setEnabled(waiting);
    cmdPlay->setDefault(waiting);
    cmdBack->setDefault(!waiting);
    // Without a champion lblResult is left as it is, so the line from the last simulated match
    // stays on screen.
    if (bracket_.champion) {
        QString line = QStringLiteral("Champion: ") + qs(bracket_.champion->name);
        if (!bracket_.beltName.empty())
            line += QStringLiteral(", the new holder of the ") + qs(bracket_.beltName) +
                    QStringLiteral(" Championship");
        lblResult->setText(line);
    }
}

void frmTournament::tell(const QString& line) {
    lblResult->setText(line);
    news_->tell(line);
}

void frmTournament::cmdPlay_Click() {
    if (handingOver() || bracket_.currentCardId == 0)
        return;
    const std::size_t next = round_.nextMatch();
    if (next >= round_.matches.size())
        return;
    // When playCardMatch returns false this screen stays, and it is redrawn from the store.
    if (!cardscreens::playCardMatch(session_, this, round_, next, ScreenId::Tournament,
                                    bracket_.tournamentId)) {
        if (reload())
            show();
    }
}

bool frmTournament::simulateNext() {
    const std::size_t next = round_.nextMatch();
    if (bracket_.currentCardId == 0 || next >= round_.matches.size())
        return false;
    QString line;
    try {
        Rng& rng = session_.rng ? *session_.rng : gameRng();
        store::Database& db = session_.db();
        const cards::CardMatch done =
            cards::simulateMatch(db, round_, next, rng, cardscreens::runPlace(session_));
        // The simulated match is written into round_, so its line is built from the result and
        // round_ holds it for the next call.
        round_.matches[next] = done;
        line = cardscreens::matchLine(db, done, next);
        // advance runs after each match, but its returned bracket is not kept here; the callers
        // reload to see the tournament moved on.
        cards::advance(db, bracket_.tournamentId, cardscreens::runPlace(session_));
    } catch (const std::exception& error) {
        // Returning false also ends the loop in cmdSimulateRound_Click, and tell is skipped.
        session_.dialogs().notice(this, QString::fromUtf8(error.what()));
        return false;
    }
    tell(line);
    return true;
}

void frmTournament::cmdSimulate_Click() {
    if (handingOver())
        return;
    // Whether the match ran or not, the screen is reread and redrawn.
    simulateNext();
    if (reload())
        show();
}

void frmTournament::cmdSimulateRound_Click() {
    if (handingOver())
        return;
    // card remembers the round being run. Each pass runs one match, and the loop ends when
    // simulateNext returns false, once round_ has no waiting match or a step throws.
    const std::int64_t card = bracket_.currentCardId;
    while (bracket_.currentCardId == card && simulateNext()) {
    }
    if (reload())
        show();
}

void frmTournament::cmdSavePicture_Click() {
    const QImage image = bracketImage(bracket_, savedBracketSize(bracket_));
    QByteArray png;
    // The picture is encoded as PNG into the byte array png in memory, which saveDocument receives
    // along with the filter, in "description|pattern" form, and a suggested file name.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    cardscreens::saveDocument(session_, this, QStringLiteral("Save the Bracket as a Picture"),
                              QStringLiteral("PNG Pictures (*.png)|*.png"),
                              cardscreens::fileNameFor(qs(bracket_.name) +
                                                       QStringLiteral(" bracket.png")),
                              png);
}

void frmTournament::cmdSaveHtml_Click() {
    // The HTML text from bracketHtml is converted to bytes and saved the same way as the picture.
    cardscreens::saveDocument(session_, this, QStringLiteral("Save the Bracket as a Web Page"),
                              QStringLiteral("Web Pages (*.html)|*.html"),
                              cardscreens::fileNameFor(qs(bracket_.name) +
                                                       QStringLiteral(" bracket.html")),
                              QByteArray::fromStdString(cards::bracketHtml(bracket_)));
}

void frmTournament::cmdAbandon_Click() {
    if (handingOver())
        return;
    // The question is modal, so self tracks whether this screen still exists when it returns.
    // After that, the code also checks that the answer was yes and that no hand-over began
    // meanwhile.
    QPointer<frmTournament> self(this);
    const bool yes = session_.dialogs().riskyQuestion(
        this, QStringLiteral("Are you sure that you want to abandon the tournament \"%1\"? Its "
                             "bracket is deleted; the records its matches wrote stay.")
                  .arg(qs(bracket_.name)));
    if (!self || !yes || handingOver())
        return;
    try {
        // If the delete throws, the player is told and the screen stays on this tournament.
        cards::deleteTournament(session_.db(), bracket_.tournamentId);
    } catch (const std::exception& error) {
        session_.dialogs().notice(this, QString::fromUtf8(error.what()));
        return;
    }
    // The session names no tournament once this one is deleted.
    session_.tournamentId = 0;
    showScreen(session_, ScreenId::MainMenu, this);
}

void frmTournament::cmdBack_Click() {
    if (handingOver())
        return;
    showScreen(session_, ScreenId::MainMenu, this);
}

QWidget* openTournamentScreen(Session& session) {
    auto* screen = new frmTournament(session);
    if (!screen->Form_Load()) {
        delete screen;
        return buildScreen(session, ScreenId::MainMenu);
    }
    return screen;
}

} // namespace slamvale
