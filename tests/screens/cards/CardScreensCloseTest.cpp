// Every new screen, closed twice at once by the window manager (a close box
// clicked again, Alt+F4 held), leads to exactly one next screen: the main menu.

#include "CardFixture.h"
#include "WindowManager.h"
#include "cards/Cards.h"
#include "cards/Tournament.h"
#include "screens/cards/frmCard.h"
#include "screens/cards/frmEventList.h"
#include "screens/cards/frmTournament.h"
#include "screens/cards/frmTournamentSetup.h"


namespace slamvale {
namespace {

// A fixture parameterised by ScreenId, so the one test body below runs once for each screen listed
// in the instantiation at the end.
class CardScreensCloseTest : public test::CardScreensTest,
                             public ::testing::WithParamInterface<ScreenId> {};

TEST_P(CardScreensCloseTest, TwoClosesAtOnceLeadToOneMainMenu) {
    // The main menu has to be up first, because the test counts visible frmEnter windows: none
    // while the screen shows, and one after the closes.
    ASSERT_NE(showMenu(), nullptr);
    store::Database& db = session_.db();
    // Something for each screen to show.
    cards::Card card;
    // One saved card whose single match fills only the first two wrestler slots with folder ids
    // and has two announcers, so card screens have a row to show.
    card.name = "Two Closes";
    cards::CardMatch m;
    m.setup.MatchWrestlerId = {folder_.ids["Ivo Stark"], folder_.ids["Juno Pike"], 0, 0};
    m.setup.MatchAnnouncerId = {folder_.announcerIds[0], folder_.announcerIds[1]};
    card.matches.push_back(m);
    cards::saveCard(db, card);
    cards::TournamentPlan plan;
    plan.name = "Two Closes Cup";
    // A four-entrant plan with two announcers; its id and the card's id go into the session so
    // screens that open one card or one tournament find it.
    plan.size = 4;
    for (const char* who : {"Kestrel Vane", "Dax Ferrow", "Ivo Stark", "Juno Pike"})
        plan.entrants.push_back(cards::Entrant{{folder_.ids[who], 0}, who});
    plan.announcers = {folder_.announcerIds[0], folder_.announcerIds[1]};
    session_.cardId = card.id;
    session_.tournamentId = cards::createTournament(db, plan, rng_);

    // The visible main menu is passed in as the screen it was opened from.
    QWidget* screen = showScreen(session_, GetParam(), test::visibleWindow<frmEnter>());
    ASSERT_NE(screen, nullptr);
    test::settle();
    ASSERT_TRUE(screen->isVisible());
    // The menu is hidden while the screen is up, so seeing exactly one menu later shows that the
    // closes went back to it.
    ASSERT_EQ(test::visibleCount<frmEnter>(), 0);
    // The QPointer turns null if the screen is deleted, so the later check accepts a screen that
    // is either deleted or only hidden.
    QPointer<QWidget> guard(screen);
    EXPECT_EQ(test::pressCloseBoxRepeatedly(screen, 2), 0) << "the screen decides, not the manager";
    // Settling twice lets work queued by both close events run before anything is counted.
    test::settle();
    test::settle();
    EXPECT_EQ(test::visibleCount<frmEnter>(), 1);
    EXPECT_TRUE(!guard || !guard->isVisible());
    // Counts every visible top-level ui::Screen; a count of one means the second close neither
    // opened a second menu nor left the old screen showing.
    int screens = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ui::Screen*>(w) && w->isVisible())
            ++screens;
    EXPECT_EQ(screens, 1) << "one full-size screen up";
    // Any notice raised during the double close fails the test, and its text is printed.
    EXPECT_TRUE(dialogs_.notices().isEmpty()) << dialogs_.notices().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryNewScreen, CardScreensCloseTest,
                         ::testing::Values(ScreenId::Card, ScreenId::Cards,
                                           ScreenId::TournamentSetup, ScreenId::Tournament,
                                           ScreenId::Tournaments),
                         [](const ::testing::TestParamInfo<ScreenId>& info) {
                             switch (info.param) {
                             case ScreenId::Card:
                                 return std::string("Card");
                             case ScreenId::Cards:
                                 return std::string("Cards");
                             case ScreenId::TournamentSetup:
                                 return std::string("TournamentSetup");
                             case ScreenId::Tournament:
                                 return std::string("Tournament");
                             // The default branch covers Tournaments, the only value left in the
                             // list.
                             default:
                                 return std::string("Tournaments");
                             }
                         });

} // namespace
} // namespace slamvale
