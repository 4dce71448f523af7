/*
 * Turns the simulator's command line into a ParsedCommand, and provides the parsers for roster
 * names and victory rules that it uses. parseArguments picks the mode from the first word. Bench
 * returns at once and card and tournament are handed to their own parser. Every other mode goes
 * through ArgumentReader, which yields one option name and value at a time, and applyOption, which
 * checks each value and stores it in SimOptions. The seen list and the haveWrestlers and
 * haveMatches flags carry state across options, so repeats, options of the wrong mode and missing
 * required options are all caught. Each rejection is an InputError with a one-line message.
 */
#include "sim/SimOptions.h"

#include "sim/EventModes.h"
#include "store/ProgramFolder.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace slamvale::sim {

namespace {

// More matches than anyone can wait for is a typing slip, not a request.
constexpr std::uint64_t kMaxMatches = 1'000'000'000'000ULL;

// Strips only spaces and tabs from both ends, so " Kane \t" gives "Kane". Empty or all-blank text
// gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    // A non-blank character exists at this point, so last is at least first and the length is at
    // least 1.
    return text.substr(first, last - first + 1);
}

// Yields one more part than there are commas, so "A,,B" gives "A", "" and "B", and "" gives a
// single empty part. Callers reject the empty parts.
std::vector<std::string_view> splitAtCommas(std::string_view list) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto comma = list.find(',', start);
        // With no comma left, comma is npos and substr clamps the count to the rest of the text,
        // so the last part runs to the end.
        parts.push_back(trimmed(list.substr(start, comma - start)));
        if (comma == std::string_view::npos)
            return parts;
        start = comma + 1;
    }
}

// Accepts only decimal digits that fill the whole text. from_chars takes no sign and skips no
// blanks for an unsigned type, so "-1", " 5" and "5x" fail. A value past the uint64 range also
// fails, with ec set to result_out_of_range.
std::uint64_t parseCount(std::string_view text, std::string_view option) {
    std::uint64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw InputError(std::string(option) + " needs a whole number, not '" + std::string(text) +
                         "'");
    return value;
}

// The options that are followed by a value.
constexpr std::array<std::string_view, 11> kValueOptions{
    "--wrestlers", "--tag", "--matches", "--seed",    "--rules", "--belt",
    "--log",       "--db",  "--brand",   "--threads", "--html"};

// An exact, case-sensitive match against kValueOptions. It is called with the name already split
// from any "=value".
bool takesValue(std::string_view name) {
    return std::find(kValueOptions.begin(), kValueOptions.end(), name) != kValueOptions.end();
}

// The words every program of the game uses for a mistaken command line.
InputError unknownOption(const std::string& arg) {
    return InputError("unknown option '" + arg + "' (see --help)");
}
InputError unexpected(const std::string& arg) {
    return InputError("unexpected argument '" + arg + "' (see --help)");
}

// Walks the span once, with pos_ only moving forward. Each nextOption call consumes one argument,
// or two when the value is given separately.
class ArgumentReader {
public:
    explicit ArgumentReader(std::span<const std::string> args) : args_(args) {}

    bool done() const { return pos_ >= args_.size(); }

    // The next option's name and its value, from "--name value" or "--name=value".
    // An empty name for "--", the end of the options: the simulator takes no
    // other arguments, so nothing may follow it.
    std::pair<std::string, std::string> nextOption() {
        // pos_ moves past this argument first, so the done() and args_[pos_] checks below look at
        // the argument after it.
        const std::string& arg = args_[pos_++];
        if (arg == "-h")
            return {"--help", {}};
        if (arg == "--") {
            if (!done())
                throw unexpected(args_[pos_]);
            return {};
        }
        // A lone "-", or anything not starting with a dash, is a stray argument rather than an
        // option.
        if (arg.size() < 2 || arg[0] != '-')
            throw unexpected(arg);
        // Single-dash forms other than "-h", such as "-v", are reported as unknown options.
        if (arg.rfind("--", 0) != 0)
            throw unknownOption(arg);
        // Splits at the first '=', so the value may contain '=': "--belt=A=B" gives "--belt" and
        // "A=B". An empty value such as "--log=" passes here and is refused later by applyOption.
        const auto equals = arg.find('=');
        if (equals != std::string::npos) {
            std::string name = arg.substr(0, equals);
            if (!takesValue(name))
                throw unknownOption(arg);
            return {std::move(name), arg.substr(equals + 1)};
        }
        // --help and --version take no value. "--help=x" was already refused above, because
        // neither is in kValueOptions.
        if (arg == "--help" || arg == "--version")
            return {arg, {}};
        if (!takesValue(arg))
            throw unknownOption(arg);
        if (done())
            throw InputError("the option '" + arg + "' needs a value (see --help)");
        // The next argument is taken as the value whatever it looks like, so "--belt --seed" names
        // a belt "--seed".
        return {arg, args_[pos_++]};
    }

private:
    std::span<const std::string> args_;
    std::size_t pos_ = 0;
};

// More threads than any machine has cores is a typing slip.
constexpr std::uint64_t kMaxThreads = 1024;

// The options that only make sense for one set-up, or only for a round robin.
bool roundRobinOnly(const std::string& name) {
    return name == "--brand" || name == "--threads" || name == "--html";
}
bool oneSetUpOnly(const std::string& name) {
    return name == "--wrestlers" || name == "--tag" || name == "--belt" || name == "--log";
}

// Checks one option's value and sets its field. The caller's seen list catches most repeats but
// lets --wrestlers and --tag through, so haveWrestlers here allows only one of them, once. Brand
// and belt are stored trimmed; file paths are stored as given, with only an empty one refused.
void applyOption(SimOptions& options, const std::string& name, const std::string& value,
                 bool& haveWrestlers, bool& haveMatches) {
    if (name == "--brand") {
        if (trimmed(value).empty())
            throw InputError("--brand needs a brand name");
        options.brand = std::string(trimmed(value));
    } else if (name == "--threads") {
        const std::uint64_t threads = parseCount(value, name);
        if (threads < 1 || threads > kMaxThreads)
            throw InputError("--threads must be from 1 to " + std::to_string(kMaxThreads));
        // The 1 to 1024 range check above keeps the value within unsigned.
        options.threads = static_cast<unsigned>(threads);
    } else if (name == "--wrestlers" || name == "--tag") {
        if (haveWrestlers)
            throw InputError("give either --wrestlers or --tag, once");
        haveWrestlers = true;
        options.tag = name == "--tag";
        options.names = splitNames(value);
        // For example, --tag "A,B,C" fails with "needs 4 names ... got 3", and --wrestlers needs
        // exactly 2.
        const std::size_t wanted = options.tag ? 4 : 2;
        if (options.names.size() != wanted)
            throw InputError(name + " needs " + std::to_string(wanted) +
                             " names separated by commas, got " +
                             std::to_string(options.names.size()));
    } else if (name == "--matches") {
        haveMatches = true;
        options.matches = parseCount(value, name);
        if (options.matches < 1 || options.matches > kMaxMatches)
            throw InputError("--matches must be from 1 to " + std::to_string(kMaxMatches));
    } else if (name == "--seed") {
        // Any uint64 value is accepted as a seed, 0 included, with no range check.
        options.seed = parseCount(value, name);
    } else if (name == "--rules") {
        options.rules = parseRules(value);
    } else if (name == "--belt") {
        if (trimmed(value).empty())
            throw InputError("--belt needs a championship name");
        options.belt = std::string(trimmed(value));
    } else if (name == "--log") {
        if (value.empty())
            throw InputError("--log needs a file name");
        options.log = std::filesystem::path(value);
    } else if (name == "--html") {
        if (value.empty())
            throw InputError("--html needs a file name");
        options.html = std::filesystem::path(value);
    } else if (name == "--db") {
        if (value.empty())
            throw InputError("--db needs a file name");
        options.db = std::filesystem::path(value);
    } else {
        // Reached only for a name that takesValue accepts but that no branch above handles.
        throw InputError("unknown option '" + name + "' (see --help)");
    }
}

} // namespace

// Trims each comma part. One empty or all-blank part rejects the whole list, so a trailing comma
// in "A,B," fails. Repeated names are not checked here.
std::vector<std::string> splitNames(std::string_view list) {
    std::vector<std::string> names;
    for (const std::string_view part : splitAtCommas(list)) {
        if (part.empty())
            throw InputError("empty wrestler name in '" + std::string(list) + "'");
        names.emplace_back(part);
    }
    return names;
}

// Starts with all three rules off and sets each named rule through a pointer into rules, so the
// result allows exactly the rules named. For example, "ko, pin" allows knock-out and pin fall and
// forbids submission. Parts are trimmed and matched case-sensitively, so an empty part as in
// "pin,,ko" is a bad rule.
VictoryRules parseRules(std::string_view list) {
    if (trimmed(list).empty())
        throw InputError("no rule given: --rules needs at least one of pin, sub, ko");
    VictoryRules rules{0, 0, 0};
    const std::array<std::pair<std::string_view, std::uint8_t*>, 3> known{{
        {"pin", &rules.AllowPinFall},
        {"sub", &rules.AllowSubmission},
        {"ko", &rules.AllowKnockOut},
    }};
    for (const std::string_view part : splitAtCommas(list)) {
        bool matched = false;
        for (const auto& [word, flag] : known) {
            if (part != word)
                continue;
            // Every flag starts at 0, so a flag already at 1 means this word came earlier in the
            // same list.
            if (*flag != 0)
                throw InputError("rule '" + std::string(part) + "' is given twice in --rules");
            *flag = 1;
            matched = true;
        }
        if (!matched)
            throw InputError("bad rule '" + std::string(part) + "' in --rules '" +
                             std::string(list) + "' (use pin, sub, ko)");
    }
    return rules;
}

// Joins the allowed words with commas in the fixed order pin, sub, ko, whatever order they were
// given in. For example, submission and knock-out give "sub,ko". With no rule allowed the result
// is empty.
std::string rulesText(const VictoryRules& rules) {
    std::string text;
    const auto add = [&text](bool allowed, std::string_view word) {
        if (!allowed)
            return;
        if (!text.empty())
            text += ',';
        text += word;
    };
    add(rules.AllowPinFall != 0, "pin");
    add(rules.AllowSubmission != 0, "sub");
    add(rules.AllowKnockOut != 0, "ko");
    return text;
}

// Help and version return as soon as they are read, ignoring any later arguments. An earlier bad
// or misplaced option has already thrown by then.
ParsedCommand parseArguments(std::span<const std::string> args) {
    ParsedCommand parsed;
    // "--" ends the options: only a command word may follow it.
    if (!args.empty() && args.front() == "--") {
        args = args.subspan(1);
        if (!args.empty() && args.front() != "bench")
            throw unexpected(args.front());
    }
    if (!args.empty() && args.front() == "bench") {
        // Bench accepts nothing after it except one "--".
        if (args.size() > 2 || (args.size() == 2 && args[1] != "--"))
            throw InputError("bench takes no options");
        parsed.command = Command::Bench;
        return parsed;
    }
    if (args.empty())
        throw InputError("nothing to do: give --wrestlers or --tag and --matches (see --help)");
    if (args.front() == "card" || args.front() == "tournament")
        return parseEventArguments(args);

    const bool roundRobin = args.front() == "round-robin";
    std::vector<std::string> seen;
    bool haveWrestlers = false;
    bool haveMatches = false;
    // The "round-robin" word itself is skipped. Without it the options start at the first
    // argument, so the one-set-up mode has no command word.
    ArgumentReader reader(args.subspan(roundRobin ? 1 : 0));
    while (!reader.done()) {
        const auto [name, value] = reader.nextOption();
        // An empty name means "--" was read, and the reader has already checked that nothing
        // follows it.
        if (name.empty())
            break;
        if (name == "--help") {
            parsed.command = Command::Help;
            return parsed;
        }
        if (name == "--version") {
            parsed.command = Command::Version;
            return parsed;
        }
        // The repeat check runs before the mode checks and applyOption. --wrestlers and --tag are
        // left out so that applyOption's "either ... once" message covers them.
        for (const std::string& earlier : seen)
            if (earlier == name && name != "--wrestlers" && name != "--tag")
                throw InputError(name + " is given twice");
        seen.push_back(name);
        if (roundRobin && oneSetUpOnly(name))
            throw InputError(name + " is not used by round-robin, which plays every pairing");
        if (!roundRobin && roundRobinOnly(name))
            throw InputError(name + " belongs to round-robin (see --help)");
        applyOption(parsed.options, name, value, haveWrestlers, haveMatches);
    }
    // A round robin needs only --matches, because its wrestlers come from the roster later.
    if (roundRobin) {
        if (!haveMatches)
            throw InputError("--matches is missing: how many matches each pairing plays");
        parsed.command = Command::RoundRobin;
        return parsed;
    }
    if (!haveWrestlers)
        throw InputError("no wrestlers: give --wrestlers \"A,B\" or --tag \"A,B,C,D\"");
    if (!haveMatches)
        throw InputError("--matches is missing");
    parsed.command = Command::Simulate;
    return parsed;
}

// Fixed text, with store::programFolderHelp() spliced in before the closing paragraphs.
std::string usageText() {
    return "Usage:\n"
           "  slamvale-sim --wrestlers \"A,B\" --matches N [options]\n"
           "  slamvale-sim --tag \"A,B,C,D\" --matches N [options]\n"
           "  slamvale-sim round-robin --matches N [--brand NAME] [--threads T] [--html FILE]\n"
           "                           [options]\n"
           "  slamvale-sim card FILE.json [--db PATH] [--seed S]\n"
           "  slamvale-sim tournament --entrants N [--seed S] [--db PATH] [--html FILE]\n"
           "                          [--rules LIST] [--belt NAME]\n"
           "  slamvale-sim bench\n"
           "  slamvale-sim --help | --version\n"
           "A \"--\" ends the options; nothing but a command word may follow it.\n"
           "\n"
           "Plays N matches with the game's engine and commentary and prints one JSON object.\n"
           "A tag-team match puts the names in slots 0, 1, 2 and 3: teams are 0 with 2 and\n"
           "1 with 3.\n"
           "\n"
           "Options:\n"
           "  --seed S          seed the draws (same seed, same results)\n"
           "  --rules LIST      allowed victory conditions among pin,sub,ko (default all)\n"
           "  --belt NAME       put this championship at stake\n"
           "  --log FILE        write the first match's commentary as a match log\n"
           "  --db PATH         read this data.mdb instead of the one in the program folder;\n"
           "                    the password comes from slamvale.ini beside that file\n"
           "  -h, --help        show this help and end\n"
           "  --version         show the version and end\n"
           "\n"
           "round-robin plays N singles matches for every pair of the roster (or of one\n"
           "brand; --brand None takes the wrestlers without one), each wrestler taking\n"
           "slot 0 in half of them, and prints the win rates of every pairing and a\n"
           "ranking. It uses every core unless --threads says otherwise; --seed, --rules\n"
           "and --db work as above, and a seed gives the same report on any number of\n"
           "threads. The announcers stay silent, as in the bench's fast run. --html FILE\n"
           "also writes the report as one self-contained page: a heat map of every\n"
           "pairing with the lopsided ones marked, the ranking and the win rates by style.\n"
           "\n"
           "card runs every match of a card as the game simulates one: records, title\n"
           "histories and match logs (logs/ beside the store) are written as the game\n"
           "writes them. FILE.json holds {\"name\": \"...\", \"matches\": [...]}, each match\n"
           "{\"wrestlers\": [\"A\", \"B\"]} or {\"tag\": [\"A\", \"B\", \"C\", \"D\"]}, with\n"
           "\"announcers\" (two names; default the first two), \"belt\" and \"rules\" if wanted.\n"
           "A card of that name already in the store is resumed at its next match.\n"
           "\n"
           "tournament draws N (4, 8 or 16) wrestlers from the roster with the seed, seeds\n"
           "them by winning percentage and runs every round to the final; --belt puts a\n"
           "singles championship on the final, --html FILE writes the bracket as a page.\n"
           "\n"
           "card and tournament write to the --db store; without --db they run in a copy\n"
           "of the program folder's roster, which is thrown away: the roster is not\n"
           "changed. Their JSON holds no timing: the same seed gives the same JSON.\n"
           "\n"
           "bench plays a fixed built-in matchup and prints its signature and speed.\n"
           "\n" +
           store::programFolderHelp() +
           "slamvale-sim only reads data.mdb (card and tournament with --db excepted);\n"
           "it never makes the folder.\n"
           "\n"
           "Exit codes: 0 done, 1 something else failed, 2 bad input (options, names, a\n"
           "database that does not open).\n";
}

} // namespace slamvale::sim
