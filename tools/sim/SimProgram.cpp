/*
 * Runs the simulator once for a command line and turns every outcome into output and an exit code.
 * runProgram dispatches on the Command from parseArguments. Help, version and bench print
 * directly, and round robin, card and tournament go to their own runners. The default plays N
 * matches of one set-up through simulate and prints reportJson. When no seed is given, one is
 * drawn by newSeed, and each failure arrives as an exception that becomes one line on err and an
 * exit code.
 */
#include "sim/SimProgram.h"

#include "engine/MatchResult.h"
#include "engine/Rng.h"
#include "sim/Bench.h"
#include "sim/EventModes.h"
#include "sim/Json.h"
#include "sim/RoundRobin.h"
#include "sim/RoundRobinPage.h"
#include "store/AtomicFile.h"

#include "Version.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <ostream>

namespace slamvale::sim {

namespace {

// The local calendar date from the C clock, using the POSIX localtime_r. It is used here only to
// date the match log.
std::chrono::year_month_day today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

// Builds the log from the set-up and commentary of the match just played. A write failure becomes
// an InputError, so it exits with the bad-input code.
void writeLog(const std::filesystem::path& file, const MatchState& state,
              const std::string& commentary) {
    const std::string text = matchLogText(state.Setup, commentary, today());
    try {
        // Whole or not at all: a failed write leaves no file and any older one as it was.
        store::writeFileAtomically(file, text);
    } catch (const store::FileWriteError& error) {
        throw InputError("cannot write the match log '" + file.string() + "': " + error.reason() +
                         "; nothing was written");
    }
}

// Checked before a long run rather than after it.
void requireFolderOf(const std::filesystem::path& file) {
    // A bare name like "page.html" has no parent path, so the current folder is checked instead.
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    // The error_code overload treats a folder that cannot be inspected as missing, instead of
    // throwing filesystem_error.
    if (!std::filesystem::is_directory(folder, ec))
        throw InputError("cannot write the page '" + file.string() + "': the folder '" +
                         folder.string() + "' does not exist");
}

void writePage(const std::filesystem::path& file, const std::string& page) {
    try {
        store::writeFileAtomically(file, page);
    } catch (const store::FileWriteError& error) {
        throw InputError("cannot write the page '" + file.string() + "': " + error.reason() +
                         "; nothing was written");
    }
}

// Messages go out on one line whatever a name or path in them holds.
std::string oneLine(std::string text) {
    // Bytes below 0x20, including newlines and tabs, become spaces. Bytes of 0x80 and above are
    // left alone, so UTF-8 names pass through unchanged.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return text;
}

} // namespace

std::string reportJson(const SimReport& report) {
    const SimStats& s = report.stats;
    const double elapsed = report.timing.elapsedSeconds;
    // When elapsed is not positive the rate is reported as 0, rather than dividing by zero.
    const double rate = elapsed > 0.0 ? static_cast<double>(s.matches()) / elapsed : 0.0;
    Json json;
    json["matches"] = s.matches();
    json["seed"] = report.seed;
    json["rules"] = rulesText(report.rules);
    json["tag"] = report.tag;
    json["slots"] = report.slotNames;
    json["wins"] = {{"side0", s.wins(0)}, {"side1", s.wins(1)}};
    json["methods"] = {{"Pin-Fall", s.wonBy(WinMethod::PinFall)},
                       {"Submission", s.wonBy(WinMethod::Submission)},
                       {"Knock-Out", s.wonBy(WinMethod::KnockOut)}};
    json["seconds"] = {{"mean", rounded(s.secondsMean(), 2)},
                       {"p50", s.secondsPercentile(50)},
                       {"p90", s.secondsPercentile(90)},
                       {"max", s.secondsMax()}};
    json["steps"] = {{"mean", rounded(s.stepsMean(), 2)}, {"max", s.stepsMax()}};
    json["tags"] = rounded(s.tagsMean(), 3);
    json["shifts"] = rounded(s.shiftsMean(), 3);
    json["elapsed_s"] = rounded(elapsed, 3);
    // The rate is rounded to a whole number and stored as an integer, so 1234.6 matches per second
    // prints as 1235.
    json["matches_per_s"] = std::llround(rounded(rate, 0));
    return jsonLine(json) + "\n";
}

// One runner with one RNG seeded once plays every match in turn, so the results depend on the seed
// and the match count. Commentary is on so that the first match can be logged. The timing covers
// the whole loop, including that log write.
SimReport simulate(const SimOptions& options, MatchPlan& plan, std::uint64_t seed) {
    SimReport report;
    report.seed = seed;
    report.rules = plan.rules;
    report.tag = plan.setup.isTag();
    report.slotNames = plan.slotNames;

    SeededRng rng(seed);
    MatchRunner runner(plan.setup, plan.rules, plan.source, rng, CommentaryText::On);
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t i = 0; i < options.matches; ++i) {
        report.stats.add(runner.play());
        // Written right after the first match, while the runner's state and commentary still hold
        // it; later matches replace them.
        if (i == 0 && options.log)
            writeLog(*options.log, runner.state(), runner.commentary());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    report.timing.elapsedSeconds = elapsed.count();
    return report;
}

RoundRobinResult runRoundRobin(const SimOptions& options, const std::filesystem::path& programDir) {
    const RoundRobinField field = loadField(options, programDir);
    // pairs is n(n-1)/2, so 10 wrestlers give 45 pairings. Dividing the limit by pairs checks the
    // total without computing matches times pairs, which could overflow.
    const std::uint64_t pairs = field.wrestlers.size() * (field.wrestlers.size() - 1) / 2;
    if (options.matches > kMaxTotalMatches / pairs)
        throw InputError("--matches " + std::to_string(options.matches) + " for each of " +
                         std::to_string(pairs) + " pairings is more than " +
                         std::to_string(kMaxTotalMatches) + " matches in all");
    const std::uint64_t seed = options.seed ? *options.seed : newSeed();
    // 0 is passed as the thread count when --threads is absent.
    return playRoundRobin(field, options.matches, options.rules, seed, options.threads.value_or(0));
}

std::uint64_t newSeed() {
    // Keeps the low 53 bits, so the seed is at most 2^53 - 1, the range in which every integer is
    // exact as a double.
    return freshSeed() & ((std::uint64_t{1} << 53) - 1);
}

// True for the modes that load a roster when no --db is given. A command line that does not parse
// gives false, so runProgram can report the error itself.
bool needsProgramFolder(std::span<const std::string> args) {
    try {
        const ParsedCommand parsed = parseArguments(args);
        return (parsed.command == Command::Simulate || parsed.command == Command::RoundRobin ||
                parsed.command == Command::Card || parsed.command == Command::Tournament) &&
               !parsed.options.db;
    } catch (const InputError&) {
        return false;
    }
}

int runProgram(std::span<const std::string> args, const std::filesystem::path& programDir,
               std::ostream& out, std::ostream& err) {
    try {
        const ParsedCommand parsed = parseArguments(args);
        if (parsed.command == Command::Help) {
            out << usageText();
            return kExitOk;
        }
        if (parsed.command == Command::Version) {
            out << "slamvale-sim " << kVersion << '\n';
            return kExitOk;
        }
        if (parsed.command == Command::Bench) {
            out << benchText(runBench(BenchSettings{}));
            return kExitOk;
        }
        if (parsed.command == Command::RoundRobin) {
            // Checked before the run so that a missing folder fails at once. The page is then
            // written before the JSON is printed, so a failed write prints no JSON.
            if (parsed.options.html)
                requireFolderOf(*parsed.options.html);
            const RoundRobinResult result = runRoundRobin(parsed.options, programDir);
            if (parsed.options.html)
                writePage(*parsed.options.html, roundRobinHtml(result));
            out << roundRobinJson(result) << std::flush;
            return kExitOk;
        }
        if (parsed.command == Command::Card || parsed.command == Command::Tournament) {
            const std::uint64_t seed = parsed.options.seed ? *parsed.options.seed : newSeed();
            out << (parsed.command == Command::Card
                        ? runCardMode(parsed.options, programDir, seed)
                        : runTournamentMode(parsed.options, programDir, seed))
                << std::flush;
            return kExitOk;
        }
        // Simulate is the only command left at this point.
        MatchPlan plan = loadPlan(parsed.options, programDir);
        const std::uint64_t seed = parsed.options.seed ? *parsed.options.seed : newSeed();
        out << reportJson(simulate(parsed.options, plan, seed)) << std::flush;
        return kExitOk;
    } catch (const InputError& error) {
        err << "slamvale-sim: " << oneLine(error.what()) << '\n';
        return kExitBadInput;
    } catch (const EndlessMatchError& error) {
        err << "slamvale-sim: " << oneLine(error.what()) << '\n';
        return kExitBadInput;
    } catch (const std::exception& error) {
        err << "slamvale-sim: failed: " << oneLine(error.what()) << '\n';
        return kExitFailure;
    }
}

} // namespace slamvale::sim
