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
#include <QToolTip>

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

    // A file list shows whole rows and never scrolls sideways: a name too
    // wide for it is cut short in the middle (its extension stays in view),
    // and its tooltip says it whole.
    static void expectWholeRowsInFileList(QListWidget* list, const QString& file) {
        QListWidgetItem* item = entry(list, file);
        ASSERT_NE(item, nullptr) << file.toStdString();
        list->scrollToItem(item);
        QApplication::processEvents();
        const std::string where = list->objectName().toStdString() + " " + file.toStdString();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << where;
        const QRect row = list->visualItemRect(item);
        EXPECT_LE(row.right(), list->viewport()->width()) << where;
        EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle) << where;
        EXPECT_EQ(item->toolTip(), file);
        const int rowHeight = list->sizeHintForRow(0);
        ASSERT_GT(rowHeight, 0);
        EXPECT_EQ(list->viewport()->height() % rowHeight, 0)
            << where << ": " << list->viewport()->height() << " px for rows of " << rowHeight;
        EXPECT_GE(list->viewport()->height() / rowHeight, 2) << where;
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

// The widest brand does not widen its drop-down over the name box: the
// drop-down cuts it short with an ellipsis; a letter typed past the name's
// limit is told under the box.
TEST_F(LongNamesTest, TheWidestBrandLeavesTheNameBoxItsRoom) {
    const std::int16_t brand = addBrand(test::kWidestBrandName.toStdString());
    store::WrestlerRow branded = wrestler("Bo Brien Two");
    branded.Brand = brand;
    addWrestler(branded);
    RecordEditor* e = openFromMenu(kMainEditors[0]);
    ASSERT_NE(e, nullptr);
    auto* wrestlers = qobject_cast<frmWrestlerEdit*>(e);
    ASSERT_NE(wrestlers, nullptr);
    const int boxBefore = e->txtName->width();
    clickRow(e->lstNames, int(names(e->lstNames).indexOf("Bo Brien Two")));
    ASSERT_EQ(wrestlers->cboBrand->currentText(), test::kWidestBrandName);
    QApplication::processEvents();
    EXPECT_EQ(e->txtName->width(), boxBefore) << "the brand takes no room from the name";
    EXPECT_GT(e->txtName->width(), wrestlers->cboBrand->width())
        << "name box " << e->txtName->width() << " px, brand " << wrestlers->cboBrand->width();
    EXPECT_TRUE(wrestlers->cboBrand->shownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(wrestlers->cboBrand->toolTip(), test::kWidestBrandName);

    QTest::mouseClick(e->cmdNew, Qt::LeftButton);
    QToolTip::hideText();
    test::typeCharacters(e->txtName, test::kWidestWrestlerName);
    ASSERT_EQ(e->txtName->text(), test::kWidestWrestlerName);
    EXPECT_FALSE(QToolTip::isVisible());
    QTest::keyClick(e->txtName, Qt::Key_W, Qt::ShiftModifier);
    EXPECT_EQ(e->txtName->text(), test::kWidestWrestlerName);
    ASSERT_TRUE(QToolTip::isVisible()) << "the dropped letter is told";
    EXPECT_TRUE(QToolTip::text().contains("22"));
    QToolTip::hideText();
    e->close();
}

TEST_F(LongNamesTest, PictureAndMusicListsShowWholeRowsWithoutScrollingSideways) {
    for (const LongNameEditor& editor : kEditors) {
        SCOPED_TRACE(editor.screen);
        RecordEditor* e = openFromMenu(editor);
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(e));
        expectWholeRowsInFileList(e->lstPictures, kLongPicture);
        expectWholeRowsInFileList(e->lstPictures, QStringLiteral("a.jpg"));
        if (auto* wrestlers = qobject_cast<frmWrestlerEdit*>(e))
            expectWholeRowsInFileList(wrestlers->lstMusic, kLongTheme);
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
