#pragma once

class QApplication;
class QString;

namespace slamvale {

class Session;
class frmEnter;

// What the game does before its event loop: the arena look, the screens the
// menu can open, and the main menu with its loading step. Returns the shown
// menu, or null when the game has to end (the player has been told why).
//
// The store opens before the menu is built; its full page check runs once the
// menu has been painted, and until it has passed the store writes nothing. A
// damaged file is then reported by name and the game ends.
frmEnter* startGame(QApplication& app, Session& session);

// Qt keeps some of its own settings (the file dialog's recent folders) in the
// user's settings; the game keeps them in its program folder like everything
// else.
void keepUserSettingsIn(const QString& programDir);

} // namespace slamvale
