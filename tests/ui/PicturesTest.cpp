#include "ui/Pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace slamvale::ui {
namespace {

class PicturesTest : public ::testing::Test {
protected:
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

    QTemporaryDir dir_;
    QString program_;
};

TEST_F(PicturesTest, BareNamesOnly) {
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
        EXPECT_EQ(box.key(), "builtin:blank-wrestler") << m.folder << "/" << m.file;
    }
}

TEST_F(PicturesTest, AnUnreadableFileLeavesThePictureAsItWas) {
    PictureBox box;
    ASSERT_EQ(box.loadOr(program_, kWrestlersFolder, "ace.jpg", BuiltinPicture("blank-wrestler")),
              PictureStatus::Loaded);
    EXPECT_EQ(
        box.loadOr(program_, kWrestlersFolder, "broken.jpg", BuiltinPicture("blank-wrestler")),
        PictureStatus::Failed);
    EXPECT_EQ(box.key(), "file:wrestlers/ace.jpg");
}

TEST_F(PicturesTest, CopiedPictureCountsAsTheSame) {
    PictureBox a;
    PictureBox b;
    a.loadOr(program_, kWrestlersFolder, "ace.jpg", BuiltinPicture("blank-wrestler"));
    EXPECT_FALSE(a.showsSameAs(b));
    b.copyFrom(a);
    EXPECT_TRUE(a.showsSameAs(b));
    EXPECT_EQ(b.currentPixmap().size(), QSize(8, 8));
}

} // namespace
} // namespace slamvale::ui
