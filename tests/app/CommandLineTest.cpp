/*
 * Tests how the game reads its command line and the help and version texts it prints. The first
 * test runs a table of argument lists through readCommandLine and checks, for each row, the action
 * chosen and the exact message. The second checks that helpText names each listed option, both
 * data-folder variables and the exit codes, and that versionText is the game's name and kVersion.
 */
#include "app/CommandLine.h"

#include "Version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slamvale {
namespace {

using Action = CommandLineRequest::Action;

// One row of the table. The rows that expect Play, Help or Version also expect an empty message.
struct LineCase {
    std::vector<std::string> args;
    Action action;
    std::string message; // for a refusal: the one line, exactly
};

TEST(CommandLineTest, OnlyHelpVersionAndQtsOwnOptionsAreAccepted) {
    // Qt's own options pass and lead to Play. A value can follow after a space, as in "-platform
    // xcb", or after "=", as in "--style=Fusion". "-reverse=yes" is refused, so a flag that takes
    // no value also takes no "=value".
    const std::vector<LineCase> cases{
        {{}, Action::Play, ""},
        {{"--help"}, Action::Help, ""},
        {{"-h"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        {{"-platform", "offscreen", "--version"}, Action::Version, ""},
        {{"-platform", "xcb"}, Action::Play, ""},
        {{"--style=Fusion", "-reverse"}, Action::Play, ""},
        {{"-qwindowgeometry", "800x600+0+0"}, Action::Play, ""},
        {{"--fullscreen"}, Action::Refuse, "slamvale: unknown option '--fullscreen' (see --help)"},
        {{"-v"}, Action::Refuse, "slamvale: unknown option '-v' (see --help)"},
        {{"-reverse=yes"}, Action::Refuse, "slamvale: unknown option '-reverse=yes' (see --help)"},
        {{"data.mdb"}, Action::Refuse, "slamvale: unexpected argument 'data.mdb' (see --help)"},
        {{"-"}, Action::Refuse, "slamvale: unexpected argument '-' (see --help)"},
        {{"-style"}, Action::Refuse, "slamvale: the option '-style' needs a value (see --help)"},
        {{"--help=x"}, Action::Refuse, "slamvale: unknown option '--help=x' (see --help)"},
        // "--" ends the options; the game takes nothing after it.
        {{"--"}, Action::Play, ""},
        {{"-platform", "xcb", "--"}, Action::Play, ""},
        {{"--", "--help"}, Action::Refuse, "slamvale: unexpected argument '--help' (see --help)"},
        {{"--", "-style", "x"},
         Action::Refuse,
         "slamvale: unexpected argument '-style' (see --help)"},
        // The first mistake stops the reading: a later --help is not reached.
        {{"--bogus", "--help"}, Action::Refuse, "slamvale: unknown option '--bogus' (see --help)"},
    };
    for (const LineCase& c : cases) {
        std::string line;
        for (const std::string& arg : c.args)
            line += arg + " ";
        const CommandLineRequest request = readCommandLine(c.args);
        EXPECT_EQ(request.action, c.action) << line;
        EXPECT_EQ(request.message, c.message) << line;
        // A refusal is one line with no newline in it, not even at its end.
        EXPECT_EQ(request.message.find('\n'), std::string::npos) << line;
    }
}

TEST(CommandLineTest, HelpNamesEveryOptionTheDataFolderAndTheExitCodes) {
    const std::string help = helpText();
    for (const char* part :
         {"--help", "--version", "-platform", "SLAMVALE_HOME", "~/Slamvale", "XDG_DATA_HOME",
          "~/.local/share/slamvale", "Exit codes", "2 a mistake"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    // The version text ends in exactly one newline.
    EXPECT_EQ(versionText(), "slamvale " + std::string(kVersion) + "\n");
}

} // namespace
} // namespace slamvale
