#pragma once

// The rows a match is loaded from. The game reads them from the store; tests
// and the simulator hand them over directly. Field names are the columns'.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace slamvale {

struct WrestlerData {
    std::int16_t ID = 0;
    std::string WrestlerName;
    std::int32_t HP = 0;
    std::int16_t Style = 0;
    std::string Picture;
    std::string Music;
    std::array<std::string, 5> MoveName;
    std::array<std::int32_t, 5> MoveDamage{};
    std::array<std::int32_t, 5> MoveSubDamage{};
    std::array<std::int16_t, 5> MovePin{}; // -1 true, 0 false
    std::array<std::int16_t, 5> MoveSub{};
    std::string FinisherName;
    std::int32_t FinisherDamage = 0;
    std::int32_t FinisherSubDamage = 0;
    std::int16_t FinisherPin = 0;
    std::int16_t FinisherSub = 0;
};

struct BeltData {
    std::string BeltName;
    std::string Picture;
};

struct AnnouncerData {
    std::string AnnouncerName;
    std::string Picture;
};

// Looks rows up by ID; an empty result means there is no such row.
class MatchSource {
public:
    virtual ~MatchSource() = default;
    virtual std::optional<WrestlerData> wrestler(std::int16_t id) = 0;
    virtual std::optional<BeltData> belt(std::int16_t id) = 0;
    virtual std::optional<AnnouncerData> announcer(std::int16_t id) = 0;
};

// A row named by the set-up record is gone. The message is fit for the player.
class MatchLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace slamvale
