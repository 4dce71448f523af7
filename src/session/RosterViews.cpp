#include "session/RosterViews.h"

#include "session/Session.h"
#include "store/Database.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace slamvale {

namespace {

const char* const kChangedWhileOpen =
    "Another program (the roster tool, or a restore of a backup) changed the roster while "
    "Slamvale had it open. Every screen now shows the roster as it is; changes you had not "
    "saved were put back.";

void readTheRosterAgain(Session& session, store::Database::ChangeSeen how,
                        std::uint64_t refusalsBefore, const std::function<void()>& alsoReadAgain) {
    if (!session.DbConnection || session.endRequested())
        return;
    readEveryViewAgain();
    if (alsoReadAgain)
        alsoReadAgain();
    session.DbConnection->changeHandled();
    // A write refused meanwhile (a click on Save that brought the game to
    // the front) has told the player already.
    if (how == store::Database::ChangeSeen::WhileIdle &&
        session.DbConnection->refusals() == refusalsBefore)
        session.dialogs().information(QApplication::activeWindow(),
                                      QString::fromUtf8(kChangedWhileOpen));
}

// Looks at the store whenever the game comes back to the front: the roster
// tool is run while the game waits behind it.
class OutsideChangeWatch : public QObject {
public:
    OutsideChangeWatch(Session& session, QObject* parent) : QObject(parent), session_(session) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A store found wanting has been told; the game is ending.
        if ((event->type() == QEvent::ApplicationActivate ||
             event->type() == QEvent::WindowActivate) &&
            session_.DbConnection && !session_.endRequested()) {
            try {
                session_.DbConnection->checkForOutsideChange();
            } catch (const std::exception&) {
                // The next read or write says what is wrong.
            }
        }
        return false;
    }

private:
    Session& session_;
};

} // namespace

void readEveryViewAgain() {
    // Reading again may open a notice (a row gone), which runs the event
    // loop: hold the windows by guarded pointers, not the live list.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (dynamic_cast<RosterView*>(widget))
            windows.emplace_back(widget);
    }
    for (const auto& window : windows) {
        if (!window)
            continue;
        if (auto* view = dynamic_cast<RosterView*>(window.data()))
            view->readRosterAgain();
    }
}

void watchForOutsideChanges(Session& session, std::function<void()> alsoReadAgain) {
    session.outsideChangeWatch = std::make_unique<OutsideChangeWatch>(session, nullptr);
    QObject* watch = session.outsideChangeWatch.get();
    qApp->installEventFilter(watch);
    auto queued = std::make_shared<bool>(false);
    session.DbConnection->setChangeWatcher(
        [&session, watch, queued, alsoReadAgain = std::move(alsoReadAgain)](
            store::Database::ChangeSeen how) {
            // Seen in the middle of a read or a write: the screens read again
            // once that is over, and once for changes seen together.
            if (*queued)
                return;
            *queued = true;
            const std::uint64_t refusals = session.DbConnection->refusals();
            // Tied to the watch: nothing runs once the session has gone.
            QTimer::singleShot(0, watch, [&session, queued, how, refusals, alsoReadAgain] {
                *queued = false;
                readTheRosterAgain(session, how, refusals, alsoReadAgain);
            });
        });
}

} // namespace slamvale
