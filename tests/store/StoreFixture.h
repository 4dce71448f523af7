#pragma once

#include "TempFolder.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace slamvale::test {

// A fresh program folder per test, removed afterwards.
// A program folder with a fresh data.mdb holding the empty tables.
class StoreTest : public ::testing::Test {
protected:
    static constexpr const char* kPassword = "test-password";

    StoreTest() : file_(folder_.path() / "data.mdb") {
        auto created = store::Database::create(file_, kPassword);
        // Tests never pull the plug, so waiting for the disk buys nothing.
        created.execute("PRAGMA synchronous = OFF");
        store::createSchema(created);
        db_.emplace(std::move(created));
    }

    store::Database& db() { return *db_; }
    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    void closeDb() { db_.reset(); }
    void reopen() {
        db_.reset();
        db_.emplace(store::Database::open(file_, kPassword));
    }

private:
    TempFolder folder_;
    std::filesystem::path file_;
    std::optional<store::Database> db_;
};

} // namespace slamvale::test
