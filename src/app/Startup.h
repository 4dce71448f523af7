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

// Qt keeps notes of its own (the file dialog's recent folders) in the user's
// settings. They are no part of the player's roster, so they stay out of the
// program folder, and the game leaves nothing in the home folder either: they
// go to a folder of the run's own, removed when the game ends. Returns that
// folder, or an empty text when none could be made (Qt's notes are then not
// written at all).
QString keepQtSettingsAside();

} // namespace slamvale
