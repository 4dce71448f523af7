#pragma once

#include <string_view>

namespace slamvale::newdb {

// The starter roster's JSON, built into the program.
std::string_view starterRosterJson();

} // namespace slamvale::newdb
