#pragma once

// A speech engine for tests: it records what it is asked to say and finishes
// an utterance only when the test says so.

#include "ui/Speaker.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace slamvale::test {

class FakeSpeechEngine : public ui::SpeechEngine {
public:
    struct Said {
        QString text;
        QString voice;
        double rate;
        bool operator==(const Said&) const = default;
    };

    QStringList voices() const override { return voiceNames; }
    void speak(const QString& text, const QString& voice, double rate) override {
        said.push_back({text, voice, rate});
        speaking = true;
    }
    void stop() override {
        ++stops;
        speaking = false;
    }
    // The utterance being said comes to its end.
    void finishOne() {
        speaking = false;
        emit finished();
    }

    QStringList voiceNames{QStringLiteral("kal"), QStringLiteral("slt"), QStringLiteral("rms")};
    std::vector<Said> said;
    bool speaking = false;
    int stops = 0;
};

// A Speaker over a fake engine that the test keeps a pointer to; `made`
// counts how often the engine was started.
struct FakeSpeech {
    FakeSpeechEngine* engine = nullptr;
    int made = 0;
    bool installed = true;

    std::unique_ptr<ui::Speaker> speaker() {
        return std::make_unique<ui::Speaker>(
            [this]() -> std::unique_ptr<ui::SpeechEngine> {
                ++made;
                auto e = std::make_unique<FakeSpeechEngine>();
                engine = e.get();
                return e;
            },
            [this] {
                return installed ? ui::SpeechSupport{true, {}}
                                 : ui::SpeechSupport{false, QStringLiteral("No speech engine is installed.")};
            });
    }
};

} // namespace slamvale::test
