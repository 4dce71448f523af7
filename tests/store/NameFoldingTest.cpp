// Names are one name whatever their letter case, in every script, and the
// file stays readable by any other SQLite tool.

#include "StoreFixture.h"

#include "store/EditorQueries.h"
#include "store/NameFolding.h"
#include "store/Queries.h"

namespace slamvale::test {
namespace {

using namespace slamvale::store;

TEST(NameFolding, FoldsEveryScriptAndKeepsWhatIsNotText) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Rook O'Hara", "rook o'hara"},
        {"ZO\xC3\x8B", "zo\xC3\xAB"}, // ZOË
        {"\xC3\x85SA \xC3\x98"
         "DEG\xC3\x85RD",
         "\xC3\xA5sa \xC3\xB8"
         "deg\xC3\xA5rd"},                                   // ÅSA ØDEGÅRD
        {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91\xCE\xA3", // ΣΟΦΙΑΣ
         "\xCF\x83\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1\xCF\x83"},
        {"\xCF\x82", "\xCF\x83"}, // final sigma as sigma
        {"\xD0\x98\xD0\x92\xD0\x90\xD0\x9D", "\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD"}, // ИВАН
        {"\xF0\x9F\x98\x80 Grin", "\xF0\x9F\x98\x80 grin"},                       // an emoji stays
        {"Bad \xFF\xC3 Bytes", "bad \xFF\xC3 bytes"},                             // not UTF-8: kept
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(foldName(c.text), c.folded) << c.text;
}

class NameFoldingStoreTest : public StoreTest {};

TEST_F(NameFoldingStoreTest, EveryTableFindsANameInAnyLetterCase) {
    WrestlerRow zoe;
    zoe.WrestlerName = "Zo\xC3\xAB Varga"; // Zoë
    insertWrestler(db(), zoe);
    insertBrand(db(), {0, "\xC3\x89lite"}); // Élite
    insertBelt(db(),
               {0, "\xCE\x9A\xCF\x8C\xCF\x83\xCE\xBC\xCE\xBF\xCF\x82", 0, 0, 0, ""}); // Κόσμος
    insertAnnouncer(db(), {0, "\xC3\x98ystein", ""});                                 // Øystein

    EXPECT_EQ(countWrestlersNamed(db(), "ZO\xC3\x8B VARGA"), 1);
    EXPECT_EQ(findWrestlerByName(db(), "zo\xC3\xAB varga")->WrestlerName, zoe.WrestlerName);
    EXPECT_EQ(countBrandsNamed(db(), "\xC3\xA9LITE"), 1);
    EXPECT_TRUE(findBrandByName(db(), "\xC3\xA9lite").has_value());
    EXPECT_EQ(countBeltsNamed(db(), "\xCE\x9A\xCE\x8C\xCE\xA3\xCE\x9C\xCE\x9F\xCE\xA3"),
              1); // ΚΌΣΜΟΣ
    EXPECT_EQ(countAnnouncersNamed(db(), "\xC3\xB8YSTEIN"), 1);
    EXPECT_EQ(countNamed(db(), kWrestlerNames, "zo\xC3\xAB VARGA"), 1);
    // Other letters are still other names.
    EXPECT_EQ(countWrestlersNamed(db(), "Zoe Varga"), 0);
}

TEST_F(NameFoldingStoreTest, TheSchemaNamesNoFunctionOfTheGame) {
    // Any SQLite tool must read the file: no column, index or view may need
    // the folding function, which only the game's connections know.
    Statement schema(db(), "SELECT coalesce(group_concat(sql, ' '), '') FROM sqlite_master");
    ASSERT_TRUE(schema.step());
    const std::string sql = schema.text(0);
    EXPECT_FALSE(sql.empty());
    EXPECT_EQ(sql.find(kNameFold), std::string::npos) << sql;
}

} // namespace
} // namespace slamvale::test
