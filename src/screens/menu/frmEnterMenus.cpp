// The main menu's menu bar and the small windows it opens.

#include "screens/menu/frmEnter.h"
#include "screens/menu/frmOptions.h"

#include "Version.h"
#include "session/ScreenRegistry.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace slamvale {

namespace {

QAction* addItem(QMenu* menu, const QString& name, const QString& text,
                 const QKeySequence& shortcut) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The shortcut works from every control of the menu, not only from the open menu.
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

// The keys the game documents, in the order a player meets them.
const char* const kKeys[][2] = {
    {"F10 or Alt", "the menu bar of the main menu"},
    {"Ctrl+1", "Singles Match"},
    {"Ctrl+2", "Tag Team Match"},
    {"Ctrl+3", "New Card"},
    {"Ctrl+4", "Cards: resume or delete a card"},
    {"Ctrl+5", "New Tournament"},
    {"Ctrl+6", "Tournaments: resume or abandon a tournament"},
    {"Ctrl+O", "Options"},
    {"Ctrl+R", "Share the Roster"},
    {"Ctrl+B", "Restore a Backup"},
    {"F1", "Keyboard Shortcuts"},
    {"Shift+F1", "About Slamvale"},
    {"Ctrl+Q", "Exit Game"},
    {"Tab, Shift+Tab", "the next or the previous control"},
    {"Enter", "the focused button, else the screen's default button"},
    {"Escape", "Back, Close or Quit Match (not on the main menu)"},
    {"Space", "Continue, on the match screen"},
    {"F2", "Where am I, on the match screen: names, HP, BD and the time"},
    {"Ctrl+Plus, Ctrl+Minus", "a larger or smaller commentary, on the match screen"},
    {"Up, Down", "the commentary line by line, once Tab has taken the keyboard to it"},
};

} // namespace

// Must run after the constructor has made the outer layout and called updateButtons: the bar goes
// into layout() and the match items copy cmdMatch[0]'s enabled state.
void frmEnter::buildMenuBar() {
    mnuBar = new QMenuBar(this);
    mnuBar->setObjectName(QStringLiteral("mnuBar"));
    mnuBar->setAccessibleName(QStringLiteral("Menu bar"));
    // The bar is a native part of the window on no platform the game runs on.
    mnuBar->setNativeMenuBar(false);

    // The ampersand marks the letter that opens the menu with Alt.
    QMenu* game = mnuBar->addMenu(QStringLiteral("&Game"));
    game->setObjectName(QStringLiteral("mnuGame"));
    mnuOptions = addItem(game, QStringLiteral("mnuOptions"), QStringLiteral("&Options..."),
                         QKeySequence(Qt::CTRL | Qt::Key_O));
    game->addSeparator();
    mnuExit = addItem(game, QStringLiteral("mnuExit"), QStringLiteral("E&xit Game"),
                      QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* play = mnuBar->addMenu(QStringLiteral("&Play"));
    play->setObjectName(QStringLiteral("mnuPlay"));
    mnuSingles = addItem(play, QStringLiteral("mnuSingles"), QStringLiteral("&Singles Match"),
                         QKeySequence(Qt::CTRL | Qt::Key_1));
    mnuTag = addItem(play, QStringLiteral("mnuTag"), QStringLiteral("&Tag Team Match"),
                     QKeySequence(Qt::CTRL | Qt::Key_2));
    play->addSeparator();
    mnuNewCard = addItem(play, QStringLiteral("mnuNewCard"), QStringLiteral("&New Card..."),
                         QKeySequence(Qt::CTRL | Qt::Key_3));
    mnuCards = addItem(play, QStringLiteral("mnuCards"), QStringLiteral("&Cards..."),
                       QKeySequence(Qt::CTRL | Qt::Key_4));
    mnuNewTournament =
        addItem(play, QStringLiteral("mnuNewTournament"), QStringLiteral("New T&ournament..."),
                QKeySequence(Qt::CTRL | Qt::Key_5));
    mnuTournaments = addItem(play, QStringLiteral("mnuTournaments"),
                             QStringLiteral("To&urnaments..."), QKeySequence(Qt::CTRL | Qt::Key_6));

    QMenu* roster = mnuBar->addMenu(QStringLiteral("&Roster"));
    roster->setObjectName(QStringLiteral("mnuRoster"));
    mnuShareRoster =
        addItem(roster, QStringLiteral("mnuShareRoster"), QStringLiteral("&Share the Roster..."),
                QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuRestoreBackup =
        addItem(roster, QStringLiteral("mnuRestoreBackup"), QStringLiteral("&Restore a Backup..."),
                QKeySequence(Qt::CTRL | Qt::Key_B));

    QMenu* help = mnuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    mnuKeys = addItem(help, QStringLiteral("mnuKeys"), QStringLiteral("&Keyboard Shortcuts"),
                      QKeySequence(Qt::Key_F1));
    mnuAbout = addItem(help, QStringLiteral("mnuAbout"), QStringLiteral("&About Slamvale"),
                       QKeySequence(Qt::SHIFT | Qt::Key_F1));

    // Shortcuts of items in a closed menu fire only if the window has the actions too.
    addActions({mnuOptions, mnuExit, mnuSingles, mnuTag, mnuNewCard, mnuCards, mnuNewTournament,
                mnuTournaments, mnuShareRoster, mnuRestoreBackup, mnuKeys, mnuAbout});

    connect(mnuOptions, &QAction::triggered, this, &frmEnter::showOptions);
    // Going through click() keeps one path per command, and click() does nothing on a disabled
    // button.
    connect(mnuExit, &QAction::triggered, this, [this] { cmdBack->click(); });
    connect(mnuSingles, &QAction::triggered, this, [this] { cmdMatch[0]->click(); });
    connect(mnuTag, &QAction::triggered, this, [this] { cmdMatch[1]->click(); });
    // A card or tournament screen of its own, or (New Card) a card not made yet.
    const std::pair<QAction*, ScreenId> events[] = {{mnuNewCard, ScreenId::Card},
                                                    {mnuCards, ScreenId::Cards},
                                                    {mnuNewTournament, ScreenId::TournamentSetup},
                                                    {mnuTournaments, ScreenId::Tournaments}};
    for (const auto& [item, id] : events) {
        // Both ids are cleared first, so the opened screen starts with no card or tournament
        // chosen; the same open() checks apply as for the buttons.
        connect(item, &QAction::triggered, this, [this, id = id] {
            session_.cardId = 0;
            session_.tournamentId = 0;
            open(id);
        });
        // An item whose screen the registry cannot build stays greyed out.
        item->setEnabled(hasScreen(session_, id));
    }
    connect(mnuShareRoster, &QAction::triggered, this, [this] { openRoster(false); });
    connect(mnuRestoreBackup, &QAction::triggered, this, [this] { openRoster(true); });
    connect(mnuKeys, &QAction::triggered, this, &frmEnter::showKeyboardShortcuts);
    connect(mnuAbout, &QAction::triggered, this, &frmEnter::showAbout);
    const bool canMatch = cmdMatch[0]->isEnabled();
    mnuSingles->setEnabled(canMatch);
    mnuTag->setEnabled(canMatch);
    // Both roster items need the session's openRosterWindow callable; openRoster checks it again
    // when triggered.
    mnuShareRoster->setEnabled(bool(session_.openRosterWindow));
    mnuRestoreBackup->setEnabled(bool(session_.openRosterWindow));

    // F10 opens the first menu, as in other desktop programs; Alt alone
    // reaches the bar through Qt's own handling.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // When the menus close, the keyboard goes back to the button it was on.
    auto back = std::make_shared<QPointer<QWidget>>();
    // The shared QPointer is the one slot both this lambda and the menus' hide handlers use; it
    // becomes null if the saved widget is destroyed.
    connect(f10, &QShortcut::activated, this, [this, back] {
        *back = focusWidget();
        // The first top-level action is the Game menu, added first above.
        mnuBar->setActiveAction(mnuBar->actions().constFirst());
    });
    for (QAction* top : mnuBar->actions())
        connect(top->menu(), &QMenu::aboutToHide, this, [this, back] {
            // aboutToHide also fires when the player moves from one menu to the next, so the check
            // waits one event-loop turn and restores focus only if no bar item is active and no
            // popup is open.
            QTimer::singleShot(0, this, [this, back] {
                if (*back && !mnuBar->activeAction() && !QApplication::activePopupWidget())
                    (*back)->setFocus(Qt::PopupFocusReason);
            });
        });

    // The buttons keep their places: the window grows by the bar's height.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->setMenuBar(mnuBar);
    const int barHeight = mnuBar->sizeHint().height();
    // The height is the screen's own height through ui::twips plus the bar, e.g. a bar 24 pixels
    // tall makes the window 24 pixels taller.
    setFixedHeight(ui::twips(8520) + barHeight);
}

void frmEnter::paintEvent(QPaintEvent*) {
    // The background keeps its size below the bar, where the buttons stand on it.
    QPainter painter(this);
    // Without a bar the background area is the whole window.
    const int top = mnuBar ? mnuBar->height() : 0;
    const QRect area(0, top, width(), height() - top);
    // A background that does not fully cover its area is drawn over a solid fill of the whole
    // window; otherwise only the strip behind the bar needs filling.
    if (!background().coversOpaquely(area.size(), devicePixelRatioF()))
        painter.fillRect(rect(), QColor(0x17, 0x18, 0x1c));
    else if (top > 0)
        painter.fillRect(QRect(0, 0, width(), top), QColor(0x17, 0x18, 0x1c));
    background().paint(painter, area, devicePixelRatioF());
}

// The callable decides what `restore` changes; the store must be ready first, since storeReady may
// finish a deferred opening.
void frmEnter::openRoster(bool restore) {
    if (!session_.openRosterWindow || !storeReady())
        return;
    session_.openRosterWindow(*this, restore);
}

void frmEnter::showOptions() {
    openOptionsWindow(session_, this);
}

void frmEnter::showAbout() {
    // The views are sized explicitly, so they need not end in a null character.
    const auto fromView = [](std::string_view text) {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    };
    const QString text =
        QStringLiteral("Slamvale %1\n%2\nLicence: %3\n\n%4\n\nYour data lives in: %5")
            .arg(fromView(kVersion), fromView(kCopyright), fromView(kLicence),
                 fromView(kLicenceSummary), QDir::toNativeSeparators(session_.programDir()));
    session_.dialogs().information(this, text);
}

void frmEnter::showKeyboardShortcuts() {
    auto* window = new ui::Screen(QStringLiteral("Slamvale: Keyboard Shortcuts"), 7200, 5400);
    window->setObjectName(QStringLiteral("frmKeys"));
    window->setBackground(ui::BuiltinPicture(QStringLiteral("background-rules")));
    auto* list = new QListWidget(window);
    list->setObjectName(QStringLiteral("lstKeys"));
    list->setAccessibleName(QStringLiteral("Keyboard Shortcuts"));
    for (const auto& key : kKeys)
        list->addItem(QString::fromUtf8(key[0]) + QStringLiteral(": ") + QString::fromUtf8(key[1]));
    list->setCurrentRow(0);
    auto* close = new QPushButton(QStringLiteral("Close"), window);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setDefault(true);
    // Close is the default button, so Enter in the list closes the window.
    connect(close, &QPushButton::clicked, window, &QWidget::close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(list, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    ui::openSubordinate(this, window);
    // The focus moves to the list after it is shown, so the arrow keys read the rows at once.
    list->setFocus();
}

} // namespace slamvale
