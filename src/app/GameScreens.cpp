/*
 * Fills the session's screen table, mapping each ScreenId to a function that builds that screen's
 * widget from the Session. Most entries point at opener functions declared in the screen headers.
 * The Select screen is built inline, and the three editors share one template, instantiated once
 * per editor type.
 */
#include "app/GameScreens.h"

#include "screens/cards/frmCard.h"
#include "screens/cards/frmEventList.h"
#include "screens/cards/frmTournament.h"
#include "screens/cards/frmTournamentSetup.h"
#include "screens/editors/frmAnnouncerEdit.h"
#include "screens/editors/frmBeltEdit.h"
#include "screens/editors/frmWrestlerEdit.h"
#include "screens/match/frmMatch.h"
#include "screens/menu/frmEnter.h"
#include "screens/menu/frmSelect.h"
#include "screens/reports/frmHistory.h"
#include "screens/reports/frmLogs.h"
#include "screens/reports/frmRecords.h"
#include "session/Session.h"

namespace slamvale {

void registerGameScreens(Session& session) {
    // Screens join here as they are built; until then their menu buttons stay disabled.
    session.screens[ScreenId::MainMenu] = loadMainMenu;
    // Dereferences s.rng, so the session's random generator must be set before this screen opens;
    // Form_Load runs before the widget is handed back.
    session.screens[ScreenId::Select] = [](Session& s) -> QWidget* {
        auto* screen = new frmSelect(s, *s.rng);
        screen->Form_Load();
        return screen;
    };
    session.screens[ScreenId::Match] = openMatchScreen;
    session.screens[ScreenId::History] = openHistoryScreen;
    session.screens[ScreenId::Records] = openRecordsScreen;
    session.screens[ScreenId::Logs] = openLogsScreen;
    session.screens[ScreenId::WrestlerEdit] = editors::openEditor<editors::frmWrestlerEdit>;
    session.screens[ScreenId::BeltEdit] = editors::openEditor<editors::frmBeltEdit>;
    session.screens[ScreenId::AnnouncerEdit] = editors::openEditor<editors::frmAnnouncerEdit>;
    session.screens[ScreenId::Card] = openCardScreen;
    session.screens[ScreenId::Cards] = openCardList;
    session.screens[ScreenId::TournamentSetup] = openTournamentSetup;
    session.screens[ScreenId::Tournament] = openTournamentScreen;
    session.screens[ScreenId::Tournaments] = openTournamentList;
}

} // namespace slamvale
