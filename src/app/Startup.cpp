#include "app/Startup.h"

#include "app/GameScreens.h"
#include "hidden/HiddenKeys.h"
#include "roster/Backups.h"
#include "roster/Import.h"
#include "screens/menu/frmEnter.h"
#include "screens/roster/frmRoster.h"
#include "session/RosterViews.h"
#include "session/Session.h"
#include "store/GameOptions.h"
#include "store/Queries.h"
#include "store/Settings.h"
#include "store/Startup.h"
#include "ui/Dialogs.h"
#include "ui/Pictures.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace slamvale {

namespace {

// If the first paint never comes (a minimised window), the checks still run.
constexpr int kLatestCheckMs = 1000;
// The window icon's size in pixels (drawn at build time).
constexpr int kIconSize = 64;

std::filesystem::path toPath(const QString& dir) {
    return std::filesystem::path(dir.toStdString());
}

// How to put a backup in place, added to the messages of a roster that does
// not open; nothing when there is no backup to offer.
std::string restoreHint(const std::filesystem::path& programDir, store::StoreErrorKind kind) {
    if (!roster::restoreRepairs(kind))
        return {};
    const auto backups = roster::backupFiles(programDir);
    if (backups.empty())
        return {};
    const std::string newest = backups.back().filename().string();
    return "\n\nBackups of your roster are kept in '" + roster::backupFolder(programDir).string() +
           "'. Put one in place with Restore a Backup in the Share the Roster window, or quit "
           "Slamvale and run:\n    slamvale-roster restore " +
           newest +
           "\n('slamvale-roster backups' lists them all.) A roster that does not open is kept "
           "beside it as data.mdb.broken-<time>, never removed.";
}

QString openingFailure(const Session& session, const store::StoreError& error) {
    return QString::fromStdString(error.what() +
                                  restoreHint(toPath(session.programDir()), error.kind()));
}

void finishFirstOpening(Session& session, frmEnter* menu, bool offerRepair = true);

// Tells the player the roster did not open and ends the game; when a backup
// can repair it, the Share the Roster window is offered first, and the game
// goes on with the backup the player puts in place there.
void rosterDidNotOpen(Session& session, frmEnter* menu, const store::StoreError& error,
                      bool offerRepair) {
    const QString told = openingFailure(session, error);
    if (!offerRepair || !menu || restoreHint(toPath(session.programDir()), error.kind()).empty()) {
        session.dialogs().notice(menu, told);
        session.requestEnd();
        return;
    }
    // The game lets go of the file, so that a restore may put it aside.
    session.DbConnection.reset();
    if (!session.dialogs().question(
            menu, told + QStringLiteral("\n\nOpen the Share the Roster window now to put a "
                                        "backup in place?"))) {
        session.requestEnd();
        return;
    }
    QPointer<frmEnter> guardedMenu(menu);
    frmRoster* window = openRosterWindowToRepair(session, menu, [&session, guardedMenu] {
        // The backup has been put in place: it opens as at the start.
        finishFirstOpening(session, guardedMenu, false);
    });
    // Closed with nothing put in place: there is no roster to play with.
    QObject::connect(window, &QObject::destroyed, menu, [&session] {
        if (!session.DbConnection && !session.endRequested())
            session.requestEnd();
    });
}

// What the store opening left for after the first paint: every page read and
// checked (until then the connection writes nothing), and rows the game cannot
// use named to the player, once per run.
void runDeferredStoreChecks(Session& session, QWidget* menu, bool offerRepair = true) {
    // A store already found wanting has been told once; the game is ending.
    if (!session.DbConnection || session.DbConnection->pagesChecked() || session.endRequested())
        return;
    try {
        session.DbConnection->checkPages();
    } catch (const store::StoreError& error) {
        rosterDidNotOpen(session, qobject_cast<frmEnter*>(menu), error, offerRepair);
        return;
    }
    try {
        const auto unusable = store::unusableRows(*session.DbConnection);
        if (!unusable.empty()) {
            QStringList lines;
            for (const std::string& line : unusable)
                lines << QString::fromStdString(line);
            session.dialogs().notice(menu, lines.join(QLatin1Char('\n')));
        }
    } catch (const store::StoreError&) {
        // Only a courtesy: every list already leaves such rows out.
    }
}

// What a run of the game or the roster tool that was killed half-way left in
// the program folder: an import's unpacked files (those of rows it committed
// go into place, the rest go), partial backups. Done once the roster has
// passed its check, as the roster tool does before its next import.
void finishInterruptedWork(Session& session, const std::filesystem::path& programDir) {
    if (!session.DbConnection || !session.DbConnection->pagesChecked() || session.endRequested())
        return;
    try {
        roster::finishInterruptedImports(*session.DbConnection, programDir);
        roster::removeLeftovers(programDir);
    } catch (const std::exception&) {
        // Left for the next start or the roster tool's next import: nothing
        // of the roster depends on them.
    }
}

// The roster is copied to backups/ just before the run's first write. A copy
// that cannot be made is told once, over whatever screen is up, and then the
// write, and the match, go on.
void backUpBeforeTheFirstWrite(Session& session, const std::filesystem::path& programDir,
                               const std::string& password) {
    roster::backUpBeforeFirstWrite(*session.DbConnection, password, programDir, roster::systemClock,
                                   [&session](const std::string& problem) {
                                       session.dialogs().notice(QApplication::activeWindow(),
                                                                QString::fromStdString(problem));
                                   });
}

// The main menu's Roster items open the window that shares and backs up the
// roster; "Restore a Backup..." goes straight on to choosing the backup.
void openRosterWindowFromTheMenu(Session& session) {
    session.openRosterWindow = [&session](QWidget& menu, bool restore) {
        openRosterWindow(session, &menu);
        auto* window = menu.findChild<frmRoster*>();
        if (restore && window && window->cmdRestore->isEnabled()) {
            // Once the window is up, as a press on its button would come.
            QPointer<QPushButton> button(window->cmdRestore);
            QTimer::singleShot(0, button, [button] {
                if (button && button->isEnabled())
                    button->click();
            });
        }
    };
}

// The player's options; a file that cannot be read is told when the store
// opens (it holds the password too), so the defaults stand in quietly here.
void readPlayerOptions(Session& session) {
    try {
        session.options = store::readOptions(toPath(session.programDir()));
    } catch (const std::exception&) {
        session.options = {};
    }
}

// Opens data.mdb once the first menu is up: the key derivation alone costs
// more than a bare window takes to appear, so the menu does not wait for it.
// The opening writes nothing until every page has been read and checked; a
// store that does not open, or fails the check, is reported by name over the
// menu and the game ends.
void finishFirstOpening(Session& session, frmEnter* menu, bool offerRepair) {
    session.finishOpening = nullptr;
    const auto programDir = toPath(session.programDir());
    try {
        const std::string password = store::databasePassword(programDir);
        session.DbConnection = store::openStore(programDir, password, store::PageCheck::Deferred);
        // A restore run from outside refuses while this mark stands.
        session.DbConnection->markInUse();
        watchForOutsideChanges(session, [] {
            // The main menu's brand for unlocked wrestlers.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* shown = dynamic_cast<frmEnter*>(window))
                    shown->readLowestBrandId();
            }
        });
        backUpBeforeTheFirstWrite(session, programDir, password);
    } catch (const store::StoreError& error) {
        session.DbConnection.reset();
        rosterDidNotOpen(session, menu, error, offerRepair);
        return;
    }
    session.rules = VictoryRules{1, 1, 1};
    if (menu)
        menu->readLowestBrandId();
    runDeferredStoreChecks(session, menu, offerRepair);
    finishInterruptedWork(session, programDir);
}

// Finishes the start once the menu has been painted.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* menu, Session& session) : QObject(menu), session_(session) {
        menu->installEventFilter(this);
        QTimer::singleShot(kLatestCheckMs, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return false;
    }

private:
    void run() {
        if (done_)
            return;
        done_ = true;
        // The window wants its icon, the first paint does not.
        const ui::BuiltinPicture icon(QStringLiteral("icon"));
        if (!icon.isNull())
            QApplication::setWindowIcon(QIcon(icon.cached(QSize(kIconSize, kIconSize))));
        if (session_.finishOpening)
            session_.finishOpening();
        else
            runDeferredStoreChecks(session_, static_cast<QWidget*>(parent()));
    }

    Session& session_;
    bool done_ = false;
};

} // namespace

QString keepQtSettingsAside() {
    // Lives until the program ends, then goes with everything in it.
    static QTemporaryDir aside(QDir::tempPath() + QStringLiteral("/slamvale-qt-XXXXXX"));
    // No folder of its own: a path under a file, where nothing can be written.
    const QString folder =
        aside.isValid() ? aside.path() : QStringLiteral("/dev/null/slamvale-qt-settings");
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, folder);
    return aside.isValid() ? aside.path() : QString();
}

frmEnter* startGame(QApplication& app, Session& session) {
    // No display name: Qt would append it to every window title ("Slamvale:
    // Match Rules — Slamvale"), and the captions already say whose windows they are.
    QApplication::setApplicationName(QStringLiteral("Slamvale"));
    keepQtSettingsAside();
    ui::applyArenaTheme(app);
    registerGameScreens(session);
    hidden::installUnlockKeys(session);
    openRosterWindowFromTheMenu(session);
    session.hasBackupToRestore = [&session] {
        return !roster::backupFiles(toPath(session.programDir())).empty();
    };
    readPlayerOptions(session);

    auto firstMenu = std::make_shared<QPointer<frmEnter>>();
    if (!session.DbConnection)
        session.finishOpening = [&session, firstMenu] { finishFirstOpening(session, *firstMenu); };
    frmEnter* menu = showMainMenu(session, nullptr);
    if (!menu) {
        session.finishOpening = nullptr;
        return nullptr;
    }
    *firstMenu = menu;
    new AfterFirstPaint(menu, session);
    return menu;
}

} // namespace slamvale
