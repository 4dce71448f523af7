#pragma once

// What the start-up benchmark's child programs share: checkpoints printed on
// standard output as "name nanoseconds" of the monotonic clock, which the
// parent compares with the moment it started the child.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <ctime>

namespace slamvale::bench {

inline std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

inline void mark(const char* name) {
    std::printf("%s %lld\n", name, static_cast<long long>(monotonicNs()));
}

// The main menu's size in pixels; the bare window is given the same.
inline constexpr int kWindowWidth = 794;
inline constexpr int kWindowHeight = 568;

// Marks "painted" once the watched window's first paint is done, then ends the
// process on the spot: what the program would do after its first paint is not
// measured, and a profile of the child then shows the start-up alone.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Queued, so the paint itself is finished when the clock is read.
            QTimer::singleShot(0, [] {
                mark("painted");
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

    // Runs the event loop until the window has been painted.
    int watch(QWidget& window) {
        window.installEventFilter(this);
        // A child that never paints must not hang the measurement.
        QTimer::singleShot(20'000, [] { QCoreApplication::exit(3); });
        return QCoreApplication::exec();
    }

private:
    bool seen_ = false;
};

} // namespace slamvale::bench
