#include "app/GameScreens.h"

#include "editors/frmAnnouncerEdit.h"
#include "editors/frmBeltEdit.h"
#include "editors/frmWrestlerEdit.h"
#include "frontend/Session.h"
#include "frontend/frmSelect.h"
#include "match/screens/frmMatch.h"
#include "reports/frmHistory.h"
#include "reports/frmLogs.h"
#include "reports/frmRecords.h"

namespace slamvale {

void registerGameScreens(Session& session) {
    // Screens join here as they are built; until then their menu buttons stay disabled.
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
}

} // namespace slamvale
