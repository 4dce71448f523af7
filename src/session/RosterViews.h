#pragma once

// Screens that show rows of the roster, for when another program (the roster
// tool, a restore) changes the roster while they are open.

#include <functional>

namespace slamvale {

class Session;

// A screen that can read the rows it shows anew. What the player typed and
// had not saved is put back to the roster's values, as after a fresh opening.
class RosterView {
public:
    virtual ~RosterView() = default;
    virtual void readRosterAgain() = 0;
};

// Every open RosterView reads its rows anew, windows in the order they were
// made (an editor before the dialog it opened).
void readEveryViewAgain();

// From now on the game notices when another program changed its store: when
// it comes back to the front, and before every write. Then every open screen
// reads its rows again (and `alsoReadAgain` runs), and only after that are
// writes allowed again; a change seen while nothing was being written is told
// to the player, a refused write tells its own screen. The watch belongs to
// the session and ends with it.
void watchForOutsideChanges(Session& session, std::function<void()> alsoReadAgain = {});

} // namespace slamvale
