#include "ui/AudioPlayer.h"

#include <QDataStream>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace slamvale::ui {
namespace {

// A short mono 16-bit WAV tone; the mixer decodes WAV as well as MP3.
void writeTone(const QString& path, int milliseconds) {
    const int rate = 22050;
    const int samples = rate * milliseconds / 1000;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = samples * 2;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (int i = 0; i < samples; ++i)
        out << qint16(8000 * std::sin(i * 440.0 * 2 * M_PI / rate));
}

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        tone_ = dir_.filePath("tone.wav");
        writeTone(tone_, 120);
        ASSERT_TRUE(AudioSystem::ensureOpen()) << "the dummy driver always opens";
    }
    QTemporaryDir dir_;
    QString tone_;
};

TEST_F(AudioPlayerTest, FinishedArrivesOnTheQtThreadWhenASoundEnds) {
    AudioPlayer player;
    QThread* finishedOn = nullptr;
    QObject::connect(&player, &AudioPlayer::finished,
                     [&finishedOn] { finishedOn = QThread::currentThread(); });
    QSignalSpy spy(&player, &AudioPlayer::finished);
    ASSERT_TRUE(player.open(tone_));
    player.play();
    EXPECT_TRUE(player.isPlaying());
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(finishedOn, QThread::currentThread());
    EXPECT_FALSE(player.isPlaying());
    QTest::qWait(200);
    EXPECT_EQ(spy.count(), 1) << "one report per sound";
}

TEST_F(AudioPlayerTest, ANewSoundCutsTheOldOneWithoutReportingIt) {
    AudioPlayer player;
    QSignalSpy spy(&player, &AudioPlayer::finished);
    player.play(tone_);
    player.play(tone_); // cuts the first
    ASSERT_TRUE(spy.wait(5000));
    QTest::qWait(300);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(AudioPlayerTest, StoppingIsNotFinishing) {
    AudioPlayer player;
    QSignalSpy spy(&player, &AudioPlayer::finished);
    player.play(tone_);
    player.stop();
    QTest::qWait(400);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(AudioPlayerTest, AMissingFilePlaysNothingAndSaysNothing) {
    AudioPlayer player;
    QSignalSpy spy(&player, &AudioPlayer::finished);
    EXPECT_FALSE(player.open(dir_.filePath("nowhere/nothing.mp3")));
    player.play();
    EXPECT_FALSE(player.isPlaying());
    player.play(dir_.filePath("missing.mp3"));
    EXPECT_FALSE(player.isPlaying());
    QTest::qWait(200);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(AudioPlayerTest, PlayersHaveTheirOwnChannels) {
    AudioPlayer effects;
    AudioPlayer music;
    QSignalSpy musicDone(&music, &AudioPlayer::finished);
    music.play(tone_);
    effects.play(tone_);
    effects.stop();
    EXPECT_TRUE(music.isPlaying()) << "stopping one player leaves the other alone";
    EXPECT_TRUE(musicDone.wait(5000));
}

} // namespace
} // namespace slamvale::ui
