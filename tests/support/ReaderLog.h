#pragma once

// What a screen reader would be told while a test runs: every accessibility
// event, Qt's own and those the game sends (ui::announce), in order. Qt
// sends its own only while a reader listens, so the log makes Qt believe one
// does.

#include "ui/Accessibility.h"

#include <QAccessible>
#include <QPointer>
#include <QStringList>

#include <vector>

namespace slamvale::test {

class ReaderLog {
public:
    struct Told {
        QAccessible::Event type;
        QPointer<QObject> object;
        int child;
        QString name; // the object's name for the reader as the event went
    };

    ReaderLog() {
        current() = this;
        ui::setAccessibilitySink([this](QAccessibleEvent& event) { record(event); });
        wasActive_ = QAccessible::isActive();
        previous_ = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (current())
                current()->record(*event);
        });
        QAccessible::setActive(true);
    }
    ~ReaderLog() {
        QAccessible::setActive(wasActive_);
        QAccessible::installUpdateHandler(previous_);
        ui::setAccessibilitySink(nullptr);
        current() = nullptr;
    }
    ReaderLog(const ReaderLog&) = delete;
    ReaderLog& operator=(const ReaderLog&) = delete;

    // The news told through ui::ReaderNews, in order.
    QStringList news() const {
        QStringList out;
        for (const Told& told : events)
            if (told.type == QAccessible::ObjectShow && qobject_cast<ui::ReaderNews*>(told.object))
                out << told.name;
        return out;
    }

    // The events of one type about one object.
    std::vector<Told> of(const QObject* object, QAccessible::Event type) const {
        std::vector<Told> out;
        for (const Told& told : events)
            if (told.object == object && told.type == type)
                out.push_back(told);
        return out;
    }

    void clear() { events.clear(); }

    std::vector<Told> events;

private:
    static ReaderLog*& current() {
        static ReaderLog* log = nullptr;
        return log;
    }

    void record(QAccessibleEvent& event) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(event.object());
        events.push_back({event.type(), event.object(), event.child(),
                          iface ? iface->text(QAccessible::Name) : QString()});
    }

    bool wasActive_ = false;
    QAccessible::UpdateHandler previous_ = nullptr;
};

} // namespace slamvale::test
