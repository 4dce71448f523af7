#pragma once

// What lives for the whole run of the game: the one store connection, the
// victory conditions, the match set-up record and the editors' hand-over
// values. Nothing here is ever saved.

#include "engine/MatchState.h"
#include "engine/Rng.h"
#include "session/MatchRecorder.h"
#include "store/Database.h"
#include "store/GameOptions.h"
#include "ui/Speaker.h"

#include <QObject>
#include <QString>
#include <Qt>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QWidget;

namespace slamvale {

namespace ui {
class Dialogs;
}

// The full-size screens of the game. A screen opens another only through the
// registry (session/ScreenRegistry.h), never by including its header.
enum class ScreenId {
    MainMenu,
    Select, // the match set-up screen
    Match,  // the match screen, opened by the set-up screen
    History,
    Records,
    Logs,
    WrestlerEdit,
    BeltEdit,
    AnnouncerEdit,
    Card,           // a card of matches: booked, run, resumed
    Cards,          // the saved cards, to resume or delete
    TournamentSetup,
    Tournament,     // a tournament's bracket and its round now running
    Tournaments,    // the saved tournaments, to resume or abandon
};

// A match the card screens send through the set-up and match screens: set
// while a card (or a tournament's round) is booked or run, empty for a
// single match. The set-up and match screens know no card; they only follow this.
struct CardErrand {
    // Booking: "Start Match" reads "Add to Card" and, once every check has
    // passed, hands the screen here (the picks are in the session's set-up
    // and rules) instead of starting a match.
    std::function<void(QWidget& setupScreen)> addToCard;
    // Editing: the picks the set-up screen starts from.
    std::optional<MatchSetup> startFrom;
    // Running: the match screen records the result of this set-up through
    // `record` (the card keeps its result and log with it), which returns the
    // title decision to show; the decision asks for no log.
    std::uint32_t setup = 0;
    std::function<TitleDecision(const MatchResult& result, const std::string& commentary,
                                std::uint64_t rosterRead)>
        record;
    // Where the set-up screen's Back, Quit Match and the decision lead.
    ScreenId returnTo = ScreenId::MainMenu;
    // The player's own rules for single matches, given back when the errand ends.
    VictoryRules playerRules;
};

class Session;

// Builds a screen and runs its loading step. Returns the loaded screen, or
// null when loading decided there is nothing to show.
using ScreenFactory = std::function<QWidget*(Session&)>;

class Session {
public:
    Session(QString programDir, ui::Dialogs& dialogs);

    const QString& programDir() const { return programDir_; }
    ui::Dialogs& dialogs() const { return dialogs_; }

    // The store connection, opened by the first main-menu load of the run.
    std::optional<store::Database> DbConnection;
    store::Database& db();
    // What notices another program's changes to the store (RosterViews.h);
    // it goes with the session.
    std::unique_ptr<QObject> outsideChangeWatch;

    VictoryRules rules;
    MatchSetup setup;
    // Which set-up the record holds: the set-up screen opens a new one with
    // the recorder each time it loads, and a match records its result under it.
    std::uint32_t setupNumber = 0;
    MatchRecorder recorder;
    // The card screens' errand, if any (see CardErrand), and the card or
    // tournament they show (0: a new card, or none).
    std::optional<CardErrand> cardErrand;
    std::int64_t cardId = 0;
    std::int64_t tournamentId = 0;

    // The game's one random generator, seeded once at start-up.
    Rng* rng = nullptr;
    // The time for the few rules that look at it (a key that comes too soon
    // after a window appears); tests set their own.
    std::function<std::chrono::steady_clock::time_point()> clock =
        &std::chrono::steady_clock::now;

    // Hand-over values between the editors and their subordinate windows.
    std::int16_t MoveSlotIndex = 0;
    std::int16_t HistoryEntryId = 0;
    std::int16_t CurrentBeltId = 0;

    // The screen registry, filled at start-up; a menu button whose screen is
    // missing stays disabled.
    std::map<ScreenId, ScreenFactory> screens;

    // Set while the run's first main menu is up and the store is not open yet:
    // the game opens it just after that menu's first paint, so the menu comes
    // up without waiting for the key derivation. Whatever needs the store
    // sooner calls this to finish the opening at once.
    std::function<void()> finishOpening;

    // The main-menu button that opened the screen now up: the focus goes back
    // to it on the way back to the menu. Empty: the first button.
    QString menuOpener;

    // Key presses on the main menu go here (the unlockable wrestlers), with
    // the menu they were pressed on and the brand an unlocked wrestler joins.
    std::function<void(QWidget& menu, std::int16_t lowestBrandId, int key,
                       Qt::KeyboardModifiers modifiers)>
        unlockCode;

    // The player's options from slamvale.ini, read at start-up.
    store::GameOptions options;
    // Writes them to slamvale.ini; a failure is told over `over`. Returns
    // whether they were written.
    bool saveOptions(QWidget* over);

    // Reads the commentary aloud. Made on first use with the system's engine
    // unless a test has put its own in.
    ui::Speaker& speaker();
    void setSpeaker(std::unique_ptr<ui::Speaker> speaker) { speaker_ = std::move(speaker); }
    bool hasSpeaker() const { return speaker_ != nullptr; }

    // Opens the window that shares the roster over `menu`; with `restore` it
    // goes straight on to putting a backup back. Set at start-up.
    std::function<void(QWidget& menu, bool restore)> openRosterWindow;
    // Whether the program folder holds a backup that could stand in for a
    // roster that is not there. Set at start-up; empty means none.
    std::function<bool()> hasBackupToRestore;

    // Ends the program. The game quits; tests record the call.
    std::function<void()> endProgram;
    bool endRequested() const { return endRequested_; }
    void requestEnd();

private:
    QString programDir_;
    ui::Dialogs& dialogs_;
    std::unique_ptr<ui::Speaker> speaker_;
    bool endRequested_ = false;
};

} // namespace slamvale
