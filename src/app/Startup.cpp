#include "app/Startup.h"

#include "app/GameScreens.h"
#include "frontend/frmEnter.h"
#include "hidden/HiddenKeys.h"
#include "ui/Pictures.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

namespace slamvale {

frmEnter* startGame(QApplication& app, Session& session) {
    // No display name: Qt would append it to every window title ("Slamvale:
    // Match Rules — Slamvale"), and the captions already say whose windows they are.
    QApplication::setApplicationName(QStringLiteral("Slamvale"));
    ui::applyArenaTheme(app);
    registerGameScreens(session);
    hidden::installUnlockKeys(session);

    frmEnter* menu = showMainMenu(session, nullptr);
    if (!menu)
        return nullptr;
    // The icon is drawn once the menu is up: the window wants it, the first paint does not.
    QTimer::singleShot(0, menu, [] {
        const ui::BuiltinPicture icon(QStringLiteral("icon"));
        if (!icon.isNull())
            QApplication::setWindowIcon(QIcon(icon.render(QSize(64, 64))));
    });
    return menu;
}

} // namespace slamvale
