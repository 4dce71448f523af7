/*
 * Turns every close request and Escape press on a window into a click on its exit button, through
 * an event filter installed on that window. Until leave() sets leaving_, a Close event is ignored
 * and the click is queued. After that, every event passes through untouched.
 */
#include "screens/editors/SubordinateExit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace slamvale::editors {

SubordinateExit::SubordinateExit(QWidget* window, QPushButton* exit)
    : QObject(window), window_(window), exit_(exit) {
    window->installEventFilter(this);
}

void SubordinateExit::leave() {
    leaving_ = true;
    window_->close();
}

bool SubordinateExit::eventFilter(QObject* watched, QEvent* event) {
    // Once leaving_ is set, the filter steps aside, so the close that leave() starts is not turned
    // back into another click.
    if (watched != window_ || leaving_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Close) {
        event->ignore();
        // After the close request has been dealt with: the button's handler
        // may close the window itself.
        QTimer::singleShot(0, exit_, &QPushButton::click);
        return true;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        exit_->click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace slamvale::editors
