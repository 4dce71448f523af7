#include "app/GameScreens.h"

#include "frontend/Session.h"

namespace slamvale {

void registerGameScreens(Session& session) {
    // Screens join here as they are built; until then their menu buttons stay disabled.
    (void)session;
}

} // namespace slamvale
