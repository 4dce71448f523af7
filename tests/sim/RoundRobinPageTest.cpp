/*
 * Tests roundRobinHtml. It turns a RoundRobinResult (names, styles and a square table of wins, row
 * over column) into one HTML page. The page has a heat map with a cell for each ordered pairing,
 * marked even, uneven or lopsided, a ranking by total wins, and a summary by style. Names must be
 * escaped, invalid UTF-8 must be replaced, and nothing may be loaded from outside the page.
 */
#include "sim/RoundRobinPage.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace slamvale::sim {
namespace {

// Four wrestlers, 20 matches a pairing, with a pairing at each side of both
// marks: 10 % and 0 % are lopsided, 15 % and 30 % uneven, 35 % and 50 % even.
RoundRobinResult fourWrestlers() {
    RoundRobinResult r;
    r.matchesPerPair = 20;
    r.seed = 77;
    r.rules = VictoryRules{1, 1, 1};
    r.names = {"Ana <Ace>", "Bo & Co", "Cy \"Quote\"", "Dee O'Dare"};
    // The page names these codes: 3 as Power and 0 as Aerial, while 9 shows as "Style 9".
    r.styles = {3, 0, 3, 9};
    // wins[i][j] counts how often i beat j, and each pair adds up to matchesPerPair: for example
    // 18 + 2 for the first two wrestlers.
    r.wins = {{0, 18, 17, 13}, {2, 0, 14, 10}, {3, 6, 0, 20}, {7, 10, 0, 0}};
    return r;
}

// These are the names as the page must write them, with angle brackets, ampersand and both kinds
// of quote escaped.
const std::vector<std::string> kShownNames = {"Ana &lt;Ace&gt;", "Bo &amp; Co",
                                              "Cy &quot;Quote&quot;", "Dee O&#39;Dare"};

struct Cell {
    std::string mark;
    std::string rate;
    bool operator==(const Cell&) const = default;
};

// The heat map's cells by (row, column) as the page shows them.
std::map<std::pair<std::string, std::string>, Cell> heatCells(const std::string& page) {
    // Captures the cell's class, the row name, the column name and the rate. The lazy groups stop
    // at the first " beat " and " in ".
    static const std::regex cell(
        R"re(<td class="(\w+)" style="[^"]*" title="(.*?) beat (.*?) in ([0-9.]+) % of 20 matches">)re");
    std::map<std::pair<std::string, std::string>, Cell> cells;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), cell);
         it != std::sregex_iterator(); ++it)
        cells[{(*it)[2], (*it)[3]}] = Cell{(*it)[1], (*it)[4]};
    return cells;
}

TEST(RoundRobinPage, EveryPairingIsShownBothWaysWithItsMark) {
    const std::string page = roundRobinHtml(fourWrestlers());
    const auto cells = heatCells(page);
    struct Expected {
        std::size_t row, column;
        Cell cell;
    };
    const Expected expected[] = {
        {0, 1, {"lopsided", "90.0"}}, {1, 0, {"lopsided", "10.0"}}, // weaker side 10 %
        {0, 2, {"uneven", "85.0"}},   {2, 0, {"uneven", "15.0"}},   // exactly 15 %
        {0, 3, {"even", "65.0"}},     {3, 0, {"even", "35.0"}},     // exactly 35 %
        {1, 2, {"uneven", "70.0"}},   {2, 1, {"uneven", "30.0"}},    {1, 3, {"even", "50.0"}},
        {3, 1, {"even", "50.0"}},     {2, 3, {"lopsided", "100.0"}}, {3, 2, {"lopsided", "0.0"}},
    };
    // There must be exactly twelve cells: every ordered pair of the four wrestlers except the
    // diagonal.
    EXPECT_EQ(cells.size(), std::size(expected));
    for (const Expected& e : expected) {
        const auto found = cells.find({kShownNames[e.row], kShownNames[e.column]});
        ASSERT_NE(found, cells.end()) << kShownNames[e.row] << " against " << kShownNames[e.column];
        EXPECT_EQ(found->second, e.cell)
            << kShownNames[e.row] << " against " << kShownNames[e.column];
    }
    // Each wrestler's own cell is blank.
    std::size_t selfCells = 0;
    for (auto at = page.find("<td class=\"self\"></td>"); at != std::string::npos;
         at = page.find("<td class=\"self\"></td>", at + 1))
        ++selfCells;
    // The diagonal is drawn as four empty self cells.
    EXPECT_EQ(selfCells, 4u);
}

TEST(RoundRobinPage, RanksByWinsAndSumsUpEachStyle) {
    const std::string page = roundRobinHtml(fourWrestlers());
    const auto ranking = page.find("<h2>Ranking</h2>");
    const auto styles = page.find("<h2>By style</h2>");
    ASSERT_NE(ranking, std::string::npos);
    ASSERT_NE(styles, std::string::npos);
    // 48, 29, 26 and 17 wins of 60.
    const std::string rows[] = {
        "<td>Ana &lt;Ace&gt;</td><td>Power</td><td class=\"number\">48</td><td "
        "class=\"number\">12</td><td class=\"number\">80.0 %</td>",
        "<td>Cy &quot;Quote&quot;</td><td>Power</td><td class=\"number\">29</td><td "
        "class=\"number\">31</td><td class=\"number\">48.3 %</td>",
        "<td>Bo &amp; Co</td><td>Aerial</td><td class=\"number\">26</td><td "
        "class=\"number\">34</td><td class=\"number\">43.3 %</td>",
        "<td>Dee O&#39;Dare</td><td>Style 9</td><td class=\"number\">17</td><td "
        "class=\"number\">43</td><td class=\"number\">28.3 %</td>",
    };
    // Each row is searched for past the previous match and must come before the style heading,
    // which checks the order 48, 29, 26, 17 (48 of 60 is 80.0 %).
    std::size_t at = ranking;
    for (const std::string& row : rows) {
        const auto found = page.find(row, at);
        ASSERT_NE(found, std::string::npos) << row;
        EXPECT_LT(found, styles) << row;
        at = found;
    }

    // Styles: Power's two wrestlers won 77 of 120; Power beat Aerial 24 of 40
    // times and met itself 40 times.
    for (const char* text :
         {"<td>Power</td><td class=\"number\">2</td><td class=\"number\">120</td><td "
          "class=\"number\">64.2 %</td>",
          "<td>Aerial</td><td class=\"number\">1</td><td class=\"number\">60</td><td "
          "class=\"number\">43.3 %</td>",
          "title=\"Power against Aerial: 60.0 % of 40 matches\"",
          "title=\"Aerial against Power: 40.0 % of 40 matches\"",
          "title=\"Power against Power: 50.0 % of 40 matches\""})
        EXPECT_NE(page.find(text, styles), std::string::npos) << text;
}

// A name with a Latin-1 byte and markup must come out with the byte replaced and the tags escaped,
// so the page stays valid UTF-8 text.
TEST(RoundRobinPage, StandsAloneAndStaysValidText) {
    auto result = fourWrestlers();
    result.names[3] = "Jos\xE9 </table><script>alert(1)</script>";
    const std::string page = roundRobinHtml(result);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    // None of these may appear anywhere, so the page loads no other file and no address.
    for (const char* outside : {"http:", "https:", "//", "<script", "<link", "<img", "<iframe",
                                "url(", "@import", "src="})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    EXPECT_NE(page.find("Jos\xEF\xBF\xBD &lt;/table&gt;&lt;script&gt;"), std::string::npos);
    // The raw byte must not remain anywhere on the page.
    EXPECT_EQ(page.find('\xE9'), std::string::npos);
}

} // namespace
} // namespace slamvale::sim
