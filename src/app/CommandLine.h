#pragma once

#include <span>
#include <string>

namespace slamvale {

// What the game's command line asks for. The game takes no arguments of its
// own besides --help and --version; Qt's own options are left for Qt.
struct CommandLineRequest {
    enum class Action {
        Play,    // start the game
        Help,    // print helpText() and end
        Version, // print versionText() and end
        Refuse,  // print `message` (one line) to stderr and end with exit code 2
    };
    Action action = Action::Play;
    std::string message;
};

// `args` without the program's name.
CommandLineRequest readCommandLine(std::span<const std::string> args);

std::string helpText();
std::string versionText();

inline constexpr int kExitBadCommandLine = 2;
inline constexpr int kExitNoDataFolder = 1;

} // namespace slamvale
