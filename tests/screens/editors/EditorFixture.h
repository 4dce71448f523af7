/*
 * Base fixture for the editor tests: each test gets a temporary program folder, a new data.mdb
 * created with the default password and the schema, and a Session that holds the scripted dialogs
 * and the open database. Helpers insert brand, move and wrestler rows with fixed filler values,
 * write small media files, and drive Qt widgets by activating windows, walking the Tab order and
 * clicking list rows. dir_ and dialogs_ are declared before session_, so both exist when session_
 * is built from them, and session_ is destroyed before them.
 */
#pragma once

// A program folder with a data.mdb and a session open on it, for driving the
// editors with scripted dialogs.

#include "QtPrinters.h"
#include "Windows.h"
#include "screens/menu/frmEnter.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace slamvale::test {

class EditorTest : public ::testing::Test {
protected:
    // session_ takes dir_'s path and dialogs_, which relies on the member order declared at the
    // end of the class.
    EditorTest() : session_(dir_.path(), dialogs_) {
        session_.screens[ScreenId::MainMenu] = loadMainMenu; // where Back and the close box lead
        // The store is created, given its schema, and only then moved into the session; `created`
        // is not used after the move.
        auto created = store::Database::create(dataFile(), password());
        // Tests never pull the plug, so waiting for the disk buys nothing.
        created.execute("PRAGMA synchronous = OFF");
        store::createSchema(created);
        session_.DbConnection.emplace(std::move(created));
        // addPicture and addFile write into these folders, and their ASSERTs fail if a folder is
        // missing.
        for (const char* folder : {"wrestlers", "belts", "announcers", "music", "sounds", "logs"})
            QDir(dir_.path()).mkpath(QString::fromLatin1(folder));
    }

    ~EditorTest() override {
        // Windows are closed and deferred deletes are flushed so widgets queued with deleteLater
        // are destroyed while session_ and its database still exist.
        test::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static std::string password() { return std::string(store::kDefaultDatabasePassword); }
    std::filesystem::path dataFile() const {
        return std::filesystem::path(dir_.path().toStdString()) / "data.mdb";
    }
    store::Database& db() { return session_.db(); }

    // Reopens the store so that every write fails as on a write-protected file.
    void makeStoreReadOnly() {
        // The current connection is closed first, then the same file is reopened read-only.
        session_.DbConnection.reset();
        session_.DbConnection.emplace(
            store::Database::open(dataFile(), password(), store::OpenMode::ReadOnly));
    }

    // A small JPEG in a media folder.
    void addPicture(const char* folder, const QString& file, Qt::GlobalColor colour) {
        // An 8×8 image is enough to be a readable picture; saving as JPG needs Qt's JPEG image
        // plugin, and the ASSERT fails the test otherwise.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir_.path() + '/' + folder + '/' + file, "JPG"));
    }
    void addFile(const char* folder, const QString& file) {
        QFile out(dir_.path() + '/' + folder + '/' + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The content is a single byte, because the file only needs to exist.
        out.write("x");
    }

    std::int16_t addBrand(const std::string& name) {
        store::BrandRow row;
        row.BrandName = name;
        return store::insertBrand(db(), row);
    }

    // bd becomes MoveSubDamage, and the two flags map to the store's kTrue and kFalse values.
    std::int16_t addMove(const std::string& name, int damage, int bd, bool pin, bool sub) {
        store::MoveRow row;
        row.MoveName = name;
        row.MoveDamage = static_cast<std::int16_t>(damage);
        row.MoveSubDamage = static_cast<std::int16_t>(bd);
        row.MovePin = pin ? store::kTrue : store::kFalse;
        row.MoveSub = sub ? store::kTrue : store::kFalse;
        return store::insertMove(db(), row);
    }

    // Filler values: moves "Move 1" to "Move 5" with damage 1 + m % 5, which gives 1 to 5, and a
    // finisher named after the wrestler, for example "Ann Driver".
    static store::WrestlerRow wrestler(const std::string& name, std::int16_t brand = 0) {
        store::WrestlerRow w;
        w.WrestlerName = name;
        w.HP = 40;
        w.Wins = 3;
        w.Losses = 1;
        w.Style = 2;
        w.Brand = brand;
        for (std::size_t m = 0; m < 5; ++m) {
            w.MoveName[m] = "Move " + std::to_string(m + 1);
            w.MoveDamage[m] = static_cast<std::int16_t>(1 + m % 5);
            w.MoveSubDamage[m] = 1;
        }
        w.FinisherName = name + " Driver";
        w.FinisherDamage = 12;
        w.FinisherSubDamage = 3;
        w.FinisherPin = store::kTrue;
        return w;
    }
    std::int16_t addWrestler(const store::WrestlerRow& row) {
        return store::insertWrestler(db(), row);
    }

    static QStringList names(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // The visible top-level window of a type, or null.
    template <typename T> static T* visibleWindow() {
        // Deferred deletes are flushed first so a window already closed with deleteLater is not
        // returned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                return t;
        return nullptr;
    }

    // Shows a window and makes it the active one, so that it gets the focus and keys.
    static void activate(QWidget* window) {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        // A failed ASSERT here returns only from this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // The controls Tab visits from `start` until it comes back round.
    static QList<QWidget*> tabRound(QWidget* start) {
        QList<QWidget*> visited;
        start->setFocus();
        // The loop stops when focus comes back to start, when no widget has focus, or after 300
        // steps if focus never returns.
        for (int i = 0; i < 300; ++i) {
            QWidget* now = QApplication::focusWidget();
            if (!now || (i > 0 && now == start))
                break;
            visited << now;
            QTest::keyClick(now, Qt::Key_Tab);
        }
        return visited;
    }

    static void clickRow(QListWidget* list, int row) {
        QListWidgetItem* item = list->item(row);
        // The row is scrolled into view first so its rectangle lies inside the viewport, and the
        // click lands on its centre.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }

    QTemporaryDir dir_;
    ui::ScriptedDialogs dialogs_;
    Session session_;
};

} // namespace slamvale::test
