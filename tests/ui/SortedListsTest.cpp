#include "ui/SortedLists.h"

#include <QSignalSpy>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace slamvale::ui {
namespace {

const QStringList kNames = {"zeke", "Ash", "mara O'Dell", "Bront", "ash", "Élan", "1st Class"};
const QStringList kExpected = {"1st Class", "Ash", "ash", "Bront", "mara O'Dell", "zeke", "Élan"};

TEST(SortedLists, ListOrderIgnoresCaseWhateverTheOrderOfAdding) {
    QStringList order = kNames;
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
    EXPECT_EQ(box.currentIndex(), -1) << "adding must not select anything";
    box.addName("None");
    box.addName("apex");
    EXPECT_EQ(box.names(), (QStringList{"apex", "None", "Tag Titans"}));
    ASSERT_TRUE(box.selectName("None"));
    EXPECT_EQ(changed.count(), 1);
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
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(list.selectedText(), "Brie");
    EXPECT_FALSE(list.selectName("brie"));
}

} // namespace
} // namespace slamvale::ui
