#pragma once

// How one screen reaches another: by its id, through the factories the game
// registered in the session at start-up. No screen includes another screen's
// header to open it.

#include "session/Session.h"

class QWidget;

namespace slamvale {

bool hasScreen(const Session& session, ScreenId id);

// Builds screen `id` and runs its loading step. Null when the game has no such
// screen or its loading decided there is nothing to show; what the loading
// throws passes on to the caller.
QWidget* buildScreen(Session& session, ScreenId id);

// Builds screen `id` and shows it in place of `from`, which is closed once the
// new screen is up. Null, with `from` left as it is, when there is nothing to
// show (for the main menu: the program is ending).
QWidget* showScreen(Session& session, ScreenId id, QWidget* from);

} // namespace slamvale
