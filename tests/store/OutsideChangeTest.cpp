#include "StoreFixture.h"

#include "store/Queries.h"

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace slamvale::test {
namespace {

using Seen = store::Database::ChangeSeen;

// The game's connection (with its watcher) and the rows it read; the other
// program writes through a second connection of its own.
class OutsideChangeTest : public StoreTest {
protected:
    OutsideChangeTest() {
        alpha_ = store::insertBrand(db(), {0, "Alpha"});
        store::insertBrand(db(), {0, "Gamma"});
        db().setChangeWatcher([this](Seen how) { seen_.push_back(how); });
    }

    void otherProgramRuns(const std::string& sql) {
        auto other = store::Database::open(file(), kPassword);
        other.execute(sql);
    }
    std::string nameOfRow() {
        auto other = store::Database::open(file(), kPassword, store::OpenMode::ReadOnly);
        return store::findBrand(other, alpha_)->BrandName;
    }

    std::int16_t alpha_ = 0;
    std::vector<Seen> seen_;
};

TEST_F(OutsideChangeTest, AWriteOfRowsReadBeforeAnotherProgramWroteIsRefusedUntilReadAgain) {
    const auto shown = *store::findBrand(db(), alpha_); // the screen's row: Alpha
    otherProgramRuns("UPDATE Brands SET BrandName = 'Beta' WHERE ID = " + std::to_string(alpha_));

    // Single writes and writes in a unit of work alike.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            if (attempt == 0) {
                store::updateBrand(db(), shown);
            } else {
                store::Transaction work(db());
                store::insertBrand(db(), {0, "Delta"});
                work.commit();
            }
            FAIL() << "written";
        } catch (const store::StoreError& error) {
            EXPECT_EQ(error.kind(), store::StoreErrorKind::ChangedElsewhere);
            EXPECT_NE(std::string(error.what()).find("changed the roster"), std::string::npos);
        }
        EXPECT_EQ(nameOfRow(), "Beta");
    }
    EXPECT_FALSE(store::findBrandByName(db(), "Delta"));
    // Told once, when the first write found it.
    EXPECT_EQ(seen_, std::vector<Seen>{Seen::WriteRefused});

    // The screen read its rows again: writes go on, and the game's own
    // writes are never taken for another program's.
    db().changeHandled();
    auto again = *store::findBrand(db(), alpha_);
    again.BrandName = "Beta Prime";
    store::updateBrand(db(), again);
    store::insertBrand(db(), {0, "Delta"});
    EXPECT_FALSE(db().checkForOutsideChange());
    EXPECT_EQ(nameOfRow(), "Beta Prime");
    EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(OutsideChangeTest, AChangeSeenWhileIdleMovesTheGenerationAndHoldsWritesBack) {
    const std::uint64_t before = db().generation();
    EXPECT_FALSE(db().checkForOutsideChange());
    otherProgramRuns("DELETE FROM Brands WHERE BrandName = 'Gamma'");
    EXPECT_TRUE(db().checkForOutsideChange());
    EXPECT_FALSE(db().checkForOutsideChange()); // seen once
    EXPECT_EQ(seen_, std::vector<Seen>{Seen::WhileIdle});
    EXPECT_EQ(db().generation(), before + 1);
    EXPECT_THROW(db().requireGeneration(before), store::StoreError);
    EXPECT_NO_THROW(db().requireGeneration(before + 1));

    // Until every screen has read again, nothing is written.
    EXPECT_THROW(store::insertBrand(db(), {0, "Delta"}), store::StoreError);
    db().changeHandled();
    store::insertBrand(db(), {0, "Delta"});
    EXPECT_TRUE(store::findBrandByName(db(), "Delta"));
}

TEST_F(OutsideChangeTest, AStoreFoundDamagedIsNotTakenForOneChangedElsewhere) {
    // Enough rows that the middle of the file is one of their pages, not the
    // schema's (a new store holds more tables than it used to).
    store::Transaction work(db());
    for (int i = 0; i < 1500; ++i)
        store::insertBrand(db(), {0, "Filler " + std::to_string(i)});
    work.commit();
    closeDb();
    std::string bytes = fileBytes(file());
    bytes.replace(bytes.size() / 2, 64, std::string(64, '\x5a'));
    writeBytes(file(), bytes);

    auto game = store::Database::open(file(), kPassword, store::OpenMode::ReadWrite,
                                      store::PageCheck::Deferred);
    std::vector<Seen> seen;
    game.setChangeWatcher([&seen](Seen how) { seen.push_back(how); });
    EXPECT_THROW(game.checkPages(), store::StoreError);
    EXPECT_FALSE(game.checkForOutsideChange());
    EXPECT_TRUE(seen.empty());
}

TEST_F(OutsideChangeTest, WithoutAWatcherAConnectionWritesAsEver) {
    // The roster tool reads and writes within one run and watches nothing.
    auto tool = store::Database::open(file(), kPassword);
    otherProgramRuns("DELETE FROM Brands WHERE BrandName = 'Gamma'");
    store::insertBrand(tool, {0, "Delta"});
    EXPECT_TRUE(store::findBrandByName(tool, "Delta"));
}

TEST_F(OutsideChangeTest, TheFileIsMarkedInUseForExactlyAsLongAsTheConnectionIsOpen) {
    const auto tryExclusive = [this] {
        const int fd = ::open(file().c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        const bool got = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return got;
    };
    EXPECT_TRUE(tryExclusive());
    db().markInUse();
    EXPECT_FALSE(tryExclusive());
    // Moved with the connection, and the engine's own locks still work.
    store::Database moved = std::move(db());
    EXPECT_FALSE(tryExclusive());
    store::insertBrand(moved, {0, "Delta"});
    { store::Database gone = std::move(moved); }
    EXPECT_TRUE(tryExclusive());
}

} // namespace
} // namespace slamvale::test
