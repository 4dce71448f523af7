/*
 * HeadlessEvents stands in for the match screen as the engine's listener: it counts play-by-play
 * tag and shift codes and, with text on, passes every announcer code to the commentary procedures,
 * which write into box. playHeadless creates one listener bound to the match's own state, loads
 * the set-up, runs Continue steps up to the limit, and returns only once the engine has flagged
 * the end and the listener has heard the win method. It always turns text on and passes no line
 * cache.
 */
#include "cards/HeadlessMatch.h"

#include "commentary/Commentary.h"
#include "engine/MatchLoading.h"
#include "engine/TurnLoop.h"

namespace slamvale::cards {

namespace {
// Play-by-play codes that only a tag raises: an ordinary tag and a double-team.
constexpr std::int16_t kTagCode = 1;
constexpr std::int16_t kDoubleTeamCode = 19;
constexpr std::int16_t kShiftCode = 7;
} // namespace

HeadlessEvents::HeadlessEvents(slamvale::MatchState& state, Rng& rng, CommentaryText text,
                               commentary::LineCache* lines)
    : state_(state), rng_(rng), text_(text == CommentaryText::On), lines_(lines) {}

// Counting comes before the text check, so tags and shifts are counted even with text off;
// colour-commentator codes are never counted.
void HeadlessEvents::commentary(Announcer who, std::int16_t code) {
    if (who == Announcer::PlayByPlay) {
        if (code == kTagCode || code == kDoubleTeamCode)
            ++tags;
        else if (code == kShiftCode)
            ++shifts;
        if (text_)
            commentary::Com_PBP(state_, code, rng_, box, lines_);
    } else if (text_) {
        commentary::Com_Color(state_, code, rng_, box, lines_);
    }
}

void HeadlessEvents::commentaryText(std::string_view text, TextPlacement where) {
    if (!text_)
        return;
    // ReplaceAll drops whatever the box held; any other placement appends to it.
    if (where == TextPlacement::ReplaceAll)
        box.assign(text);
    else
        box.append(text);
}

void HeadlessEvents::matchEnded(WinMethod ending) {
    method = ending;
}

// Clears what one match left so the same listener can hear another; its bound state, rng and line
// cache stay as they were.
void HeadlessEvents::reset() {
    box.clear();
    tags = 0;
    shifts = 0;
    method.reset();
}

HeadlessMatch playHeadless(const MatchSetup& setup, const VictoryRules& rules, MatchSource& source,
                           Rng& rng, std::uint32_t clickLimit) {
    HeadlessMatch match;
    HeadlessEvents events(match.state, rng, CommentaryText::On);
    loadMatch(match.state, setup, rules, source, rng, events);
    match.steps = runMatch(match.state, rng, events, clickLimit);
    // Both checks are needed: runMatch can return at the click limit with the match still going,
    // and an end without a matchEnded call would leave method empty for the dereference below.
    if (!match.state.MatchEnded || !events.method)
        throw EndlessMatchError("The match was still going after " + std::to_string(clickLimit) +
                                " clicks of Continue: these wrestlers cannot finish each other "
                                "under these rules.");
    match.method = *events.method;
    match.commentary = std::move(events.box);
    return match;
}

} // namespace slamvale::cards
