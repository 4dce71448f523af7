#include "ui/AudioPlayer.h"

#include "ui/RegularFile.h"

#include <QMetaObject>
#include <QPointer>

#include "ui/SdlMixer.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace slamvale::ui {

namespace {

// Channel number -> the player that owns it. SDL reports finished channels on
// its own audio thread (or on ours, when we halt one), so the table is guarded
// and the report is handed to the Qt thread as a queued call.
std::mutex g_channelsMutex;
std::vector<QPointer<AudioPlayer>> g_channels;
bool g_open = false;
bool g_failed = false;

void channelFinishedHook(int channel) {
    // Never call into SDL_mixer from here.
    std::lock_guard lock(g_channelsMutex);
    if (channel < 0 || channel >= static_cast<int>(g_channels.size()))
        return;
    if (AudioPlayer* player = g_channels[channel])
        QMetaObject::invokeMethod(player, "onChannelFinished", Qt::QueuedConnection);
}

bool openDevice() {
    if (sdl::api()->InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (sdl::api()->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        sdl::api()->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

bool AudioSystem::ensureOpen() {
    if (g_open)
        return true;
    if (g_failed)
        return false;
    if (!sdl::api()) {
        g_failed = true; // no SDL on this machine: the game plays silently
        return false;
    }
    sdl::api()->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    bool ok = openDevice();
    if (!ok) {
        // No sound card (or no permission to it): keep the game's timing and
        // signals intact with the silent driver.
        sdl::api()->setenv("SDL_AUDIODRIVER", "dummy", 1);
        ok = openDevice();
    }
    if (!ok) {
        g_failed = true;
        return false;
    }
    sdl::api()->Init(MIX_INIT_MP3);
    sdl::api()->AllocateChannels(32);
    sdl::api()->ChannelFinished(channelFinishedHook);
    g_open = true;
    return true;
}

bool AudioSystem::isOpen() {
    return g_open;
}

QString AudioSystem::driverName() {
    const char* name = g_open ? sdl::api()->GetCurrentAudioDriver() : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

void AudioSystem::shutdown() {
    if (!g_open)
        return;
    sdl::api()->HaltChannel(-1);
    sdl::api()->ChannelFinished(nullptr);
    sdl::api()->CloseAudio();
    sdl::api()->Quit();
    sdl::api()->QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

int AudioSystem::acquireChannel(AudioPlayer* player) {
    std::lock_guard lock(g_channelsMutex);
    for (std::size_t i = 0; i < g_channels.size(); ++i) {
        if (!g_channels[i]) {
            g_channels[i] = player;
            return static_cast<int>(i);
        }
    }
    const int channel = static_cast<int>(g_channels.size());
    if (channel >= sdl::api()->AllocateChannels(-1))
        sdl::api()->AllocateChannels(channel + 16);
    g_channels.emplace_back(player);
    return channel;
}

void AudioSystem::releaseChannel(int channel) {
    std::lock_guard lock(g_channelsMutex);
    if (channel >= 0 && channel < static_cast<int>(g_channels.size()))
        g_channels[channel] = nullptr;
}

AudioPlayer::AudioPlayer(QObject* parent) : QObject(parent) {
    if (AudioSystem::ensureOpen())
        channel_ = AudioSystem::acquireChannel(this);
}

AudioPlayer::~AudioPlayer() {
    close();
    if (channel_ >= 0)
        AudioSystem::releaseChannel(channel_);
}

bool AudioPlayer::open(const QString& filePath) {
    close();
    file_ = filePath;
    if (channel_ < 0 || filePath.isEmpty() || !AudioSystem::isOpen())
        return false;
    // Only a regular file is read (a FIFO of that name would block for good),
    // and it is read here, whole, so the decoder never opens anything itself.
    const std::optional<QByteArray> bytes = readRegularFile(filePath);
    if (!bytes || bytes->isEmpty())
        return false;
    chunk_ = sdl::api()->LoadWAV_RW(
        sdl::api()->RWFromConstMem(bytes->constData(), static_cast<int>(bytes->size())), 1);
    return chunk_ != nullptr;
}

void AudioPlayer::play() {
    if (!chunk_ || !AudioSystem::isOpen())
        return;
    // Cutting off the old sound reports it finished; playing_ stays true, so
    // the stale report finds the channel busy again and is dropped.
    sdl::api()->HaltChannel(channel_);
    playing_ = sdl::api()->PlayChannelTimed(channel_, chunk_, 0, -1) >= 0;
}

void AudioPlayer::play(const QString& filePath) {
    open(filePath);
    play();
}

void AudioPlayer::stop() {
    playing_ = false;
    if (channel_ >= 0 && AudioSystem::isOpen())
        sdl::api()->HaltChannel(channel_);
}

void AudioPlayer::close() {
    stop();
    if (chunk_) {
        sdl::api()->FreeChunk(chunk_);
        chunk_ = nullptr;
    }
    file_.clear();
}

bool AudioPlayer::isPlaying() const {
    return playing_ && channel_ >= 0 && AudioSystem::isOpen() && sdl::api()->Playing(channel_) != 0;
}

void AudioPlayer::onChannelFinished() {
    if (!playing_ || !AudioSystem::isOpen() || sdl::api()->Playing(channel_) != 0)
        return;
    playing_ = false;
    emit finished();
}

} // namespace slamvale::ui
