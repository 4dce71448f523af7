/*
 * One screen class lists either cards or tournaments, chosen by Kind when it is built. Form_Load
 * fills the list and ids_ together, so row i always stands for ids_[i]. Open stores that id in the
 * session and shows the Card or Tournament screen. Delete removes the event through the store and
 * then calls Form_Load again. openCardList and openTournamentList each build the screen and load
 * it, and both always return it.
 */
#include "screens/cards/frmEventList.h"

#include "cards/Cards.h"
#include "cards/Tournament.h"
#include "screens/cards/CardScreens.h"
#include "session/ScreenRegistry.h"
#include "session/Session.h"
#include "ui/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace slamvale {

using cardscreens::qs;

// kind_ chooses the title, object name, captions and empty-list message here, and later which
// store calls Form_Load and cmdDelete_Click make.
frmEventList::frmEventList(Session& session, Kind kind)
    : ui::Screen(kind == Kind::Cards ? QStringLiteral("Slamvale: Cards")
                                     : QStringLiteral("Slamvale: Tournaments"),
                 11910, 8520),
      session_(session), kind_(kind) {
    setObjectName(kind == Kind::Cards ? QStringLiteral("frmCards")
                                      : QStringLiteral("frmTournaments"));
    setBackground(ui::BuiltinPicture(QStringLiteral("background")));
    const QString what = kind == Kind::Cards ? QStringLiteral("Cards") : QStringLiteral("Tournaments");

    // The leading "&" gives the heading a shortcut. Through setBuddy, pressing it moves focus to
    // the list.
    auto* heading = new QLabel(QStringLiteral("&") + what, this);
    heading->setObjectName(QStringLiteral("lblEvents"));
    heading->setStyleSheet(QStringLiteral("color: #d9b45a; font-size: 12pt; font-weight: bold;"));
    lstEvents = new QListWidget(this);
    lstEvents->setObjectName(QStringLiteral("lstEvents"));
    lstEvents->setAccessibleName(what);
    heading->setBuddy(lstEvents);
    // Shown only when Form_Load finds no events.
    lblEmpty = new QLabel(kind == Kind::Cards
                              ? QStringLiteral("No cards yet: Play, New Card books one.")
                              : QStringLiteral("No tournaments yet: Play, New Tournament starts one."),
                          this);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setStyleSheet(QStringLiteral("color: #ffffff; font-size: 10pt;"));

    cmdOpen = new QPushButton(QStringLiteral("&Open"), this);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->setAccessibleName(QStringLiteral("Open"));
    cmdOpen->setDefault(true);
    cmdDelete = new QPushButton(kind == Kind::Cards ? QStringLiteral("&Delete...")
                                                    : QStringLiteral("&Abandon..."),
                                this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdDelete->setAccessibleName(kind == Kind::Cards ? QStringLiteral("Delete")
                                                     : QStringLiteral("Abandon"));
    cmdBack = new QPushButton(QStringLiteral("Back"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->setAccessibleName(QStringLiteral("Back"));
    connect(cmdOpen, &QPushButton::clicked, this, &frmEventList::cmdOpen_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmEventList::cmdDelete_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmEventList::cmdBack_Click);
    // Activating a row (double-click or Enter) does the same as Open.
    connect(lstEvents, &QListWidget::itemActivated, this, &frmEventList::cmdOpen_Click);
    connect(lstEvents, &QListWidget::currentRowChanged, this, &frmEventList::updateButtons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(heading);
    layout->addWidget(lstEvents, 1);
    layout->addWidget(lblEmpty);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOpen);
    buttons->addWidget(cmdDelete);
    buttons->addStretch(1);
    buttons->addWidget(cmdBack);
    layout->addLayout(buttons);
}

void frmEventList::Form_Load() {
    // The rows and ids_ are cleared and filled in step. If the store fails partway, the rows read
    // so far still match their ids.
    lstEvents->clear();
    ids_.clear();
    try {
        if (kind_ == Kind::Cards) {
            for (const cards::CardSummary& c : cards::listCards(session_.db())) {
                if (c.tournamentId != 0)
                    continue; // a tournament's round is run from its tournament
                ids_.push_back(c.id);
                // A row reads like "Spring Brawl, made <created>: 2 of 5 matches run".
                // cmdDelete_Click reads the name back from the text before ", made ".
                lstEvents->addItem(QStringLiteral("%1, made %2: %3 of %4 matches run")
                                       .arg(qs(c.name), qs(c.created))
                                       .arg(c.done)
                                       .arg(c.matches));
            }
        } else {
            for (const auto& t : cards::listTournaments(session_.db())) {
                ids_.push_back(t.id);
                // The string pair fills %1 and %2, then each number or word fills the next number
                // in turn, for example "8 teams, 3 of 7 matches run".
                lstEvents->addItem(QStringLiteral("%1, made %2: %3 %4, %5 of %6 matches run")
                                       .arg(qs(t.name), qs(t.created))
                                       .arg(t.size)
                                       .arg(t.tag ? QStringLiteral("teams")
                                                  : QStringLiteral("wrestlers"))
                                       .arg(t.done)
                                       .arg(t.matches));
            }
        }
    } catch (const std::exception& error) {
        session_.dialogs().notice(nullptr, QString::fromUtf8(error.what()));
    }
    lblEmpty->setVisible(ids_.empty());
    if (!ids_.empty())
        lstEvents->setCurrentRow(0);
    updateButtons();
    lstEvents->setFocus();
}

void frmEventList::updateButtons() {
    // Checking ids_ as well means a row is never counted as chosen when no event was loaded.
    const bool chosen = lstEvents->currentRow() >= 0 && !ids_.empty();
    cmdOpen->setEnabled(chosen);
    cmdDelete->setEnabled(chosen);
}

void frmEventList::cmdOpen_Click() {
    const int row = lstEvents->currentRow();
    // Bounds are checked against ids_ rather than the list, since only ids_ holds the ids that
    // Open passes on.
    if (handingOver() || row < 0 || std::size_t(row) >= ids_.size())
        return;
    if (kind_ == Kind::Cards) {
        session_.cardId = ids_[std::size_t(row)];
        showScreen(session_, ScreenId::Card, this);
    } else {
        session_.tournamentId = ids_[std::size_t(row)];
        showScreen(session_, ScreenId::Tournament, this);
    }
}

void frmEventList::cmdDelete_Click() {
    const int row = lstEvents->currentRow();
    if (handingOver() || row < 0 || std::size_t(row) >= ids_.size())
        return;
    // The name in the question is the row text up to the first ", made ".
    const QString name = lstEvents->item(row)->text().section(QStringLiteral(", made "), 0, 0);
    const QString question =
        kind_ == Kind::Cards
            ? QStringLiteral("Are you sure that you want to delete the card \"%1\"? The records "
                             "its matches wrote stay.")
                  .arg(name)
            : QStringLiteral("Are you sure that you want to abandon the tournament \"%1\"? Its "
                             "bracket is deleted; the records its matches wrote stay.")
                  .arg(name);
    // The question is modal. self and handingOver() are checked again after it returns, because
    // the screen may be gone or leaving by then.
    QPointer<frmEventList> self(this);
    const bool yes = session_.dialogs().riskyQuestion(this, question);
    if (!self || !yes || handingOver())
        return;
    try {
        if (kind_ == Kind::Cards)
            cards::deleteCard(session_.db(), ids_[std::size_t(row)]);
        else
            cards::deleteTournament(session_.db(), ids_[std::size_t(row)]);
    } catch (const std::exception& error) {
        // Even after a failed delete, the list is reloaded so it shows what the store holds.
        session_.dialogs().notice(this, QString::fromUtf8(error.what()));
    }
    // Form_Load selects row 0, so the old position is restored afterwards, clamped. For example,
    // deleting row 3 of 4 leaves row 2 selected.
    Form_Load();
    if (lstEvents->count() > 0)
        lstEvents->setCurrentRow(std::min(row, lstEvents->count() - 1));
}

void frmEventList::cmdBack_Click() {
    if (handingOver())
        return;
    showScreen(session_, ScreenId::MainMenu, this);
}

// If loading fails the player is told, and the screen still opens with whatever rows were read.
QWidget* openCardList(Session& session) {
    auto* screen = new frmEventList(session, frmEventList::Kind::Cards);
    screen->Form_Load();
    return screen;
}

QWidget* openTournamentList(Session& session) {
    auto* screen = new frmEventList(session, frmEventList::Kind::Tournaments);
    screen->Form_Load();
    return screen;
}

} // namespace slamvale
