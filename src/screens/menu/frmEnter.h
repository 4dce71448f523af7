#pragma once

#include "session/Session.h"
#include "ui/Pictures.h"
#include "ui/Screen.h"

#include <array>

class QAction;
class QMenuBar;
class QPaintEvent;
class QPushButton;

namespace slamvale {

// The main menu: the hub every other full-size screen is opened from and
// returns to. It is built anew on every return.
class frmEnter : public ui::Screen {
    Q_OBJECT
public:
    explicit frmEnter(Session& session);

    // The loading step: the database check, opening the store and setting the
    // victory defaults (first load of the run only, unless the game has left
    // the opening for after the first paint), the lowest brand and the media
    // folders. Returns false when the program has to end.
    bool Form_Load();
    void readLowestBrandId();

    std::array<QPushButton*, 2> cmdMatch{};
    QPushButton* cmdHistory = nullptr;
    QPushButton* cmdRecords = nullptr;
    QPushButton* cmdLogs = nullptr;
    QPushButton* cmdWrestlerEdit = nullptr;
    QPushButton* cmdBeltEdit = nullptr;
    QPushButton* cmdAnnouncers = nullptr;
    QPushButton* cmdBack = nullptr;

    // The menu bar above the buttons, and its items.
    QMenuBar* mnuBar = nullptr;
    QAction* mnuOptions = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuSingles = nullptr;
    QAction* mnuTag = nullptr;
    QAction* mnuNewCard = nullptr;
    QAction* mnuCards = nullptr;
    QAction* mnuNewTournament = nullptr;
    QAction* mnuTournaments = nullptr;
    QAction* mnuShareRoster = nullptr;
    QAction* mnuRestoreBackup = nullptr;
    QAction* mnuKeys = nullptr;
    QAction* mnuAbout = nullptr;

    // The common background handed to every screen opened from here.
    const ui::BuiltinPicture& imgBG() const { return imgBG_; }
    std::int16_t LowestBrandId = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The menu bar (in frmEnterMenus.cpp).
    void buildMenuBar();
    void openRoster(bool restore);
    void showKeyboardShortcuts();
    void showAbout();
    void showOptions();

    QPushButton* addButton(const QString& name, const QString& caption);
    void open(ScreenId id);
    // True once the store is open (finishing a deferred opening first) and
    // the game goes on.
    bool storeReady();
    void cmdMatch_Click(int index);
    void updateButtons();

    Session& session_;
    ui::BuiltinPicture imgBG_;
};

// Builds the main menu and runs its loading step: the registry's factory for
// the menu. Null when the program is ending.
frmEnter* loadMainMenu(Session& session);

// Builds the main menu, runs its loading step and shows it in place of `from`
// (which is closed). Returns the menu, or null when the program is ending.
frmEnter* showMainMenu(Session& session, QWidget* from);

} // namespace slamvale
