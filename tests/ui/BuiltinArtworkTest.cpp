#include "ui/Pictures.h"

#include "QtPrinters.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace slamvale::ui {
namespace {

// Every picture a screen asks for by name must be in the program and draw.
TEST(BuiltinArtwork, EveryBuiltInPictureLoadsAndDrawsSomething) {
    const char* const names[] = {
        "background",
        "background-menu",
        "background-rules",
        "banner-singles",
        "banner-tag",
        "banner-editor",
        "banner-belts",
        "banner-announcers",
        "blank-wrestler",
        "blank-belt",
        "blank-announcer",
        "count1",
        "count2",
        "count3",
        "hold",
        "tapout",
        "control",
        "shift",
        "vexorin",
        "icon",
        "message-notice",
        "message-info",
        "message-question",
        "message-goodnews",
    };
    for (const char* name : names) {
        const BuiltinPicture picture{QString::fromLatin1(name)};
        ASSERT_FALSE(picture.isNull()) << name << " is missing";
        EXPECT_FALSE(picture.naturalSize().isEmpty()) << name << " is not valid SVG";
        const QImage image = picture.render(QSize(64, 64)).toImage();
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) != 0;
        EXPECT_TRUE(drawn) << name << " renders nothing";
    }
}

// The sizes drawn at build time are shown from those drawings: they must be
// the SVG's own pixels, and only a drawing without a see-through pixel may
// stand in for the window's floor.
TEST(BuiltinArtwork, BuildTimeDrawingsMatchTheirSvgs) {
    struct Case {
        const char* name;
        QSize size;
        bool opaque;
    };
    const Case cases[] = {
        {"background-menu", {794, 568}, true},  {"background", {600, 430}, true},
        {"banner-tag", {794, 62}, true},        {"icon", {64, 64}, false},
        {"background-menu", {500, 300}, false}, // not drawn at build time
    };
    for (const Case& c : cases) {
        const BuiltinPicture picture{QString::fromLatin1(c.name)};
        EXPECT_EQ(picture.coversOpaquely(c.size, 1.0), c.opaque) << c.name;
        const QImage shown =
            picture.cached(c.size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage drawn =
            picture.render(c.size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(shown.size(), c.size) << c.name;
        EXPECT_TRUE(shown == drawn) << c.name << " at " << c.size.width() << "x" << c.size.height()
                                    << " differs from its SVG";

        // paint() shows the same pixels as the cached drawing.
        QImage painted(c.size, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            picture.paint(painter, QRect(QPoint(0, 0), c.size), 1.0);
        }
        EXPECT_TRUE(painted == shown) << c.name << " paints other pixels than it caches";
    }
}

TEST(BuiltinArtwork, AnUnknownNameIsANullPicture) {
    EXPECT_TRUE(BuiltinPicture(QStringLiteral("no-such-picture")).isNull());
}

} // namespace
} // namespace slamvale::ui
