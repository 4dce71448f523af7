#pragma once

namespace slamvale {

class Session;

// Tells the main menu which screens the game has.
void registerGameScreens(Session& session);

} // namespace slamvale
