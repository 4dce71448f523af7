/*
 * Speaker holds a queue of utterances and hands them one at a time to an engine that its factory
 * makes on first need. The engine's finished() clears speaking_ and pulls the next utterance; an
 * empty queue emits idle(). QtSpeechEngine wraps QTextToSpeech, turning a state change to Ready or
 * Error into finished() and keeping the failure details. If no engine can be made, engineFailed_
 * stays set, support() reports it, and anything queued is dropped.
 */
#include "ui/Speaker.h"

#include <QtTextToSpeech/QTextToSpeech>
#include <QtTextToSpeech/QVoice>

namespace slamvale::ui {

namespace {

// Qt's text-to-speech, one utterance at a time. Qt's own say() cuts off what
// is being said, so the queue lives in Speaker.
class QtSpeechEngine : public SpeechEngine {
public:
    explicit QtSpeechEngine(std::unique_ptr<QTextToSpeech> tts) : tts_(std::move(tts)) {
        connect(tts_.get(), &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State s) {
            // State changes that come after stop(), or when nothing was asked for, emit nothing.
            // This keeps the rule that a cut utterance gets no finished().
            if (!speaking_)
                return;
            if (s == QTextToSpeech::Ready || s == QTextToSpeech::Error) {
                speaking_ = false;
                failed_ = s == QTextToSpeech::Error;
                emit finished();
            }
        });
        connect(tts_.get(), &QTextToSpeech::errorOccurred, this,
                [this](QTextToSpeech::ErrorReason reason, const QString& text) {
                    // Set on each error: true only for a playback failure, false for any other
                    // reason.
                    noSoundOutput_ = reason == QTextToSpeech::ErrorReason::Playback;
                    error_ = text;
                });
    }

    bool noSoundOutput() const override { return noSoundOutput_; }
    QString error() const override { return error_; }

    QStringList voices() const override {
        QStringList names;
        for (const QVoice& voice : tts_->availableVoices())
            names << voice.name();
        return names;
    }

    void speak(const QString& text, const QString& voice, double rate) override {
        const auto all = tts_->availableVoices();
        // The voice changes only when the name matches a voice other than the current one; an
        // empty or unknown name keeps the current voice.
        for (const QVoice& v : all)
            if (v.name() == voice && !(tts_->voice() == v)) {
                tts_->setVoice(v);
                break;
            }
        // For example, 1.5 becomes 1 and -3 becomes -1.
        tts_->setRate(qBound(-1.0, rate, 1.0));
        speaking_ = true;
        failed_ = false;
        tts_->say(text);
        // If say() fell into Error at once and no state change has cleared speaking_, finished()
        // is emitted here. Without it Speaker would wait forever.
        if (speaking_ && tts_->state() == QTextToSpeech::Error) {
            // Said nothing and will not say so: the queue goes on.
            speaking_ = false;
            failed_ = true;
            emit finished();
        }
    }

    void stop() override {
        speaking_ = false;
        tts_->stop();
    }

    bool failed() const override { return failed_; }

private:
    std::unique_ptr<QTextToSpeech> tts_;
    bool speaking_ = false;
    bool failed_ = false;
    bool noSoundOutput_ = false;
    QString error_;
};

} // namespace

SpeechSupport systemSpeechSupport() {
    if (QTextToSpeech::availableEngines().isEmpty())
        return {false, QStringLiteral("No speech engine is installed. Install the package "
                                      "qt6-speech-flite-plugin to hear the commentary.")};
    return {true, {}};
}

std::unique_ptr<SpeechEngine> makeSystemSpeechEngine() {
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty())
        return nullptr;
    // flite speaks on its own; speech-dispatcher needs its daemon running.
    const QString name =
        engines.contains(QStringLiteral("flite")) ? QStringLiteral("flite") : engines.first();
    auto tts = std::make_unique<QTextToSpeech>(name);
    // An engine that is in Error from the start gives null, so Speaker marks the engine as failed.
    if (tts->state() == QTextToSpeech::Error)
        return nullptr;
    return std::make_unique<QtSpeechEngine>(std::move(tts));
}

Speaker::Speaker(EngineFactory factory, SupportCheck support, QObject* parent)
    : QObject(parent), factory_(std::move(factory)), support_(std::move(support)) {}

Speaker::~Speaker() {
    if (engine_)
        engine_->stop();
}

SpeechSupport Speaker::support() const {
    if (engineFailed_)
        return {false, QStringLiteral("The speech engine could not be started.")};
    return support_ ? support_() : SpeechSupport{};
}

SpeechEngine* Speaker::engine() {
    // The factory is tried only once: after a failure every later call returns null without trying
    // again.
    if (!engine_ && !engineFailed_) {
        engine_ = factory_ ? factory_() : nullptr;
        if (!engine_) {
            engineFailed_ = true;
            return nullptr;
        }
        connect(engine_.get(), &SpeechEngine::finished, this, [this] {
            speaking_ = false;
            next();
        });
    }
    return engine_.get();
}

QStringList Speaker::voices() {
    SpeechEngine* e = engine();
    return e ? e->voices() : QStringList{};
}

void Speaker::say(const std::vector<Utterance>& utterances, bool skipAhead) {
    if (utterances.empty())
        return;
    // The old queue is cleared before the new utterances are appended, so only the new ones are
    // said.
    if (skipAhead)
        stop();
    for (const Utterance& u : utterances)
        queue_.push_back(u);
    // While something is being said, the finished handler reaches the new entries in turn.
    if (!speaking_)
        next();
}

void Speaker::stop() {
    queue_.clear();
    // The engine emits no finished() for a cut utterance, so speaking_ is cleared here instead.
    if (speaking_ && engine_)
        engine_->stop();
    speaking_ = false;
}

void Speaker::next() {
    SpeechEngine* e = engine();
    // With no engine the queue is dropped and idle() is not emitted.
    if (!e) {
        queue_.clear();
        return;
    }
    if (queue_.empty()) {
        emit idle();
        return;
    }
    // Copied, because pop_front destroys the front element.
    const Utterance u = queue_.front();
    queue_.pop_front();
    // Set before speak(), which may emit finished() at once and re-enter next(). Set after, it
    // would stay true with nothing playing.
    speaking_ = true;
    e->speak(u.text, u.voice, u.rate);
}

} // namespace slamvale::ui
