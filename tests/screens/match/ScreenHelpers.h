#pragma once

#include "Windows.h"

#include <QApplication>
#include <QPointer>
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

} // namespace slamvale::test
