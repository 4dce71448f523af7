/*
 * Tests the match rules dialog, which shows session_.rules as three check boxes over a parent
 * screen and disables that parent while open. Close, the window's close box and Escape all run the
 * same check. With no box ticked, a notice is shown and the dialog stays open. Otherwise the ticks
 * are written to session_.rules, the dialog deletes itself and the parent is enabled again.
 * Ticking a box without closing writes nothing.
 */
#include "screens/menu/frmRules.h"

#include "QtPrinters.h"
#include "session/Session.h"
#include "ui/Dialogs.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace slamvale {
namespace {

class RulesDialogTest : public ::testing::Test {
protected:
    // The folder path does not exist; the dialog reads no files.
    RulesDialogTest() : session_(QStringLiteral("/nonexistent"), dialogs_) {}

    // Opens the dialog over a parent screen, as the set-up screen does.
    QPointer<frmRules> open() {
        // The parent is shown first, so the dialog has a window to be subordinate to.
        parent_.show();
        // The QPointer turns null once the dialog deletes itself, which is how the tests see that
        // it closed.
        QPointer<frmRules> dialog = new frmRules(session_);
        ui::openSubordinate(&parent_, dialog);
        return dialog;
    }
    // Runs the pending deferred deletions, so a dialog that closed itself with deleteLater is
    // really gone before a test checks its QPointer.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ui::ScriptedDialogs dialogs_;
    Session session_;
    ui::Screen parent_{QStringLiteral("set-up"), 11910, 8520};
};

TEST_F(RulesDialogTest, ShowsTheCurrentFlagsWithTheirTooltips) {
    // The values are in the order pin-fall, submission, knock-out, matching the boxes checked
    // below.
    session_.rules = VictoryRules{1, 0, 1};
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "Slamvale: Match Rules");
    EXPECT_EQ(dialog->size(), QSize(342, 122));
    EXPECT_TRUE(dialog->chkPin->isChecked());
    EXPECT_FALSE(dialog->chkSubmission->isChecked());
    EXPECT_TRUE(dialog->chkKO->isChecked());
    EXPECT_EQ(dialog->chkPin->toolTip(), "Once a wrestler gets a three-count, the match will end.");
    EXPECT_EQ(dialog->chkSubmission->toolTip(), "Once a wrestler gives up, the match will end.");
    EXPECT_EQ(dialog->chkKO->toolTip(), "Once a wrestler's HP reaches zero, the match will end.");
    EXPECT_EQ(dialog->cmdSet->text(), "Close");
    // The parent stays disabled while the dialog is open.
    EXPECT_FALSE(parent_.isEnabled());
    // Side by side: Pin-Fall, Submission, Knock-Out.
    EXPECT_LT(dialog->chkPin->x(), dialog->chkSubmission->x());
    EXPECT_LT(dialog->chkSubmission->x(), dialog->chkKO->x());
    // Deleted directly, since the dialog was never closed.
    delete dialog.data();
}

TEST_F(RulesDialogTest, RefusesToClearAllThreeThenClosesOnceOneIsTicked) {
    auto dialog = open();
    // With no box ticked, Close is refused.
    dialog->chkPin->setChecked(false);
    dialog->chkSubmission->setChecked(false);
    dialog->chkKO->setChecked(false);
    QTest::mouseClick(dialog->cmdSet, Qt::LeftButton);
    settle();
    ASSERT_FALSE(dialog.isNull()) << "the dialog stays open";
    EXPECT_EQ(dialogs_.notices(), QStringList{"You must choose at least one victory condition."});
    // The pin-fall flag still holds 1, the session's starting value, so the refusal wrote nothing.
    EXPECT_EQ(session_.rules.AllowPinFall, 1) << "nothing is stored on a refusal";
    EXPECT_FALSE(parent_.isEnabled());

    // One ticked box is enough: the next Close stores all three flags and closes the dialog.
    dialog->chkSubmission->setChecked(true);
    QTest::mouseClick(dialog->cmdSet, Qt::LeftButton);
    settle();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(session_.rules.AllowPinFall, 0);
    EXPECT_EQ(session_.rules.AllowSubmission, 1);
    EXPECT_EQ(session_.rules.AllowKnockOut, 0);
    EXPECT_TRUE(parent_.isEnabled());
}

TEST_F(RulesDialogTest, TickingWithoutClosingStoresNothing) {
    auto dialog = open();
    dialog->chkPin->setChecked(false);
    dialog->chkKO->setChecked(false);
    // Events are processed so that anything tied to the boxes' toggling has run before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(session_.rules.AllowPinFall, 1);
    EXPECT_EQ(session_.rules.AllowKnockOut, 1);
    // Destroying the dialog without closing it does not store the cleared boxes either.
    delete dialog.data();
    EXPECT_EQ(session_.rules.AllowPinFall, 1);
}

TEST_F(RulesDialogTest, TheWindowsCloseBoxPassesTheSameCheckAsClose) {
    auto dialog = open();
    dialog->chkPin->setChecked(false);
    dialog->chkSubmission->setChecked(false);
    dialog->chkKO->setChecked(false);
    // The dialog must refuse this close with the same notice that Close gives.
    dialog->close(); // what the window manager's close box does
    QCoreApplication::processEvents();
    settle();
    ASSERT_FALSE(dialog.isNull()) << "no way out without a victory condition";
    EXPECT_EQ(dialogs_.notices(), QStringList{"You must choose at least one victory condition."});
    EXPECT_FALSE(parent_.isEnabled());

    dialog->chkKO->setChecked(true);
    dialog->close();
    QCoreApplication::processEvents();
    settle();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(session_.rules.AllowPinFall, 0);
    EXPECT_EQ(session_.rules.AllowKnockOut, 1);
    EXPECT_TRUE(parent_.isEnabled());
}

// Escape is the keyboard's close box: the same check, then the same way out.
TEST_F(RulesDialogTest, EscapePassesTheSameCheckAsClose) {
    auto dialog = open();
    dialog->chkPin->setChecked(false);
    dialog->chkSubmission->setChecked(false);
    dialog->chkKO->setChecked(false);
    // Escape is sent to a check box, not to the dialog, so it must travel up to the dialog's own
    // handling.
    QTest::keyClick(dialog->chkKO, Qt::Key_Escape);
    settle();
    ASSERT_FALSE(dialog.isNull()) << "no way out without a victory condition";
    EXPECT_EQ(dialogs_.notices(), QStringList{"You must choose at least one victory condition."});

    dialog->chkSubmission->setChecked(true);
    QTest::keyClick(dialog->chkKO, Qt::Key_Escape);
    QCoreApplication::processEvents();
    settle();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(session_.rules.AllowSubmission, 1);
    EXPECT_EQ(session_.rules.AllowPinFall, 0);
    EXPECT_TRUE(parent_.isEnabled());
}

// The heading is heard as the keyboard comes to the conditions under it.
TEST_F(RulesDialogTest, TheHeadingNamesTheGroupOfConditions) {
    auto dialog = open();
    for (QCheckBox* box : {dialog->chkPin, dialog->chkSubmission, dialog->chkKO}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Each check box's accessible parent is the group box. It must be a grouping named by its
        // title, so a reader hears "Victory Conditions" on arriving at any of the three boxes.
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(box)->parent();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->role(), QAccessible::Grouping);
        EXPECT_EQ(group->text(QAccessible::Name), "Victory Conditions");
    }
    delete dialog.data();
}

} // namespace
} // namespace slamvale
