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

#include <QAccessible>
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
    // Nothing was done yet, and the report says so line by line.
    EXPECT_TRUE(window->txtReport->toPlainText().contains(
        "would rename wrestler \"Kestrel Vane\" as \"Kestrel Vane (2)\""));
    EXPECT_FALSE(window->txtReport->toPlainText().contains("\nrenamed "));
    EXPECT_FALSE(dialogs_.asked().back().defaultNo); // renaming loses nothing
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

TEST_F(RosterWindowTest, ExportRefusesTheRosterItselfAndAsksBeforeReplacingAFile) {
    frmRoster* window = openFromTheMenu();
    ASSERT_NE(window, nullptr);
    const fs::path store = folder_.path() / "data.mdb";
    const std::string before = test::fileBytes(store);
    // The player types the roster's own name into the save dialog: the pack
    // gets its ".zip" and lands beside the roster, which stays as it was.
    dialogs_.saveAsNext(QString::fromStdString(store.string()));
    click(window->cmdExport);
    EXPECT_TRUE(dialogs_.notices().isEmpty());
    EXPECT_EQ(test::fileBytes(store), before);
    EXPECT_EQ(test::fileBytes(folder_.path() / "data.mdb.zip").substr(0, 2), "PK");
    // A name that is the roster under another name (a link to it) is refused.
    const fs::path link = elsewhere_.path() / "roster.zip";
    fs::create_symlink(store, link);
    dialogs_.saveAsNext(QString::fromStdString(link.string()));
    click(window->cmdExport);
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].contains("that is the roster itself"))
        << dialogs_.notices()[0].toStdString();
    EXPECT_TRUE(dialogs_.questions().isEmpty());
    EXPECT_EQ(test::fileBytes(store), before);
    EXPECT_TRUE(store::findWrestlerByName(session_.db(), "Kestrel Vane"));

    // A file of the player's elsewhere: asked first, No the default, and No keeps it.
    const fs::path mine = elsewhere_.path() / "mine.zip";
    test::writeBytes(mine, "the player's own file");
    dialogs_.saveAsNext(QString::fromStdString(mine.string()));
    dialogs_.answerNext(false);
    click(window->cmdExport);
    ASSERT_EQ(dialogs_.questions().size(), 1);
    EXPECT_TRUE(dialogs_.questions()[0].contains("already exists"));
    EXPECT_TRUE(dialogs_.asked().back().defaultNo);
    EXPECT_EQ(test::fileBytes(mine), "the player's own file");

    dialogs_.saveAsNext(QString::fromStdString(mine.string()));
    dialogs_.answerNext(true);
    click(window->cmdExport);
    EXPECT_TRUE(window->txtReport->toPlainText().startsWith("Exported 17 wrestlers"));
    EXPECT_EQ(test::fileBytes(mine).substr(0, 2), "PK");
}

TEST_F(RosterWindowTest, ReplaceMineIsAskedWithNoAsTheDefault) {
    frmRoster* window = openFromTheMenu();
    ASSERT_NE(window, nullptr);
    const QString pack = QString::fromStdString((elsewhere_.path() / "mine.zip").string());
    dialogs_.saveAsNext(pack);
    click(window->cmdExport);
    window->cboClash->setFocus();
    QTest::keyClick(window->cboClash, Qt::Key_Home);
    QTest::keyClick(window->cboClash, Qt::Key_Down);
    ASSERT_EQ(window->cboClash->currentText(), "Replace mine");
    dialogs_.openNext(pack);
    click(window->cmdImport);
    ASSERT_EQ(dialogs_.questions().size(), 1);
    EXPECT_TRUE(dialogs_.asked().back().defaultNo);
}

TEST_F(RosterWindowTest, TheBarIsBlankBeforeAndFullAfterAnImportThatSkipsEverything) {
    frmRoster* window = openFromTheMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->prgWork->text(), QString());
    const QString pack = QString::fromStdString((elsewhere_.path() / "mine.zip").string());
    dialogs_.saveAsNext(pack);
    click(window->cmdExport);
    // The roster's own pack back into it: every row and every file is skipped.
    dialogs_.openNext(pack);
    dialogs_.answerNext(true);
    click(window->cmdImport);
    ASSERT_TRUE(window->txtReport->toPlainText().endsWith("Import done: 0 added, 0 replaced, 0 "
                                                          "renamed, 80 skipped."))
        << window->txtReport->toPlainText().toStdString();
    EXPECT_EQ(window->prgWork->value(), window->prgWork->maximum());
    EXPECT_EQ(window->prgWork->text(), "100%");
}

TEST_F(RosterWindowTest, EveryControlLiesInsideTheGoldFrame) {
    frmRoster* window = openFromTheMenu();
    ASSERT_NE(window, nullptr);
    // The frame of the background picture, stretched over the window; its
    // line is a pixel wide, and a control keeps clear of it.
    const QSizeF size = window->size();
    const QRectF frame(4.5 / 342 * size.width(), 8.5 / 122 * size.height(),
                       333.0 / 342 * size.width(), 106.0 / 122 * size.height());
    const QRectF inside = frame.adjusted(2, 2, -2, -2);
    // The four rivets in the frame's corners (circles of radius 3 in the picture).
    std::vector<QRectF> rivets;
    for (const QPointF centre : {QPointF(11, 15), QPointF(331, 15), QPointF(11, 111),
                                 QPointF(331, 111)}) {
        rivets.emplace_back((centre.x() - 3) / 342 * size.width(),
                            (centre.y() - 3) / 122 * size.height(), 6.0 / 342 * size.width(),
                            6.0 / 122 * size.height());
    }
    for (QWidget* control :
         {static_cast<QWidget*>(window->cmdExport), static_cast<QWidget*>(window->cmdImport),
          static_cast<QWidget*>(window->cmdRestore), static_cast<QWidget*>(window->cmdClose),
          static_cast<QWidget*>(window->cboClash), static_cast<QWidget*>(window->prgWork),
          static_cast<QWidget*>(window->txtReport)}) {
        const QRect box(control->mapTo(window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(inside.contains(QRectF(box)))
            << control->objectName().toStdString() << " at " << box.x() << "," << box.y() << " "
            << box.width() << "x" << box.height();
        for (const QRectF& rivet : rivets)
            EXPECT_FALSE(rivet.intersects(QRectF(box))) << control->objectName().toStdString();
    }
}

// The report is read line by line: the arrow keys move a caret through it,
// and a reader speaks the line the caret comes to.
TEST_F(RosterWindowTest, TheReportIsReadLineByLineFromTheKeyboard) {
    frmRoster* window = openFromTheMenu();
    ASSERT_NE(window, nullptr);
    const QString pack = QString::fromStdString((elsewhere_.path() / "mine.zip").string());
    dialogs_.saveAsNext(pack);
    click(window->cmdExport);
    const QStringList lines = window->txtReport->toPlainText().split('\n');
    ASSERT_GE(lines.size(), 3);

    window->txtReport->setFocus();
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(window->txtReport)->textInterface();
    ASSERT_NE(text, nullptr);
    QTest::keyClick(window->txtReport, Qt::Key_Home, Qt::ControlModifier);
    const auto lineAtCaret = [&] {
        int start = -1;
        int end = -1;
        return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
            .trimmed();
    };
    // Down, line by line, to the end: every line of the report is heard in
    // turn (a long line wraps onto several).
    QStringList heard{lineAtCaret()};
    for (int press = 0; press < 200 && text->cursorPosition() < text->characterCount(); ++press) {
        const int before = text->cursorPosition();
        QTest::keyClick(window->txtReport, Qt::Key_Down);
        if (text->cursorPosition() == before)
            break;
        heard << lineAtCaret();
    }
    ASSERT_GE(heard.size(), lines.size());
    const QString all = heard.join(' ');
    for (const QString& line : lines)
        for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(all.contains(word)) << word.toStdString();
    EXPECT_TRUE(lines.last().trimmed().endsWith(heard.last())) << heard.last().toStdString();
}

} // namespace
} // namespace slamvale
