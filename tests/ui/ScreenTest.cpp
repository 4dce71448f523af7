#include "ui/Screen.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace slamvale::ui {
namespace {

TEST(Screen, SizesComeFromTwips) {
    Screen screen("Slamvale", 11910, 8520);
    EXPECT_EQ(screen.size(), QSize(794, 568));
    EXPECT_EQ(screen.windowTitle(), "Slamvale");
    screen.setWidthTwips(6560);
    EXPECT_EQ(screen.width(), 437);
}

TEST(Screen, ReplacingShowsTheNewScreenAndClosesTheOld) {
    QPointer<Screen> first = new Screen("first", 11910, 8520);
    replaceScreen(nullptr, first);
    EXPECT_TRUE(first->isVisible());
    QPointer<Screen> second = new Screen("second", 11910, 8520);
    replaceScreen(first, second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the old screen is closed and deleted";
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    delete second.data();
}

TEST(Screen, SubordinateWindowDisablesItsParentUntilItCloses) {
    Screen parent("parent", 11910, 8520);
    auto* button = new QPushButton("Go", &parent);
    parent.show();
    QPointer<Screen> child = new Screen("child", 5130, 1830, false);
    openSubordinate(&parent, child);
    EXPECT_FALSE(parent.isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(child->isEnabled()) << "the child window itself takes input";
    child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(parent.isEnabled());
    EXPECT_TRUE(button->isEnabled());
}

} // namespace
} // namespace slamvale::ui
