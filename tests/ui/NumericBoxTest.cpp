/*
 * Tests for the numeric entry box and the two functions behind it: numericValue reads the number
 * at the start of a text, and wholeValue rounds it to a whole number held within a minimum and
 * maximum. The widget tests check that the box rewrites its text this way when the focus leaves
 * it, and that it selects its whole text when the focus arrives. Both need a shown, exposed
 * window, or focus events never reach the box.
 */
#include "ui/NumericBox.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace slamvale::ui {
namespace {

// The cases fix the parsing: whitespace is skipped, even between digits (" 1 2 " gives 12);
// reading stops at the first character that cannot continue a number ("1.2.3" gives 1.2, "4e"
// gives 4, "0x10" gives 0); "1d2" gives 100, as "1e2" does; text with no leading number ("x", "-")
// gives 0.
TEST(NumericBox, NumericValueOfTexts) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"7", 7},  {"3x", 3},      {"x", 0},    {"", 0},        {"-4", -4},    {" 1 2 ", 12},
        {"+5", 5}, {"2.5kg", 2.5}, {".5", 0.5}, {"1e2", 100},   {"1E+1x", 10}, {"4e", 4},
        {"-", 0},  {"abc", 0},     {"\t9", 9},  {"1.2.3", 1.2}, {"1d2", 100},  {"0x10", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(numericValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

// "2.5" gives 2 and "3.5" gives 4, so halves go to the even neighbour; the result is then clamped,
// so "61" in 0..60 gives 60, "-3" gives 0 in 0..60 but stays -3 in -10..60, and unreadable text
// gives 0.
TEST(NumericBox, WholeValueRoundsHalfToEvenAndHoldsTheLimits) {
    const struct {
        const char* text;
        int minimum, maximum, value;
    } cases[] = {
        {"2.5", 0, 60, 2}, {"3.5", 0, 60, 4},   {"61", 0, 60, 60}, {"99999", 0, 60, 60},
        {"-3", 0, 60, 0},  {"-3", -10, 60, -3}, {"abc", 0, 5, 0},  {"1e9", 0, 15, 15},
        {"5", 0, 5, 5},    {"6", 0, 5, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeValue(QString::fromUtf8(c.text), c.minimum, c.maximum), c.value)
            << c.text << " in " << c.minimum << ".." << c.maximum;
}

// Each typed text must come back as its whole value within 0..15 (the maximum set below): "40"
// shows "15", "-3" shows "0", "007" shows "7".
TEST(NumericBox, LeavingTheBoxRewritesItsText) {
    QWidget window;
    NumericBox box(&window);
    QLineEdit other(&window);
    box.setMaximum(15);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"abc", "0"}, {"12 hits", "12"}, {"40", "15"}, {"-3", "0"}, {"007", "7"}};
    for (const auto& c : cases) {
        box.setFocus();
        QCoreApplication::processEvents(); // the box selects its text: typing replaces it
        QTest::keyClicks(&box, QString::fromUtf8(c.typed));
        // Moving the focus to the other line edit is what makes the box rewrite its text;
        // processEvents delivers the focus change before the text is read.
        other.setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(box.text().toStdString(), c.shown) << c.typed;
    }
}

TEST(NumericBox, GainingFocusSelectsTheWholeText) {
    QWidget window;
    NumericBox box(&window);
    QLineEdit other(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box.setText("42");
    // Focus goes to the other edit first, so the box gets a fresh focus-in; the short wait lets
    // queued events run before the selection is checked.
    other.setFocus();
    box.setFocus();
    QTest::qWait(10);
    EXPECT_EQ(box.selectedText(), "42");
    // The key replaces the selected "42" outright, leaving just "9".
    QTest::keyClicks(&box, "9");
    EXPECT_EQ(box.text(), "9");
}

} // namespace
} // namespace slamvale::ui
