/*
 * Exercises the match screen and the decision window that follows it, inside a real session backed
 * by a roster folder and its database. Each test fills the session's match setup, opens the match
 * screen through the registered screen factory, then drives it by clicks and keys, or by writing
 * match state directly and raising the match-ended event as the engine would. Results are checked
 * in three places: widget text and geometry, the wrestler, belt and title-history rows in the
 * database, and the scripted dialogs, which record every question, notice and save dialog and hand
 * out queued answers. Deferred deletes are flushed after each step, so QPointer guards show which
 * windows really went away.
 */
#include "screens/match/frmMatch.h"

#include "QtPrinters.h"
#include "RosterFolder.h"
#include "ScreenHelpers.h"
#include "TextFit.h"
#include "WindowManager.h"
#include "app/GameScreens.h"
#include "engine/MatchResult.h"
#include "screens/match/frmWinner.h"
#include "screens/menu/frmEnter.h"
#include "session/Session.h"
#include "store/AtomicFile.h"
#include "ui/AudioPlayer.h"
#include "ui/Dialogs.h"
#include "ui/TextFitting.h"

#include <QAccessible>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace slamvale {
namespace {

using test::RosterFolder;

// Shared fixture: builds a fresh roster folder and session for every test, and offers helpers that
// start a match, end it with a chosen winner and read a wrestler's row back.
class MatchScreenTest : public ::testing::Test {
protected:
    // The session takes the folder path and the scripted dialogs in its constructor, so folder_
    // and dialogs_ are declared before session_ and are therefore built first.
    MatchScreenTest() : session_(folder_.path(), dialogs_) {
        // Any call the screens make to endProgram during a test does nothing.
        session_.endProgram = [] {};
        // Points the session at the fixture's fixed-seed generator, so the commentary and the
        // match's steps come out the same on every run.
        session_.rng = &rng_;
        // Each reading a second on: no key here comes too soon after a window appears.
        session_.clock = [this] { return now_ += std::chrono::seconds(1); };
        // Registers the game's screens with the session; start() opens the match screen through
        // this, and the tests later expect to find the frmEnter screen after a match is left.
        registerGameScreens(session_);
        // The connection lives in the session; row(), the store queries and the screens all read
        // and write through session_.db().
        session_.DbConnection.emplace(folder_.open());
        // The save dialog is expected to open in this logs folder, and several tests list its
        // files to prove what was or wasn't written.
        QDir(folder_.path()).mkdir("logs");
    }
    // Closes every window left open so that no screen outlives the session and folder it refers
    // to.
    ~MatchScreenTest() override { test::closeAllWindows(); }

    // Slots 0 and 1 (and 2, 3 in tag team) from the roster's wrestlers by index.
    frmMatch* start(bool tag, std::int16_t belt = 0, const char* champions = "None",
                    std::array<int, 4> who = {0, 1, 2, 3}) {
        // The setup is filled exactly as the set-up screen would leave it before the match screen
        // opens and reads it.
        MatchSetup& s = session_.setup;
        // A tag match is stored as -1 and a singles match as 0; for example, start(true) leaves
        // TagMatch at -1.
        s.TagMatch = tag ? -1 : 0;
        // All four slots are filled even in singles; the singles test checks that the wrestlers at
        // roster indexes 2 and 3 get no result.
        for (int slot = 0; slot < 4; ++slot)
            s.MatchWrestlerId[slot] = folder_.wrestlerIds[who[slot]];
        // The first two roster announcers always call the match; the saved log's opening lines
        // come from them.
        s.MatchAnnouncerId = {folder_.announcerIds[0], folder_.announcerIds[1]};
        s.MatchBeltId = belt;
        s.ChampionNames = champions;
        session_.setupNumber = session_.recorder.openSetup(); // as the set-up screen does
        // openMatchScreen returns a general screen pointer; qobject_cast yields nullptr if that
        // screen is not a frmMatch, and each test asserts against that.
        auto* match = qobject_cast<frmMatch*>(openMatchScreen(session_));
        if (match)
            match->show();
        return match;
    }

    // Ends the match with `side` in control, as the engine does at a decision.
    void decide(frmMatch* match, int side, WinMethod method = WinMethod::PinFall) {
        // The test writes straight into the live match state instead of playing the match through
        // to a decision.
        MatchState& st = match->mutableState();
        // Control and defence are always opposite sides: decide(match, 1) sets ControlSide 1 and
        // DefendSide 0, so side 1 is the winner.
        st.ControlSide = static_cast<std::uint8_t>(side);
        st.DefendSide = static_cast<std::uint8_t>(1 - side);
        // MatchEnded is set before the event is raised, so everything handling the event sees a
        // finished match.
        st.MatchEnded = true;
        // Raising matchEnded is what opens the frmWinner window and records the result; tests read
        // match->winner() straight after this call.
        match->events().matchEnded(method);
    }

    // Reads the row again on every call, so win and loss counts reflect whatever the screens have
    // written so far.
    store::WrestlerRow row(int i) {
        return *store::findWrestler(session_.db(), folder_.wrestlerIds[i]);
    }
    // Qt::ISODate gives the date as yyyy-MM-dd; title history, the log header and the suggested
    // log name are all compared against it.
    std::string today() const { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

    RosterFolder folder_;
    ui::ScriptedDialogs dialogs_;
    // Fixed seed for repeatable matches.
    SeededRng rng_{20261216};
    // Starts at the clock's epoch; the session clock lambda moves it on by one second at every
    // reading.
    std::chrono::steady_clock::time_point now_{};
    // Declared last, so it is built after the folder, dialogs, generator and clock it uses and
    // destroyed before any of them.
    Session session_;
};

// Ace Harlan in slot 0 beats the champion Bo O'Brien: the announcement says "new", the belt moves
// to Ace, and one title-history row is written with today's date.
TEST_F(MatchScreenTest, SinglesTitleChangesHands) {
    frmMatch* match = start(false, folder_.singlesBeltId, "Bo O'Brien");
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->windowTitle(), "Slamvale: Singles Match");
    // Side 0 wins; in singles, side 0 is slot 0, which is roster index 0, Ace Harlan.
    decide(match, 0);

    frmWinner* winner = match->winner();
    ASSERT_NE(winner, nullptr);
    EXPECT_TRUE(winner->isVisible());
    EXPECT_FALSE(match->isEnabled()) << "the match screen takes no more clicks";
    EXPECT_EQ(winner->windowTitle(), "Slamvale: Decision");
    EXPECT_EQ(winner->lblAnnouncement->text(), "Here is your winner and new Harbour Champion...");
    EXPECT_EQ(winner->lblWinners->text(), "Winner");
    EXPECT_EQ(winner->lblWinner[0]->text(), "Ace Harlan");
    EXPECT_EQ(winner->imgWrestler[0]->toolTip(), "Ace Harlan");
    // The decision window must show the same picture that the match screen showed for slot 0.
    EXPECT_TRUE(winner->imgWrestler[0]->showsSameAs(*match->imgWrestler[0]));
    // A singles decision hides the second picture and the second name label.
    EXPECT_FALSE(winner->imgWrestler[1]->isVisible());
    EXPECT_FALSE(winner->lblWinner[1]->isVisible());
    EXPECT_EQ(winner->width(), 437);
    EXPECT_EQ(winner->cmdBack->width(), 413);
    EXPECT_EQ(winner->lblMethod->text(), "Pin-Fall");
    // The decision shows the match clock's final reading, not a separate timer.
    EXPECT_EQ(winner->lblTime->text(), match->lblTime->text());

    EXPECT_EQ(row(0).Wins, 1);
    EXPECT_EQ(row(1).Losses, 1);
    // The sum is zero only if nobody else got a result, including roster indexes 2 and 3, which
    // start() places in slots 2 and 3 even in singles.
    EXPECT_EQ(row(0).Losses + row(1).Wins + row(2).Wins + row(3).Losses, 0);
    // The belt's first holder must now be the winner.
    const auto belt = store::findBelt(session_.db(), folder_.singlesBeltId);
    EXPECT_EQ(belt->Holder1, folder_.wrestlerIds[0]);
    const auto history = store::titleHistoryOfBelt(session_.db(), folder_.singlesBeltId);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].Holder, "Ace Harlan");
    EXPECT_EQ(history[0].Date, today());
}

// Bo in slot 1 wins by submission while holding the belt: he is "still" champion, no history row
// is written, and the belt's first holder remains Bo.
TEST_F(MatchScreenTest, SinglesChampionKeepsTheTitle) {
    frmMatch* match = start(false, folder_.singlesBeltId, "Bo O'Brien");
    ASSERT_NE(match, nullptr);
    decide(match, 1, WinMethod::Submission);
    frmWinner* winner = match->winner();
    EXPECT_EQ(winner->lblAnnouncement->text(), "Here is your winner and still Harbour Champion...");
    EXPECT_EQ(winner->lblWinner[0]->text(), "Bo O'Brien");
    EXPECT_EQ(winner->lblMethod->text(), "Submission");
    EXPECT_EQ(row(1).Wins, 1);
    EXPECT_EQ(row(0).Losses, 1);
    EXPECT_TRUE(store::titleHistoryOfBelt(session_.db(), folder_.singlesBeltId).empty());
    EXPECT_EQ(store::findBelt(session_.db(), folder_.singlesBeltId)->Holder1,
              folder_.wrestlerIds[1]);
}

// Runs two tag matches in a row against the same database, so the win and loss totals at the end
// add up over both.
TEST_F(MatchScreenTest, TagChampionsKeepTheTitleWhicheverOfThemIsInTheRing) {
    // The belt stores Cy Marsh first and Ace Harlan second; they are slots 2 and 0.
    for (const bool partnerInRing : {false, true}) {
        frmMatch* match = start(true, folder_.tagBeltId, "Cy Marsh & Ace Harlan");
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->windowTitle(), "Slamvale: Tag Team Match");
        if (partnerInRing) {
            // In the second run Cy (slot 2) stands in the ring for side 0 and Ace (slot 0) is the
            // partner; the winner labels list whoever is in the ring first.
            match->mutableState().ActiveSlot[0] = 2;
            match->mutableState().PartnerSlot[0] = 0;
        }
        // Side 0 holds Ace and Cy, the named champions, so they keep the belt by knockout.
        decide(match, 0, WinMethod::KnockOut);
        frmWinner* winner = match->winner();
        EXPECT_EQ(winner->lblAnnouncement->text(),
                  "Here are your winners and still Twin Crowns Champions...");
        EXPECT_EQ(winner->lblWinners->text(), "Winners");
        EXPECT_EQ(winner->lblWinner[0]->text(), partnerInRing ? "Cy Marsh" : "Ace Harlan");
        EXPECT_EQ(winner->lblWinner[1]->text(), partnerInRing ? "Ace Harlan" : "Cy Marsh");
        EXPECT_TRUE(winner->imgWrestler[1]->isVisible());
        EXPECT_EQ(winner->imgWrestler[1]->toolTip(), winner->lblWinner[1]->text());
        EXPECT_TRUE(store::titleHistoryOfBelt(session_.db(), folder_.tagBeltId).empty());
        // Closes both windows so the next pass opens a fresh match screen.
        test::closeAllWindows();
    }
    // Two matches: each of the four had one result per match.
    EXPECT_EQ(row(0).Wins, 2);
    EXPECT_EQ(row(2).Wins, 2);
    EXPECT_EQ(row(1).Losses, 2);
    EXPECT_EQ(row(3).Losses, 2);
}

// Side 1, Bo (slot 1) and Dee (slot 3), beat the champions: the belt's holders become slots 1 and
// 3 in that order, and one history row names both of them.
TEST_F(MatchScreenTest, NewTagChampionsAreCrowned) {
    frmMatch* match = start(true, folder_.tagBeltId, "Cy Marsh & Ace Harlan");
    ASSERT_NE(match, nullptr);
    decide(match, 1);
    frmWinner* winner = match->winner();
    EXPECT_EQ(winner->lblAnnouncement->text(),
              "Here is your winners and new Twin Crowns Champions...");
    const auto belt = store::findBelt(session_.db(), folder_.tagBeltId);
    EXPECT_EQ(belt->Holder1, folder_.wrestlerIds[1]);
    EXPECT_EQ(belt->Holder2, folder_.wrestlerIds[3]);
    const auto history = store::titleHistoryOfBelt(session_.db(), folder_.tagBeltId);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].Holder, "Bo O'Brien & Dee Vance");
}

// The widest title and names the editors take: the announcement stays above
// "Winner", however many lines it needs, and each name shows whole.
TEST_F(MatchScreenTest, TheWidestTitleAndNamesKeepToTheirPlacesInTheDecision) {
    // Lives for the whole test.
    test::ArenaLook look;
    store::Database& db = session_.db();
    // Writes a name straight into the table: the table and column are joined into the SQL text,
    // and the name and id are bound as parameters 1 and 2.
    const auto rename = [&db](const char* table, const char* column, std::int16_t id,
                              const QString& name) {
        store::Statement update(db, std::string("UPDATE ") + table + " SET " + column +
                                        " = ? WHERE ID = ?");
        update.bind(1, name.toStdString()).bind(2, id);
        update.step();
    };
    rename("Belts", "BeltName", folder_.singlesBeltId, test::kWidestBeltName);
    // The tag belt takes the first 22 characters of the widest belt name, and the four wrestlers
    // take prefixes of 21, 20 and 19 characters, so every name differs.
    rename("Belts", "BeltName", folder_.tagBeltId, test::kWidestBeltName.left(22));
    const QString widest[] = {test::kWidestWrestlerName, test::kWidestWrestlerName.left(21),
                              test::kWidestWrestlerName.left(20), test::kWidestWrestlerName.left(19)};
    for (int i = 0; i < 4; ++i)
        rename("Wrestlers", "WrestlerName", folder_.wrestlerIds[i], widest[i]);
    // The same renamed roster is checked once in a singles decision and once in a tag decision.
    for (bool tag : {false, true}) {
        SCOPED_TRACE(tag ? "tag" : "singles");
        // The champion names match neither side's names.
        frmMatch* match = tag ? start(true, folder_.tagBeltId, "Nobody") :
                                start(false, folder_.singlesBeltId, "Nobody");
        ASSERT_NE(match, nullptr);
        decide(match, 0);
        frmWinner* winner = match->winner();
        ASSERT_NE(winner, nullptr);
        // Confirms that the announcement carries the renamed belt before its size is measured.
        ASSERT_TRUE(winner->lblAnnouncement->text().contains(tag ? test::kWidestBeltName.left(22)
                                                                 : test::kWidestBeltName));
        const QLabel* announcement = winner->lblAnnouncement;
        // Measures the text wrapped to the label's content width with the label's own alignment;
        // its bottom and width must both fall inside the label's content rectangle.
        const QRect needed = announcement->fontMetrics().boundingRect(
            announcement->contentsRect(), Qt::TextWordWrap | announcement->alignment(),
            announcement->text());
        EXPECT_LE(needed.bottom(), announcement->contentsRect().bottom())
            << needed.height() << " px of text in " << announcement->height() << " px";
        EXPECT_LE(needed.width(), announcement->contentsRect().width());
        // The whole label, not only its text, must end at or above the top of the "Winner"
        // caption.
        EXPECT_LE(announcement->geometry().bottom(), winner->lblWinners->y())
            << "the announcement stays above \"Winner\"";
        // Checks one winner name in singles and two in tag.
        for (int i = 0; i < (tag ? 2 : 1); ++i) {
            const QLabel* name = winner->lblWinner[i];
            EXPECT_TRUE(ui::textFits(name, name->contentsRect().size()))
                << name->text().toStdString() << ": "
                << name->fontMetrics().horizontalAdvance(name->text()) << " px in "
                << name->width();
        }
        test::closeAllWindows();
    }
}

// A No to the quit question leaves commentary and hit points exactly as they were; a Yes closes
// the match, opens the main screen and records no win or loss for anyone.
TEST_F(MatchScreenTest, QuitMatchAnsweredNoGoesOnAndYesWritesNothing) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    // Up to five Continue clicks, stopping early if the match has already ended, so there is some
    // commentary and state to compare later.
    for (int i = 0; i < 5 && !match->state().MatchEnded; ++i)
        QTest::mouseClick(match->cmdContinue, Qt::LeftButton);
    const std::string log = match->commentary();
    const auto hp = match->state().SlotHP;

    // Queues No as the answer to the next question the screen asks.
    dialogs_.answerNext(false);
    QTest::mouseClick(match->cmdBack, Qt::LeftButton);
    // Runs deferred deletes, so a window closed by the click would already be gone when checked.
    test::flushDeletes();
    EXPECT_EQ(dialogs_.questions(),
              QStringList{"Are you sure that you want to quit and exit to the main screen?"});
    ASSERT_EQ(test::visibleWindow<frmMatch>(), match) << "No leaves the match as it was";
    EXPECT_EQ(match->commentary(), log);
    EXPECT_EQ(match->state().SlotHP, hp);

    // The guard turns null once the match window is deleted, which is how the Yes case is proved.
    QPointer<frmMatch> guard(match);
    dialogs_.answerNext(true);
    QTest::mouseClick(match->cmdBack, Qt::LeftButton);
    test::flushDeletes();
    EXPECT_TRUE(guard.isNull()) << "Yes closes the match";
    EXPECT_NE(test::visibleWindow<frmEnter>(), nullptr);
    // Quitting part way through writes no result for any of the four wrestlers.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(row(i).Wins + row(i).Losses, 0);
}

// Saves a log after a title match and checks the exact bytes written: names line, date line, blank
// line, then the commentary.
TEST_F(MatchScreenTest, SavedLogHasHeaderDateBlankLineAndCommentary) {
    frmMatch* match = start(false, folder_.singlesBeltId, "Bo O'Brien");
    ASSERT_NE(match, nullptr);
    QTest::mouseClick(match->cmdContinue, Qt::LeftButton);
    decide(match, 0);
    const std::string commentary = match->commentary();
    // rfind with a start position of 0 can only match at position 0, so this is a starts-with
    // check: the commentary must open with the first announcer's introduction and a blank line.
    ASSERT_EQ(commentary.rfind("Pat Booth: In our next match, the Harbour Championship will be at "
                               "stake as Ace Harlan takes on Bo O'Brien in a Normal Match.\r\n\r\n"
                               "Cal Quinn: ",
                               0),
              0u)
        << commentary;

    const QString path = folder_.path() + "/logs/harbour.txt";
    dialogs_.answerNext(true);
    // Queues the path that the save dialog will return.
    dialogs_.saveAsNext(path);
    QPointer<frmMatch> guardMatch(match);
    QPointer<frmWinner> guardWinner(match->winner());
    QTest::mouseClick(match->winner()->cmdBack, Qt::LeftButton);
    test::flushDeletes();

    EXPECT_EQ(dialogs_.questions(), QStringList{"Do you want to save a log of the previous match"});
    // Two dialogs in order: the save question, then the save-file dialog.
    ASSERT_EQ(dialogs_.asked().size(), 2u);
    // The save dialog starts in the logs folder and offers only text files.
    EXPECT_EQ(dialogs_.asked()[1].text, folder_.path() + "/logs");
    EXPECT_EQ(dialogs_.asked()[1].filter, "Text Files (*.txt)|*.txt");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every line ends in CRLF, and the file has one extra CRLF after the commentary.
    const std::string expected =
        "Ace Harlan vs. Bo O'Brien\r\n" + today() + "\r\n\r\n" + commentary + "\r\n";
    EXPECT_EQ(file.readAll().toStdString(), expected);

    // Answering on the decision window closes both windows and returns to the main screen.
    EXPECT_TRUE(guardMatch.isNull());
    EXPECT_TRUE(guardWinner.isNull());
    EXPECT_NE(test::visibleWindow<frmEnter>(), nullptr);
}

// Two passes: No to the save question asks nothing more, while Yes followed by a cancelled save
// dialog makes two dialogs; neither writes a file or shows a notice.
TEST_F(MatchScreenTest, DecliningOrCancellingTheLogWritesNothing) {
    for (const bool cancel : {false, true}) {
        frmMatch* match = start(true);
        ASSERT_NE(match, nullptr);
        decide(match, 0);
        // Clears recorded dialogs so each pass counts only its own.
        dialogs_.clear();
        dialogs_.answerNext(cancel);
        if (cancel)
            dialogs_.cancelNextSave();
        QTest::mouseClick(match->winner()->cmdBack, Qt::LeftButton);
        test::flushDeletes();
        EXPECT_EQ(dialogs_.asked().size(), cancel ? 2u : 1u);
        EXPECT_TRUE(dialogs_.notices().isEmpty());
        EXPECT_TRUE(QDir(folder_.path() + "/logs").entryList(QDir::Files).isEmpty());
        EXPECT_NE(test::visibleWindow<frmEnter>(), nullptr);
        test::closeAllWindows();
    }
}

TEST_F(MatchScreenTest, ALogThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    decide(match, 1);
    // A path in a folder that does not exist, so the save fails.
    const QString path = folder_.path() + "/no-such-folder/log.txt";
    dialogs_.answerNext(true);
    dialogs_.saveAsNext(path);
    QTest::mouseClick(match->winner()->cmdBack, Qt::LeftButton);
    test::flushDeletes();
    ASSERT_EQ(dialogs_.notices().size(), 1);
    // The notice must begin with the message and the quoted path; the text after the path is not
    // checked.
    EXPECT_TRUE(dialogs_.notices()[0].startsWith("The match log could not be saved to \"" + path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_NE(test::visibleWindow<frmEnter>(), nullptr);
}

// A full disk while the log is written: reported, and an older log of that
// name is left exactly as it was rather than emptied.
TEST_F(MatchScreenTest, ALogOnAFullDiskIsReportedAndTheOlderLogKept) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    decide(match, 1);
    // mkpath returns true also when the folder already exists.
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("logs")));
    const QString path = folder_.path() + "/logs/rematch.txt";
    {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("the first match's log");
    }
    // For as long as fullDisk lives, the installed write function fails every call with ENOSPC.
    const store::ScopedWriteFunction fullDisk([](int, const char*, std::size_t) {
        errno = ENOSPC;
        return ssize_t{-1};
    });
    dialogs_.answerNext(true);
    dialogs_.saveAsNext(path);
    QTest::mouseClick(match->winner()->cmdBack, Qt::LeftButton);
    test::flushDeletes();
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].startsWith("The match log could not be saved to \"" + path));
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    // The failed save must leave the older log's bytes untouched.
    EXPECT_EQ(older.readAll(), QByteArray("the first match's log"));
    // Hidden files are listed too, so a leftover temporary file from the failed write would show
    // here.
    EXPECT_EQ(QDir(folder_.path() + "/logs").entryList(QDir::Files | QDir::Hidden),
              QStringList{"rematch.txt"});
    EXPECT_NE(test::visibleWindow<frmEnter>(), nullptr);
}

// Only Ace's picture exists on disk; every other picture falls back to a built-in blank, and with
// no sounds folder the match runs to its end with no message and no sound playing.
TEST_F(MatchScreenTest, MissingPicturesShowBlanksAndMissingSoundsAreSilent) {
    // Only Ace has a picture on disk; nothing else, and no sounds folder at all.
    QDir(folder_.path()).mkdir("wrestlers");
    // A small solid-colour JPEG is enough to count as a picture found on disk.
    QImage face(16, 16, QImage::Format_RGB32);
    face.fill(Qt::blue);
    ASSERT_TRUE(face.save(folder_.path() + "/wrestlers/ace.jpg", "JPG"));
    // A separate connection on the same folder records the picture name before the match screen
    // loads Ace.
    auto db = folder_.open();
    auto ace = *store::findWrestler(db, folder_.wrestlerIds[0]);
    ace.Picture = "ace.jpg";
    ASSERT_TRUE(store::updateWrestler(db, ace));

    frmMatch* match = start(false, folder_.singlesBeltId, "Bo O'Brien");
    ASSERT_NE(match, nullptr);
    // A picture found on disk has a "file:" key with its path relative to the folder; the
    // fallbacks have "builtin:" keys.
    EXPECT_EQ(match->imgWrestler[0]->key(), "file:wrestlers/ace.jpg");
    EXPECT_EQ(match->imgWrestler[1]->key(), "builtin:blank-wrestler");
    EXPECT_EQ(match->imgAnnouncer[0]->key(), "builtin:blank-announcer");
    EXPECT_EQ(match->imgBelt->key(), "builtin:blank-belt");
    EXPECT_EQ(match->imgBelt->toolTip(), "Harbour Championship");
    EXPECT_EQ(match->lblAnnouncers->text(), "Announcers: Pat Booth & Cal Quinn");
    // Up to 400 clicks, to play the match through to its end; the next line checks that it did
    // end.
    for (int i = 0; i < 400 && !match->state().MatchEnded; ++i)
        QTest::mouseClick(match->cmdContinue, Qt::LeftButton);
    EXPECT_TRUE(match->state().MatchEnded);
    EXPECT_TRUE(dialogs_.asked().empty()) << "no message about pictures or sounds";
    EXPECT_FALSE(match->mmcAudio->isPlaying());
}

// A wrestler named "Vexorin" gets a built-in picture of his own instead of the blank, even with no
// picture file; the other slots keep the blank.
TEST_F(MatchScreenTest, TheMaskedVisitorShowsHisOwnPictureInsteadOfTheBlank) {
    auto db = folder_.open();
    auto ace = *store::findWrestler(db, folder_.wrestlerIds[0]);
    ace.WrestlerName = "Vexorin";
    ASSERT_TRUE(store::updateWrestler(db, ace));
    frmMatch* match = start(true);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->imgWrestler[0]->key(), "builtin:vexorin");
    EXPECT_EQ(match->imgWrestler[1]->key(), "builtin:blank-wrestler");
    EXPECT_EQ(match->imgWrestler[2]->key(), "builtin:blank-wrestler") << "partners get the blank";
    // The left ring column goes by the name in slot 0, whoever stands in it.
    match->mutableState().ActiveSlot[0] = 2;
    match->mutableState().PartnerSlot[0] = 0;
    // Calls the column refresh methods directly after changing who is in the ring, as the match
    // does when a tag takes place.
    match->Active_Info();
    match->Partner_Info();
    EXPECT_EQ(match->imgWrestler[0]->key(), "builtin:vexorin");
    EXPECT_EQ(match->imgWrestler[2]->key(), "builtin:blank-wrestler");
}

// After up to 30 steps the box holds the whole log and is scrolled to the bottom.
TEST_F(MatchScreenTest, CommentaryBoxShowsEveryLineAndItsNewestLast) {
    frmMatch* match = start(true);
    ASSERT_NE(match, nullptr);
    for (int i = 0; i < 30 && !match->state().MatchEnded; ++i)
        QTest::mouseClick(match->cmdContinue, Qt::LeftButton);
    QString shown = QString::fromStdString(match->commentary());
    // The log uses CRLF line ends while the text box holds LF, so they are made the same before
    // comparing.
    shown.replace("\r\n", "\n");
    EXPECT_EQ(match->txtComments->toPlainText(), shown);
    EXPECT_TRUE(match->txtComments->isReadOnly());
    const QScrollBar* bar = match->txtComments->verticalScrollBar();
    // A maximum above 0 shows that the text overflows the box; value equal to maximum means the
    // newest line is in view.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
}

// A tag match shows both partner columns with their captions; a singles match hides them.
TEST_F(MatchScreenTest, TagLayoutShowsThePartnerColumns) {
    frmMatch* match = start(true);
    ASSERT_NE(match, nullptr);
    for (int side = 0; side < 2; ++side) {
        EXPECT_TRUE(match->imgWrestler[2 + side]->isVisible());
        EXPECT_TRUE(match->lblPartner[side]->isVisible());
        EXPECT_EQ(match->lblPartner[side]->text(), "Partner");
    }
    // The HP label shows slot 2's hit points as a plain number.
    EXPECT_EQ(match->lblHP[2]->text(), QString::number(match->state().SlotHP[2]));
    EXPECT_EQ(match->imgWrestler[3]->toolTip(), "Dee Vance");
    // Mirrored halves: side 1's partner stands at the right edge.
    EXPECT_LT(match->imgWrestler[2]->x(), match->imgWrestler[0]->x());
    EXPECT_GT(match->imgWrestler[3]->x(), match->imgWrestler[1]->x());

    // Opened while the tag match is still open; only the singles screen's partner widgets are
    // checked.
    frmMatch* singles = start(false);
    EXPECT_FALSE(singles->imgWrestler[2]->isVisible());
    EXPECT_FALSE(singles->lblPartner[0]->isVisible());
}

// The longest name shows whole over the in-ring picture in both kinds of
// match, and takes no room from the partner's column or the middle one; a
// name of the widest letters, wider than all that room, is shown smaller.
TEST_F(MatchScreenTest, TheLongestNameShowsWholeOverTheRing) {
    // Lives for the whole test.
    test::ArenaLook look;
    // Adds two wrestlers to the roster and keeps each name with its new id.
    const std::pair<QString, std::int16_t> names[] = {
        {test::kLongWrestlerName,
         folder_.addWrestler(session_.db(), test::kLongWrestlerName.toStdString().c_str())},
        {test::kWidestWrestlerName,
         folder_.addWrestler(session_.db(), test::kWidestWrestlerName.toStdString().c_str())},
    };
    // Four runs: each of the two names, in singles and in tag.
    for (const auto& [longName, longId] : names)
    for (bool tag : {false, true}) {
        SCOPED_TRACE((tag ? "tag " : "singles ") + longName.toStdString());
        // Swaps roster index 0 for the long-named wrestler, so start() places that name in slot 0.
        folder_.wrestlerIds[0] = longId;
        frmMatch* match = start(tag);
        ASSERT_NE(match, nullptr);
        // Waits for the window to be exposed, so the label has been laid out and fitted before it
        // is measured.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(match));
        QLabel* name = match->lblWrestlerName[0];
        ASSERT_EQ(name->text(), longName);
        // The font may shrink to fit, but never below the smallest fitted size.
        EXPECT_GE(name->font().pointSizeF(), ui::kSmallestFittedPoints);
        const int text = name->fontMetrics().horizontalAdvance(name->text());
        EXPECT_GE(name->contentsRect().width(), text)
            << name->width() << " px label for " << text << " px of text";
        // The name's right edge must not pass the left edge of the time label in the middle
        // column.
        EXPECT_LE(name->geometry().right(), match->lblTime->x()) << "into the middle column";
        EXPECT_GE(name->x(), 0);
        if (tag) {
            EXPECT_FALSE(name->geometry().intersects(match->lblPartner[0]->geometry()));
            EXPECT_FALSE(name->geometry().intersects(match->imgWrestler[2]->geometry()));
        }
        // A short name stays centred over the picture.
        QLabel* other = match->lblWrestlerName[1];
        const QRect picture = match->imgWrestler[1]->geometry();
        // The opposite side's short name keeps its centre exactly over its picture.
        EXPECT_EQ(other->geometry().center().x(), picture.center().x());
        test::closeAllWindows();
    }
}

// Closing the window while the match runs asks the same quit question: No keeps the window, Yes
// closes it and returns to the main screen.
TEST_F(MatchScreenTest, TheCloseBoxAsksLikeQuitMatchWhileTheMatchRuns) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    QPointer<frmMatch> guard(match);
    dialogs_.answerNext(false);
    match->close();
    // Lets the close event be processed before the deferred deletes run.
    QCoreApplication::processEvents();
    test::flushDeletes();
    EXPECT_EQ(dialogs_.questions(),
              QStringList{"Are you sure that you want to quit and exit to the main screen?"});
    ASSERT_FALSE(guard.isNull()) << "No keeps the match";

    dialogs_.answerNext(true);
    match->close();
    QCoreApplication::processEvents();
    test::flushDeletes();
    EXPECT_TRUE(guard.isNull());
    EXPECT_NE(test::visibleWindow<frmEnter>(), nullptr);
}

// Once the decision is up, closing the match screen is ignored and asks nothing; closing the
// decision window raises the log question, and the log is saved as with its button.
TEST_F(MatchScreenTest, AfterTheDecisionOnlyTheDecisionScreenLeadsAway) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    decide(match, 0);
    QPointer<frmMatch> guardMatch(match);
    QPointer<frmWinner> guardWinner(match->winner());
    const std::string commentary = match->commentary();

    // Closing either window some other way changes nothing...
    match->close();
    QCoreApplication::processEvents();
    test::flushDeletes();
    ASSERT_FALSE(guardMatch.isNull());
    EXPECT_TRUE(dialogs_.asked().empty());

    // ...but the decision screen's close box is its button: the log question comes.
    const QString path = folder_.path() + "/logs/closed.txt";
    dialogs_.answerNext(true);
    dialogs_.saveAsNext(path);
    // Closed through the guard, since the match window's accessor would not help once windows
    // start going away.
    guardWinner->close();
    QCoreApplication::processEvents();
    test::flushDeletes();
    EXPECT_EQ(dialogs_.questions(), QStringList{"Do you want to save a log of the previous match"});
    EXPECT_TRUE(guardMatch.isNull());
    EXPECT_TRUE(guardWinner.isNull());
    EXPECT_NE(test::visibleWindow<frmEnter>(), nullptr);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only checks that the commentary appears somewhere in the saved file.
    EXPECT_TRUE(file.readAll().toStdString().find(commentary) != std::string::npos);
}

// A run-in shows the intruder's picture file when it exists and the blank when it does not.
TEST_F(MatchScreenTest, ARunInShowsTheIntrudersPictureOrTheBlankOne) {
    QDir(folder_.path()).mkdir("wrestlers");
    QImage face(16, 16, QImage::Format_RGB32);
    face.fill(Qt::green);
    ASSERT_TRUE(face.save(folder_.path() + "/wrestlers/intruder.jpg", "JPG"));
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    MatchState& st = match->mutableState();
    // Puts the intruder in the middle picture directly, then asks for that part of the display to
    // be redrawn.
    st.Middle = MiddlePicture::Intruder;
    // Two cases in order: a file that exists gives its "file:" key, and a missing file falls back
    // to the blank.
    for (const auto& [file, key] : {std::pair{"intruder.jpg", "file:wrestlers/intruder.jpg"},
                                    std::pair{"gone.jpg", "builtin:blank-wrestler"}}) {
        st.IntruderPicture = file;
        match->events().refresh(Display::MiddlePicture, -1);
        EXPECT_TRUE(match->imgMiddle->isVisible());
        EXPECT_EQ(match->imgMiddle->key(), key);
    }
}

TEST_F(MatchScreenTest, SpaceStepsTheMatchFromTheKeyboard) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    // Keyboard focus starts on Continue, so a Space press steps the match without a click.
    EXPECT_EQ(match->focusWidget(), match->cmdContinue);
    const std::size_t before = match->commentary().size();
    QTest::keyClick(match->cmdContinue, Qt::Key_Space);
    // A longer commentary is the sign that a step was taken.
    EXPECT_GT(match->commentary().size(), before);
}

TEST_F(MatchScreenTest, KeysOnTheMatchControlsReachTheCheatHandler) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    std::vector<int> keys;
    // Records only keys pressed with Shift held, leaving out the Shift key's own press.
    match->cheatCode = [&keys](const QKeyEvent& key) {
        if (key.modifiers().testFlag(Qt::ShiftModifier) && key.key() != Qt::Key_Shift)
            keys.push_back(key.key());
    };
    QTest::keyClick(match->cmdContinue, Qt::Key_M, Qt::ShiftModifier);
    QTest::keyClick(match->cmdBack, Qt::Key_N, Qt::ShiftModifier);
    QTest::keyClick(match->txtComments, Qt::Key_V, Qt::ShiftModifier);
    // The keys from all three controls must reach the handler in the order pressed.
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_M, Qt::Key_N, Qt::Key_V}));
}

TEST_F(MatchScreenTest, AfterQuitMatchIsAnsweredNoSpaceGoesOnWithTheMatch) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    // The window must be active, so focus changes and key events behave as in real use.
    ASSERT_TRUE(QTest::qWaitForWindowActive(match));
    // Two passes: Return on Back, then the close box; both times a No must put focus back on
    // Continue.
    for (const bool closeBox : {false, true}) {
        match->cmdBack->setFocus();
        dialogs_.answerNext(false);
        if (closeBox)
            test::pressCloseBox(match);
        else
            QTest::keyClick(match->cmdBack, Qt::Key_Return);
        // The dialog record isn't cleared between passes, so the second pass expects two questions
        // in total.
        EXPECT_EQ(dialogs_.questions().size(), closeBox ? 2 : 1);
        EXPECT_EQ(match->focusWidget(), match->cmdContinue) << "close box: " << closeBox;
        const std::size_t before = match->commentary().size();
        QTest::keyClick(match->focusWidget(), Qt::Key_Space);
        EXPECT_GT(match->commentary().size(), before) << "close box: " << closeBox;
    }
}

// Escape is "Quit Match", asked with No as the default: a stray Enter, Space
// or Escape in the question goes on with the match.
TEST_F(MatchScreenTest, EscapeAsksToQuitWithNoAsTheDefault) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(match));
    for (QWidget* control :
         std::initializer_list<QWidget*>{match->cmdContinue, match->txtComments}) {
        SCOPED_TRACE(control->objectName().toStdString());
        dialogs_.clear();
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        ASSERT_EQ(dialogs_.asked().size(), 1u);
        EXPECT_EQ(dialogs_.questions(),
                  QStringList{"Are you sure that you want to quit and exit to the main screen?"});
        // The question is asked with No as its default answer.
        EXPECT_TRUE(dialogs_.asked()[0].defaultNo);
        EXPECT_EQ(test::visibleWindow<frmMatch>(), match) << "No goes on with the match";
    }
}

// The decision window keeps the keyboard when the greyed match screen behind
// it is clicked (the window manager activates that screen), and Escape there
// is its own button.
TEST_F(MatchScreenTest, TheDecisionWindowKeepsTheKeyboardAndEscapeIsItsButton) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    decide(match, 0);
    QPointer<frmWinner> winner(match->winner());
    ASSERT_FALSE(winner.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowActive(winner.data()));
    QPointer<frmMatch> guard(match);

    match->activateWindow(); // what the window manager does on a click there
    // Waits until the decision window is active again rather than checking only once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == winner; }))
        << "the match screen kept the activation";
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), winner.data());

    // No to saving still leaves both windows and goes to the main screen.
    dialogs_.answerNext(false);
    QTest::keyClick(focus, Qt::Key_Escape);
    test::flushDeletes();
    EXPECT_EQ(dialogs_.questions(), QStringList{"Do you want to save a log of the previous match"});
    // Saving destroys nothing, so the log question does not default to No.
    EXPECT_FALSE(dialogs_.asked().back().defaultNo) << "saving destroys nothing";
    EXPECT_TRUE(winner.isNull());
    EXPECT_TRUE(guard.isNull());
    EXPECT_NE(test::visibleWindow<frmEnter>(), nullptr);
}

// Space in the commentary box steps the match and still reaches the cheat handler; Shift+Space
// steps nothing.
TEST_F(MatchScreenTest, SpaceGoesOnFromTheCommentaryBoxToo) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    std::vector<int> cheatKeys;
    // Unlike the Shift-only handler above, this one records every key it gets.
    match->cheatCode = [&cheatKeys](const QKeyEvent& key) { cheatKeys.push_back(key.key()); };
    const std::size_t before = match->commentary().size();
    QTest::keyClick(match->txtComments, Qt::Key_Space);
    EXPECT_GT(match->commentary().size(), before);
    EXPECT_EQ(cheatKeys, std::vector<int>{Qt::Key_Space}) << "the cheat keys still see it";
    const std::size_t after = match->commentary().size();
    QTest::keyClick(match->txtComments, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(match->commentary().size(), after) << "Shift+Space is not Continue";
}

// The decision window is a window-modal child of the match screen, so the match stays disabled
// under it and pressing its close box does nothing and asks nothing.
TEST_F(MatchScreenTest, TheDecisionScreenIsOwnedAndStaysAboveTheMatch) {
    frmMatch* match = start(true);
    ASSERT_NE(match, nullptr);
    decide(match, 1);
    frmWinner* winner = match->winner();
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(winner->parentWidget(), match);
    EXPECT_TRUE(winner->isWindow());
    EXPECT_EQ(winner->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(winner->isVisible());
    EXPECT_TRUE(winner->isEnabled());
    EXPECT_FALSE(match->isEnabled());
    EXPECT_EQ(winner->windowTitle(), "Slamvale: Decision");
    // Closing the match underneath leads nowhere while the decision is up.
    test::pressCloseBox(match);
    test::flushDeletes();
    EXPECT_EQ(test::visibleWindow<frmMatch>(), match);
    EXPECT_TRUE(dialogs_.asked().empty());
}

// A name with no extension is saved with ".txt" added, and the bare name is never created.
TEST_F(MatchScreenTest, ALogNamedWithoutAnExtensionIsSavedAsText) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    decide(match, 0);
    dialogs_.answerNext(true);
    dialogs_.saveAsNext(folder_.path() + "/logs/grudge");
    QTest::mouseClick(match->winner()->cmdBack, Qt::LeftButton);
    test::flushDeletes();
    EXPECT_TRUE(QFile::exists(folder_.path() + "/logs/grudge.txt"));
    EXPECT_FALSE(QFile::exists(folder_.path() + "/logs/grudge"));
    // The logs folder, filtered to "*.txt", must list exactly the saved file.
    EXPECT_EQ(QDir(folder_.path() + "/logs").entryList({"*.txt"}, QDir::Files),
              QStringList{"grudge.txt"})
        << "the match-log viewer lists it";
}

// A name is completed with ".txt" unless it ends in it already (any case), so
// that Match Logs, which lists the ".txt" files, shows every log saved.
TEST_F(MatchScreenTest, EveryLogNameEndsInTxtOnceAndShowsInMatchLogs) {
    // Each case pairs the name typed with the file name expected: "rematch.TXT" is kept as it is,
    // while "title.log" and "v1.2 final" contain dots but don't end in .txt, so they become
    // "title.log.txt" and "v1.2 final.txt".
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"Ace vs. Bo", "Ace vs. Bo.txt"}, {"rematch.TXT", "rematch.TXT"},
        {"grudge.txt", "grudge.txt"},     {"v1.2 final", "v1.2 final.txt"},
        {"title.log", "title.log.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        frmMatch* match = start(false);
        ASSERT_NE(match, nullptr);
        decide(match, 0);
        dialogs_.answerNext(true);
        dialogs_.saveAsNext(folder_.path() + "/logs/" + c.typed);
        QTest::mouseClick(match->winner()->cmdBack, Qt::LeftButton);
        test::flushDeletes();
        EXPECT_TRUE(QFile::exists(folder_.path() + "/logs/" + c.saved));
        // Names are compared ignoring case, so "rematch.TXT" is found among the listed files.
        EXPECT_TRUE(QDir(folder_.path() + "/logs")
                        .entryList({"*.txt"}, QDir::Files)
                        .contains(c.saved, Qt::CaseInsensitive))
            << "the match-log viewer lists it";
        // Closes both windows so the next case starts a fresh match.
        test::closeAllWindows();
    }
}

// The save dialog says what it is for and offers a name: who met whom, and when.
TEST_F(MatchScreenTest, TheLogDialogIsTitledAndSuggestsTheNamesAndTheDate) {
    // The save dialog is checked in singles and in tag; each save is cancelled, so only what the
    // dialog was asked to show is tested.
    for (const bool tag : {false, true}) {
        SCOPED_TRACE(tag ? "tag team" : "singles");
        dialogs_.clear();
        frmMatch* match = start(tag);
        ASSERT_NE(match, nullptr);
        decide(match, 0);
        dialogs_.answerNext(true);
        dialogs_.cancelNextSave();
        QTest::mouseClick(match->winner()->cmdBack, Qt::LeftButton);
        test::flushDeletes();
        ASSERT_EQ(dialogs_.asked().size(), 2u);
        const auto& dialog = dialogs_.asked()[1];
        EXPECT_EQ(dialog.kind, ui::ScriptedDialogs::Kind::SaveFile);
        EXPECT_EQ(dialog.title, "Save the Match Log");
        const QString day = QString::fromStdString(today());
        // The names follow slot order, with side 0's slots 0 and 2 before "vs." and side 1's slots
        // 1 and 3 after it, then today's date and ".txt".
        EXPECT_EQ(dialog.suggestedName,
                  tag ? "Ace Harlan & Cy Marsh vs. Bo O'Brien & Dee Vance " + day + ".txt"
                      : "Ace Harlan vs. Bo O'Brien " + day + ".txt");
        test::closeAllWindows();
    }
}

// Blanks typed into the name box (the rest of a burst of Spaces) name no log:
// the player is told and asked again; Cancel then saves nothing.
TEST_F(MatchScreenTest, ALogNameOfBlanksIsRefused) {
    // Two names are typed that are only blanks, the second with a ".TXT" ending; each is refused
    // with a notice and the save dialog opens again, and the third dialog is cancelled.
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    decide(match, 0);
    dialogs_.answerNext(true);
    dialogs_.saveAsNext(folder_.path() + "/logs/     ");
    dialogs_.saveAsNext(folder_.path() + "/logs/  .TXT");
    dialogs_.cancelNextSave();
    QTest::mouseClick(match->winner()->cmdBack, Qt::LeftButton);
    test::flushDeletes();
    using Kind = ui::ScriptedDialogs::Kind;
    std::vector<Kind> kinds;
    for (const auto& a : dialogs_.asked())
        kinds.push_back(a.kind);
    // The exact order of dialogs: question, save, notice, save, notice, save.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Question, Kind::SaveFile, Kind::Notice,
                                        Kind::SaveFile, Kind::Notice, Kind::SaveFile}));
    EXPECT_TRUE(dialogs_.notices()[0].contains("blanks")) << dialogs_.notices()[0].toStdString();
    // Nothing is written, not even a hidden file.
    EXPECT_TRUE(QDir(folder_.path() + "/logs").entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_NE(test::visibleWindow<frmEnter>(), nullptr) << "the way back is not blocked";
}

// Checks the accessible roles and names of both windows in a tag match, from the window title down
// to the pictures and labels.
TEST_F(MatchScreenTest, AScreenReaderReadsBothScreens) {
    frmMatch* match = start(true, folder_.tagBeltId, "Bo O'Brien & Dee Vance");
    ASSERT_NE(match, nullptr);
    // Small helpers: the accessible interface of an object, and its Name text.
    const auto iface = [](QObject* o) { return QAccessible::queryAccessibleInterface(o); };
    const auto name = [&](QObject* o) { return iface(o)->text(QAccessible::Name); };
    EXPECT_EQ(iface(match)->role(), QAccessible::Window);
    EXPECT_EQ(name(match), "Slamvale: Tag Team Match");
    const MatchState& st = match->state();
    for (int side = 0; side < 2; ++side) {
        // Each side's in-ring name comes from the match state's active slot, so the test follows
        // whoever stands in the ring.
        const QString inRing = QString::fromStdString(st.nameOf(st.ActiveSlot[side]));
        EXPECT_EQ(iface(match->imgWrestler[side])->role(), QAccessible::Graphic);
        EXPECT_EQ(name(match->imgWrestler[side]), inRing);
        EXPECT_EQ(name(match->imgWrestler[side + 2]),
                  QString::fromStdString(st.nameOf(st.PartnerSlot[side])));
        EXPECT_EQ(name(match->imgControl[side]), inRing + " has control.");
        EXPECT_EQ(name(match->imgAnnouncer[side]),
                  QString::fromStdString(st.MatchAnnouncerName[side]));
        EXPECT_EQ(name(match->lblWrestlerName[side]), inRing);
    }
    EXPECT_EQ(name(match->imgBelt), QString::fromStdString(st.MatchBeltName) + " Championship");
    // One step first, so the time label shows a value.
    QTest::mouseClick(match->cmdContinue, Qt::LeftButton);
    EXPECT_EQ(name(match->lblTime), match->lblTime->text()) << "labels read what they show";
    EXPECT_EQ(name(match->txtComments), "Commentary");

    decide(match, 0);
    frmWinner* winner = match->winner();
    // The decision window reports the Dialog role, while the match screen reports Window.
    EXPECT_EQ(iface(winner)->role(), QAccessible::Dialog);
    EXPECT_EQ(name(winner), "Slamvale: Decision");
    EXPECT_EQ(name(winner->imgWrestler[0]), winner->lblWinner[0]->text());
    EXPECT_EQ(name(winner->imgWrestler[1]), winner->lblWinner[1]->text());
    // In tag there are two winners, so the second name must not be empty.
    EXPECT_FALSE(winner->lblWinner[1]->text().isEmpty());
    EXPECT_EQ(name(winner->cmdBack), "Back to Main Screen");
}

} // namespace
} // namespace slamvale
