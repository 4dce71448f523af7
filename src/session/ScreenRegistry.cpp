/*
 * Looks up a screen's factory in the session's registry, builds the screen through it, and swaps
 * it in for the current one only when the build gives a screen.
 */
#include "session/ScreenRegistry.h"

#include "ui/Screen.h"

namespace slamvale {

bool hasScreen(const Session& session, ScreenId id) {
    return session.screens.count(id) != 0;
}

QWidget* buildScreen(Session& session, ScreenId id) {
    const auto factory = session.screens.find(id);
    if (factory == session.screens.end())
        return nullptr;
    return factory->second(session);
}

QWidget* showScreen(Session& session, ScreenId id, QWidget* from) {
    QWidget* next = buildScreen(session, id);
    if (next)
        ui::replaceScreen(from, next);
    return next;
}

} // namespace slamvale
