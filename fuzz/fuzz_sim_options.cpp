// slamvale-sim's command line: the input is its arguments, separated by NUL
// bytes. Whatever they are, the parser gives a command or an InputError with
// a message; the lists it parses keep what they promise.

#include "sim/SimOptions.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slamvale::sim;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    for (std::size_t start = 0; start <= input.size();) {
        const auto end = std::min(input.find('\0', start), input.size());
        args.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    try {
        const ParsedCommand parsed = parseArguments(args);
        if (parsed.command == Command::Simulate &&
            parsed.options.names.size() != (parsed.options.tag ? 4u : 2u)) {
            fail("a match set up with the wrong number of wrestlers");
        }
    } catch (const InputError& error) {
        // The program prints the message on one line, whatever the argument
        // it quotes holds; a message must say something.
        if (std::string_view(error.what()).empty()) {
            fail("an error without a message");
        }
    }
    // The rules list alone, as --rules takes it.
    try {
        const slamvale::VictoryRules rules = parseRules(input);
        const slamvale::VictoryRules again = parseRules(rulesText(rules));
        if (again.AllowPinFall != rules.AllowPinFall ||
            again.AllowSubmission != rules.AllowSubmission ||
            again.AllowKnockOut != rules.AllowKnockOut) {
            fail("the rules written do not read back as the same rules");
        }
    } catch (const InputError&) {
    }
    try {
        for (const std::string& name : splitNames(input)) {
            if (name.empty() || name.front() == ' ' || name.back() == ' ') {
                fail("a name is empty or keeps a blank at its edge");
            }
        }
    } catch (const InputError&) {
    }
    return 0;
}
