/*
 * Works out a finished match from its final state: who won, which records change, what happens to
 * the title, and the text and file name of the match log. matchResult reads the winner from the
 * side in control and the loser from the defending side, taking the partner slots as well in a tag
 * match. recordChanges and decideTitle work only from that result plus the belt's holders before
 * the match. The log helpers need only the set-up record and a date.
 */
#include "engine/MatchResult.h"

#include "engine/TurnLoop.h"

#include <cstdio>

namespace slamvale {

MatchResult matchResult(const MatchState& st, WinMethod method) {
    MatchResult r;
    r.Method = method;
    r.TagMatch = st.Setup.isTag();
    const auto& ids = st.Setup.MatchWrestlerId;
    const auto& names = st.Setup.MatchWrestlerName;

    // The winner is the slot active on ControlSide when the match ended, not whoever scored most.
    r.WinnerSlot = st.ActiveSlot[st.ControlSide];
    r.LoserSlot = st.ActiveSlot[st.DefendSide];
    r.WinnerId = ids[r.WinnerSlot];
    r.LoserId = ids[r.LoserSlot];
    r.WinnerName = names[r.WinnerSlot];
    // Partner fields are filled only in a tag match; in singles they keep -1 and 0.
    if (r.TagMatch) {
        r.PartnerSlot = st.PartnerSlot[st.ControlSide];
        r.LoserPartnerSlot = st.PartnerSlot[st.DefendSide];
        r.PartnerId = ids[r.PartnerSlot];
        r.LoserPartnerId = ids[r.LoserPartnerSlot];
        r.PartnerName = names[r.PartnerSlot];
    }
    r.MatchLength = clockText(st);
    r.BeltId = st.Setup.MatchBeltId;
    r.BeltName = st.MatchBeltName;
    return r;
}

// Partners' changes come before the wrestlers in the ring; a singles match gives exactly two
// entries.
std::vector<RecordChange> recordChanges(const MatchResult& r) {
    std::vector<RecordChange> changes;
    if (r.TagMatch) {
        changes.push_back({r.PartnerId, true});
        changes.push_back({r.LoserPartnerId, false});
    }
    changes.push_back({r.WinnerId, true});
    changes.push_back({r.LoserId, false});
    return changes;
}

// A tag title is kept when the two old holders are the winning pair in either order. Example:
// holders 7 and 4, winner 4, partner 7 gives Kept, with the holders left as 7 and 4. When the
// title changes hands, HistoryHolder is set and the announcement says "new".
TitleDecision decideTitle(const MatchResult& r, std::int16_t holder1, std::int16_t holder2) {
    TitleDecision d;
    // With no title at stake AtStake stays false and the holders and HistoryHolder keep their
    // defaults; only the announcement is set, in plural for a tag match.
    if (r.BeltId < 1) {
        d.Announcement = r.TagMatch ? "Here are your winners..." : "Here is your winner...";
        return d;
    }
    d.AtStake = true;
    if (r.TagMatch) {
        d.Kept = (holder1 == r.WinnerId && holder2 == r.PartnerId) ||
                 (holder1 == r.PartnerId && holder2 == r.WinnerId);
        if (d.Kept) {
            d.Holder1 = holder1;
            d.Holder2 = holder2;
            d.Announcement = "Here are your winners and still " + r.BeltName + " Champions...";
        } else {
            d.Holder1 = r.WinnerId;
            d.Holder2 = r.PartnerId;
            d.Announcement = "Here is your winners and new " + r.BeltName + " Champions...";
            d.HistoryHolder = r.WinnerName + " & " + r.PartnerName;
        }
        return d;
    }
    d.Kept = holder1 == r.WinnerId;
    d.Holder1 = d.Kept ? holder1 : r.WinnerId;
    d.Holder2 = holder2; // a singles title keeps its second column as it is
    if (d.Kept) {
        d.Announcement = "Here is your winner and still " + r.BeltName + " Champion...";
    } else {
        d.Announcement = "Here is your winner and new " + r.BeltName + " Champion...";
        d.HistoryHolder = r.WinnerName;
    }
    return d;
}

// Pads month and day to two digits and the year to four, e.g. year 987, month 3, day 5 gives
// "0987-03-05".
std::string isoDate(std::chrono::year_month_day date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string matchLogHeader(const MatchSetup& setup) {
    const auto& n = setup.MatchWrestlerName;
    if (setup.isTag())
        return n[0] + " & " + n[2] + " vs. " + n[1] + " & " + n[3];
    return n[0] + " vs. " + n[1];
}

// Each unsafe byte becomes '-', then leading dots and blanks go. For a four-digit year the tail "
// YYYY-MM-DD.txt" is 15 bytes, so a longer name is cut at 185 bytes.
std::string matchLogFileName(const MatchSetup& setup, std::chrono::year_month_day date) {
    std::string who;
    for (const char c : matchLogHeader(setup)) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unsafe = byte < 0x20 || byte == 0x7f || c == '/' || c == '\\' || c == ':' ||
                            c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
        who += unsafe ? '-' : c;
    }
    // When the name holds only dots and blanks, find_first_not_of gives npos and the whole name is
    // erased.
    const std::size_t start = who.find_first_not_of(". ");
    who.erase(0, start == std::string::npos ? who.size() : start);
    // 255 bytes is the longest name most file systems hold; the dialog may add
    // a number or the player a word, so the suggestion stays well inside it.
    constexpr std::size_t kLongest = 200;
    const std::string tail = " " + isoDate(date) + ".txt";
    if (who.size() + tail.size() > kLongest) {
        std::size_t cut = kLongest - tail.size();
        // Steps back while the byte at the cut is a UTF-8 continuation byte (10xxxxxx), so the cut
        // lands on the first byte of a character.
        while (cut > 0 && (static_cast<unsigned char>(who[cut]) & 0xC0) == 0x80)
            --cut; // never inside a character
        who.resize(cut);
    }
    // When nothing of the names is left, the suggestion is the date alone, with no leading blank.
    return who.empty() ? isoDate(date) + ".txt" : who + tail;
}

// Header, date, a blank line, then the commentary as given, with one CR LF added at the end.
std::string matchLogText(const MatchSetup& setup, std::string_view commentary,
                         std::chrono::year_month_day date) {
    std::string text = matchLogHeader(setup);
    text += "\r\n";
    text += isoDate(date);
    text += "\r\n\r\n";
    text += commentary;
    text += "\r\n";
    return text;
}

} // namespace slamvale
