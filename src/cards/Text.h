#pragma once

// Words and file names the cards share with the tournaments.

#include "engine/MatchEvents.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace slamvale::cards {

// "pin-fall", "submission", "knock-out": the method inside a sentence.
std::string methodWords(WinMethod method);

// Text for an HTML page: nothing in it read as markup.
std::string htmlEscaped(std::string_view text);

// "<card> - Match <n>.txt" made safe for any file system (a slash, a control
// character made a "-", no leading dot or blank, cut at a whole character),
// with " (2)", " (3)", ... before ".txt" until no file of that name lies in
// `dir`: a log never goes over a file, the game's or anyone's.
std::string freeLogName(const std::filesystem::path& dir, std::string_view cardName,
                        std::size_t number);

// The page style of the results and the bracket pages, in the round robin's manner.
extern const char* const kPageStyle;

} // namespace slamvale::cards
