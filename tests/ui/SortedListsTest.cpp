/*
 * Tests for SortedListWidget and SortedComboBox: each addName inserts the name at its place in
 * case-blind order, selectName selects only an exact match and runs the selection signal, and the
 * drop-down cuts an entry too wide for it short with an ellipsis. The full entry stays its text
 * and becomes its tooltip.
 */
#include "ui/SortedLists.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "QtPrinters.h"
#include "TextFit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace slamvale::ui {
namespace {

const QStringList kNames = {"zeke", "Ash", "mara O'Dell", "Bront", "ash", "Élan", "1st Class"};
// Case is ignored, but "Élan" still comes after "zeke" and "1st Class" before every letter, so the
// order follows character codes once case is folded.
const QStringList kExpected = {"1st Class", "Ash", "ash", "Bront", "mara O'Dell", "zeke", "Élan"};

TEST(SortedLists, ListOrderIgnoresCaseWhateverTheOrderOfAdding) {
    QStringList order = kNames;
    // Starting from the sorted list, next_permutation visits all 5040 orders of the seven names
    // before it returns false.
    std::sort(order.begin(), order.end());
    do {
        SortedListWidget list;
        for (const auto& name : order)
            list.addName(name);
        QStringList got = list.names();
        // Names equal but for case keep their order of adding; compare them folded.
        for (auto& s : got)
            s = s.toLower();
        QStringList want = kExpected;
        for (auto& s : want)
            s = s.toLower();
        ASSERT_EQ(got, want) << order.join(",").toStdString();
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(SortedLists, DropDownSortsTheSameWayAndKeepsItsSelection) {
    SortedComboBox box;
    QSignalSpy changed(&box, &QComboBox::currentIndexChanged);
    box.addName("Tag Titans");
    // Adding a name must not change the selection, so the box starts at -1 and fires no signal.
    EXPECT_EQ(box.currentIndex(), -1) << "adding must not select anything";
    box.addName("None");
    box.addName("apex");
    EXPECT_EQ(box.names(), (QStringList{"apex", "None", "Tag Titans"}));
    ASSERT_TRUE(box.selectName("None"));
    EXPECT_EQ(changed.count(), 1);
    // "Aaron's Belt" lands before "None" and moves its index, yet the selected text stays "None"
    // and no further change signal fires.
    box.addName("Aaron's Belt");
    EXPECT_EQ(box.selectedText(), "None");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(box.selectName("none")) << "selection by name is exact";
}

TEST(SortedLists, SelectingByNameFromCodeRunsTheSelectionHandler) {
    SortedListWidget list;
    for (const auto& n : {"Cole", "abe", "Brie"})
        list.addName(n);
    QSignalSpy spy(&list, &QListWidget::currentRowChanged);
    ASSERT_TRUE(list.selectName("Brie"));
    ASSERT_EQ(spy.count(), 1);
    // "Brie" sorts between "abe" and "Cole", so the signal carries row 1.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(list.selectedText(), "Brie");
    EXPECT_FALSE(list.selectName("brie"));
}

// A drop-down too narrow for its entry shows it cut short with an ellipsis,
// never the whole text clipped in the middle of a letter. The whole text stays its text (a
// screen reader reads it) and is its tooltip; a text that fits is left alone.
TEST(SortedLists, ADropDownCutsALongEntryShortWithAnEllipsis) {
    test::ArenaLook look;
    const struct {
        QString entry;
        int width;
        bool cut;
    } cases[] = {
        {test::kWidestBeltName, 190, true},
        {test::kWidestBrandName, 186, true},
        {test::kWidestWrestlerName, 200, true},
        {QStringLiteral("None"), 190, false},
        {test::kWidestBrandName, 400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.toStdString() + " in " + std::to_string(c.width));
        QWidget window;
        auto* box = new SortedComboBox(&window);
        // "All" is added first, so the box holds more than the one entry being tested.
        box->addName(QStringLiteral("All"));
        box->addName(c.entry);
        box->setGeometry(0, 0, c.width, 24);
        window.resize(c.width, 24);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(box->selectName(c.entry));
        const QString shown = box->shownText();
        // The shown text, whether cut or not, must fit the room the box has for its text.
        EXPECT_LE(box->fontMetrics().horizontalAdvance(shown), box->textRoom());
        EXPECT_EQ(box->currentText(), c.entry) << "the whole text for a screen reader";
        if (c.cut) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            // The cut text, less its ellipsis, must be the start of the full entry.
            EXPECT_TRUE(c.entry.startsWith(shown.chopped(1)));
            EXPECT_EQ(box->toolTip(), c.entry);
        } else {
            // A text that fits is shown unchanged, with no tooltip.
            EXPECT_EQ(shown, c.entry);
            EXPECT_TRUE(box->toolTip().isEmpty());
        }
    }
}

} // namespace
} // namespace slamvale::ui
