#pragma once

// The player's choices that outlive a run: the spoken commentary, the text
// size of the commentary and the size of the match screen. They live in the
// [Options] section of slamvale.ini, beside the database password.
//
// The file is read and written by hand, never through an INI library: such a
// library rewrites every line of the file, and its quoting would change a
// password holding ; " \ or blanks. Saving replaces only the lines of the
// [Options] section that it knows; every other byte of the file stays as the
// player wrote it.

#include <filesystem>
#include <string>
#include <string_view>

namespace slamvale::store {

inline constexpr std::string_view kOptionsSection = "[Options]";

struct GameOptions {
    bool readAloud = false;
    std::string playByPlayVoice; // empty: the engine's own voice
    std::string colourVoice;
    int speechRate = 0; // -10 (slowest) to 10 (fastest)
    bool skipAhead = false;
    int commentaryTextSize = 9; // points
    int matchWidth = 0;         // 0: the match screen's own size
    int matchHeight = 0;
    bool matchMaximised = false;

    bool operator==(const GameOptions&) const = default;
};

inline constexpr int kMinSpeechRate = -10;
inline constexpr int kMaxSpeechRate = 10;
inline constexpr int kMinTextSize = 7;
inline constexpr int kMaxTextSize = 28;

// The options a settings text holds; values missing or unreadable keep their
// defaults, and values out of range are brought into it.
GameOptions optionsFromSettingsText(std::string_view text);

// `text` with its [Options] section saying `options`: known keys are replaced
// where they stand, missing ones added at the end of the section (the section
// at the end of the text when there is none), every other line kept as it is.
std::string settingsTextWithOptions(std::string_view text, const GameOptions& options);

// Reads the options of slamvale.ini in `programDir`; defaults when there is
// no file. Throws StoreError (BadSettings) for a file that cannot be read.
GameOptions readOptions(const std::filesystem::path& programDir);

// Writes them into slamvale.ini in `programDir`, whole or not at all. Throws
// FileWriteError or StoreError with a message for the player.
void saveOptions(const std::filesystem::path& programDir, const GameOptions& options);

} // namespace slamvale::store
