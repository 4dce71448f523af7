// Slamvale: the game's entry point. Everything lives beside the executable:
// data.mdb, slamvale.ini and the six media folders.

#include "app/GameScreens.h"
#include "frontend/Session.h"
#include "frontend/frmEnter.h"
#include "match/engine/Rng.h"
#include "ui/AudioPlayer.h"
#include "ui/Dialogs.h"
#include "ui/Pictures.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Slamvale"));
    QApplication::setApplicationDisplayName(QStringLiteral("Slamvale"));
    slamvale::ui::applyArenaTheme(app);
    const slamvale::ui::BuiltinPicture icon(QStringLiteral("icon"));
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(icon.render(QSize(128, 128))));

    slamvale::ui::QtDialogs dialogs;
    slamvale::Session session(QCoreApplication::applicationDirPath(), dialogs);
    session.endProgram = [] { QCoreApplication::exit(0); };
    slamvale::SeededRng rng(slamvale::freshSeed());
    session.rng = &rng;
    slamvale::registerGameScreens(session);

    if (!slamvale::showMainMenu(session, nullptr))
        return 0; // the player has been told why the game cannot start

    const int result = QApplication::exec();
    slamvale::ui::AudioSystem::shutdown();
    return result;
}
