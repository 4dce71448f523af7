// Slamvale: the game's entry point. Everything lives beside the executable:
// data.mdb, slamvale.ini and the six media folders.

#include "app/Startup.h"
#include "engine/Rng.h"
#include "session/Session.h"
#include "ui/AudioPlayer.h"
#include "ui/Dialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    slamvale::ui::QtDialogs dialogs;
    slamvale::Session session(QCoreApplication::applicationDirPath(), dialogs);
    session.endProgram = [] { QCoreApplication::exit(0); };
    slamvale::SeededRng rng(slamvale::freshSeed());
    session.rng = &rng;

    if (!slamvale::startGame(app, session))
        return 0;

    const int result = QApplication::exec();
    slamvale::ui::AudioSystem::shutdown();
    return result;
}
