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

// A name or value as a message shows it: cut at 60 bytes (at a whole UTF-8
// character), so that the message stays one readable line.
inline std::string shown(const std::string& value) {
    constexpr std::size_t kShown = 60;
    if (value.size() <= kShown) {
        return value;
    }
    std::size_t end = kShown;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) {
        --end;
    }
    return value.substr(0, end) + "...";
}

} // namespace slamvale::roster
