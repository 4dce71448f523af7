#pragma once

// A folder of the fuzzer's own under the system's temporary folder, made when
// first asked for and removed when the run ends. Readers that take a path
// (the pack's zip, the match logs) are given their input written into it.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace slamvale::fuzz {

class FuzzFolder {
public:
    static const std::filesystem::path& path() {
        static FuzzFolder folder;
        return folder.path_;
    }

    // Writes the input whole into `name` in the folder and gives its path.
    static std::filesystem::path write(const std::string& name, const std::uint8_t* data,
                                       std::size_t size) {
        const auto file = path() / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
        if (!out) {
            std::abort(); // the harness's own failure: no input may pass unread
        }
        return file;
    }

private:
    FuzzFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "slamvale-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::filesystem::path path_;
};

} // namespace slamvale::fuzz
