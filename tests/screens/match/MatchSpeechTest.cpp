// The match heard: the announcers' voices through a scripted engine, what a
// screen reader is told, "Where am I", and the screen that grows.

#include "FakeSpeech.h"
#include "QtPrinters.h"
#include "RosterFolder.h"
#include "ScreenHelpers.h"
#include "WindowManager.h"
#include "app/GameScreens.h"
#include "screens/match/frmMatch.h"
#include "screens/match/frmWinner.h"
#include "session/Session.h"
#include "store/GameOptions.h"
#include "ui/Accessibility.h"
#include "ui/Dialogs.h"

#include <QAccessible>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace slamvale {
namespace {

using test::RosterFolder;
using Said = test::FakeSpeechEngine::Said;

class MatchSpeechTest : public ::testing::Test {
protected:
    MatchSpeechTest() : session_(folder_.path(), dialogs_) {
        session_.endProgram = [] {};
        session_.rng = &rng_;
        registerGameScreens(session_);
        session_.DbConnection.emplace(folder_.open());
        QDir(folder_.path()).mkdir("logs");
        session_.setSpeaker(fake_.speaker());
        session_.options.readAloud = true;
        session_.options.playByPlayVoice = "kal";
        session_.options.colourVoice = "slt";
        session_.options.speechRate = 5;
    }
    ~MatchSpeechTest() override { test::closeAllWindows(); }

    frmMatch* start(bool tag = false) {
        MatchSetup& s = session_.setup;
        s.TagMatch = tag ? -1 : 0;
        for (int slot = 0; slot < 4; ++slot)
            s.MatchWrestlerId[slot] = folder_.wrestlerIds[slot];
        s.MatchAnnouncerId = {folder_.announcerIds[0], folder_.announcerIds[1]};
        s.MatchBeltId = 0;
        s.ChampionNames = "None";
        auto* match = qobject_cast<frmMatch*>(openMatchScreen(session_));
        if (match) {
            match->show();
            // The screen's keys (F2, Ctrl+Plus) work in the window that has the keyboard.
            match->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(match));
            QApplication::processEvents();
        }
        return match;
    }

    void clickContinue(frmMatch* match) {
        QTest::mouseClick(match->cmdContinue, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The commentary box's lines, as the player reads them.
    static QStringList boxLines(const frmMatch* match) {
        QStringList out;
        for (const QString& line :
             QString::fromStdString(match->commentary()).split("\r\n", Qt::SkipEmptyParts))
            if (!line.trimmed().isEmpty())
                out << line.trimmed();
        return out;
    }

    // What each box line should sound like: the line itself, in its chair's voice.
    std::vector<Said> expectedSpeech(const frmMatch* match, const QStringList& lines) const {
        const QString pbp = QString::fromStdString(match->state().MatchAnnouncerName[0]) + ": ";
        const QString colour = QString::fromStdString(match->state().MatchAnnouncerName[1]) + ": ";
        std::vector<Said> out;
        for (const QString& line : lines) {
            EXPECT_TRUE(line.startsWith(pbp) || line.startsWith(colour))
                << "a line starts with its announcer's name: " << line.toStdString();
            out.push_back({line, line.startsWith(colour) ? "slt" : "kal", 0.5});
        }
        return out;
    }

    void finishAll() {
        while (fake_.engine && fake_.engine->speaking)
            fake_.engine->finishOne();
    }

    RosterFolder folder_;
    ui::ScriptedDialogs dialogs_;
    SeededRng rng_{20261217};
    test::FakeSpeech fake_;
    Session session_;
};

// A whole match heard: every line of the box, in the box's order, each in its
// chair's voice; Continue pressed while lines are still being said queues the
// new ones; the decision comes last.
TEST_F(MatchSpeechTest, EveryLineIsSaidInOrderInItsChairsVoiceAndQuickContinuesQueue) {
    frmMatch* match = start();
    ASSERT_NE(match, nullptr);
    ASSERT_NE(fake_.engine, nullptr);
    ASSERT_EQ(fake_.engine->said.size(), 1u) << "one line at a time";
    EXPECT_EQ(fake_.engine->said[0].text, boxLines(match).first());

    // Three quick presses: nothing new is said until the first line is over.
    for (int i = 0; i < 3; ++i)
        clickContinue(match);
    ASSERT_GT(boxLines(match).size(), 2);
    EXPECT_EQ(fake_.engine->said.size(), 1u) << "the new lines wait their turn";
    finishAll();
    EXPECT_EQ(fake_.engine->said, expectedSpeech(match, boxLines(match)));

    // The rest of the match, each line heard to its end before the next press.
    int clicks = 0;
    while (!match->winner() && clicks++ < 5000) {
        clickContinue(match);
        finishAll();
    }
    ASSERT_NE(match->winner(), nullptr);
    finishAll();
    std::vector<Said> expected = expectedSpeech(match, boxLines(match));
    const frmWinner* winner = match->winner();
    const QString decision = QStringLiteral("Here is your winner\u2026 %1, by %2, in %3")
                                 .arg(winner->lblWinner[0]->text(), winner->lblMethod->text(),
                                      winner->lblTime->text());
    expected.push_back({decision, "kal", 0.5});
    EXPECT_EQ(fake_.engine->said, expected);
}

// Leaving the match, by its button or by the window's close box, stops the
// voices at once and forgets what was still to be said.
TEST_F(MatchSpeechTest, LeavingTheMatchStopsTheSpeechAtOnce) {
    for (const bool closeBox : {false, true}) {
        frmMatch* match = start();
        ASSERT_NE(match, nullptr);
        clickContinue(match);
        clickContinue(match);
        ASSERT_TRUE(session_.speaker().busy());
        const int stopsBefore = fake_.engine->stops;
        const std::size_t saidBefore = fake_.engine->said.size();
        dialogs_.answerNext(true);
        if (closeBox)
            test::pressCloseBox(match);
        else
            QTest::mouseClick(match->cmdBack, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(dialogs_.questions().size(), closeBox ? 2 : 1);
        EXPECT_EQ(fake_.engine->stops, stopsBefore + 1) << "close box " << closeBox;
        EXPECT_FALSE(session_.speaker().busy());
        fake_.engine->finished(); // the engine's late word about the cut line
        QApplication::processEvents();
        EXPECT_EQ(fake_.engine->said.size(), saidBefore) << "nothing more is said";
        test::flushDeletes();
    }
}

TEST_F(MatchSpeechTest, WithTheOptionOffNoEngineIsEverStarted) {
    session_.options.readAloud = false;
    frmMatch* match = start();
    ASSERT_NE(match, nullptr);
    for (int i = 0; i < 5; ++i)
        clickContinue(match);
    EXPECT_EQ(fake_.made, 0);
}

// With the keyboard on Continue, each step's new lines appear as a
// notification, which Orca speaks at once; F2 says where the match stands.
TEST_F(MatchSpeechTest, AScreenReaderIsToldEachStepAndWhereTheMatchStands) {
    session_.options.readAloud = false;
    frmMatch* match = start(true);
    ASSERT_NE(match, nullptr);
    QStringList shown;
    ui::setAccessibilitySink([&shown](QAccessibleEvent& event) {
        auto* news = qobject_cast<ui::ReaderNews*>(event.object());
        if (news && event.type() == QAccessible::ObjectShow) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(news);
            EXPECT_EQ(iface->role(), QAccessible::Notification);
            shown << iface->text(QAccessible::Name);
        }
    });
    for (int i = 0; i < 4; ++i) {
        const QStringList before = boxLines(match);
        shown.clear();
        clickContinue(match);
        const QStringList after = boxLines(match);
        ASSERT_GT(after.size(), before.size());
        EXPECT_EQ(shown, QStringList{after.mid(before.size()).join('\n')})
            << "each step's lines, once, together";
    }

    const MatchState& st = match->state();
    QStringList where;
    for (int side = 0; side < 2; ++side) {
        where << QStringLiteral("%1: HP %2, BD %3")
                     .arg(match->lblWrestlerName[side]->text(), match->lblHP[side]->text(),
                          match->lblBD[side]->text());
        where << QStringLiteral("partner %1: HP %2, BD %3")
                     .arg(QString::fromStdString(st.nameOf(st.PartnerSlot[side])),
                          match->lblHP[side + 2]->text(), match->lblBD[side + 2]->text());
    }
    where << "Time " + match->lblTime->text();
    shown.clear();
    QTest::keyClick(match->cmdContinue, Qt::Key_F2);
    QTest::keyClick(match->cmdContinue, Qt::Key_F2);
    EXPECT_EQ(shown, (QStringList{where.join(". ") + ".", where.join(". ") + "."}))
        << "asked twice, it is said twice";
    ui::setAccessibilitySink(nullptr);
    EXPECT_EQ(fake_.made, 0) << "the screen reader needs no speech engine of ours";
}

TEST_F(MatchSpeechTest, TheDecisionWindowSaysWhoWonHowAndWhenItOpens) {
    frmMatch* match = start();
    ASSERT_NE(match, nullptr);
    int clicks = 0;
    while (!match->winner() && clicks++ < 5000)
        clickContinue(match);
    frmWinner* winner = match->winner();
    ASSERT_NE(winner, nullptr);
    const QString decision = QStringLiteral("Here is your winner\u2026 %1, by %2, in %3")
                                 .arg(winner->lblWinner[0]->text(), winner->lblMethod->text(),
                                      winner->lblTime->text());
    EXPECT_TRUE(winner->cmdBack->accessibleDescription().endsWith(decision))
        << winner->cmdBack->accessibleDescription().toStdString();
    EXPECT_EQ(winner->accessibleDescription(), decision);
}

// The commentary box is read with the arrow keys and stays read-only.
TEST_F(MatchSpeechTest, TheCommentaryIsReadLineByLineFromTheKeyboard) {
    frmMatch* match = start();
    ASSERT_NE(match, nullptr);
    for (int i = 0; i < 3; ++i)
        clickContinue(match);
    const QString text = match->txtComments->toPlainText();
    match->cmdContinue->setFocus();
    QTest::keyClick(match->cmdContinue, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), match->txtComments);
    const int last = match->txtComments->textCursor().blockNumber();
    QTest::keyClick(match->txtComments, Qt::Key_Up);
    QTest::keyClick(match->txtComments, Qt::Key_Up);
    EXPECT_EQ(match->txtComments->textCursor().blockNumber(), last - 2);
    QTest::keyClicks(match->txtComments, "xyz");
    QTest::keyClick(match->txtComments, Qt::Key_Delete);
    EXPECT_EQ(match->txtComments->toPlainText(), text) << "nothing is typed into the commentary";
}

// The screen grows: the commentary takes every extra pixel, the ring keeps
// its size in the middle, the buttons stay under the box; the size and the
// text size are kept for the next match, in slamvale.ini.
TEST_F(MatchSpeechTest, TheScreenGrowsForTheCommentaryAndKeepsItsSize) {
    frmMatch* match = start();
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(match->minimumSize(), QSize(794, 568));
    const QRect hp = match->lblHP[0]->geometry();
    const QPoint hpOnScreen = match->lblHP[0]->mapTo(match, QPoint(0, 0));
    const QRect box = match->txtComments->geometry();
    EXPECT_EQ(box, QRect(94, 446, 606, 84));
    EXPECT_EQ(match->cmdContinue->geometry(), QRect(245, 536, 150, 26));

    match->resize(1200, 900);
    QApplication::processEvents();
    EXPECT_EQ(match->txtComments->geometry(), QRect(94, 446, 1012, 416));
    EXPECT_EQ(match->cmdContinue->geometry(), QRect(448, 868, 150, 26));
    EXPECT_EQ(match->cmdBack->geometry(), QRect(608, 868, 150, 26));
    EXPECT_EQ(match->lblHP[0]->geometry().size(), hp.size());
    EXPECT_EQ(match->lblHP[0]->mapTo(match, QPoint(0, 0)), hpOnScreen + QPoint(203, 0));

    match->cmdContinue->setFocus();
    const int size = session_.options.commentaryTextSize;
    QTest::keyClick(match->cmdContinue, Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(match->cmdContinue, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(match->cmdContinue, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(session_.options.commentaryTextSize, size + 1);
    match->txtComments->ensurePolished();
    EXPECT_EQ(match->txtComments->font().pointSize(), size + 1);

    dialogs_.answerNext(true);
    QTest::mouseClick(match->cmdBack, Qt::LeftButton);
    test::flushDeletes();
    const store::GameOptions kept = store::readOptions(folder_.path().toStdString());
    EXPECT_EQ(kept.matchWidth, 1200);
    EXPECT_EQ(kept.matchHeight, 900);
    EXPECT_EQ(kept.commentaryTextSize, size + 1);

    frmMatch* next = start();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->size(), QSize(1200, 900));
    EXPECT_EQ(next->txtComments->geometry(), QRect(94, 446, 1012, 416));
}

} // namespace
} // namespace slamvale
