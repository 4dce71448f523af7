/*
 * Turns a card into its full results report, as text or HTML, from the CardMatch fields alone,
 * with no store access. resultsText writes the name, the created date and a blank line, then one
 * CR LF line per match; resultsHtml writes a page with kPageStyle inlined, a summary line and one
 * table row per match. Both number matches from 1 in running order.
 */
#include "cards/Cards.h"
#include "cards/Text.h"

namespace slamvale::cards {

std::string resultsText(const Card& card) {
    std::string text = card.name + "\r\n" + card.created + "\r\n\r\n";
    for (std::size_t i = 0; i < card.matches.size(); ++i) {
        const CardMatch& m = card.matches[i];
        // resultLine given a number writes its own "Match N cannot run" prefix, so none is added
        // here.
        if (m.state == MatchState::CannotRun) {
            text += resultLine(m, i + 1) + "\r\n";
            continue;
        }
        // A third match simulated to a result gives "Match 3: <result line> (simulated)"; a
        // Waiting match gets no suffix.
        text += "Match " + std::to_string(i + 1) + ": " + resultLine(m) +
                (m.state == MatchState::Done ? (m.simulated ? " (simulated)" : " (played)") : "") +
                "\r\n";
    }
    return text;
}

std::string resultsHtml(const Card& card) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>" +
                       htmlEscaped(card.name) + "</title>\n<style>" + kPageStyle +
                       "</style>\n</head>\n<body>\n";
    // One match reads "1 match"; any other count, zero included, reads "N matches".
    page += "<h1>" + htmlEscaped(card.name) + "</h1>\n<p class=\"summary\">" +
            htmlEscaped(card.created) + ", " + std::to_string(card.matches.size()) +
            (card.matches.size() == 1 ? " match" : " matches") + "</p>\n";
    page += "<table class=\"list\">\n<tr><th>Match</th><th>Winners</th><th>Losers</th>"
            "<th>How</th><th>Time</th><th>Title</th></tr>\n";
    for (std::size_t i = 0; i < card.matches.size(); ++i) {
        const CardMatch& m = card.matches[i];
        page += "<tr><td>" + std::to_string(i + 1) + "</td>";
        // Rows that are not Done span five columns so every row has six cells under the six
        // headings; methodWords returns fixed words, so it is not escaped.
        if (m.state == MatchState::Done) {
            page += "<td>" + htmlEscaped(m.winners) + "</td><td>" + htmlEscaped(m.losers) +
                    "</td><td>" + methodWords(m.method) + (m.simulated ? " (simulated)" : "") +
                    "</td><td>" + htmlEscaped(m.length) + "</td><td class=\"title\">" +
                    htmlEscaped(m.titleChange) + "</td>";
        } else if (m.state == MatchState::CannotRun) {
            page += "<td class=\"problem\" colspan=\"5\">Cannot run: " + htmlEscaped(m.problem) +
                    "</td>";
        } else {
            page += "<td colspan=\"5\">To be run</td>";
        }
        page += "</tr>\n";
    }
    page += "</table>\n</body>\n</html>\n";
    return page;
}

} // namespace slamvale::cards
