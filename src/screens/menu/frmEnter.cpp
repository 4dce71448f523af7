/*
 * Builds the main menu screen: a centred column of nine fixed-size buttons whose enabled state
 * follows which screens the registry can build, plus the menu bar built in frmEnterMenus.cpp.
 * loadMainMenu constructs the menu and then runs Form_Load, which checks for the database file,
 * opens the store when neither a connection nor a deferred opening exists, and reads the lowest
 * brand id; a false result discards the menu. Buttons and menu items reach other screens through
 * open, which calls storeReady first so a deferred opening finishes before any screen needs the
 * store. It also records the opener's object name in the session so the next menu built can put
 * the focus back on it.
 */
#include "screens/menu/frmEnter.h"

#include "session/ScreenRegistry.h"

#include "store/Queries.h"
#include "store/Settings.h"
#include "store/Startup.h"
#include "ui/Dialogs.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>

namespace slamvale {

namespace {
constexpr int kButtonWidth = 230;
constexpr int kButtonHeight = 30;
constexpr int kGap = 6;
// The layout already puts kGap between widgets, so only the difference is added as extra spacing:
// 20 - 6 = 14 more pixels, for a gap of 20 in all.
constexpr int kWideGap = 20;

// Goes through toStdString, so the path is built from the folder name's UTF-8 bytes.
std::filesystem::path toPath(const QString& dir) {
    return std::filesystem::path(dir.toStdString());
}
} // namespace

frmEnter::frmEnter(Session& session)
    : ui::Screen(QStringLiteral("Slamvale"), 11910, 8520), session_(session),
      imgBG_(QStringLiteral("background")) {
    setObjectName(QStringLiteral("frmEnter"));
    setBackground(ui::BuiltinPicture(QStringLiteral("background-menu")));
    // "Exit Game" ends the run: a stray Escape must not.
    setEscapeLeaves(false);

    // Object names must stay unique and unchanged: session_.menuOpener keeps only a name, and the
    // next menu finds its button again with findChild.
    cmdMatch[0] = addButton(QStringLiteral("cmdMatch0"), QStringLiteral("Singles Match"));
    cmdMatch[1] = addButton(QStringLiteral("cmdMatch1"), QStringLiteral("Tag Team Match"));
    cmdHistory = addButton(QStringLiteral("cmdHistory"), QStringLiteral("Title Histories"));
    cmdRecords = addButton(QStringLiteral("cmdRecords"), QStringLiteral("Match Records"));
    cmdLogs = addButton(QStringLiteral("cmdLogs"), QStringLiteral("Match Logs"));
    cmdWrestlerEdit =
        addButton(QStringLiteral("cmdWrestlerEdit"), QStringLiteral("Wrestler Editor"));
    cmdBeltEdit = addButton(QStringLiteral("cmdBeltEdit"), QStringLiteral("Belt Editor"));
    cmdAnnouncers = addButton(QStringLiteral("cmdAnnouncers"), QStringLiteral("Announcer Editor"));
    cmdBack = addButton(QStringLiteral("cmdBack"), QStringLiteral("Exit Game"));

    // A column of buttons, with wider gaps after the match buttons, after the
    // reports and before the exit.
    auto* column = new QVBoxLayout;
    column->setSpacing(kGap);
    // Nine buttons in display order; indices 2, 5 and 8 start the groups that get the wider gap.
    const std::array<QPushButton*, 9> order = {cmdMatch[0], cmdMatch[1],   cmdHistory,
                                               cmdRecords,  cmdLogs,       cmdWrestlerEdit,
                                               cmdBeltEdit, cmdAnnouncers, cmdBack};
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Index 2 is Title Histories (after the match buttons), 5 is Wrestler Editor (after the
        // reports) and 8 is Exit Game.
        if (i == 2 || i == 5 || i == 8)
            column->addSpacing(kWideGap - kGap);
        column->addWidget(order[i], 0, Qt::AlignHCenter);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 28);
    // The stretch takes all free height above the column, so the buttons sit at the bottom, 28
    // pixels above the edge.
    outer->addStretch(1);
    outer->addLayout(column);

    connect(cmdMatch[0], &QPushButton::clicked, this, [this] { cmdMatch_Click(0); });
    connect(cmdMatch[1], &QPushButton::clicked, this, [this] { cmdMatch_Click(1); });
    connect(cmdHistory, &QPushButton::clicked, this, [this] { open(ScreenId::History); });
    connect(cmdRecords, &QPushButton::clicked, this, [this] { open(ScreenId::Records); });
    connect(cmdLogs, &QPushButton::clicked, this, [this] { open(ScreenId::Logs); });
    connect(cmdWrestlerEdit, &QPushButton::clicked, this, [this] { open(ScreenId::WrestlerEdit); });
    connect(cmdBeltEdit, &QPushButton::clicked, this, [this] { open(ScreenId::BeltEdit); });
    connect(cmdAnnouncers, &QPushButton::clicked, this, [this] { open(ScreenId::AnnouncerEdit); });
    // Exit Game asks the session to end instead of closing this window itself.
    connect(cmdBack, &QPushButton::clicked, this, [this] { session_.requestEnd(); });
    // Must run before buildMenuBar, which copies the Singles button's enabled state onto the
    // Singles and Tag menu items.
    updateButtons();
    buildMenuBar();
    // Back from a screen, the keyboard is where it was: on the button that opened it.
    auto* opener =
        session_.menuOpener.isEmpty() ? nullptr : findChild<QPushButton*>(session_.menuOpener);
    // A disabled button cannot take the focus, so the focus is left alone when the opener is now
    // disabled or absent.
    if (opener && opener->isEnabled())
        opener->setFocus();
}

QPushButton* frmEnter::addButton(const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    // Every button reports its key presses to this menu's eventFilter, which passes them to the
    // unlock-code hook.
    button->installEventFilter(this);
    return button;
}

void frmEnter::updateButtons() {
    const auto has = [this](ScreenId id) { return hasScreen(session_, id); };
    // Both match buttons lead to the same selection screen, so both depend on ScreenId::Select
    // alone.
    cmdMatch[0]->setEnabled(has(ScreenId::Select));
    cmdMatch[1]->setEnabled(has(ScreenId::Select));
    cmdHistory->setEnabled(has(ScreenId::History));
    cmdRecords->setEnabled(has(ScreenId::Records));
    cmdLogs->setEnabled(has(ScreenId::Logs));
    cmdWrestlerEdit->setEnabled(has(ScreenId::WrestlerEdit));
    cmdBeltEdit->setEnabled(has(ScreenId::BeltEdit));
    cmdAnnouncers->setEnabled(has(ScreenId::AnnouncerEdit));
}

bool frmEnter::Form_Load() {
    const std::filesystem::path programDir = toPath(session_.programDir());
    const std::filesystem::path dataFile = store::databaseFile(programDir);

    std::error_code ec;
    // With a backup to put in its place, the run's first menu comes up anyway:
    // the opening after its first paint finds the roster missing and offers the
    // Share the Roster window, where the backup can be restored.
    const bool restorable = session_.finishOpening && session_.hasBackupToRestore &&
                            session_.hasBackupToRestore();
    // The error_code overload of exists returns false on an error, so a file that cannot be
    // checked counts as missing.
    if (!std::filesystem::exists(dataFile, ec) && !restorable) {
        session_.dialogs().notice(
            this, QString::fromUtf8(store::kMissingDatabaseMessage.data(),
                                    qsizetype(store::kMissingDatabaseMessage.size())));
        session_.requestEnd();
        return false;
    }

    // A later load of the menu finds the connection open and skips this, so the victory rules are
    // reset only when this load opens the store.
    if (!session_.DbConnection && !session_.finishOpening) {
        try {
            session_.DbConnection =
                store::openStore(programDir, store::databasePassword(programDir));
        } catch (const store::StoreError& error) {
            session_.dialogs().notice(this, QString::fromStdString(error.what()));
            session_.requestEnd();
            return false;
        }
        session_.rules = VictoryRules{1, 1, 1};
    }

    // While the opening is still deferred there is no connection, and LowestBrandId keeps its
    // value.
    if (session_.DbConnection)
        readLowestBrandId();

    store::checkDirs(programDir);
    return true;
}

void frmEnter::readLowestBrandId() {
    try {
        LowestBrandId = store::lowestBrandId(*session_.DbConnection);
    } catch (const store::StoreError&) {
        // Any store error leaves 0 rather than ending the menu's load.
        LowestBrandId = 0; // the unlock keys then have no brand to give
    }
}

// May open the store on the first call that needs it; false when no connection exists afterwards
// or the game is ending.
bool frmEnter::storeReady() {
    if (!session_.DbConnection && session_.finishOpening)
        session_.finishOpening();
    return session_.DbConnection.has_value() && !session_.endRequested();
}

void frmEnter::cmdMatch_Click(int index) {
    // Index 1 (Tag Team Match) stores -1 and index 0 (Singles Match) stores 0.
    session_.setup.TagMatch = index != 0 ? -1 : 0;
    open(ScreenId::Select);
}

// Nothing changes when the screen is not registered, the store is not ready or the build returns
// null, so the menu stays up and menuOpener keeps its old value.
void frmEnter::open(ScreenId id) {
    if (!hasScreen(session_, id) || !storeReady())
        return;
    QWidget* next = buildScreen(session_, id);
    if (!next)
        return;
    if (auto* screen = qobject_cast<ui::Screen*>(next))
        screen->setBackground(imgBG_);
    // A menu action is not a push button, so a screen opened from the menu bar records the focused
    // widget instead.
    const QWidget* opener = qobject_cast<QPushButton*>(sender());
    if (!opener)
        opener = focusWidget();
    session_.menuOpener = opener ? opener->objectName() : QString();
    ui::replaceScreen(this, next);
}

bool frmEnter::eventFilter(QObject* watched, QEvent* event) {
    // storeReady may finish a deferred opening on the first key pressed here; the key is still
    // handed on below, as the filter never consumes it.
    if (event->type() == QEvent::KeyPress && session_.unlockCode && storeReady()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        session_.unlockCode(*this, LowestBrandId, key->key(), key->modifiers());
    }
    return ui::Screen::eventFilter(watched, event);
}

void frmEnter::keyPressEvent(QKeyEvent* event) {
    // A key a button did not use travels on to the menu; the filter has passed it on already.
    const QWidget* focus = focusWidget();
    // A key pressed on one of the menu's own buttons already went through eventFilter, so it is
    // not passed to the hook a second time.
    const bool fromButton = focus && focus != this && focus->parent() == this;
    if (!fromButton && session_.unlockCode && storeReady())
        session_.unlockCode(*this, LowestBrandId, event->key(), event->modifiers());
    ui::Screen::keyPressEvent(event);
}

frmEnter* loadMainMenu(Session& session) {
    // The unique_ptr deletes the menu when its loading step fails; release hands it to the caller
    // only on success.
    auto menu = std::make_unique<frmEnter>(session);
    if (!menu->Form_Load())
        return nullptr;
    return menu.release();
}

frmEnter* showMainMenu(Session& session, QWidget* from) {
    frmEnter* menu = loadMainMenu(session);
    // With no menu, `from` stays on screen.
    if (menu)
        ui::replaceScreen(from, menu);
    return menu;
}

} // namespace slamvale
