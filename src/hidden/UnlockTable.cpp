/*
 * Holds the constant table of hidden wrestlers, one row per key letter, and turns a row into a
 * store row. unlockableFor finds a row by its letter, and unlockMessagePrefix gives the
 * announcement for the row's kind. unlockRow fills a new roster row with no wins or losses, the
 * caller's brand, the shared unlock theme, a picture file named after the wrestler, and each
 * move's store flags.
 */
#include "hidden/UnlockTable.h"

#include <algorithm>

namespace slamvale::hidden {

namespace {

// name, damage, body damage, then pin or sub where the move has one.
constexpr UnlockMove move(std::string_view name, std::int16_t damage, std::int16_t bodyDamage) {
    // Each helper sets at most one of the pin and sub flags, so no table move is both.
    return {name, damage, bodyDamage, false, false};
}
constexpr UnlockMove pin(std::string_view name, std::int16_t damage, std::int16_t bodyDamage) {
    return {name, damage, bodyDamage, true, false};
}
constexpr UnlockMove sub(std::string_view name, std::int16_t damage, std::int16_t bodyDamage) {
    return {name, damage, bodyDamage, false, true};
}

using K = UnlockKind;

// One row per key, laid out like the moves: five moves, then the finisher.
// clang-format off
constexpr Unlockable kTable[] = {
    {'A', K::Deceased, "Anvil Abernathy", 36, 3,
     {move("Double Axe Handle Smash", 2, 0), move("Leg Drop", 2, 0), move("Shoulder Breaker", 3, 1),
      move("Full-Nelson Slam", 4, 0), move("Tilt-a-Whirl Backbreaker", 4, 2)},
     move("Tilt-a-Whirl Slam", 11, 0)},
    {'B', K::Legend, "Barnaby Stroud", 34, 2,
     {move("Avalanche", 2, 0), move("Sidewalk Slam", 2, 0), sub("Bear Hug", 2, 1),
      move("Spinebuster", 3, 0), move("Powerbomb", 4, 0)},
     pin("Stroud Bomb", 11, 0)},
    {'C', K::Deceased, "Corwin Maddox", 34, 1,
     {move("Lariat", 2, 0), move("Body Slam", 2, 0), move("Stalling Suplex", 2, 0),
      move("Flying Headbutt", 4, 0), move("Maddox Mauler", 4, 0)},
     move("Corwin's Curtain Call", 11, 0)},
    {'D', K::Legend, "Duncan Ironwood", 45, 3,
     {move("Shoulder Block", 2, 0), move("Lariat", 2, 0), sub("Camel Clutch", 2, 1),
      move("Stalling Suplex", 3, 0), move("Press Slam", 4, 0)},
     pin("Running Powerslam", 11, 0)},
    {'E', K::Legend, "Evander Lusk", 52, 1,
     {move("Flying Head Scissors", 2, 0), move("Vertical Suplex", 3, 0),
      move("German Suplex", 3, 0), move("Tornado DDT", 3, 0), sub("Lusk Lock", 4, 2)},
     pin("Frog Splash", 13, 0)},
    {'G', K::Creator, "Garrick Holloway", 60, 1,
     {move("Off-By-One Elbow", 2, 0), move("Null Pointer Drop", 3, 0), move("Stack Smash", 4, 0),
      move("Infinite Loop Lariat", 4, 0), move("Segfault Suplex", 5, 0)},
     move("Core Dump Driver", 15, 0)},
    {'H', K::Legend, "Halvard Vantreck", 34, 2,
     {move("Fist Drop", 2, 0), move("Shoulder Breaker", 2, 1), move("Spear", 3, 0),
      move("Press Slam", 4, 0), move("Flying Clothesline", 4, 0)},
     move("Hangman's Neckbreaker", 11, 1)},
    {'M', K::Deceased, "Mordecai Strand", 34, 3,
     {move("Lariat", 2, 0), move("German Suplex", 3, 0), move("Overhead Belly-To-Belly", 3, 0),
      move("Powerbomb", 4, 0), pin("Strandline Slam", 4, 0)},
     pin("Mordecai's Judgement", 11, 0)},
    {'O', K::Legend, "Osric Valemont", 50, 4,
     {move("Enzuigiri", 2, 0), pin("Northern Lights Suplex", 2, 0), move("Flying Wheel Kick", 3, 0),
      move("Missile Dropkick", 3, 0), move("Inverted Piledriver", 4, 1)},
     sub("Sharpshooter", 13, 3)},
    {'P', K::Legend, "Peregrine Falk", 45, 1,
     {move("Clothesline", 2, 0), move("Hip Toss", 2, 0), pin("Back Suplex", 2, 0),
      move("Rolling Neck Snap", 2, 1), sub("Figure-Four Leglock", 3, 1)},
     pin("Peregrine Cradle", 13, 0)},
    {'Q', K::Legend, "Quentin Harrowgate", 35, 3,
     {move("Elbow Drop", 2, 0), sub("Bear Hug", 2, 2), move("Avalanche", 3, 0),
      move("Powerslam", 3, 0), move("Belly-To-Belly Suplex", 4, 0)},
     pin("Harrowgate Crash", 11, 0)},
    {'R', K::Legend, "Roderick Penhallow", 40, 4,
     {move("Swinging Neckbreaker", 2, 1), move("Side Backbreaker", 2, 1),
      move("Flying Knee drop", 3, 0), sub("Figure-Four Leglock", 3, 1),
      move("Jumping Piledriver", 4, 1)},
     move("Penhallow Driver", 11, 1)},
    {'S', K::Legend, "Silas Kettleburn", 44, 3,
     {move("Lariat", 2, 0), move("Avalanche", 2, 0), move("Press Slam", 4, 0),
      move("Powerbomb", 4, 0), move("Flying Headbutt", 4, 0)},
     move("Kettleburn Boil-Over", 12, 0)},
    {'T', K::Deceased, "Tobias Wrenfield", 45, 3,
     {move("Lariat", 2, 0), move("Wrenfield Hook", 3, 0), move("TKO", 3, 0),
      move("Flying Elbow Drop", 4, 0), pin("Pump-Handle Slam", 5, 0)},
     move("Running Big Boot", 11, 0)},
    {'Y', K::Legend, "Yannick Stormcrow", 48, 3,
     {move("Shoulder Block", 2, 0), move("Leg Drop", 2, 0), move("Avalanche", 3, 0),
      move("Samoan Drop", 3, 0), move("Belly-To-Belly Suplex", 4, 0)},
     pin("Stormcrow Plunge", 12, 0)},
};
// clang-format on

std::int16_t flag(bool yes) {
    // Turns the table's booleans into the store's kTrue and kFalse flag values.
    return yes ? store::kTrue : store::kFalse;
}

} // namespace

std::span<const Unlockable> unlockTable() {
    // The span views the static table, so it stays valid for the whole run.
    return kTable;
}

const Unlockable* unlockableFor(char key) {
    // A linear search over the table, where the first row with the letter wins. The table's keys
    // are capital letters, so a lowercase character finds nothing and gives null.
    const auto found = std::find_if(std::begin(kTable), std::end(kTable),
                                    [key](const Unlockable& u) { return u.key == key; });
    return found == std::end(kTable) ? nullptr : &*found;
}

std::string_view unlockMessagePrefix(UnlockKind kind) {
    switch (kind) {
    case UnlockKind::Legend:
        return "You have unlocked wrestling legend, ";
    case UnlockKind::Deceased:
        return "You have unlocked deceased wrestling superstar, ";
    case UnlockKind::Creator:
        return "You have unlocked this game's creator, ";
    }
    // Reached only for a value outside the three kinds; the empty prefix leaves the announcement
    // as the bare name and a full stop.
    return {};
}

std::string unlockPictureFile(std::string_view name) {
    std::string file;
    // Full stops are dropped, spaces become underscores, and only ASCII capitals are lowered;
    // everything else, apostrophes and hyphens included, is kept. Example: "Ab C.D" gives
    // "ab_cd.jpg".
    for (char c : name) {
        if (c == '.')
            continue;
        if (c == ' ')
            file += '_';
        else if (c >= 'A' && c <= 'Z')
            file += static_cast<char>(c - 'A' + 'a');
        else
            file += c;
    }
    return file + ".jpg";
}

store::WrestlerRow unlockRow(const Unlockable& wrestler, std::int16_t brand) {
    store::WrestlerRow row;
    row.WrestlerName = wrestler.name;
    row.HP = wrestler.hp;
    // A newly unlocked wrestler starts with an empty record.
    row.Wins = 0;
    row.Losses = 0;
    // The brand comes from the caller; Unlock_Code passes the lowest brand id the menu read.
    row.Brand = brand;
    row.Style = wrestler.style;
    // Unlock_Code hands this row's Picture to layOutHiddenPicture, so the file written and the
    // name stored always agree.
    row.Picture = unlockPictureFile(wrestler.name);
    row.Music = kUnlockTheme;
    // Copies each regular move, in table order, into the store's numbered move columns; body
    // damage goes into MoveSubDamage.
    for (int i = 0; i < store::kMovesPerWrestler; ++i) {
        const UnlockMove& m = wrestler.moves[i];
        row.MoveName[i] = m.name;
        row.MoveDamage[i] = m.damage;
        row.MoveSubDamage[i] = m.bodyDamage;
        row.MovePin[i] = flag(m.pin);
        row.MoveSub[i] = flag(m.sub);
    }
    // The finisher fills its own columns in the same way as the moves.
    row.FinisherName = wrestler.finisher.name;
    row.FinisherDamage = wrestler.finisher.damage;
    row.FinisherSubDamage = wrestler.finisher.bodyDamage;
    row.FinisherPin = flag(wrestler.finisher.pin);
    row.FinisherSub = flag(wrestler.finisher.sub);
    return row;
}

} // namespace slamvale::hidden
