// Slamvale: the game's entry point. Everything the player keeps lives in one
// program folder (data.mdb, slamvale.ini and the six media folders); the
// first start of a player makes it from the shipped starter roster and media.

#include "Version.h"
#include "app/CommandLine.h"
#include "app/Startup.h"
#include "engine/Rng.h"
#include "newdb/PlayerFolder.h"
#include "newdb/Roster.h"
#include "newdb/RosterData.h"
#include "session/Session.h"
#include "store/ProgramFolder.h"
#include "ui/AudioPlayer.h"
#include "ui/Dialogs.h"

#include <QApplication>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The player's program folder, made on the first start; or the reason there
// is none.
struct FolderOutcome {
    std::optional<std::filesystem::path> folder;
    std::string problem;
};

FolderOutcome preparedProgramFolder() {
    using namespace slamvale;
    const auto programDir = store::executableFolder();
    const auto chosen = store::findProgramFolder(programDir);
    if (!chosen.folder)
        return {std::nullopt, chosen.problem};
    try {
        newdb::preparePlayerFolder(chosen.folder->path, store::shippedStarterMedia(programDir),
                                   newdb::parseRoster(newdb::starterRosterJson()));
    } catch (const std::exception& error) {
        return {std::nullopt, error.what()};
    }
    return {chosen.folder->path, {}};
}

} // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto request = slamvale::readCommandLine(args);
    switch (request.action) {
    case slamvale::CommandLineRequest::Action::Help:
        std::fputs(slamvale::helpText().c_str(), stdout);
        return 0;
    case slamvale::CommandLineRequest::Action::Version:
        std::fputs(slamvale::versionText().c_str(), stdout);
        return 0;
    case slamvale::CommandLineRequest::Action::Refuse:
        std::fprintf(stderr, "%s\n", request.message.c_str());
        return slamvale::kExitBadCommandLine;
    case slamvale::CommandLineRequest::Action::Play:
        break;
    }

    const FolderOutcome outcome = preparedProgramFolder();
    // Task bars pair the windows with the menu entry of this name.
    QGuiApplication::setDesktopFileName(
        QString::fromUtf8(slamvale::kDesktopFileName.data(), slamvale::kDesktopFileName.size()));
    QApplication app(argc, argv);

    slamvale::ui::QtDialogs dialogs;
    if (!outcome.folder) {
        std::fprintf(stderr, "slamvale: %s\n", outcome.problem.c_str());
        QApplication::setApplicationName(QStringLiteral("Slamvale"));
        dialogs.notice(nullptr, QString::fromStdString(outcome.problem));
        return slamvale::kExitNoDataFolder;
    }

    slamvale::Session session(QString::fromStdString(outcome.folder->string()), dialogs);
    session.endProgram = [] { QCoreApplication::exit(0); };
    slamvale::SeededRng rng(slamvale::freshSeed());
    session.rng = &rng;

    if (!slamvale::startGame(app, session))
        return 0;

    const int result = QApplication::exec();
    slamvale::ui::AudioSystem::shutdown();
    return result;
}
