/*
 * Reads the game's command line and writes its help and version texts. readCommandLine walks the
 * arguments once, from left to right. --help or --version answers at once, and Qt's own options,
 * given with one dash or two, are stepped over along with their value. Anything else ends the walk
 * with a Refuse whose message starts with "slamvale: ". A walk that reaches the end, or a "--"
 * with nothing after it, gives the default request, which is to play.
 */
#include "app/CommandLine.h"

#include "Version.h"
#include "store/ProgramFolder.h"

#include <array>
#include <string_view>

namespace slamvale {

namespace {

// Qt reads these itself (with one dash or two); the ones in the first list
// take a value, after a blank or an "=".
constexpr std::array<std::string_view, 12> kQtOptionsWithValue{
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "style",           "stylesheet",         "display",       "geometry"};
constexpr std::array<std::string_view, 5> kQtFlags{"reverse", "widgetcount", "nograb", "dograb",
                                                   "sync"};

// An exact, case-sensitive comparison of the bare name, after its dashes and any "=value" have
// been cut off, with each entry of one of the lists above.
template <std::size_t N>
bool oneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    for (std::string_view known : names)
        if (name == known)
            return true;
    return false;
}

// Puts the program's name in front of every refusal, so main can print the message as it stands,
// on one line.
CommandLineRequest refuse(std::string message) {
    return {CommandLineRequest::Action::Refuse, "slamvale: " + std::move(message)};
}

} // namespace

CommandLineRequest readCommandLine(std::span<const std::string> args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // The end of the options; the game takes no other arguments.
        if (arg == "--") {
            // Whatever follows "--" is refused by its first word: {"--", "x"} gives "unexpected
            // argument 'x'", while a trailing "--" just ends the walk.
            if (i + 1 < args.size())
                return refuse("unexpected argument '" + args[i + 1] + "' (see --help)");
            break;
        }
        // Answered as soon as it is seen: {"--help", "--bogus"} prints the help, but {"--bogus",
        // "--help"} is refused first.
        if (arg == "-h" || arg == "--help")
            return {CommandLineRequest::Action::Help, {}};
        if (arg == "--version")
            return {CommandLineRequest::Action::Version, {}};
        // A lone "-", or any word without a leading dash, is refused here.
        if (arg.size() < 2 || arg[0] != '-')
            return refuse("unexpected argument '" + std::string(arg) + "' (see --help)");
        // Worked example: "--style=fusion" becomes "style=fusion", then the name "style" with
        // hasValue true; "-reverse" becomes "reverse" with hasValue false.
        std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        const auto equals = name.find('=');
        const bool hasValue = equals != std::string_view::npos;
        name = name.substr(0, equals);
        if (oneOf(name, kQtOptionsWithValue)) {
            // Without an "=", the value is the next argument, which ++i steps over; running off
            // the end means the value is missing. {"-style"} is refused, {"-style", "fusion"}
            // passes both words.
            if (!hasValue && ++i == args.size())
                return refuse("the option '" + std::string(arg) + "' needs a value (see --help)");
            continue;
        }
        // A flag given a value, such as "-sync=1", falls through to the refusal below.
        if (oneOf(name, kQtFlags) && !hasValue)
            continue;
        return refuse("unknown option '" + std::string(arg) + "' (see --help)");
    }
    // A default-built request is Action::Play with an empty message.
    return {};
}

// The program-folder text from the store module sits between the options and the first-start text;
// the exit codes it lists are kExitNoDataFolder and kExitBadCommandLine from the header.
std::string helpText() {
    return "Usage: slamvale [--help | --version] [--]\n"
           "\n"
           "Starts Slamvale, a game that simulates professional-wrestling matches in text.\n"
           "Keep a roster of wrestlers, brands, championship belts and announcers, set up a\n"
           "singles or tag-team match and follow it move by move while two announcers call it.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and end\n"
           "  --version      show the version and end\n"
           "  --             ends the options (the game takes no other arguments)\n"
           "Qt's own options (-platform NAME, -style NAME, -reverse, ...) are passed on to Qt.\n"
           "\n" +
           store::programFolderHelp() +
           "A player without such a folder gets one at the first start: a new data.mdb with the\n"
           "starter roster (keyed with the password of a slamvale.ini already there, if any),\n"
           "the starter pictures and sounds, and an empty logs/ folder.\n"
           "\n"
           "Exit codes: 0 the game ended (also after a message saying why it cannot go on),\n"
           "1 the data folder could not be found or made, 2 a mistake on the command line.\n";
}

std::string versionText() {
    return "slamvale " + std::string(kVersion) + "\n";
}

} // namespace slamvale
