// The roster's names as the lists read them: the rows and order of the full
// wrestler reads, taken off the names index without a sort, also in a store
// made before the index existed.
#include "StoreFixture.h"
#include "store/EditorQueries.h"
#include "store/Queries.h"

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace slamvale::test {
namespace {

using store::NamedRow;

std::vector<NamedRow> asNamed(const std::vector<store::WrestlerRow>& rows) {
    std::vector<NamedRow> named;
    for (const auto& row : rows)
        named.push_back({row.ID, row.WrestlerName});
    return named;
}

class NameListTest : public StoreTest {
protected:
    // Twins in letter case, names beyond ASCII (which the store does not fold),
    // a wrestler without a brand, one whose brand is gone, and a row whose ID
    // the game cannot hold.
    void fillRoster() {
        store::BrandRow brand;
        brand.BrandName = "Ironside";
        ironside_ = store::insertBrand(db(), brand);
        for (const auto& [name, brandId] : std::vector<std::pair<std::string, std::int16_t>>{
                 {"zed", ironside_},
                 {"Able", ironside_},
                 {"ZED", 0},
                 {"\xC3\x96" "d\xC3\xB6" "n", ironside_},
                 {"\xC3\xB6" "bel", 0},
                 {"Baker", 77},
                 {"Far Away", ironside_},
             }) {
            store::WrestlerRow row;
            row.WrestlerName = name;
            row.HP = 40;
            row.Brand = brandId;
            ids_.push_back(store::insertWrestler(db(), row));
        }
        db().execute("UPDATE Wrestlers SET ID = 40000 WHERE WrestlerName = 'Far Away'");
    }

    // Each filter's names read against the full read it stands for.
    void expectSameAsFullReads() {
        const struct {
            const char* filter;
            std::optional<std::int16_t> brand;
            std::vector<store::WrestlerRow> full;
        } cases[] = {
            {"everyone", std::nullopt, store::listWrestlers(db())},
            {"no brand", std::int16_t{0}, store::listWrestlersWithoutBrand(db())},
            {"Ironside", ironside_, store::listWrestlersOfBrandId(db(), ironside_)},
            {"a brand with nobody", std::int16_t{5}, store::listWrestlersOfBrandId(db(), 5)},
        };
        for (const auto& c : cases)
            EXPECT_EQ(store::listWrestlerNames(db(), c.brand), asNamed(c.full)) << c.filter;
    }

    std::int16_t ironside_ = 0;
    std::vector<std::int16_t> ids_;
};

TEST_F(NameListTest, EachFilterGivesTheRowsAndOrderOfItsFullRead) {
    fillRoster();
    const auto everyone = store::listWrestlerNames(db());
    ASSERT_EQ(everyone.size(), 6u) << "the row the game cannot hold is left out";
    // Twins by age; letters beyond ASCII after it, as the store orders them.
    EXPECT_EQ(everyone[0], (NamedRow{ids_[1], "Able"}));
    EXPECT_EQ(everyone[1], (NamedRow{ids_[5], "Baker"}));
    EXPECT_EQ(everyone[2], (NamedRow{ids_[0], "zed"}));
    EXPECT_EQ(everyone[3], (NamedRow{ids_[2], "ZED"}));
    expectSameAsFullReads();
}

TEST_F(NameListTest, TheWholeRosterComesOffTheNamesIndexWithoutASort) {
    fillRoster();
    std::vector<std::string> statements;
    sqlite3_trace_v2(
        db().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* sql) {
            static_cast<std::vector<std::string>*>(context)->push_back(
                static_cast<const char*>(sql));
            return 0;
        },
        &statements);
    store::listWrestlerNames(db());
    sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
    ASSERT_EQ(statements.size(), 1u);
    for (const std::string& sql : statements) {
        store::Statement plan(db(), "EXPLAIN QUERY PLAN " + sql);
        std::string steps;
        while (plan.step())
            steps += plan.text(3) + "\n";
        EXPECT_NE(steps.find("COVERING INDEX WrestlersByName"), std::string::npos)
            << sql << "\n" << steps;
        EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << steps;
    }
}

TEST_F(NameListTest, AStoreMadeBeforeTheIndexGainsItAndReadsTheSame) {
    fillRoster();
    db().execute("DROP INDEX WrestlersByName");
    reopen();
    store::Statement index(
        db(), "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'WrestlersByName'");
    ASSERT_TRUE(index.step());
    EXPECT_EQ(index.integer(0), 1);
    expectSameAsFullReads();
}

} // namespace
} // namespace slamvale::test
