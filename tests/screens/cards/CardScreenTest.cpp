// A card the way a player books and runs it: Play, New Card on the main
// menu, three matches added through the set-up screen, one moved, the first
// played with Continue, the others simulated, the results read and saved,
// and the card resumed later from Play, Cards.

#include "CardFixture.h"
#include "WindowManager.h"
#include "cards/Cards.h"
#include "screens/cards/frmCard.h"
#include "screens/cards/frmCardResults.h"
#include "screens/cards/frmEventList.h"
#include "screens/match/frmMatch.h"
#include "screens/match/frmWinner.h"
#include "screens/menu/frmSelect.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace slamvale {
namespace {

using test::clickRow;
using test::settle;
using test::visibleWindow;

struct Booking {
    bool tag;
    std::vector<QString> wrestlers; // by slot
    QString belt;                   // "" for none
};

class CardScreenTest : public test::CardScreensTest {
protected:
    // Add Match, the kind from its menu, the picks clicked on the set-up
    // screen, then "Add to Card". Returns the card screen it comes back to.
    frmCard* book(frmCard* card, const Booking& b) {
        test::chooseFromButtonMenu(card->cmdAdd, b.tag ? Qt::Key_T : Qt::Key_S);
        auto* setup = visibleWindow<frmSelect>();
        EXPECT_NE(setup, nullptr) << dialogs_.notices().join("|").toStdString();
        if (!setup)
            return nullptr;
        EXPECT_EQ(setup->cmdStart->text(), "Add to Card");
        EXPECT_EQ(setup->isTagTeam(), b.tag);
        for (std::size_t slot = 0; slot < b.wrestlers.size(); ++slot)
            EXPECT_TRUE(clickRow(setup->lstWrestler[slot], b.wrestlers[slot]))
                << b.wrestlers[slot].toStdString();
        EXPECT_TRUE(clickRow(setup->lstAnnouncer[0], "Pat Booth"));
        EXPECT_TRUE(clickRow(setup->lstAnnouncer[1], "Cal Quinn"));
        if (!b.belt.isEmpty()) {
            setup->cboBelt->setFocus();
            QTest::keyClicks(setup->cboBelt, b.belt);
            EXPECT_EQ(setup->cboBelt->currentText(), b.belt);
        }
        QTest::mouseClick(setup->cmdStart, Qt::LeftButton);
        settle();
        return visibleWindow<frmCard>();
    }

    // A new card named `name` with the three matches below, in this order.
    frmCard* bookThree(const QString& name) {
        auto* card = fromMenu<frmCard>(Qt::Key_3);
        EXPECT_NE(card, nullptr);
        if (!card)
            return nullptr;
        EXPECT_EQ(card->windowTitle(), "Slamvale: New Card");
        card->txtName->setFocus();
        QTest::keyClicks(card->txtName, name);
        card = book(card, {false, {"Kestrel Vane", "Dax Ferrow"}, "Ironclad"});
        if (!card)
            return nullptr;
        // The challenger is not the champion: the set-up screen asks, and Yes books it.
        card = book(card, {true, {"Ivo Stark", "Juno Pike", "Mara Quell", "Nico Brandt"}, ""});
        if (!card)
            return nullptr;
        // Kestrel Vane again: a wrestler may be on a card more than once.
        return book(card, {false, {"Kestrel Vane", "Orla Finch"}, ""});
    }

    std::vector<QString> rows(QListWidget* list) {
        std::vector<QString> out;
        for (int i = 0; i < list->count(); ++i)
            out.push_back(list->item(i)->text());
        return out;
    }

    // Continue until the decision, then its one button.
    bool playToTheDecision() {
        auto* match = visibleWindow<frmMatch>();
        if (!match)
            return false;
        for (int clicks = 0; !match->winner() && clicks < 5000; ++clicks)
            QTest::mouseClick(match->cmdContinue, Qt::LeftButton);
        frmWinner* winner = match->winner();
        if (!winner)
            return false;
        EXPECT_EQ(winner->cmdBack->text(), "Back to the Card");
        QTest::mouseClick(winner->cmdBack, Qt::LeftButton);
        settle();
        return true;
    }
};

TEST_F(CardScreenTest, ACardBookedReorderedPlayedSimulatedAndItsResultsSaved) {
    dialogs_.answerNext(true); // the champion's question for the title match
    frmCard* card = bookThree("Harbour Brawl");
    ASSERT_NE(card, nullptr) << dialogs_.notices().join("|").toStdString();
    EXPECT_EQ(dialogs_.questions().size(), 1);
    ASSERT_EQ(card->lstMatches->count(), 3);
    EXPECT_EQ(rows(card->lstMatches),
              (std::vector<QString>{
                  "1. Kestrel Vane vs. Dax Ferrow, singles, Ironclad Championship \u2014 waiting",
                  "2. Ivo Stark & Mara Quell vs. Juno Pike & Nico Brandt, tag team \u2014 waiting",
                  "3. Kestrel Vane vs. Orla Finch, singles \u2014 waiting"}));

    // The third match up to second place, kept in the store in that order.
    ASSERT_TRUE(clickRow(card->lstMatches, 2));
    QTest::mouseClick(card->cmdUp, Qt::LeftButton);
    EXPECT_EQ(card->lstMatches->currentRow(), 1);
    EXPECT_TRUE(card->lstMatches->item(1)->text().startsWith("2. Kestrel Vane vs. Orla Finch"));
    const std::int64_t cardId = card->card().id;
    {
        const cards::Card stored = cards::loadCard(session_.db(), cardId);
        ASSERT_EQ(stored.matches.size(), 3u);
        EXPECT_EQ(stored.name, "Harbour Brawl");
        EXPECT_EQ(stored.matches[1].setup.MatchWrestlerId[1], folder_.ids["Orla Finch"]);
        EXPECT_TRUE(stored.matches[2].setup.isTag());
    }

    // The first match played on the match screen; its decision leads back here
    // and asks for no log: the card keeps one itself.
    const auto before = *store::findWrestler(session_.db(), folder_.ids["Kestrel Vane"]);
    dialogs_.clear();
    QTest::mouseClick(card->cmdPlay, Qt::LeftButton);
    settle();
    ASSERT_TRUE(playToTheDecision());
    EXPECT_TRUE(dialogs_.questions().isEmpty()) << dialogs_.questions().join("|").toStdString();
    card = visibleWindow<frmCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(test::visibleCount<frmMatch>() + test::visibleCount<frmWinner>(), 0);
    const cards::CardMatch& played = card->card().matches[0];
    EXPECT_EQ(played.state, cards::MatchState::Done);
    EXPECT_FALSE(played.simulated);
    EXPECT_EQ(card->lstMatches->item(0)->text(), "1. " + QString::fromStdString(cards::resultLine(played)));
    const auto after = *store::findWrestler(session_.db(), folder_.ids["Kestrel Vane"]);
    EXPECT_EQ(after.Wins + after.Losses, before.Wins + before.Losses + 1) << "recorded once";
    ASSERT_FALSE(played.logFile.empty());
    EXPECT_TRUE(QFile::exists(folder_.path() + "/logs/" + QString::fromStdString(played.logFile)));
    EXPECT_EQ(card->lstMatches->currentRow(), 1) << "the next match is where the keyboard is";

    // The other two at once.
    QTest::mouseClick(card->cmdSimulateRest, Qt::LeftButton);
    for (const cards::CardMatch& m : card->card().matches)
        EXPECT_EQ(m.state, cards::MatchState::Done);
    EXPECT_TRUE(card->card().matches[1].simulated);
    EXPECT_TRUE(card->card().matches[2].simulated);
    EXPECT_FALSE(card->cmdPlay->isEnabled());
    EXPECT_FALSE(card->cmdSimulate->isEnabled());
    EXPECT_TRUE(card->cmdBack->isDefault()) << "with nothing left to run, Enter leads back";

    // The results, read and saved as text and as a web page.
    QTest::mouseClick(card->cmdResults, Qt::LeftButton);
    auto* results = card->findChild<frmCardResults*>();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(results->windowModality(), Qt::WindowModal);
    const cards::Card done = cards::loadCard(session_.db(), cardId);
    ASSERT_EQ(results->lstResults->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(results->lstResults->item(i)->text().contains(
            QString::fromStdString(cards::resultLine(done.matches[std::size_t(i)]))));

    const QString text = folder_.path() + "/logs/brawl";
    dialogs_.clear();
    dialogs_.saveAsNext(text);
    QTest::mouseClick(results->cmdSaveText, Qt::LeftButton);
    ASSERT_EQ(dialogs_.asked().size(), 1u);
    EXPECT_EQ(dialogs_.asked()[0].title, "Save the Card's Results");
    EXPECT_EQ(dialogs_.asked()[0].suggestedName, "Harbour Brawl results.txt");
    QFile saved(text + ".txt");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), cards::resultsText(done));
    saved.close();

    const QString page = folder_.path() + "/logs/brawl.html";
    dialogs_.saveAsNext(page);
    QTest::mouseClick(results->cmdSaveHtml, Qt::LeftButton);
    QFile html(page);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_EQ(html.readAll().toStdString(), cards::resultsHtml(done));
    html.close();

    // Two closes of the results window close it once; the card stays.
    EXPECT_EQ(test::pressCloseBoxRepeatedly(results, 2), 0);
    settle();
    EXPECT_EQ(card->findChild<frmCardResults*>(), nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_TRUE(card->isEnabled());
}

TEST_F(CardScreenTest, SavingOverAFileAsksWithNoAsTheDefaultAndNoKeepsIt) {
    dialogs_.answerNext(true);
    frmCard* card = bookThree("Dock Night");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->cmdSimulateRest, Qt::LeftButton);
    QTest::mouseClick(card->cmdResults, Qt::LeftButton);
    auto* results = card->findChild<frmCardResults*>();
    ASSERT_NE(results, nullptr);

    const QString path = folder_.path() + "/logs/mine.txt";
    {
        QFile mine(path);
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("the player's own notes");
    }
    // No: the dialog comes back for another name, and Cancel ends it.
    dialogs_.clear();
    dialogs_.saveAsNext(path);
    dialogs_.answerNext(false);
    dialogs_.cancelNextSave();
    QTest::mouseClick(results->cmdSaveText, Qt::LeftButton);
    ASSERT_EQ(dialogs_.asked().size(), 3u);
    EXPECT_EQ(dialogs_.asked()[1].kind, ui::ScriptedDialogs::Kind::Question);
    EXPECT_TRUE(dialogs_.asked()[1].defaultNo);
    EXPECT_TRUE(dialogs_.asked()[1].text.contains("already exists"));
    EXPECT_EQ(dialogs_.asked()[2].kind, ui::ScriptedDialogs::Kind::SaveFile);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the player's own notes");
    kept.close();

    // Yes replaces it, whole.
    dialogs_.saveAsNext(path);
    dialogs_.answerNext(true);
    QTest::mouseClick(results->cmdSaveText, Qt::LeftButton);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(),
              cards::resultsText(cards::loadCard(session_.db(), card->card().id)));
}

TEST_F(CardScreenTest, ACardLeftAfterAMatchResumesAtTheNextOneFromTheCardsList) {
    dialogs_.answerNext(true);
    frmCard* card = bookThree("Pier Six");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->cmdSimulate, Qt::LeftButton);
    EXPECT_FALSE(card->lblResult->text().isEmpty());
    EXPECT_TRUE(card->lblResult->text().startsWith("1. "));
    QTest::mouseClick(card->cmdBack, Qt::LeftButton);
    settle();
    ASSERT_NE(visibleWindow<frmEnter>(), nullptr);

    // A new run of the game on the same store: Play, Cards, the card, Open.
    session_.DbConnection.reset();
    test::closeAllWindows();
    ui::ScriptedDialogs dialogs;
    Session again(folder_.path(), dialogs);
    again.endProgram = [] {};
    SeededRng rng(7);
    again.rng = &rng;
    registerGameScreens(again);
    frmEnter* menu = showMainMenu(again, nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
    QTest::keyClick(menu, Qt::Key_4, Qt::ControlModifier);
    settle();
    auto* list = visibleWindow<frmEventList>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->lstEvents->count(), 1);
    EXPECT_TRUE(list->lstEvents->item(0)->text().startsWith("Pier Six, made "));
    EXPECT_TRUE(list->lstEvents->item(0)->text().endsWith("1 of 3 matches run"));
    ASSERT_TRUE(clickRow(list->lstEvents, 0));
    QTest::keyClick(list->lstEvents, Qt::Key_Return);
    settle();
    card = visibleWindow<frmCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->txtName->text(), "Pier Six");
    EXPECT_EQ(card->card().nextMatch(), 1u);
    EXPECT_EQ(card->lstMatches->currentRow(), 1);
    EXPECT_TRUE(card->cmdPlay->isDefault());
    EXPECT_TRUE(card->lstMatches->item(1)->text().endsWith("\u2014 waiting"));
    // Matches run keep their place: the one waiting next cannot move above them.
    EXPECT_FALSE(card->cmdUp->isEnabled());
}

TEST_F(CardScreenTest, EditKeepsTheSetUpChecksAndRemoveAsksWithNoAsTheDefault) {
    dialogs_.answerNext(true);
    frmCard* card = bookThree("Rail Yard");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(clickRow(card->lstMatches, 2));
    QTest::mouseClick(card->cmdEdit, Qt::LeftButton);
    settle();
    auto* setup = visibleWindow<frmSelect>();
    ASSERT_NE(setup, nullptr);
    // The match's own picks are there to change.
    EXPECT_EQ(setup->wrestlerName(0), "Kestrel Vane");
    EXPECT_EQ(setup->wrestlerName(1), "Orla Finch");
    // The same wrestler twice is refused as for any match, and nothing changes.
    dialogs_.clear();
    ASSERT_TRUE(clickRow(setup->lstWrestler[1], "Kestrel Vane"));
    QTest::mouseClick(setup->cmdStart, Qt::LeftButton);
    settle();
    EXPECT_EQ(dialogs_.notices(), QStringList{"You cannot select the same wrestler twice."});
    EXPECT_EQ(visibleWindow<frmSelect>(), setup);
    ASSERT_TRUE(clickRow(setup->lstWrestler[1], "Pax Rowan"));
    QTest::mouseClick(setup->cmdStart, Qt::LeftButton);
    settle();
    card = visibleWindow<frmCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->lstMatches->count(), 3);
    EXPECT_EQ(card->lstMatches->item(2)->text(), "3. Kestrel Vane vs. Pax Rowan, singles \u2014 waiting");

    // Remove: No keeps the match, Yes takes it off the card.
    ASSERT_TRUE(clickRow(card->lstMatches, 0));
    dialogs_.clear();
    dialogs_.answerNext(false);
    QTest::mouseClick(card->cmdRemove, Qt::LeftButton);
    ASSERT_EQ(dialogs_.asked().size(), 1u);
    EXPECT_TRUE(dialogs_.asked()[0].defaultNo);
    EXPECT_EQ(cards::loadCard(session_.db(), card->card().id).matches.size(), 3u);
    dialogs_.answerNext(true);
    QTest::mouseClick(card->cmdRemove, Qt::LeftButton);
    const cards::Card stored = cards::loadCard(session_.db(), card->card().id);
    ASSERT_EQ(stored.matches.size(), 2u);
    EXPECT_TRUE(stored.matches[0].setup.isTag());
    EXPECT_EQ(card->lstMatches->count(), 2);
}

TEST_F(CardScreenTest, ANewCardNeedsANameOfItsOwnBeforeAMatchIsAdded) {
    auto* card = fromMenu<frmCard>(Qt::Key_3);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->cmdPlay->isEnabled());
    // No name: Add Match stays on the card screen and says why.
    test::chooseFromButtonMenu(card->cmdAdd, Qt::Key_S);
    EXPECT_EQ(visibleWindow<frmCard>(), card);
    EXPECT_EQ(dialogs_.notices(), QStringList{"Please give the card a name."});

    // A name another card has (in other letter case) is refused too.
    cards::Card other;
    other.name = "Harbour Brawl";
    cards::CardMatch m;
    m.setup.MatchWrestlerId = {folder_.ids["Ivo Stark"], folder_.ids["Juno Pike"], 0, 0};
    m.setup.MatchAnnouncerId = {folder_.announcerIds[0], folder_.announcerIds[1]};
    other.matches.push_back(m);
    cards::saveCard(session_.db(), other);
    dialogs_.clear();
    card->txtName->setFocus();
    QTest::keyClicks(card->txtName, "harbour brawl");
    test::chooseFromButtonMenu(card->cmdAdd, Qt::Key_S);
    EXPECT_EQ(visibleWindow<frmCard>(), card);
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].contains("already a card named"));
}

TEST_F(CardScreenTest, DeletingACardAsksWithNoAsTheDefault) {
    dialogs_.answerNext(true);
    frmCard* card = bookThree("Old Mill");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->cmdBack, Qt::LeftButton);
    settle();
    auto* list = fromMenu<frmEventList>(Qt::Key_4);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->lstEvents->count(), 1);
    dialogs_.clear();
    dialogs_.answerNext(false);
    QTest::mouseClick(list->cmdDelete, Qt::LeftButton);
    ASSERT_EQ(dialogs_.asked().size(), 1u);
    EXPECT_TRUE(dialogs_.asked()[0].defaultNo);
    EXPECT_TRUE(dialogs_.asked()[0].text.contains("\"Old Mill\""));
    EXPECT_EQ(cards::listCards(session_.db()).size(), 1u);
    dialogs_.answerNext(true);
    QTest::mouseClick(list->cmdDelete, Qt::LeftButton);
    EXPECT_TRUE(cards::listCards(session_.db()).empty());
    EXPECT_EQ(list->lstEvents->count(), 0);
    EXPECT_FALSE(list->cmdOpen->isEnabled());
    EXPECT_TRUE(list->lblEmpty->isVisible());
}

TEST_F(CardScreenTest, AScreenReaderReadsEachMatchRowWhole) {
    dialogs_.answerNext(true);
    frmCard* card = bookThree("Quay Clash");
    ASSERT_NE(card, nullptr);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(card->lstMatches);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), "Matches");
    ASSERT_GE(list->childCount(), 3);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), card->lstMatches->item(0)->text());
    // Every control has its own name.
    QStringList names;
    for (QPushButton* b : card->findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->accessibleName().isEmpty()) << b->objectName().toStdString();
        EXPECT_FALSE(names.contains(b->accessibleName())) << b->accessibleName().toStdString();
        names << b->accessibleName();
    }
    EXPECT_EQ(card->txtName->accessibleName(), "Card name");
}

} // namespace
} // namespace slamvale
