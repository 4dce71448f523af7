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
        "message-question",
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

TEST(BuiltinArtwork, AnUnknownNameIsANullPicture) {
    EXPECT_TRUE(BuiltinPicture(QStringLiteral("no-such-picture")).isNull());
}

} // namespace
} // namespace slamvale::ui
