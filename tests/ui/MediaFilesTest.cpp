// Media files that are not regular files: a FIFO, a link to one, a device.
// Opening any of them the usual way blocks for good or reads without end; the
// game must pass them over at once.

#include "ui/AudioPlayer.h"
#include "ui/Pictures.h"
#include "ui/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace slamvale::ui {
namespace {

class MediaFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* folder : {"wrestlers", "sounds", "music"})
            ASSERT_TRUE(QDir(dir_.path()).mkpath(folder));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        ASSERT_TRUE(image.save(path("wrestlers/real.jpg"), "JPG"));
        for (const char* folder : {"wrestlers", "sounds", "music"}) {
            const QString base = path(folder) + '/';
            ASSERT_EQ(::mkfifo(QFile::encodeName(base + "pipe.x").constData(), 0600), 0);
            ASSERT_TRUE(QFile::link(base + "pipe.x", base + "linked.x"));
            ASSERT_TRUE(QFile::link("/dev/zero", base + "device.x"));
        }
        ASSERT_TRUE(QFile::link(path("wrestlers/real.jpg"), path("wrestlers/alias.jpg")));
    }
    QString path(const QString& relative) const { return dir_.path() + '/' + relative; }

    QTemporaryDir dir_;
};

TEST_F(MediaFilesTest, OnlyRegularFilesAreReadAndNothingElseIsEverWaitedOn) {
    const struct {
        const char* file;
        bool regular;
    } cases[] = {
        {"wrestlers/real.jpg", true},     {"wrestlers/alias.jpg", true}, // a link to a file
        {"wrestlers/pipe.x", false},      {"wrestlers/linked.x", false},
        {"wrestlers/device.x", false},    {"wrestlers", false},
        {"wrestlers/missing.jpg", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isRegularFile(path(c.file)), c.regular) << c.file;
        const auto bytes = readRegularFile(path(c.file));
        EXPECT_EQ(bytes.has_value(), c.regular) << c.file;
        if (bytes) {
            EXPECT_GT(bytes->size(), 0) << c.file;
        }
    }
    // A file over the size asked for is not read at all.
    EXPECT_FALSE(readRegularFile(path("wrestlers/real.jpg"), 4).has_value());
}

TEST_F(MediaFilesTest, APictureThatIsNotAFileCountsAsMissing) {
    for (const char* file : {"pipe.x", "linked.x", "device.x"})
        EXPECT_EQ(loadMediaPicture(dir_.path(), "wrestlers", file).status, PictureStatus::Missing)
            << file;
    for (const char* file : {"real.jpg", "alias.jpg"})
        EXPECT_EQ(loadMediaPicture(dir_.path(), "wrestlers", file).status, PictureStatus::Loaded)
            << file;
}

TEST_F(MediaFilesTest, ASoundThatIsNotAFileIsSilent) {
    ASSERT_TRUE(AudioSystem::ensureOpen()) << "the dummy driver always opens";
    AudioPlayer player;
    for (const char* folder : {"sounds", "music"}) {
        for (const char* file : {"pipe.x", "linked.x", "device.x"}) {
            const QString where = path(folder) + '/' + file;
            EXPECT_FALSE(player.open(where)) << where.toStdString();
            player.play(where);
            EXPECT_FALSE(player.isPlaying()) << where.toStdString();
        }
    }
}

} // namespace
} // namespace slamvale::ui
