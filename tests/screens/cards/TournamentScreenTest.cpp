// A title tournament the way a player runs it: Play, New Tournament, eight
// wrestlers found and added, then the bracket run to its champion with one
// match played and the rest simulated, and the bracket saved.

#include "CardFixture.h"
#include "cards/Tournament.h"
#include "screens/cards/BracketPicture.h"
#include "screens/cards/frmEventList.h"
#include "screens/cards/frmTournament.h"
#include "screens/cards/frmTournamentSetup.h"
#include "screens/match/frmMatch.h"
#include "screens/match/frmWinner.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include <set>

namespace slamvale {
namespace {

using test::clickRow;
using test::settle;
using test::visibleWindow;

// Adds helpers that drive the tournament set-up screen through the main menu, as a player would.
class TournamentScreenTest : public test::CardScreensTest {
protected:
    // The set-up screen filled as a player does: the name typed, each
    // entrant found by typing and added with a click.
    frmTournamentSetup* setUp(const QString& name, const std::vector<QString>& entrants,
                              const QString& belt) {
        // Key 5 on the main menu opens the set-up screen.
        auto* setup = fromMenu<frmTournamentSetup>(Qt::Key_5);
        EXPECT_NE(setup, nullptr);
        // A null return lets each caller's ASSERT_NE stop the test.
        if (!setup)
            return nullptr;
        QTest::keyClicks(setup->txtName, name);
        // An empty belt leaves the combo as it is; otherwise the belt is chosen by typing its
        // name, and the check confirms that the typing selected it.
        if (!belt.isEmpty()) {
            setup->cboBelt->setFocus();
            QTest::keyClicks(setup->cboBelt, belt);
            EXPECT_EQ(setup->cboBelt->currentText(), belt);
        }
        for (const QString& who : entrants) {
            setup->txtFind->setFocus();
            // Select-all makes each name replace the previous search instead of being appended to
            // it.
            setup->txtFind->selectAll();
            QTest::keyClicks(setup->txtFind, who);
            EXPECT_TRUE(clickRow(setup->lstRoster, who)) << who.toStdString();
            QTest::mouseClick(setup->cmdAdd, Qt::LeftButton);
        }
        return setup;
    }

    // Eight names, which fill the default bracket size, as the "8 of 8" label shows.
    static std::vector<QString> eight() {
        return {"Kestrel Vane", "Dax Ferrow", "Ivo Stark",   "Juno Pike",
                "Mara Quell",   "Nico Brandt", "Orla Finch", "Pax Rowan"};
    }
};

TEST_F(TournamentScreenTest, AnEightWrestlerTitleTournamentRunsToItsChampion) {
    frmTournamentSetup* setup = setUp("Iron Eight", eight(), "Ironclad");
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->entrants().size(), 8u);
    EXPECT_EQ(setup->lblCount->text(), "Entrants: 8 of 8");
    // A ninth is refused: the bracket is full.
    setup->txtFind->selectAll();
    // A ninth wrestler is found and selected. The dialogs are cleared first, so the refusal is the
    // only notice left to compare.
    QTest::keyClicks(setup->txtFind, "Soren");
    ASSERT_TRUE(clickRow(setup->lstRoster, "Soren Lyle"));
    dialogs_.clear();
    QTest::mouseClick(setup->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(dialogs_.notices(), QStringList{"The tournament has all 8 of its entrants."});
    QTest::mouseClick(setup->cmdStart, Qt::LeftButton);
    settle();
    auto* screen = visibleWindow<frmTournament>();
    ASSERT_NE(screen, nullptr) << dialogs_.notices().join("|").toStdString();
    EXPECT_EQ(screen->lblTitle->text(), "Iron Eight, for the Ironclad Championship");
    // Eight entrants give four quarter-finals in the first round: 8 / 2 = 4.
    EXPECT_EQ(screen->lstRound->count(), 4);
    EXPECT_TRUE(screen->lblRound->text().contains("Quarter-final"));

    // The first quarter-final played with Continue; the decision leads back here.
    QTest::mouseClick(screen->cmdPlay, Qt::LeftButton);
    settle();
    auto* match = visibleWindow<frmMatch>();
    ASSERT_NE(match, nullptr) << dialogs_.notices().join("|").toStdString();
    // Continue is pressed until the match has a winner; the 5000-click cap keeps a match that
    // never ends from hanging the test.
    for (int clicks = 0; !match->winner() && clicks < 5000; ++clicks)
        QTest::mouseClick(match->cmdContinue, Qt::LeftButton);
    ASSERT_NE(match->winner(), nullptr);
    EXPECT_EQ(match->winner()->cmdBack->text(), "Back to the Tournament");
    QTest::mouseClick(match->winner()->cmdBack, Qt::LeftButton);
    settle();
    // The window is looked up again after leaving the match screen, rather than relying on the
    // earlier pointer.
    screen = visibleWindow<frmTournament>();
    ASSERT_NE(screen, nullptr);
    // rounds[0][0] is the first quarter-final, the one just played.
    EXPECT_EQ(screen->bracket().rounds[0][0].state, cards::MatchState::Done);
    EXPECT_GE(screen->bracket().rounds[0][0].winner, 0);

    // One more simulated alone, then each round at once until the final is decided.
    QTest::mouseClick(screen->cmdSimulate, Qt::LeftButton);
    // Simulate decides only the next open match, rounds[0][1].
    EXPECT_EQ(screen->bracket().rounds[0][1].state, cards::MatchState::Done);
    // Three presses are needed after the single simulated match: the rest of the quarter-finals,
    // the semi-finals and the final. The cap of four and the enabled check stop the loop once the
    // bracket is finished.
    for (int round = 0; round < 4 && screen->cmdSimulateRound->isEnabled(); ++round)
        QTest::mouseClick(screen->cmdSimulateRound, Qt::LeftButton);
    const cards::Bracket& b = screen->bracket();
    ASSERT_TRUE(b.champion.has_value());
    EXPECT_FALSE(screen->cmdPlay->isEnabled());
    EXPECT_TRUE(screen->cmdBack->isDefault());
    EXPECT_EQ(screen->lblResult->text(),
              "Champion: " + QString::fromStdString(b.champion->name) +
                  ", the new holder of the Ironclad Championship");

    // What the store holds: seven matches' records, the belt and its history.
    store::Database& db = session_.db();
    // An eight-entrant bracket has 4 + 2 + 1 = 7 matches, and each one gives one entrant a win and
    // another a loss, so both totals are 7.
    int wins = 0;
    int losses = 0;
    for (const QString& who : eight()) {
        const auto row = *store::findWrestler(db, folder_.ids[who.toStdString()]);
        wins += row.Wins;
        losses += row.Losses;
    }
    EXPECT_EQ(wins, 7);
    EXPECT_EQ(losses, 7);
    const auto champion = *store::findWrestler(db, b.champion->wrestlerIds[0]);
    // The champion won a quarter-final, a semi-final and the final: 3 wins.
    EXPECT_EQ(champion.Wins, 3);
    // The belt's first holder becomes the champion's first wrestler id, and the newest
    // title-history entry names the champion with today's date.
    EXPECT_EQ(store::findBelt(db, folder_.singlesBeltId)->Holder1, b.champion->wrestlerIds[0]);
    const auto history = store::titleHistoryOfBelt(db, folder_.singlesBeltId);
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.back().Holder, b.champion->name);
    EXPECT_EQ(history.back().Date, today());

    // The screen reader's bracket is the core's lines, one row each.
    const std::vector<std::string> lines = cards::bracketLines(b);
    // The accessible list has exactly one row for each line that cards::bracketLines produces, in
    // the same order.
    ASSERT_EQ(screen->lstBracket->count(), int(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(screen->lstBracket->item(int(i))->text().toStdString(), lines[i]);
    EXPECT_EQ(screen->lstBracket->accessibleName(), "Bracket");

    // The bracket saved as a picture of the size asked and as a web page.
    const QString png = folder_.path() + "/logs/iron eight";
    // The faked save dialog is primed with a path that has no extension; loading png + ".png"
    // shows that the extension is added on save.
    dialogs_.clear();
    dialogs_.saveAsNext(png);
    QTest::mouseClick(screen->cmdSavePicture, Qt::LeftButton);
    ASSERT_EQ(dialogs_.asked().size(), 1u);
    EXPECT_EQ(dialogs_.asked()[0].title, "Save the Bracket as a Picture");
    QImage saved(png + ".png");
    ASSERT_FALSE(saved.isNull());
    // The saved image must match savedBracketSize for this bracket.
    EXPECT_EQ(saved.size(), savedBracketSize(b));
    const QString page = folder_.path() + "/logs/iron eight.html";
    // This path already ends in .html, and the file's bytes must equal cards::bracketHtml exactly.
    dialogs_.saveAsNext(page);
    QTest::mouseClick(screen->cmdSaveHtml, Qt::LeftButton);
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_EQ(html.readAll().toStdString(), cards::bracketHtml(b));
}

// Changes build on one another in order. Each press of Start must raise only its case's notice and
// leave the set-up screen showing.
TEST_F(TournamentScreenTest, TheSetUpRefusesWhatCannotRunAndSaysWhy) {
    frmTournamentSetup* setup = setUp("", {"Kestrel Vane", "Dax Ferrow"}, "");
    ASSERT_NE(setup, nullptr);
    struct Case {
        std::function<void()> change;
        QString message;
    };
    // First, no change at all: the name is empty. Next, a name is given, but two entrants fall
    // short of the default eight.
    const Case cases[] = {
        {[] {}, "Please give the tournament a name."},
        {[&] { QTest::keyClicks(setup->txtName, "Small Hours"); },
         "Please choose 8 wrestlers."},
        {[&] {
             // Four entrants suit a four-wrestler bracket, but not one announcer twice.
             setup->cboSize->setFocus();
             // Size 4 plus two more wrestlers gives the four entrants it needs. The colour
             // announcer is then typed as the play-by-play one, to make a duplicate.
             QTest::keyClicks(setup->cboSize, "4");
             for (const char* who : {"Ivo Stark", "Juno Pike"}) {
                 setup->txtFind->selectAll();
                 QTest::keyClicks(setup->txtFind, who);
                 clickRow(setup->lstRoster, who);
                 QTest::mouseClick(setup->cmdAdd, Qt::LeftButton);
             }
             setup->cboColor->setFocus();
             QTest::keyClicks(setup->cboColor, setup->cboPBP->currentText());
         },
         "You cannot select the same announcer twice."},
        {[&] {
             // Down moves the colour announcer off the duplicate, so the only fault left is that
             // all three ways of winning are off.
             setup->cboColor->setFocus();
             QTest::keyClick(setup->cboColor, Qt::Key_Down);
             // Each rule turned off from the keyboard.
             for (QCheckBox* rule : {setup->chkPinFall, setup->chkSubmission, setup->chkKnockOut}) {
                 rule->setFocus();
                 QTest::keyClick(rule, Qt::Key_Space);
                 EXPECT_FALSE(rule->isChecked()) << rule->objectName().toStdString();
             }
         },
         "At least one way of winning must be allowed."},
    };
    for (const Case& c : cases) {
        c.change();
        dialogs_.clear();
        QTest::mouseClick(setup->cmdStart, Qt::LeftButton);
        settle();
        EXPECT_EQ(dialogs_.notices(), QStringList{c.message});
        EXPECT_EQ(visibleWindow<frmTournamentSetup>(), setup);
    }
    // None of the refused starts stored a tournament.
    EXPECT_TRUE(cards::listTournaments(session_.db()).empty());
}

TEST_F(TournamentScreenTest, TagTeamsAreMadeOfTwoWrestlersEach) {
    auto* setup = fromMenu<frmTournamentSetup>(Qt::Key_5);
    ASSERT_NE(setup, nullptr);
    setup->cboKind->setFocus();
    // With Tag chosen, every two wrestlers added make one team. Three wrestlers give one full team
    // and one team still waiting for a partner.
    QTest::keyClicks(setup->cboKind, "Tag");
    setup->cboSize->setFocus();
    QTest::keyClicks(setup->cboSize, "4");
    for (const char* who : {"Ivo Stark", "Juno Pike", "Mara Quell"}) {
        ASSERT_TRUE(clickRow(setup->lstRoster, who));
        QTest::mouseClick(setup->cmdAdd, Qt::LeftButton);
    }
    ASSERT_EQ(setup->entrants().size(), 2u);
    EXPECT_EQ(setup->lstEntrants->item(0)->text(), "1. Ivo Stark & Juno Pike");
    EXPECT_EQ(setup->lstEntrants->item(1)->text(), "2. Mara Quell & (a partner to add)");
    // Item 1 of the belt combo after switching to Tag is checked against the tag-team belt's name.
    EXPECT_EQ(setup->cboBelt->itemText(1), "Twin Crowns") << "the tag-team titles";
    // The rest at random: two more wrestlers for the second team and two teams.
    QTest::mouseClick(setup->cmdRandom, Qt::LeftButton);
    // Random completes the half team and adds two more: 4 teams × 2 = 8 wrestlers.
    ASSERT_EQ(setup->entrants().size(), 4u);
    std::set<std::int16_t> seen;
    for (const cards::Entrant& e : setup->entrants()) {
        // The partner slot is filled in every team.
        EXPECT_NE(e.wrestlerIds[1], 0);
        seen.insert(e.wrestlerIds[0]);
        seen.insert(e.wrestlerIds[1]);
    }
    // Eight distinct ids across four teams means no wrestler appears twice.
    EXPECT_EQ(seen.size(), 8u) << "no wrestler in two teams";
}

TEST_F(TournamentScreenTest, AbandoningAsksWithNoAsTheDefault) {
    // No entrants are added by hand; size 4 and Random fill the bracket so Start succeeds.
    frmTournamentSetup* setup = setUp("Last Stand", {}, "");
    ASSERT_NE(setup, nullptr);
    setup->cboSize->setFocus();
    QTest::keyClicks(setup->cboSize, "4");
    QTest::mouseClick(setup->cmdRandom, Qt::LeftButton);
    QTest::mouseClick(setup->cmdStart, Qt::LeftButton);
    settle();
    auto* screen = visibleWindow<frmTournament>();
    ASSERT_NE(screen, nullptr) << dialogs_.notices().join("|").toStdString();
    dialogs_.clear();
    // Declining leaves the screen up and the stored tournament in place.
    dialogs_.answerNext(false);
    QTest::mouseClick(screen->cmdAbandon, Qt::LeftButton);
    ASSERT_EQ(dialogs_.asked().size(), 1u);
    EXPECT_TRUE(dialogs_.asked()[0].defaultNo);
    EXPECT_EQ(visibleWindow<frmTournament>(), screen);
    EXPECT_EQ(cards::listTournaments(session_.db()).size(), 1u);
    // Accepting deletes the tournament and returns to the main menu.
    dialogs_.answerNext(true);
    QTest::mouseClick(screen->cmdAbandon, Qt::LeftButton);
    settle();
    EXPECT_TRUE(cards::listTournaments(session_.db()).empty());
    EXPECT_NE(visibleWindow<frmEnter>(), nullptr);
}

TEST(BracketPicture, IsDrawnAtExactlyTheSizeAskedForEverySize) {
    cards::Bracket b;
    b.name = "Sizes";
    b.size = 16;
    b.rounds.resize(4);
    // A sixteen-entrant bracket with 8 >> r matches per round (8, 4, 2, 1). Only round 0 gets
    // entrants, with ids 1 to 16.
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < (8 >> r); ++i) {
            cards::BracketMatch m;
            m.round = r;
            m.number = i + 1;
            if (r == 0) {
                m.a = cards::Entrant{{std::int16_t(2 * i + 1), 0}, "Entrant " + std::to_string(2 * i + 1)};
                m.b = cards::Entrant{{std::int16_t(2 * i + 2), 0}, "Entrant " + std::to_string(2 * i + 2)};
            }
            b.rounds[std::size_t(r)].push_back(m);
        }
    // Sizes from 320 × 200 up to 4000 × 3000; each image must come out at exactly the size asked
    // for.
    for (const QSize size : {QSize(320, 200), QSize(1600, 1000), QSize(4000, 3000)}) {
        const QImage image = bracketImage(b, size);
        EXPECT_EQ(image.size(), size);
        // Something is drawn in every round's column, not a blank or a corner.
        for (int column = 0; column < 5; ++column) {
            // The image is cut into five equal vertical strips; at width 320, strip 1 spans x 64
            // to 127. Each strip must hold a pixel that differs from the top-left one, sampled
            // every second pixel in both directions.
            const int x0 = size.width() * column / 5;
            const int x1 = size.width() * (column + 1) / 5;
            bool drawn = false;
            const QRgb floor = image.pixel(0, 0);
            for (int y = 0; y < size.height() && !drawn; y += 2)
                for (int x = x0; x < x1 && !drawn; x += 2)
                    drawn = image.pixel(x, y) != floor;
            EXPECT_TRUE(drawn) << "column " << column << " at " << size.width();
        }
    }
}

} // namespace
} // namespace slamvale
