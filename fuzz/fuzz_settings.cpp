// slamvale.ini as the game, the simulator and slamvale-newdb read it, and as
// the game rewrites it when the player changes an option. Whatever the
// bytes: the password is read or refused with a StoreError, the options come
// within their ranges, and saving options changes neither the password nor
// any option other than those saved.

#include "store/GameOptions.h"
#include "store/Settings.h"
#include "store/StoreError.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace slamvale::store;

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::optional<std::string> password(std::string_view text) {
    try {
        return passwordFromSettingsText(text, "slamvale.ini");
    } catch (const StoreError&) {
        return std::nullopt; // refused with a message
    }
}

bool inRange(const GameOptions& o) {
    return o.speechRate >= kMinSpeechRate && o.speechRate <= kMaxSpeechRate &&
           o.commentaryTextSize >= kMinTextSize && o.commentaryTextSize <= kMaxTextSize &&
           o.matchWidth >= 0 && o.matchHeight >= 0;
}

// Options a player can choose, picked by the input's first byte; voice names
// as speech engines give them.
GameOptions chosen(std::uint8_t pick) {
    static const std::array<const char*, 4> voices{"", "English (Scotland)", "Alan+klatt",
                                                   "mb-en1 [female]; 2"};
    GameOptions o;
    o.readAloud = (pick & 1) != 0;
    o.skipAhead = (pick & 2) != 0;
    o.matchMaximised = (pick & 4) != 0;
    o.playByPlayVoice = voices[(pick >> 3) & 3];
    o.colourVoice = voices[(pick >> 5) & 3];
    o.speechRate = kMinSpeechRate + pick % (kMaxSpeechRate - kMinSpeechRate + 1);
    o.commentaryTextSize = kMinTextSize + pick % (kMaxTextSize - kMinTextSize + 1);
    o.matchWidth = pick * 7;
    o.matchHeight = pick * 5;
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t pick = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::optional<std::string> before = password(text);
    const GameOptions read = optionsFromSettingsText(text);
    if (!inRange(read)) {
        fail("options read out of their ranges");
    }

    const GameOptions wanted = chosen(pick);
    const std::string saved = settingsTextWithOptions(text, wanted);
    if (optionsFromSettingsText(saved) != wanted) {
        fail("the options saved are not the options read back");
    }
    if (password(saved) != before) {
        fail("saving the options changed the password");
    }
    // Saving what was read changes no option.
    if (optionsFromSettingsText(settingsTextWithOptions(text, read)) != read) {
        fail("saving the options read changed them");
    }
    return 0;
}
