// The zip library comes into the process with the first pack read or
// written, not with the program. This test program links the roster layer
// alone (no libzip of its own), as the game and the roster tool do.

#include "roster/Zip.h"

#include "TempFolder.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

namespace slamvale::roster {
namespace {

// True when the library of that name is in the process already.
bool loaded(const char* library) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

TEST(ZipOnDemandTest, TheZipLibraryLoadsWithTheFirstPackAndThenWorks) {
    // Nothing before a pack: nor what libzip brings with it.
    EXPECT_FALSE(loaded(SLAMVALE_LIBZIP_SONAME));
    EXPECT_FALSE(loaded("libbz2.so.1.0"));

    test::TempFolder folder;
    test::writeBytes(folder.path() / "roster.json", R"({"wrestlers": []})");
    {
        ZipWriter writer(folder.path() / "pack.zip");
        EXPECT_TRUE(loaded(SLAMVALE_LIBZIP_SONAME)) << "opened by the first writer";
        writer.addFile("roster.json", folder.path() / "roster.json", ZipWriter::Packing::Compress);
        writer.finish();
    }

    ZipReader reader(folder.path() / "pack.zip", UnpackLimits{});
    const auto entry = reader.find("roster.json");
    ASSERT_TRUE(entry.has_value());
    const auto buffer = reader.open(*entry);
    std::istream in(buffer.get());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, R"({"wrestlers": []})");
}

} // namespace
} // namespace slamvale::roster
