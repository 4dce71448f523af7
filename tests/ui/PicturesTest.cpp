/*
 * Tests for loading wrestler pictures from a folder under the program directory and for
 * PictureBox, which shows a picture, a built-in fallback or nothing, with an optional style medal
 * over it. Each test gets a fresh temporary program folder holding a real 8×8 JPEG and a file that
 * will not decode. loadOr reports Loaded, Missing (the fallback is shown) or Failed (the box is
 * left empty), and key names what the box shows. showsSameAs and copyFrom compare and copy what
 * one box shows into another.
 */
#include "ui/Pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace slamvale::ui {
namespace {

class PicturesTest : public ::testing::Test {
protected:
    // ace.jpg is a real red image and broken.jpg is plain text, so the tests can tell a missing
    // file from one that exists but cannot be decoded.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        program_ = dir_.path();
        ASSERT_TRUE(QDir(program_).mkpath("wrestlers"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(program_ + "/wrestlers/ace.jpg", "JPG"));
        QFile broken(program_ + "/wrestlers/broken.jpg");
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("this is not a picture");
    }

    // QTemporaryDir removes its folder when the fixture is destroyed, so no test sees another's
    // files.
    QTemporaryDir dir_;
    QString program_;
};

TEST_F(PicturesTest, BareNamesOnly) {
    // A single dot, a space and an apostrophe are allowed; separators of either kind, "." and
    // "..", and even "x..jpg" with its double dot are rejected.
    EXPECT_TRUE(isBareFileName("ace.jpg"));
    EXPECT_TRUE(isBareFileName("Mr. O'Neil.jpg"));
    for (const char* bad : {"", ".", "..", "../ace.jpg", "a/b.jpg", "a\\b.jpg", "x..jpg"})
        EXPECT_FALSE(isBareFileName(bad)) << bad;
}

TEST_F(PicturesTest, LoadsAnExistingPicture) {
    const auto loaded = loadMediaPicture(program_, kWrestlersFolder, "ace.jpg");
    EXPECT_EQ(loaded.status, PictureStatus::Loaded);
    EXPECT_EQ(loaded.pixmap.size(), QSize(8, 8));
}

// Each case starts from a box showing ace.jpg, so the check proves the fallback replaces the
// earlier picture. The last case points at a file that exists, through "..", yet counts as
// Missing, not Loaded.
TEST_F(PicturesTest, BlankPictureStandsInForMissingFilesAndFolders) {
    const BuiltinPicture blank("blank-wrestler");
    const struct {
        const char* folder;
        const char* file;
    } missing[] = {{"wrestlers", "nobody.jpg"},
                   {"announcers", "ace.jpg"},
                   {"wrestlers", ""},
                   {"wrestlers", "../wrestlers/ace.jpg"}};
    for (const auto& m : missing) {
        PictureBox box;
        ASSERT_EQ(box.loadOr(program_, kWrestlersFolder, "ace.jpg", blank), PictureStatus::Loaded);
        EXPECT_EQ(box.loadOr(program_, m.folder, m.file, blank), PictureStatus::Missing)
            << m.folder << "/" << m.file;
        // A built-in picture's key is "builtin:" followed by its name.
        EXPECT_EQ(box.key(), "builtin:blank-wrestler") << m.folder << "/" << m.file;
    }
}

// A file that will not decode shows the empty frame: never the picture the
// box showed before (another wrestler's), nor his style's medal.
TEST_F(PicturesTest, AnUnreadableFileLeavesTheBoxEmpty) {
    PictureBox box;
    box.resize(60, 60);
    ASSERT_EQ(box.loadOr(program_, kWrestlersFolder, "ace.jpg", BuiltinPicture("blank-wrestler")),
              PictureStatus::Loaded);
    // The medal is set before the failed load to show that the failure hides the medal as well.
    box.setMedal(styleMedal("Power"));
    EXPECT_EQ(
        box.loadOr(program_, kWrestlersFolder, "broken.jpg", BuiltinPicture("blank-wrestler")),
        PictureStatus::Failed);
    EXPECT_FALSE(box.hasPicture());
    EXPECT_EQ(box.key(), "");
    QImage shown(box.size(), QImage::Format_ARGB32);
    shown.fill(Qt::transparent);
    // Empty render flags leave out the window background, so any pixel with alpha above zero was
    // painted by the box itself.
    box.render(&shown, QPoint(), QRegion(), QWidget::RenderFlags()); // the box alone, no backdrop
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(qAlpha(shown.pixel(x, y)), 0) << "nothing drawn at " << x << "," << y;
}

TEST_F(PicturesTest, CopiedPictureCountsAsTheSame) {
    PictureBox a;
    PictureBox b;
    a.loadOr(program_, kWrestlersFolder, "ace.jpg", BuiltinPicture("blank-wrestler"));
    // A fresh box shows nothing, so it differs from a box showing ace.jpg; after copyFrom both
    // show the same picture, and b's pixmap keeps its 8×8 size.
    EXPECT_FALSE(a.showsSameAs(b));
    b.copyFrom(a);
    EXPECT_TRUE(a.showsSameAs(b));
    EXPECT_EQ(b.currentPixmap().size(), QSize(8, 8));
}

// Style names match whatever their case ("BRAWLER", "power") but not with a trailing space; codes
// 0 to 4 follow the styles in alphabetical order, and any other code, such as -1 or 32767, gives a
// null medal.
TEST_F(PicturesTest, EveryStyleHasItsMedalAndNothingElseDoes) {
    const struct {
        QString style;
        int code;
        const char* medal;
    } styles[] = {{"Aerial", 0, "medal-aerial"},
                  {"Balanced", 1, "medal-balanced"},
                  {"BRAWLER", 2, "medal-brawler"},
                  {"power", 3, "medal-power"},
                  {"Technical", 4, "medal-technical"}};
    for (const auto& s : styles) {
        EXPECT_EQ(styleMedal(s.style).name(), s.medal) << s.style.toStdString();
        EXPECT_EQ(styleMedal(s.code).name(), s.medal) << s.code;
        // A non-null medal shows its image is really present in the resources, not merely named.
        EXPECT_FALSE(styleMedal(s.code).isNull()) << "the resources hold " << s.medal;
    }
    for (const QString& other : {QString(), QString("Luchador"), QString("Aerial ")})
        EXPECT_TRUE(styleMedal(other).isNull()) << other.toStdString();
    for (const int code : {-1, 5, 32767})
        EXPECT_TRUE(styleMedal(code).isNull()) << code;
}

// The medal is drawn over the lower left corner of whatever picture the box
// shows, goes with a copy, and shows nowhere without a picture.
TEST_F(PicturesTest, TheMedalLiesOverThePicturesCornerAtEverySize) {
    // Three sizes check that the medal's rectangle scales with the box: it stays inside the box,
    // with its centre in the left quarter and the bottom quarter.
    for (const int size : {80, 150, 300}) {
        PictureBox box;
        box.resize(size, size);
        QPixmap white(size, size);
        white.fill(Qt::white);
        box.setPixmap(white, "file:white");
        box.setMedal(styleMedal(QStringLiteral("Power")));
        const QRect medal = PictureBox::medalRect(box.size());
        EXPECT_TRUE(QRect(QPoint(0, 0), box.size()).contains(medal)) << size;
        EXPECT_LT(medal.center().x(), size / 4) << size;
        EXPECT_GT(medal.center().y(), size * 3 / 4) << size;
        const QImage drawn = box.grab().toImage();
        // A non-white centre proves the medal is painted over the picture; the top right corner
        // stays white, so only its corner is covered.
        EXPECT_NE(drawn.pixelColor(medal.center()), QColor(Qt::white)) << size;
        EXPECT_EQ(drawn.pixelColor(size - 2, 2), QColor(Qt::white)) << size;

        // The copy takes the medal along with the picture.
        PictureBox copy;
        copy.resize(size, size);
        copy.copyFrom(box);
        EXPECT_EQ(copy.medal().name(), "medal-power");

        // After clearPicture the box must look exactly like one never used; the medal it still
        // holds must not draw on its own.
        box.clearPicture();
        PictureBox bare;
        bare.resize(size, size);
        EXPECT_EQ(box.grab().toImage(), bare.grab().toImage()) << "no picture, no medal";
    }
}

} // namespace
} // namespace slamvale::ui
