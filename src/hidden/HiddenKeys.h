#pragma once

// The hidden keys, screen side: Shift and a key on the match screen bends the
// running match; Shift and a letter on the main menu adds a hidden wrestler.
// Nothing on screen mentions them.

#include "engine/CheatKeys.h"
#include "store/Database.h"

#include <Qt>

#include <cstdint>
#include <optional>

class QWidget;

namespace slamvale {

class Session;

namespace ui {
class Dialogs;
}

namespace hidden {

// Only Shift counts: with Ctrl, Alt or Meta held as well a key is no hidden key.
bool shiftAlone(Qt::KeyboardModifiers modifiers);

// ---- The match screen

// The match key a pressed key stands for. The digits 1 to 4 are also known by
// the symbols Shift puts on them on common keyboard layouts.
std::optional<CheatKey> cheatKeyFor(int key);

// The belts and wrestlers the match keys draw from, read from the store.
class StoreCheatSource final : public CheatSource {
public:
    explicit StoreCheatSource(store::Database& db) : db_(db) {}
    std::vector<BeltChoice> beltsOfType(std::int16_t type) override;
    std::vector<std::int16_t> wrestlerIdsExcept(std::span<const std::int16_t> excluded) override;
    std::optional<WrestlerData> wrestler(std::int16_t id) override;

private:
    store::Database& db_;
};

// One key-down on the match screen's commentary box, "Continue" or "Quit
// Match". `screen` owns the refusal messages of the victory switches.
void Cheat_Code(Session& session, QWidget* screen, MatchState& st, MatchEvents& events, int key,
                Qt::KeyboardModifiers modifiers);

// ---- The main menu

// One key-down on the main menu or one of its buttons. Adds the wrestler
// behind the letter under `lowestBrandId`, unless one of that name exists,
// and tells the player. Returns whether a wrestler was added.
bool Unlock_Code(store::Database& db, ui::Dialogs& dialogs, QWidget* menu,
                 std::int16_t lowestBrandId, int key, Qt::KeyboardModifiers modifiers);

// Hands every key of the main menu to Unlock_Code, with the brand the menu
// read when it was shown.
void installUnlockKeys(Session& session);

} // namespace hidden
} // namespace slamvale
