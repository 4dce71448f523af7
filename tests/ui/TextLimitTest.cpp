#include "ui/TextLimit.h"

#include "ui/NumericBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace slamvale::ui {
namespace {

const QString kFlag = QString::fromUtf8("\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"); // one flag
const QString kFamily = QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"); // joined
const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");

TEST(TextLimit, CountsWhatThePlayerSees) {
    const struct {
        QString text;
        int length;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("Rook"), 4},
        {QString::fromUtf8("Zo\xC3\xAB"), 3},  // ë as one code point
        {QString::fromUtf8("Zoe\xCC\x88"), 3}, // e and a combining diaeresis
        {kSmile, 1},                           // two UTF-16 units
        {kFlag, 1},                            // two code points
        {kFamily, 1},                          // joined by a zero-width joiner
        {QStringLiteral("A") + kSmile + QStringLiteral("B"), 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visibleLength(c.text), c.length) << c.text.toStdString();
    EXPECT_EQ(visibleLeft(QStringLiteral("ab") + kSmile + QStringLiteral("c"), 3),
              QStringLiteral("ab") + kSmile);
}

class TypingLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        box_.show();
        QApplication::setActiveWindow(&box_);
        box_.setFocus();
    }
    QLineEdit box_;
};

TEST_F(TypingLimitTest, TypingStopsAtTheLimitWithoutCuttingACharacter) {
    limitTyping(&box_, 5);
    EXPECT_EQ(typingLimit(&box_), 5);
    QTest::keyClicks(&box_, QStringLiteral("abcd"));
    // An emoji arrives whole, as a keyboard or an input method sends it.
    QTest::sendKeyEvent(QTest::Click, &box_, Qt::Key_unknown, kSmile, Qt::NoModifier);
    QTest::keyClicks(&box_, QStringLiteral("ef"));
    EXPECT_EQ(box_.text(), QStringLiteral("abcd") + kSmile) << "the emoji whole, nothing after";

    // A paste past the limit keeps what fits, in whole characters, at the caret.
    box_.clear();
    QTest::keyClicks(&box_, QStringLiteral("ab"));
    box_.setCursorPosition(1);
    box_.insert(kFlag + kFlag + kFlag + kFlag); // as a paste does, marking the box edited
    EXPECT_EQ(box_.text(), QStringLiteral("a") + kFlag + kFlag + kFlag + QStringLiteral("b"));
}

// A character typed past the limit is not dropped unseen: a tip under the
// box says how many fit; typing within the limit says nothing.
TEST_F(TypingLimitTest, TypingPastTheLimitIsToldUnderTheBox) {
    limitTyping(&box_, 22);
    QToolTip::hideText();
    QTest::keyClicks(&box_, QString(22, QLatin1Char('W')));
    EXPECT_FALSE(QToolTip::isVisible()) << "22 characters fit";
    QTest::keyClick(&box_, Qt::Key_W, Qt::ShiftModifier);
    EXPECT_EQ(box_.text(), QString(22, QLatin1Char('W')));
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), limitText(22));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("22")));
    QToolTip::hideText();
}

TEST_F(TypingLimitTest, ALongerTextFromTheProgramIsShownWholeAndOnlyShortened) {
    limitTyping(&box_, 5);
    const QString stored = QString(40000, QLatin1Char('x')); // longer than Qt's own cut, too
    box_.setText(stored);
    EXPECT_EQ(box_.text(), stored);
    EXPECT_FALSE(box_.isModified());

    QTest::keyClick(&box_, Qt::Key_End);
    QTest::keyClicks(&box_, QStringLiteral("y"));
    EXPECT_EQ(box_.text(), stored) << "a long text never grows";
    QTest::keyClick(&box_, Qt::Key_Backspace);
    EXPECT_EQ(box_.text().size(), stored.size() - 1) << "but the player can shorten it";
    QTest::keyClicks(&box_, QStringLiteral("y"));
    EXPECT_EQ(box_.text().size(), stored.size() - 1) << "and it stays no longer than he left it";

    box_.selectAll();
    QTest::keyClicks(&box_, QStringLiteral("abcdefg"));
    EXPECT_EQ(box_.text(), QStringLiteral("abcde"));
}

TEST_F(TypingLimitTest, ANumberLongerThanItsBoxIsKeptUntilEdited) {
    QWidget window;
    NumericBox number(&window);
    QLineEdit other(&window);
    limitTyping(&number, 1);
    number.setMaximum(5);
    number.setMinimum(-9);
    window.show();
    QApplication::setActiveWindow(&window);

    number.setValue(-1);
    EXPECT_EQ(number.text(), "-1");
    number.setValue(100000);
    EXPECT_EQ(number.text(), "100000");
    // Passing through the box changes nothing.
    number.setFocus();
    other.setFocus();
    EXPECT_EQ(number.text(), "100000");
    // An edit does: the text is typed anew and held to the maximum on leaving.
    number.setFocus();
    QCoreApplication::processEvents(); // the box selects its text on the focus
    QTest::keyClicks(&number, QStringLiteral("97"));
    EXPECT_EQ(number.text(), "9");
    other.setFocus();
    EXPECT_EQ(number.text(), "5");
}

} // namespace
} // namespace slamvale::ui
