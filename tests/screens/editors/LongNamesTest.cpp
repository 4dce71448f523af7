// The longest names each editor takes, and long picture and music file names,
// show whole at the editors' fixed sizes in the game's own look.

#include "MainEditors.h"
#include "PlayerInput.h"
#include "TextFit.h"
#include "app/GameScreens.h"
#include "screens/editors/RecordEditor.h"
#include "screens/editors/frmMoveDB.h"
#include "screens/editors/frmWrestlerEdit.h"
#include "screens/menu/frmEnter.h"
#include "store/Queries.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace slamvale::editors {
namespace {

using test::kLongAnnouncerName;
using test::kLongBeltName;
using test::kLongMoveName;
using test::kLongWrestlerName;
using test::retype;

const QString kLongPicture = QStringLiteral("mammoth-wolfgang-moore-entrance.jpg");
const QString kLongTheme = QStringLiteral("mammoth-wolfgang-moore-entrance-theme.mp3");

// Each main editor with the longest name it takes.
struct LongNameEditor : MainEditor {
    const QString& longName;
};

const LongNameEditor kEditors[] = {
    {kMainEditors[0], kLongWrestlerName},
    {kMainEditors[1], kLongBeltName},
    {kMainEditors[2], kLongAnnouncerName},
};

// A roster whose every table holds a name of the longest length, next to
// short ones, and media folders with a long file name among short ones.
class LongNamesTest : public MainEditorTest {
protected:
    LongNamesTest() {
        for (const QString& name : {kLongWrestlerName, QStringLiteral("Bo Brien")})
            addWrestler(wrestler(name.toStdString()));
        for (const QString& name : {kLongBeltName, QStringLiteral("Iron Crown")}) {
            store::BeltRow belt;
            belt.BeltName = name.toStdString();
            store::insertBelt(db(), belt);
        }
        for (const QString& name : {kLongAnnouncerName, QStringLiteral("Gus Pell")}) {
            store::AnnouncerRow announcer;
            announcer.AnnouncerName = name.toStdString();
            store::insertAnnouncer(db(), announcer);
        }
        addMove(kLongMoveName.toStdString(), 4, 2, true, false);
        addMove("Body Slam", 2, 0, false, false);
        for (const LongNameEditor& editor : kEditors) {
            addPicture(editor.pictureFolder, QStringLiteral("a.jpg"), Qt::red);
            addPicture(editor.pictureFolder, kLongPicture, Qt::blue);
        }
        addFile("music", QStringLiteral("a.mp3"));
        addFile("music", kLongTheme);
        registerGameScreens(session_);
    }

    static QListWidgetItem* entry(QListWidget* list, const QString& text) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }

    // A name list shows the long name whole in its row, and says it whole
    // in the entry's tooltip too.
    static void expectWholeInNameList(QListWidget* list, const QString& name) {
        QListWidgetItem* item = entry(list, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        EXPECT_TRUE(test::showsWholeItem(list, item))
            << list->objectName().toStdString() << " gives " << test::textRoom(list, item)
            << " px to " << list->fontMetrics().horizontalAdvance(name) << " px of \""
            << name.toStdString() << '"';
        EXPECT_EQ(item->toolTip(), name);
    }

    // A file list never cuts a name short: the entry is as wide as its text,
    // the list scrolls sideways to it, and its tooltip says it whole.
    static void expectWholeInFileList(QListWidget* list, const QString& file) {
        QListWidgetItem* item = entry(list, file);
        ASSERT_NE(item, nullptr) << file.toStdString();
        list->scrollToItem(item);
        list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        const int text = list->fontMetrics().horizontalAdvance(file);
        const QRect row = list->visualItemRect(item);
        EXPECT_GE(row.width(), text) << list->objectName().toStdString() << ": " << row.width()
                                     << " px for " << text << " px of " << file.toStdString();
        EXPECT_LE(row.right(), list->viewport()->width() + 1)
            << list->objectName().toStdString() << " cannot scroll to the end of the name";
        EXPECT_EQ(item->toolTip(), file);
    }

    test::ArenaLook look_;
};

// A player types the longest name a main editor takes: the box shows all of
// it at once, and the name list shows the stored one whole.
TEST_F(LongNamesTest, MainEditorsShowTheLongestNameWhole) {
    for (const LongNameEditor& editor : kEditors) {
        SCOPED_TRACE(editor.screen);
        RecordEditor* e = openFromMenu(editor);
        ASSERT_NE(e, nullptr);
        expectWholeInNameList(e->lstNames, editor.longName);
        QTest::mouseClick(e->cmdNew, Qt::LeftButton);
        test::typeCharacters(e->txtName, editor.longName);
        ASSERT_EQ(e->txtName->text(), editor.longName);
        EXPECT_TRUE(test::showsWholeText(e->txtName))
            << e->txtName->width() << " px box for "
            << e->txtName->fontMetrics().horizontalAdvance(editor.longName) << " px of text";
        e->close();
    }
}

TEST_F(LongNamesTest, PictureAndMusicListsShowLongFileNamesWhole) {
    for (const LongNameEditor& editor : kEditors) {
        SCOPED_TRACE(editor.screen);
        RecordEditor* e = openFromMenu(editor);
        ASSERT_NE(e, nullptr);
        expectWholeInFileList(e->lstPictures, kLongPicture);
        expectWholeInFileList(e->lstPictures, QStringLiteral("a.jpg"));
        if (auto* wrestlers = qobject_cast<frmWrestlerEdit*>(e))
            expectWholeInFileList(wrestlers->lstMusic, kLongTheme);
        e->close();
    }
}

// A roster long enough to need a scroll bar beside the name list leaves the
// longest name whole all the same.
TEST_F(LongNamesTest, NameListsShowTheLongestNameWholeBesideAScrollBar) {
    for (int i = 0; i < 40; ++i) {
        const std::string extra = "Extra " + std::to_string(i);
        addWrestler(wrestler(extra));
        store::BeltRow belt;
        belt.BeltName = extra;
        store::insertBelt(db(), belt);
        store::AnnouncerRow announcer;
        announcer.AnnouncerName = extra;
        store::insertAnnouncer(db(), announcer);
    }
    for (const LongNameEditor& editor : kEditors) {
        SCOPED_TRACE(editor.screen);
        RecordEditor* e = openFromMenu(editor);
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->lstNames->verticalScrollBar()->isVisible());
        QListWidgetItem* item = entry(e->lstNames, editor.longName);
        ASSERT_NE(item, nullptr);
        e->lstNames->scrollToItem(item);
        expectWholeInNameList(e->lstNames, editor.longName);
        e->close();
    }
}

// The name box's room comes from the number boxes beside it: they still show
// the longest value they take whole.
TEST_F(LongNamesTest, TheWrestlerEditorsNumberBoxesKeepRoomForTheirLongestValue) {
    auto* wrestlers = static_cast<frmWrestlerEdit*>(openFromMenu(kEditors[0]));
    ASSERT_NE(wrestlers, nullptr);
    const std::pair<QLineEdit*, QString> boxes[] = {
        {wrestlers->txtHP, QStringLiteral("88")},
        {wrestlers->txtWins, QStringLiteral("88888")},
        {wrestlers->txtLosses, QStringLiteral("88888")},
    };
    for (const auto& [box, value] : boxes) {
        retype(box, value);
        ASSERT_EQ(box->text(), value);
        EXPECT_TRUE(test::showsWholeText(box)) << box->objectName().toStdString();
    }
}

// The move boxes of the wrestler editor and the move database's own name box
// and list take the longest move name whole.
TEST_F(LongNamesTest, MoveNamesShowWholeInTheWrestlerEditorAndTheMoveDatabase) {
    auto* wrestlers = static_cast<frmWrestlerEdit*>(openFromMenu(kEditors[0]));
    ASSERT_NE(wrestlers, nullptr);
    for (QLineEdit* box : wrestlers->txtMoveName) {
        retype(box, kLongMoveName);
        EXPECT_TRUE(test::showsWholeText(box)) << box->objectName().toStdString();
    }
    QTest::mouseClick(wrestlers->cmdDB[0], Qt::LeftButton);
    auto* moves = qobject_cast<frmMoveDB*>(wrestlers->openSubordinateWindow());
    ASSERT_NE(moves, nullptr);
    activate(moves);
    expectWholeInNameList(moves->lstNames, kLongMoveName);
    QTest::mouseClick(moves->cmdNew, Qt::LeftButton);
    test::typeCharacters(moves->txtName, kLongMoveName);
    EXPECT_TRUE(test::showsWholeText(moves->txtName))
        << moves->txtName->width() << " px box for "
        << moves->txtName->fontMetrics().horizontalAdvance(kLongMoveName) << " px of text";
}

} // namespace
} // namespace slamvale::editors
