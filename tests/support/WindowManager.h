#pragma once

// What the window manager does to the game's windows, for widget tests.

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

namespace slamvale::test {

// The window's close box (or Alt+F4): a close event delivered to the native
// window, which Qt passes to the widget as a spontaneous close. Then the
// events it leads to run. Returns whether the window accepted the close.
inline bool pressCloseBox(QWidget* window) {
    QWindow* handle = window->windowHandle();
    if (!handle)
        return false;
    QCloseEvent close;
    QCoreApplication::sendEvent(handle, &close);
    const bool accepted = close.isAccepted();
    QCoreApplication::processEvents();
    return accepted;
}

} // namespace slamvale::test
