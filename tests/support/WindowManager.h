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

// `count` close requests (a close box clicked again and again, Alt+F4 held)
// that all reach the window before the game gets round to the first: each is
// delivered as the window manager delivers it, and only then do the events
// they lead to run. Returns how many the window accepted.
inline int pressCloseBoxRepeatedly(QWidget* window, int count) {
    QWindow* handle = window->windowHandle();
    if (!handle)
        return 0;
    int accepted = 0;
    for (int i = 0; i < count; ++i) {
        QCloseEvent close;
        QCoreApplication::sendEvent(handle, &close);
        accepted += close.isAccepted() ? 1 : 0;
    }
    QCoreApplication::processEvents();
    return accepted;
}

} // namespace slamvale::test
