/*
 * Renders a finished round-robin result as one HTML page with an inline style sheet: a summary
 * line, a heat map of every ordered pairing, the ranking and a breakdown by style, appended to one
 * string in that order. All roster text goes through escaped, which makes it valid UTF-8 before
 * HTML-escaping it; numbers go through fixedNumber, which ignores the locale. pairingBalance
 * grades each pairing by its weaker side's wins, and the heat map gives each cell the CSS class
 * that names the grade.
 */
#include "sim/RoundRobinPage.h"

#include "sim/Json.h"

#include "cards/Text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

namespace slamvale::sim {

namespace {

// The styles by the number the roster stores.
constexpr std::array<const char*, 5> kStyleNames = {"Aerial", "Balanced", "Brawler", "Power",
                                                    "Technical"};

// Stored numbers 0 to 4 index the name table; any other value shows as "Style " plus its number,
// e.g. "Style 7".
std::string styleName(std::int16_t style) {
    if (style >= 0 && static_cast<std::size_t>(style) < kStyleNames.size())
        return kStyleNames[static_cast<std::size_t>(style)];
    return "Style " + std::to_string(style);
}

// Text for the page: valid UTF-8, and nothing HTML would read as markup.
std::string escaped(std::string_view text) {
    return cards::htmlEscaped(validUtf8(text));
}

// A rate of 0.625 with 1 decimal gives "62.5".
std::string percent(double rate, int decimals) {
    return fixedNumber(rate * 100.0, decimals);
}

// Red for a side that always loses, through yellow, to green for one that
// always wins.
std::string heatColour(double rate) {
    char colour[40];
    // The hue runs from 0 to 120 with the rate: 0 gives red, 0.5 gives 60 (yellow), 1 gives green.
    // Rates outside 0..1 are clamped first. The doubled % signs print as literal % in the CSS.
    std::snprintf(colour, sizeof colour, "hsl(%d, 70%%, 72%%)",
                  static_cast<int>(std::lround(std::clamp(rate, 0.0, 1.0) * 120.0)));
    return colour;
}

const char* balanceClass(Balance balance) {
    switch (balance) {
    case Balance::Lopsided:
        return "lopsided";
    case Balance::Uneven:
        return "uneven";
    // Even falls through to the return after the switch.
    case Balance::Even:
        break;
    }
    return "even";
}

constexpr const char* kStyleSheet = R"(
body { font-family: "DejaVu Sans", Verdana, sans-serif; margin: 24px; color: #222; background: #fafafa; }
h1 { margin-bottom: 4px; }
p.summary { margin-top: 0; color: #555; }
table { border-collapse: collapse; margin-bottom: 28px; }
th, td { padding: 3px 6px; }
table.heat td, table.heat th { border: 1px solid #ddd; text-align: center; font-size: 12px; }
table.heat th.row { text-align: right; white-space: nowrap; }
table.heat th.col { writing-mode: vertical-rl; transform: rotate(180deg); white-space: nowrap; }
table.heat td { min-width: 26px; }
table.heat td.self { background: #444; }
table.heat td.uneven { outline: 2px dashed #7a4b00; outline-offset: -3px; }
table.heat td.lopsided { outline: 3px solid #6b0000; outline-offset: -3px; font-weight: bold; }
table.list th { text-align: left; border-bottom: 2px solid #999; }
table.list td { border-bottom: 1px solid #ddd; }
table.list td.number { text-align: right; font-variant-numeric: tabular-nums; }
.bar { display: inline-block; height: 10px; background: #4a7fb5; vertical-align: middle; }
.legend span { display: inline-block; padding: 2px 8px; margin-right: 10px; font-size: 12px; }
.legend .uneven { outline: 2px dashed #7a4b00; outline-offset: -3px; }
.legend .lopsided { outline: 3px solid #6b0000; outline-offset: -3px; font-weight: bold; }
)";

void addSummary(std::string& page, const RoundRobinResult& result) {
    const std::uint64_t perPair = result.matchesPerPair;
    page += "<h1>Round robin</h1>\n<p class=\"summary\">";
    page += std::to_string(result.names.size()) + " wrestlers";
    page += result.brand.empty() ? std::string(" of the whole roster")
                                 : " of the brand " + escaped(result.brand);
    // The total is pairings × matches a pairing, e.g. 15 pairings of 1000 give 15000.
    page += ", " + std::to_string(result.pairs()) + " pairings of " + std::to_string(perPair) +
            " singles matches each (" + std::to_string(result.pairs() * perPair) +
            " in all); rules " + escaped(rulesText(result.rules)) + ", seed " +
            std::to_string(result.seed) + ".</p>\n";
}

void addHeatMap(std::string& page, const RoundRobinResult& result) {
    const std::size_t n = result.names.size();
    const std::uint64_t perPair = result.matchesPerPair;
    page += "<h2>Every pairing</h2>\n";
    page += "<p>Each cell is how often the wrestler of its row beat the wrestler of its column, "
            "in per cent.</p>\n";
    page += "<p class=\"legend\"><span class=\"uneven\">dashed: the weaker side wins under "
            "35 %</span><span class=\"lopsided\">solid: the weaker side wins under "
            "15 %</span></p>\n";
    page += "<table class=\"heat\">\n<tr><th></th>";
    // Columns and rows share the field's index order, so cell (i, j) reads row i beating column j.
    for (std::size_t j = 0; j < n; ++j)
        page += "<th class=\"col\">" + escaped(result.names[j]) + "</th>";
    page += "</tr>\n";
    for (std::size_t i = 0; i < n; ++i) {
        page += "<tr><th class=\"row\">" + escaped(result.names[i]) + "</th>";
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j) {
                page += "<td class=\"self\"></td>";
                continue;
            }
            const std::uint64_t wins = result.wins[i][j];
            const double rate = winRate(wins, perPair);
            // Graded by the smaller of the pairing's two counts, so both cells of a pairing carry
            // the same class.
            const Balance balance = pairingBalance(std::min(wins, result.wins[j][i]), perPair);
            page += "<td class=\"" + std::string(balanceClass(balance)) +
                    "\" style=\"background: " + heatColour(rate) + "\" title=\"" +
                    escaped(result.names[i]) + " beat " + escaped(result.names[j]) + " in " +
                    percent(rate, 1) + " % of " + std::to_string(perPair) + " matches\">" +
                    percent(rate, 0) + "</td>";
        }
        page += "</tr>\n";
    }
    page += "</table>\n";
}

void addRanking(std::string& page, const RoundRobinResult& result) {
    const std::size_t n = result.names.size();
    // Each wrestler's matches: matches a pairing × (n − 1).
    const std::uint64_t played = result.matchesPerPair * (n - 1);
    page += "<h2>Ranking</h2>\n<table class=\"list ranking\">\n";
    page += "<tr><th>#</th><th>Wrestler</th><th>Style</th><th>Wins</th><th>Losses</th>"
            "<th>Win rate</th><th></th></tr>\n";
    std::size_t rank = 0;
    for (const std::size_t i : rankingOrder(result)) {
        const std::uint64_t wins = result.totalWins(i);
        const double rate = winRate(wins, played);
        // Rank counts rows, so tied totals still get different numbers. The bar is as many pixels
        // wide as the whole per cent, at most 100.
        page += "<tr><td class=\"number\">" + std::to_string(++rank) + "</td><td>" +
                escaped(result.names[i]) + "</td><td>" + escaped(styleName(result.styles[i])) +
                "</td><td class=\"number\">" + std::to_string(wins) + "</td><td class=\"number\">" +
                std::to_string(played - wins) + "</td><td class=\"number\">" + percent(rate, 1) +
                " %</td><td><span class=\"bar\" style=\"width: " + percent(rate, 0) +
                "px\"></span></td></tr>\n";
    }
    page += "</table>\n";
}

// Wins and matches of one style against another, or against everyone.
struct Tally {
    std::uint64_t wins = 0;
    std::uint64_t matches = 0;
};

// members counts wrestlers per style; overall adds each wrestler's wins against everyone; across
// adds them per ordered (row style, column style) pair. A pair within one style adds both
// directions, so its wins always come to half its matches. std::map keeps every table in order of
// the stored style number.
void addStyles(std::string& page, const RoundRobinResult& result) {
    const std::size_t n = result.names.size();
    const std::uint64_t perPair = result.matchesPerPair;
    std::map<std::int16_t, std::size_t> members;
    std::map<std::int16_t, Tally> overall;
    std::map<std::pair<std::int16_t, std::int16_t>, Tally> across;
    for (std::size_t i = 0; i < n; ++i) {
        ++members[result.styles[i]];
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j)
                continue;
            Tally& all = overall[result.styles[i]];
            all.wins += result.wins[i][j];
            all.matches += perPair;
            Tally& pair = across[{result.styles[i], result.styles[j]}];
            pair.wins += result.wins[i][j];
            pair.matches += perPair;
        }
    }

    page += "<h2>By style</h2>\n<table class=\"list styles\">\n";
    page += "<tr><th>Style</th><th>Wrestlers</th><th>Matches</th><th>Win rate</th></tr>\n";
    for (const auto& [style, count] : members) {
        // Every style in members has an entry here once there are at least two wrestlers, since
        // each wrestler then has an opponent.
        const Tally& t = overall[style];
        page += "<tr><td>" + escaped(styleName(style)) + "</td><td class=\"number\">" +
                std::to_string(count) + "</td><td class=\"number\">" + std::to_string(t.matches) +
                "</td><td class=\"number\">" + percent(winRate(t.wins, t.matches), 1) +
                " %</td></tr>\n";
    }
    page += "</table>\n";

    page += "<p>Style against style: how often a wrestler of the row's style beat one of the "
            "column's style, in per cent (a style against itself always comes to 50).</p>\n";
    page += "<table class=\"heat styles-across\">\n<tr><th></th>";
    for (const auto& [style, count] : members)
        page += "<th>" + escaped(styleName(style)) + "</th>";
    page += "</tr>\n";
    for (const auto& [row, rowCount] : members) {
        page += "<tr><th class=\"row\">" + escaped(styleName(row)) + "</th>";
        for (const auto& [column, columnCount] : members) {
            const auto found = across.find({row, column});
            if (found == across.end()) {
                page += "<td></td>"; // a style of one wrestler never meets itself
                continue;
            }
            const double rate = winRate(found->second.wins, found->second.matches);
            page += "<td style=\"background: " + heatColour(rate) + "\" title=\"" +
                    escaped(styleName(row)) + " against " + escaped(styleName(column)) + ": " +
                    percent(rate, 1) + " % of " + std::to_string(found->second.matches) +
                    " matches\">" + percent(rate, 0) + "</td>";
        }
        page += "</tr>\n";
    }
    page += "</table>\n";
}

} // namespace

// Integer comparisons avoid rounding. With 1000 matches, 149 weaker wins is lopsided (14900 <
// 15000) and 150 is uneven; 349 is still uneven, while 350 is even.
Balance pairingBalance(std::uint64_t weakerWins, std::uint64_t matches) {
    // Whole numbers only: 15 % and 35 % themselves count as the milder mark.
    if (weakerWins * 100 < matches * 15)
        return Balance::Lopsided;
    if (weakerWins * 100 < matches * 35)
        return Balance::Uneven;
    return Balance::Even;
}

// The parts are appended in page order; the style sheet is inlined so the page needs no other
// file.
std::string roundRobinHtml(const RoundRobinResult& result) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<title>Slamvale round robin: " + std::to_string(result.names.size()) +
            " wrestlers</title>\n<style>" + kStyleSheet + "</style>\n</head>\n<body>\n";
    addSummary(page, result);
    addHeatMap(page, result);
    addRanking(page, result);
    addStyles(page, result);
    page += "</body>\n</html>\n";
    return page;
}

} // namespace slamvale::sim
