#pragma once

// Reading text aloud. The screens talk to a Speaker, which keeps the queue;
// the Speaker talks to a SpeechEngine, which says one utterance at a time.
// The game's engine is Qt's text-to-speech; tests put a scripted one in.

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace slamvale::ui {

// Says one utterance at a time, without blocking the screen.
class SpeechEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The names of the voices the player can choose from.
    virtual QStringList voices() const = 0;
    // Starts saying `text` in `voice` (empty or unknown: the engine's own) at
    // `rate`, from -1 (slowest) to 1 (fastest). Emits finished() when done.
    virtual void speak(const QString& text, const QString& voice, double rate) = 0;
    // Falls silent at once; finished() is not emitted for the cut utterance.
    virtual void stop() = 0;
    // Whether the last utterance failed rather than being said, and whether
    // that was for want of a sound output (no sound server, say).
    virtual bool failed() const { return false; }
    virtual bool noSoundOutput() const { return false; }
    // The engine's own words about its last failure.
    virtual QString error() const { return {}; }

signals:
    // The utterance was said to its end, or the engine could not say it.
    void finished();
};

// Whether text can be read aloud on this machine, and why not. Looks for an
// engine without starting one.
struct SpeechSupport {
    bool available = false;
    QString reason; // for the player, when not available
};
SpeechSupport systemSpeechSupport();

// Qt's engine, or null when none is installed.
std::unique_ptr<SpeechEngine> makeSystemSpeechEngine();

struct Utterance {
    QString text;
    QString voice;
    double rate = 0;
};

// The queue in front of an engine. The engine is made the first time
// something is said or the voices are asked for, not before: starting one
// loads a synthesizer and its voices, which a player who never turns the
// speech on should not wait for.
class Speaker : public QObject {
    Q_OBJECT
public:
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;
    using SupportCheck = std::function<SpeechSupport()>;

    explicit Speaker(EngineFactory factory = makeSystemSpeechEngine,
                     SupportCheck support = systemSpeechSupport, QObject* parent = nullptr);
    ~Speaker() override;

    SpeechSupport support() const;
    QStringList voices();
    // Whether the engine has been made yet.
    bool started() const { return engine_ != nullptr; }

    // Says the utterances after whatever is still queued; with `skipAhead`
    // whatever is still queued or being said is dropped first.
    void say(const std::vector<Utterance>& utterances, bool skipAhead);
    // Silence at once, and nothing left in the queue.
    void stop();
    // Something is being said or waits its turn.
    bool busy() const { return speaking_ || !queue_.empty(); }

signals:
    // The last queued utterance has been said.
    void idle();

private:
    SpeechEngine* engine();
    void next();

    EngineFactory factory_;
    SupportCheck support_;
    std::unique_ptr<SpeechEngine> engine_;
    bool engineFailed_ = false;
    std::deque<Utterance> queue_;
    bool speaking_ = false;
};

} // namespace slamvale::ui
