// What the three main editors (wrestlers, belts, announcers) share as full-size
// screens: the ways out, the picture preview, the delete question, the banner.

#include "MainEditors.h"
#include "WindowManager.h"
#include "app/GameScreens.h"
#include "screens/editors/RecordEditor.h"
#include "screens/menu/frmEnter.h"
#include "store/Queries.h"
#include "ui/Pictures.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace slamvale::editors {
namespace {

const auto& kEditors = kMainEditors;

// Three wrestlers, two belts and three announcers (one more than each editor
// keeps, so Delete asks), and two pictures in every picture folder.
class MainEditorsTest : public MainEditorTest {
protected:
    MainEditorsTest() {
        for (const char* name : {"Ace Harlan", "Bo Brien", "Cy Marsh"})
            addWrestler(wrestler(name));
        for (const char* name : {"Harbour Cup", "Iron Crown"}) {
            store::BeltRow belt;
            belt.BeltName = name;
            store::insertBelt(db(), belt);
        }
        for (const char* name : {"Gus Pell", "Hal Brink", "Ivy Lane"}) {
            store::AnnouncerRow announcer;
            announcer.AnnouncerName = name;
            store::insertAnnouncer(db(), announcer);
        }
        for (const MainEditor& editor : kEditors) {
            addPicture(editor.pictureFolder, QStringLiteral("a.jpg"), Qt::red);
            addPicture(editor.pictureFolder, QStringLiteral("b.jpg"), Qt::blue);
        }
        registerGameScreens(session_);
    }

    static int visibleMenus() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int menus = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            menus += qobject_cast<frmEnter*>(w) && w->isVisible() ? 1 : 0;
        return menus;
    }
};

// The window manager's close (close box, Alt+F4) and Escape from any kind of
// control lead back to exactly one main menu, as "Back" does.
TEST_F(MainEditorsTest, EveryWayOutLeavesExactlyOneMainMenu) {
    const struct {
        const char* way;
        std::function<void(RecordEditor*)> leave;
    } ways[] = {
        {"the close box", [](RecordEditor* e) { test::pressCloseBox(e); }},
        {"Escape in the name list",
         [](RecordEditor* e) {
             e->lstNames->setFocus();
             QTest::keyClick(e->lstNames, Qt::Key_Escape);
         }},
        {"Escape in the name box",
         [](RecordEditor* e) {
             e->txtName->setFocus();
             QTest::keyClick(e->txtName, Qt::Key_Escape);
         }},
        {"Escape on a button",
         [](RecordEditor* e) {
             e->cmdSave->setFocus();
             QTest::keyClick(e->cmdSave, Qt::Key_Escape);
         }},
    };
    for (const MainEditor& editor : kEditors) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(editor.screen) + ", " + way.way);
            QPointer<RecordEditor> e = openFromMenu(editor);
            ASSERT_TRUE(e);
            ASSERT_EQ(visibleMenus(), 0);
            way.leave(e);
            QCoreApplication::processEvents();
            EXPECT_EQ(visibleMenus(), 1);
            EXPECT_TRUE(e.isNull()) << "the editor closes";
            EXPECT_TRUE(dialogs_.asked().empty());
            test::closeAllWindows();
        }
    }
}

// A picture clicked with the mouse is previewed at once, not the placeholder.
TEST_F(MainEditorsTest, APictureClickedWithTheMouseIsPreviewed) {
    for (const MainEditor& editor : kEditors) {
        SCOPED_TRACE(editor.screen);
        RecordEditor* e = openFromMenu(editor);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(names(e->lstPictures), (QStringList{"a.jpg", "b.jpg"}));
        for (const int row : {1, 0, 1}) {
            const QString file = e->lstPictures->item(row)->text();
            test::EditorTest::clickRow(e->lstPictures, row);
            ASSERT_EQ(e->selectedPicture(), file);
            ui::PictureBox expected;
            expected.loadOr(dir_.path(), QString::fromLatin1(editor.pictureFolder), file,
                            e->imgBlank);
            EXPECT_FALSE(e->showsPlaceholder()) << file.toStdString();
            EXPECT_TRUE(e->imgPreview->showsSameAs(expected)) << file.toStdString();
        }
        test::closeAllWindows();
    }
}

// A delete is asked with No as the default answer.
TEST_F(MainEditorsTest, DeleteAsksWithNoAsTheDefault) {
    for (const MainEditor& editor : kEditors) {
        SCOPED_TRACE(editor.screen);
        RecordEditor* e = openFromMenu(editor);
        ASSERT_NE(e, nullptr);
        const int rows = e->lstNames->count();
        dialogs_.clear();
        QTest::mouseClick(e->cmdDelete, Qt::LeftButton);
        ASSERT_EQ(dialogs_.asked().size(), 1u);
        EXPECT_EQ(dialogs_.asked()[0].kind, ui::ScriptedDialogs::Kind::Question);
        EXPECT_TRUE(dialogs_.asked()[0].defaultNo);
        EXPECT_EQ(e->lstNames->count(), rows) << "No deletes nothing";
        test::closeAllWindows();
    }
}

// Each editor wears a banner of its own, none of them a report's: the
// pixels shown differ.
TEST_F(MainEditorsTest, EachEditorHasABannerOfItsOwn) {
    const auto pixels = [](const QPixmap& pixmap) {
        return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    };
    std::vector<QImage> editors;
    for (const MainEditor& editor : kEditors) {
        SCOPED_TRACE(editor.screen);
        RecordEditor* e = openFromMenu(editor);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->imgBanner, nullptr);
        const QImage banner = pixels(e->imgBanner->currentPixmap());
        ASSERT_FALSE(banner.isNull());
        for (const QImage& other : editors)
            EXPECT_NE(banner, other);
        for (const char* report : {"banner-records", "banner-history", "banner-logs"})
            EXPECT_NE(
                banner,
                pixels(
                    ui::BuiltinPicture(QString::fromLatin1(report)).cached(e->imgBanner->size())))
                << report;
        editors.push_back(banner);
        test::closeAllWindows();
    }
}

} // namespace
} // namespace slamvale::editors
