#pragma once

#include <QObject>
#include <QString>

struct Mix_Chunk;

namespace slamvale::ui {

// Plays one sound at a time on its own mixer channel. A new sound cuts off the
// one still playing; playing never blocks. A file that is missing or cannot be
// decoded plays nothing and says nothing. `finished` arrives on the Qt thread
// when a sound ends by itself (not when it is stopped or cut off).
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    explicit AudioPlayer(QObject* parent = nullptr);
    ~AudioPlayer() override;

    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Sets the file and opens it (decodes it into memory). Returns false when
    // there is nothing to play.
    bool open(const QString& filePath);
    // Plays the opened file from the start.
    void play();
    // open() and play() in one go.
    void play(const QString& filePath);
    void stop();
    // Stops and forgets the file.
    void close();

    bool isPlaying() const;
    const QString& fileName() const { return file_; }

signals:
    void finished();

private:
    friend class AudioSystem;
    Q_INVOKABLE void onChannelFinished(); // runs on the Qt thread

    int channel_ = -1;
    Mix_Chunk* chunk_ = nullptr;
    QString file_;
    bool playing_ = false;
};

// Opens the audio device once for the whole program. Falls back to SDL's dummy
// driver when no device opens, and stays silent if even that fails.
class AudioSystem {
public:
    static bool ensureOpen();
    static bool isOpen();
    static QString driverName();
    // Closes the device; players made afterwards are silent until ensureOpen().
    static void shutdown();

private:
    friend class AudioPlayer;
    static int acquireChannel(AudioPlayer* player);
    static void releaseChannel(int channel);
};

} // namespace slamvale::ui
