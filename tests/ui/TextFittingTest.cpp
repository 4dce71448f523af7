#include "ui/TextFitting.h"

#include "QtPrinters.h"
#include "TextFit.h"

#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

namespace slamvale::ui {
namespace {

const QString kName = QStringLiteral("color: #ffffff; font-size: 12pt; font-weight: bold;");

// Whether the label shows all of its text in its own rectangle (at `font`,
// else at its own).
bool showsWhole(const QLabel& label, const QFont* font = nullptr) {
    const QFontMetrics metrics(font ? *font : label.font());
    const QRect room = label.contentsRect();
    if (!label.wordWrap())
        return metrics.horizontalAdvance(label.text()) <= room.width() &&
               metrics.height() <= room.height();
    const QRect needed =
        metrics.boundingRect(room, Qt::TextWordWrap | label.alignment(), label.text());
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// Texts that fit keep the screen's size; wider ones get the largest smaller
// size at which they show whole; a text that cannot fit even at the smallest
// size is said not to fit.
TEST(TextFitting, ATextTooWideForItsPlaceIsShownSmallerNotCut) {
    test::ArenaLook look;
    const struct {
        const char* what;
        QString text;
        QSize size;
        bool wraps;
        bool smaller;
        bool fits;
    } cases[] = {
        {"a short name", QStringLiteral("Ace Harlan"), {292, 22}, false, false, true},
        {"the widest name", test::kWidestWrestlerName, {284, 22}, false, true, true},
        {"an announcement over three lines",
         "Here is your winner and new " + test::kWidestBeltName + " Champion...",
         {413, 52},
         true,
         true,
         true},
        {"a short announcement", QStringLiteral("Here is your winner..."), {413, 52}, true, false,
         true},
        {"far too long", QString(200, QLatin1Char('W')), {100, 22}, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLabel label(c.text);
        label.setStyleSheet(kName);
        label.setWordWrap(c.wraps);
        label.resize(c.size);
        EXPECT_EQ(shrinkToFit(&label), c.fits);
        const double points = label.font().pointSizeF();
        EXPECT_EQ(points < 12.0, c.smaller) << points;
        EXPECT_GE(points, kSmallestFittedPoints);
        EXPECT_EQ(showsWhole(label), c.fits);
        if (c.fits && c.smaller) {
            // Half a point larger and it would not fit: the largest size that does.
            QFont larger = label.font();
            larger.setPointSizeF(points + 0.5);
            EXPECT_FALSE(showsWhole(label, &larger));
        }
    }
}

// The next name is fitted afresh: a short one after a long one gets the
// screen's own size back.
TEST(TextFitting, EachNewTextStartsFromTheScreensOwnSize) {
    test::ArenaLook look;
    QLabel label;
    label.setStyleSheet(kName);
    label.resize(284, 22);
    label.setText(test::kWidestWrestlerName);
    ASSERT_TRUE(shrinkToFit(&label));
    ASSERT_LT(label.font().pointSizeF(), 12.0);
    label.setText(QStringLiteral("Bo O'Brien"));
    EXPECT_TRUE(shrinkToFit(&label));
    EXPECT_EQ(label.font().pointSizeF(), 12.0);
    EXPECT_EQ(label.styleSheet(), kName);
}

} // namespace
} // namespace slamvale::ui
