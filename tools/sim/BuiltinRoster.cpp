/*
 * Builds the fixed in-memory roster and match set-ups. wrestler turns a compact list of moves into
 * a WrestlerData row, builtinRoster adds four wrestlers, two announcers and two belts, and
 * builtinSetup fills a MatchSetup that refers to them only by id. The ids used by builtinSetup
 * (wrestlers 1 to 4, announcers 1 and 2, kSinglesTitle and kTagTitle) must be the ones
 * builtinRoster adds, and its champion names must be the names of wrestlers in the set-up.
 */
#include "sim/BuiltinRoster.h"

#include <initializer_list>

namespace slamvale::sim {

namespace {

// A move as the roster rows store it: bodyDamage fills the SubDamage field, and pin and sub become
// the row's -1/0 flags.
struct MoveSpec {
    const char* name;
    int damage;
    int bodyDamage;
    bool pin;
    bool sub;
};

// The rows hold true as -1 and false as 0, the same encoding that builtinSetup uses for TagMatch.
std::int16_t flag(bool on) {
    return on ? -1 : 0;
}

// Moves fill slots 0, 1, 2 and onward in list order; every call below passes five, filling slots 0
// to 4. The finisher goes into its own fields, not into a slot.
WrestlerData wrestler(std::int16_t id, const char* name, int hp, std::int16_t style,
                      std::initializer_list<MoveSpec> moves, MoveSpec finisher) {
    WrestlerData row;
    row.ID = id;
    row.WrestlerName = name;
    row.HP = hp;
    row.Style = style;
    std::size_t i = 0;
    for (const MoveSpec& move : moves) {
        row.MoveName[i] = move.name;
        row.MoveDamage[i] = move.damage;
        row.MoveSubDamage[i] = move.bodyDamage;
        row.MovePin[i] = flag(move.pin);
        row.MoveSub[i] = flag(move.sub);
        ++i;
    }
    row.FinisherName = finisher.name;
    row.FinisherDamage = finisher.damage;
    row.FinisherSubDamage = finisher.bodyDamage;
    row.FinisherPin = flag(finisher.pin);
    row.FinisherSub = flag(finisher.sub);
    return row;
}

// Belt ids shared by addBelt in builtinRoster and MatchBeltId in builtinSetup.
constexpr std::int16_t kSinglesTitle = 1;
constexpr std::int16_t kTagTitle = 2;

} // namespace

RosterSource builtinRoster() {
    RosterSource roster;
    // Styles: 0 Aerial, 2 Brawler, 3 Power, 4 Technical. Some moves start with
    // a vowel so both articles of the commentary come up.
    roster.addWrestler(wrestler(1, "Corvin Blackmere", 55, 3,
                                {{"Shoulder Tackle", 3, 1, false, false},
                                 {"Elbow Drop", 3, 1, true, false},
                                 {"Sitout Powerbomb", 5, 3, true, false},
                                 {"Camel Clutch", 2, 3, false, true},
                                 {"Lariat", 4, 1, false, false}},
                                {"Blackmere Anvil", 14, 3, true, false}));
    // Style 0 with the lowest HP on the roster, 40, against 46 to 55 for the others.
    roster.addWrestler(wrestler(2, "Tamsin Reel", 40, 0,
                                {{"Springboard Elbow", 3, 1, false, false},
                                 {"Headscissors", 3, 1, false, false},
                                 {"Moonsault", 5, 2, true, false},
                                 {"Octopus Stretch", 2, 3, false, true},
                                 {"Tornado DDT", 4, 2, true, false}},
                                {"Reel Drop", 13, 2, true, false}));
    roster.addWrestler(wrestler(3, "Ulric Mayhew", 46, 4,
                                {{"Arm Wringer", 2, 2, false, false},
                                 {"Fisherman Suplex", 4, 2, true, false},
                                 {"Figure Four", 2, 4, false, true},
                                 {"Uppercut", 3, 1, false, false},
                                 {"Dragon Suplex", 5, 2, true, false}},
                                {"Mayhew Lock", 10, 5, false, true}));
    roster.addWrestler(wrestler(4, "Big Nell Harrow", 50, 2,
                                {{"Eye Rake", 2, 0, false, false},
                                 {"Body Slam", 3, 2, false, false},
                                 {"Trash Can Lid", 5, 1, false, false},
                                 {"Leg Drop", 4, 1, true, false},
                                 {"Irish Whip", 2, 1, false, false}},
                                {"Harrow Hammer", 12, 2, true, false}));
    // Ids 1 and 2 are the ones builtinSetup puts in MatchAnnouncerId.
    roster.addAnnouncer(1, AnnouncerData{"Pell Garrity", ""});
    roster.addAnnouncer(2, AnnouncerData{"Wendell Oakes", ""});
    // The singles belt takes id kSinglesTitle and the tag-team belt kTagTitle, matching the ids
    // builtinSetup chooses by `tag`.
    roster.addBelt(kSinglesTitle, BeltData{"Greyport Heavyweight", ""});
    roster.addBelt(kTagTitle, BeltData{"Greyport Tag Team", ""});
    return roster;
}

// All four wrestler ids are filled even for singles, which uses only the first two. Without
// `title`, MatchBeltId and ChampionNames keep MatchSetup's defaults; with it, the champions are
// wrestler 1 for singles and wrestlers 2 and 4 for tag team, all of them in the match.
MatchSetup builtinSetup(bool tag, bool title) {
    MatchSetup setup;
    setup.TagMatch = tag ? -1 : 0;
    setup.MatchWrestlerId = {1, 2, 3, 4};
    setup.MatchAnnouncerId = {1, 2};
    if (title) {
        setup.MatchBeltId = tag ? kTagTitle : kSinglesTitle;
        setup.ChampionNames = tag ? "Tamsin Reel & Big Nell Harrow" : "Corvin Blackmere";
    }
    return setup;
}

} // namespace slamvale::sim
