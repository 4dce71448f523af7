#pragma once

// The hidden keys, screen side: Shift and a key on the match screen bends the
// running match; Shift and a letter on the main menu adds a hidden wrestler.
// Nothing on screen mentions them.

#include "engine/CheatKeys.h"
#include "store/Database.h"

#include <QString>
#include <Qt>

#include <cstdint>
#include <optional>
#include <utility>

class QKeyEvent;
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

// The digit keys 1 to 4 of the top row are known by the key itself, not by
// the symbol the layout puts on it: Shift+2 is '"' in London, '@' in New York
// and nothing but a digit in Paris, and Shift+' must not count as 2. X11 and
// Wayland hand Qt the key's keycode (the kernel's key number + 8) as the
// native scan code, the same on every layout: the top row's 1 is 10, its 4
// is 13. A key event without a scan code (made by a program, not a keyboard)
// is known by its digit.
inline constexpr quint32 kTopRowOneKeycode = 10;

// 1 to 4 when the key is that digit key of the top row, else 0.
int topRowDigit(int key, quint32 nativeScanCode);

// The match key a pressed key stands for: the digits as above, the letters
// and F1, F2 by the key Qt reports.
std::optional<CheatKey> cheatKeyFor(int key, quint32 nativeScanCode);

// The belts and wrestlers the match keys draw from, read from the store.
class StoreCheatSource final : public CheatSource {
public:
    StoreCheatSource(store::Database& db, QString programDir)
        : db_(db), programDir_(std::move(programDir)) {}
    std::vector<BeltChoice> beltsOfType(std::int16_t type) override;
    std::vector<std::int16_t> wrestlerIdsExcept(std::span<const std::int16_t> excluded) override;
    std::optional<WrestlerData> wrestler(std::int16_t id) override;
    bool pictureFails(std::string_view file) override;

private:
    store::Database& db_;
    QString programDir_;
};

// One key-down on the match screen's commentary box, "Continue" or "Quit
// Match". `screen` owns the refusal messages of the victory switches.
void Cheat_Code(Session& session, QWidget* screen, MatchState& st, MatchEvents& events,
                const QKeyEvent& key);

// ---- The main menu

// One key-down on the main menu or one of its buttons. Adds the wrestler
// behind the letter under `lowestBrandId`, unless one of that name exists,
// lays his picture into the wrestlers folder of `programDir` and tells the
// player. Returns whether a wrestler was added.
bool Unlock_Code(store::Database& db, ui::Dialogs& dialogs, QWidget* menu,
                 const QString& programDir, std::int16_t lowestBrandId, int key,
                 Qt::KeyboardModifiers modifiers);

// The hidden wrestlers' pictures are part of the game, not of the starter
// pictures, so that no picture list gives them away before they are unlocked.
// Writes the built-in picture `file` into the wrestlers folder unless a file
// of that name is there already (a picture of the player's own stays). A
// picture that cannot be written leaves him with the blank one, as any
// missing picture does. Returns whether the file was written.
bool layOutHiddenPicture(const QString& programDir, const std::string& file);

// Hands every key of the main menu to Unlock_Code, with the brand the menu
// read when it was shown.
void installUnlockKeys(Session& session);

} // namespace hidden
} // namespace slamvale
