#include "Windows.h"

#include "TempFolder.h"
#include "app/Startup.h"
#include "newdb/NewDatabase.h"
#include "newdb/Roster.h"
#include "newdb/RosterData.h"
#include "roster/Backups.h"
#include "screens/menu/frmEnter.h"
#include "screens/roster/frmRoster.h"
#include "session/Session.h"
#include "store/Queries.h"
#include "store/Settings.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace slamvale {
namespace {

namespace fs = std::filesystem;

const std::string kPassword{store::kDefaultDatabasePassword};

void click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

class RosterWindowTest : public ::testing::Test {
protected:
    RosterWindowTest() : session_(QString::fromStdString(folder_.path().string()), dialogs_) {
        newdb::createNewDatabase(folder_.path() / "data.mdb", kPassword,
                                 newdb::parseRoster(newdb::starterRosterJson()));
        session_.endProgram = [] {};
    }
    ~RosterWindowTest() override { test::closeAllWindows(); }

    // The main menu as the game shows it, and Ctrl+R pressed on it.
    frmRoster* openFromTheMenu() {
        menu_ = startGame(*qApp, session_);
        EXPECT_NE(menu_, nullptr);
        if (!menu_)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu_));
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return session_.DbConnection && session_.DbConnection->pagesChecked(); },
            5000));
        // The key goes where the player's keys go: to the focused button.
        QWidget* focus = menu_->focusWidget() ? menu_->focusWidget() : menu_;
        QTest::keyClick(focus, Qt::Key_R, Qt::ControlModifier);
        auto* window = menu_->findChild<frmRoster*>();
        EXPECT_NE(window, nullptr);
        return window;
    }

    test::TempFolder folder_;
    test::TempFolder elsewhere_;
    ui::ScriptedDialogs dialogs_;
    Session session_;
    frmEnter* menu_ = nullptr;
};

TEST_F(RosterWindowTest, CtrlROnTheMenuOpensItOwnedByTheMenuAndModal) {
    frmRoster* window = openFromTheMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), menu_);
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(window->isVisible());
    // Keys other than Ctrl+R still reach the menu's own handling; the nine
    // buttons are untouched.
    EXPECT_EQ(menu_->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly).size(), 9);
}

TEST_F(RosterWindowTest, ExportThenImportWithAPreviewAndABackupFirst) {
    frmRoster* window = openFromTheMenu();
    ASSERT_NE(window, nullptr);
    const QString pack = QString::fromStdString((elsewhere_.path() / "mine.zip").string());
    dialogs_.saveAsNext(pack);
    click(window->cmdExport);
    ASSERT_TRUE(fs::exists(pack.toStdString()));
    EXPECT_TRUE(window->txtReport->toPlainText().startsWith("Exported 17 wrestlers"))
        << window->txtReport->toPlainText().toStdString();

    // The player picks "Rename the pack's" with the keyboard, then imports.
    window->cboClash->setFocus();
    QTest::keyClick(window->cboClash, Qt::Key_End);
    ASSERT_EQ(window->cboClash->currentText(), "Rename the pack's");

    dialogs_.openNext(pack);
    dialogs_.answerNext(false); // the preview is shown; the player says No
    click(window->cmdImport);
    ASSERT_EQ(dialogs_.questions().size(), 1);
    EXPECT_TRUE(dialogs_.questions()[0].startsWith(
        "Dry run, nothing was changed: would have 0 added, 0 replaced, 26 renamed, 54 skipped."))
        << dialogs_.questions()[0].toStdString();
    EXPECT_TRUE(window->txtReport->toPlainText().contains(
        "renamed wrestler \"Kestrel Vane\" as \"Kestrel Vane (2)\""));
    EXPECT_FALSE(store::findWrestlerByName(session_.db(), "Kestrel Vane (2)"));
    EXPECT_TRUE(roster::backupFiles(folder_.path()).empty());

    dialogs_.openNext(pack);
    dialogs_.answerNext(true);
    click(window->cmdImport);
    EXPECT_TRUE(store::findWrestlerByName(session_.db(), "Kestrel Vane (2)"));
    EXPECT_TRUE(window->txtReport->toPlainText().endsWith(
        "Import done: 0 added, 0 replaced, 26 renamed, 54 skipped."))
        << window->txtReport->toPlainText().toStdString();
    EXPECT_EQ(window->prgWork->value(), window->prgWork->maximum());
    ASSERT_EQ(roster::backupFiles(folder_.path()).size(), 1u);
    EXPECT_EQ(dialogs_.notices(), QStringList());

    // The backup taken before the import puts the roster back.
    dialogs_.openNext(QString::fromStdString(roster::backupFiles(folder_.path())[0].string()));
    dialogs_.answerNext(true);
    click(window->cmdRestore);
    EXPECT_FALSE(store::findWrestlerByName(session_.db(), "Kestrel Vane (2)"));
    EXPECT_TRUE(window->txtReport->toPlainText().startsWith("Restored "));
}

TEST_F(RosterWindowTest, ABadPackIsToldAndChangesNothing) {
    frmRoster* window = openFromTheMenu();
    ASSERT_NE(window, nullptr);
    const fs::path bad = elsewhere_.path() / "bad.zip";
    test::writeBytes(bad, "not a zip at all");
    const std::string before = test::fileBytes(folder_.path() / "data.mdb");
    dialogs_.openNext(QString::fromStdString(bad.string()));
    click(window->cmdImport);
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].endsWith("is not a zip file."));
    EXPECT_TRUE(dialogs_.questions().isEmpty());
    EXPECT_EQ(test::fileBytes(folder_.path() / "data.mdb"), before);
    EXPECT_TRUE(window->cmdImport->isEnabled());
}

} // namespace
} // namespace slamvale
