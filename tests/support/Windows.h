#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace slamvale::test {

// Deletes every window a test left open. A window owned by another (a
// subordinate window, a drop-down's popup) goes with its owner, so only the
// unowned ones are deleted here: deleting an owned one as well would free it twice.
inline void closeAllWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        if (!w->parentWidget())
            windows << w;
    }
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
}

} // namespace slamvale::test
