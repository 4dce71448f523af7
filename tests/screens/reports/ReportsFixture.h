#pragma once

// A program folder with an empty roster and a session whose store is open, as
// the main menu leaves it; the report screens open from here.

#include "QtPrinters.h"
#include "Windows.h"
#include "screens/menu/frmEnter.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"
#include "ui/Dialogs.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace slamvale::test {

class ReportsFixture : public ::testing::Test {
protected:
    ReportsFixture() : session_(dir_.path(), dialogs_) {
        const auto file = std::filesystem::path(dir_.path().toStdString()) / "data.mdb";
        {
            auto db = store::Database::create(file, std::string(store::kDefaultDatabasePassword));
            store::createSchema(db);
        }
        session_.DbConnection.emplace(
            store::Database::open(file, std::string(store::kDefaultDatabasePassword)));
        // Tests never pull the plug, so waiting for the disk buys nothing.
        db().execute("PRAGMA synchronous = OFF");
        session_.endProgram = [this] { ++ends_; };
    }

    ~ReportsFixture() override { test::closeAllWindows(); }

    store::Database& db() { return session_.db(); }
    QString programDir() const { return dir_.path(); }
    QString folder(const char* name) const { return dir_.path() + QLatin1Char('/') + name; }

    // The visible top-level window of a type, or null.
    template <typename T> static T* visibleWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                return t;
        return nullptr;
    }

    // A column of a grid as its cells read, top to bottom.
    static QStringList column(const QAbstractItemModel& model, int column) {
        QStringList cells;
        for (int row = 0; row < model.rowCount(); ++row)
            cells << model.index(row, column).data().toString();
        return cells;
    }

    // A whole row as its cells read, left to right.
    static QStringList row(const QAbstractItemModel& model, int row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        return cells;
    }

    static QStringList headers(const QAbstractItemModel& model) {
        QStringList texts;
        for (int column = 0; column < model.columnCount(); ++column)
            texts << model.headerData(column, Qt::Horizontal).toString();
        return texts;
    }

    // Where the focus goes on each press of Tab, starting from `start`.
    static QList<QWidget*> tabRound(QWidget* window, QWidget* start, int presses) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        start->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            stops << QApplication::focusWidget();
        }
        return stops;
    }

    QTemporaryDir dir_;
    ui::ScriptedDialogs dialogs_;
    Session session_;
    int ends_ = 0;
};

} // namespace slamvale::test
