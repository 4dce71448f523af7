/*
 * Tests how databasePassword reads the database password from slamvale.ini in a program folder.
 * Each test makes a fresh TempFolder, writes the ini bytes or puts something else at that name,
 * then checks either the returned string or the kind and message of the StoreError thrown. Without
 * a usable Password= line under [Database], the built-in default comes back; a present but empty
 * value throws instead.
 */
#include "StoreFixture.h"

#include "store/Settings.h"
#include "store/StoreError.h"

#include <sys/stat.h>

namespace slamvale::test {
namespace {

using store::databasePassword;
using store::StoreError;
using store::StoreErrorKind;

TEST(SettingsTest, DefaultPasswordWithoutASettingsFile) {
    TempFolder program;
    // With no slamvale.ini at all, nothing is thrown and the built-in default is returned.
    EXPECT_EQ(databasePassword(program.path()), "Qm5HaGg6SoV3yBv2RkW");
}

// The password is the rest of the Password= line as written: every character
// an INI reader would take as quoting, escaping, a comment or padding is kept.
TEST(SettingsTest, ThePasswordIsTheRestOfItsLineExactly) {
    struct Case {
        std::string ini;
        std::string expected;
    };
    // Only the line ending is taken off the value: CRLF loses its CR, the leading byte-order mark
    // is skipped, the first Password= in [Database] wins, and spaces around the key are ignored
    // while spaces in the value are kept.
    const Case cases[] = {
        {"[Database]\nPassword=s3cret\n", "s3cret"},
        {"[Database]\nPassword=secret;part2\n", "secret;part2"},
        {"[Database]\nPassword=\"quoted\"\n", "\"quoted\""},
        {"[Database]\nPassword=back\\slash\\n\n", "back\\slash\\n"},
        {"[Database]\nPassword=  padded  \n", "  padded  "},
        {"[Database]\nPassword=a,b\n", "a,b"},
        {"[Database]\nPassword=#hash;semi\"quote\\=eq\n", "#hash;semi\"quote\\=eq"},
        {"[Database]\r\nPassword=windows line\r\n", "windows line"},
        {"[Database]\nPassword=no line end", "no line end"},
        {"\xEF\xBB\xBF[Database]\nPassword=after a mark\n", "after a mark"},
        {"[Other]\nPassword=nope\n[Database]\nPassword=yes\n", "yes"},
        {"[Database]\nPassword=first\nPassword=second\n", "first"},
        {"[Database]\n Password =spaced key\n", "spaced key"},
        {"[Database]\nOther=1\n", "Qm5HaGg6SoV3yBv2RkW"},
        {"[Elsewhere]\nPassword=nope\n", "Qm5HaGg6SoV3yBv2RkW"},
        {"Password=outside any section\n", "Qm5HaGg6SoV3yBv2RkW"},
    };
    for (const auto& c : cases) {
        // A new folder per case, so no earlier case's ini file can be read.
        TempFolder program;
        writeBytes(program.path() / "slamvale.ini", c.ini);
        // Streaming the ini text names the failing case in the output.
        EXPECT_EQ(databasePassword(program.path()), c.expected) << c.ini;
    }
}

TEST(SettingsTest, AnEmptyPasswordIsReportedNotReplacedByTheDefault) {
    // The CRLF form checks that a lone CR is treated as the line ending, not as a one-character
    // password.
    for (const char* ini : {"[Database]\nPassword=\n", "[Database]\r\nPassword=\r\n"}) {
        TempFolder program;
        writeBytes(program.path() / "slamvale.ini", ini);
        try {
            databasePassword(program.path());
            // Reached only if the call returned instead of throwing.
            FAIL() << "an empty password was accepted: " << ini;
        } catch (const StoreError& error) {
            EXPECT_EQ(error.kind(), StoreErrorKind::BadSettings);
            // The message must name both the problem and the file, so a player knows what to edit.
            EXPECT_NE(std::string(error.what()).find("empty database password"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find("slamvale.ini"), std::string::npos);
        }
    }
}

// A pipe of that name once hung every program that read it; it is reported at
// once now, and so is a folder.
TEST(SettingsTest, OnlyARegularFileIsRead) {
    TempFolder pipeFolder;
    // A named pipe with no writer; opening it for reading would block.
    ASSERT_EQ(::mkfifo((pipeFolder.path() / "slamvale.ini").c_str(), 0600), 0);
    TempFolder dirFolder;
    // A folder in the ini file's place is the second kind of entry that is not a regular file.
    std::filesystem::create_directory(dirFolder.path() / "slamvale.ini");
    for (const auto* folder : {&pipeFolder, &dirFolder}) {
        try {
            databasePassword(folder->path());
            FAIL() << "a file that is not regular was read";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.kind(), StoreErrorKind::BadSettings);
            EXPECT_NE(std::string(error.what()).find("is not a file"), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
} // namespace slamvale::test
