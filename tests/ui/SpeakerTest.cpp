/*
 * Tests the Speaker queue over a FakeSpeech engine that records each line said, counts engines
 * made and stops, and lets the test end lines one at a time. The tests check several things: the
 * engine is made only on the first call that needs it, and lines queue in order. With skip ahead,
 * the earlier lines are cut instead. Stop silences the speaker and forgets the queue. A factory
 * giving no engine leaves the speaker unavailable with a reason. One test drives the real system
 * engine and skips when it or a sound server is missing.
 */
#include "FakeSpeech.h"

#include "ui/Speaker.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace slamvale {
namespace {

using test::FakeSpeech;
using Said = test::FakeSpeechEngine::Said;

// Every utterance shares one voice and rate 0.5, so the tests' expected Said entries are written
// as {text, voice, 0.5}.
std::vector<ui::Utterance> lines(std::initializer_list<const char*> texts, const char* voice) {
    std::vector<ui::Utterance> out;
    for (const char* t : texts)
        out.push_back({QString::fromUtf8(t), QString::fromUtf8(voice), 0.5});
    return out;
}

TEST(SpeakerTest, TheEngineStartsOnlyWhenFirstNeeded) {
    FakeSpeech fake;
    auto speaker = fake.speaker();
    EXPECT_TRUE(speaker->support().available);
    speaker->stop();
    EXPECT_EQ(fake.made, 0) << "asking whether speech exists, or silencing it, starts nothing";
    // Asking for the voices is the first call that needs the engine, so made goes from 0 to 1
    // here.
    EXPECT_EQ(speaker->voices(), (QStringList{"kal", "slt", "rms"}));
    EXPECT_EQ(fake.made, 1);
    speaker->say(lines({"one"}, "kal"), false);
    EXPECT_EQ(fake.made, 1) << "one engine for the whole run";
}

// Lines said while others are still being spoken wait their turn, in order;
// with "skip ahead" the old ones are dropped instead.
TEST(SpeakerTest, NewLinesQueueOrSkipAhead) {
    for (const bool skipAhead : {false, true}) {
        FakeSpeech fake;
        auto speaker = fake.speaker();
        QSignalSpy idle(speaker.get(), &ui::Speaker::idle);
        speaker->say(lines({"a1", "a2"}, "kal"), skipAhead);
        speaker->say(lines({"b1"}, "slt"), skipAhead);
        ASSERT_NE(fake.engine, nullptr);
        // The fake moves on only when told a line ended; finishing lines one by one drains the
        // queue until nothing is speaking.
        while (fake.engine->speaking)
            fake.engine->finishOne();
        // With skip ahead, a1 was already with the engine when b1 arrived, so it was said and then
        // stopped (stops is 1), while a2 never started.
        const std::vector<Said> expected =
            skipAhead ? std::vector<Said>{{"a1", "kal", 0.5}, {"b1", "slt", 0.5}}
                      : std::vector<Said>{{"a1", "kal", 0.5}, {"a2", "kal", 0.5}, {"b1", "slt", 0.5}};
        EXPECT_EQ(fake.engine->said, expected) << "skip ahead " << skipAhead;
        EXPECT_EQ(fake.engine->stops, skipAhead ? 1 : 0);
        EXPECT_EQ(idle.count(), 1);
        EXPECT_FALSE(speaker->busy());
    }
}

TEST(SpeakerTest, StopSilencesAtOnceAndForgetsTheQueue) {
    FakeSpeech fake;
    auto speaker = fake.speaker();
    speaker->say(lines({"1", "2", "3"}, "kal"), false);
    ASSERT_TRUE(speaker->busy());
    speaker->stop();
    EXPECT_EQ(fake.engine->stops, 1);
    EXPECT_FALSE(speaker->busy());
    // A finished signal after stop must not advance the speaker to "2".
    fake.engine->finished(); // a late word from the engine about the cut line
    EXPECT_EQ(fake.engine->said.size(), 1u) << "nothing of the old queue comes back";
}

TEST(SpeakerTest, WithoutAnEngineNothingIsSaidAndTheReasonIsKept) {
    FakeSpeech fake;
    fake.installed = false;
    // The factory gives a null engine while support claims availability, so the speaker has to
    // find the failure itself.
    ui::Speaker speaker([] { return std::unique_ptr<ui::SpeechEngine>(); },
                        [] { return ui::SpeechSupport{true, {}}; });
    speaker.say(lines({"x"}, ""), false);
    EXPECT_FALSE(speaker.busy());
    EXPECT_FALSE(speaker.support().available) << "an engine that would not start is reported";
    EXPECT_FALSE(speaker.support().reason.isEmpty());
    EXPECT_FALSE(fake.speaker()->support().available);
}

// The one test that speaks for real: a line through flite, to its end.
TEST(SpeakerTest, FliteSaysALineToItsEnd) {
    if (!ui::systemSpeechSupport().available)
        GTEST_SKIP() << "no speech engine installed";
    // flite makes the sound, the desktop's sound server plays it.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Either a PULSE_SERVER setting or the socket in the runtime folder counts as a sound server.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") &&
        !QFile::exists(runtime + QStringLiteral("/pulse/native")))
        GTEST_SKIP() << "no sound server to play the line";
    auto engine = ui::makeSystemSpeechEngine();
    if (!engine)
        GTEST_SKIP() << "the speech engine does not start here";
    EXPECT_FALSE(engine->voices().isEmpty());
    QSignalSpy finished(engine.get(), &ui::SpeechEngine::finished);
    engine->speak(QStringLiteral("Ace Harlan: And we are under way."), {}, 1.0);
    EXPECT_TRUE(finished.wait(20000)) << "the line never finished";
    // A failure put down to no sound output is a limit of the machine, so the test skips instead
    // of failing.
    if (engine->failed() && engine->noSoundOutput())
        GTEST_SKIP() << "the line was made but this machine has no sound output to play it";
    EXPECT_FALSE(engine->failed()) << "the engine gave up instead of speaking: "
                                   << engine->error().toStdString();
}

} // namespace
} // namespace slamvale
