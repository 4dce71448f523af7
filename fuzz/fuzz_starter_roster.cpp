// The roster JSON slamvale-newdb builds a database from: whatever the bytes,
// the parser gives a roster or a RosterError naming what is wrong. (Writing
// what it gives is left to the tests: keying a database takes longer than a
// thousand parses.)

#include "newdb/Roster.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slamvale;
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    try {
        const newdb::Roster roster = newdb::parseRoster(json);
        (void)roster;
    } catch (const newdb::RosterError&) {
        // refused with a message
    }
    return 0;
}
