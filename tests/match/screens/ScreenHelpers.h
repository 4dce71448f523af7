#pragma once

#include <QApplication>
#include <QWidget>

namespace slamvale::test {

// The visible top-level window of a type, or null.
template <typename T> T* visibleWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void closeAllWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        w->setAttribute(Qt::WA_DeleteOnClose, false);
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        delete w;
}

} // namespace slamvale::test
