#pragma once

#include <stdexcept>
#include <string>

namespace slamvale::roster {

// A roster pack that cannot be used: not a zip, damaged, unsafe, or holding a
// roster the game would refuse. The message is one line for the player.
class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace slamvale::roster
