#include "StoreFixture.h"

#include "store/Settings.h"

namespace slamvale::test {
namespace {

using store::databasePassword;

TEST(SettingsTest, DefaultPasswordWithoutASettingsFile) {
    TempFolder program;
    EXPECT_EQ(databasePassword(program.path()), "Qm7RvXe2LpW9sDk3YbN");
}

TEST(SettingsTest, PasswordFromTheSettingsFile) {
    struct Case {
        const char* ini;
        const char* expected;
    };
    const Case cases[] = {
        {"[Database]\nPassword=s3cret\n", "s3cret"},
        {"[Database]\nPassword=\"with space, and comma\"\n", "with space, and comma"},
        {"[Database]\nPassword=a,b\n", "a,b"},
        {"[Database]\nOther=1\n", "Qm7RvXe2LpW9sDk3YbN"},
        {"[Database]\nPassword=\n", "Qm7RvXe2LpW9sDk3YbN"},
        {"[Elsewhere]\nPassword=nope\n", "Qm7RvXe2LpW9sDk3YbN"},
    };
    for (const auto& c : cases) {
        TempFolder program;
        writeBytes(program.path() / "slamvale.ini", c.ini);
        EXPECT_EQ(databasePassword(program.path()), c.expected) << c.ini;
    }
}

} // namespace
} // namespace slamvale::test
