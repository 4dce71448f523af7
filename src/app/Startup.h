#pragma once

class QApplication;

namespace slamvale {

class Session;
class frmEnter;

// What the game does before its event loop: the arena look, the screens the
// menu can open, and the main menu with its loading step. Returns the shown
// menu, or null when the game has to end (the player has been told why).
frmEnter* startGame(QApplication& app, Session& session);

} // namespace slamvale
