#pragma once

// A program folder with a roster fit for cards and tournaments (ten
// wrestlers, three announcers, a held singles title and a vacant tag-team
// title), a session on it with the game's screens, and the few moves a
// player makes on every card screen: a shortcut on the main menu, a click on
// a list row, a choice from a button's menu.

#include "Windows.h"
#include "app/GameScreens.h"
#include "engine/Rng.h"
#include "screens/menu/frmEnter.h"
#include "session/ScreenRegistry.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace slamvale::test {

inline const char* const kWrestlers[] = {"Kestrel Vane", "Dax Ferrow",  "Ivo Stark",   "Juno Pike",
                                         "Mara Quell",   "Nico Brandt", "Orla Finch",  "Pax Rowan",
                                         "Rhea Voss",    "Soren Lyle"};

class CardFolder {
public:
    CardFolder() {
        path_ = dir_.path();
        auto db = store::Database::create(dataFile(), std::string(store::kDefaultDatabasePassword));
        store::createSchema(db);
        store::BrandRow brand;
        brand.BrandName = "Night Shift";
        const std::int16_t brandId = store::insertBrand(db, brand);
        int i = 0;
        for (const char* name : kWrestlers)
            ids[name] = store::insertWrestler(db, wrestler(name, brandId, i++));
        for (const char* name : {"Pat Booth", "Cal Quinn", "Lou Darby"}) {
            store::AnnouncerRow row;
            row.AnnouncerName = name;
            row.Picture = "nobody.jpg";
            announcerIds.push_back(store::insertAnnouncer(db, row));
        }
        store::BeltRow singles;
        singles.BeltName = "Ironclad";
        singles.Type = 0;
        singles.Holder1 = ids["Rhea Voss"];
        singles.Picture = "ironclad.jpg";
        singlesBeltId = store::insertBelt(db, singles);
        store::BeltRow tag;
        tag.BeltName = "Twin Crowns";
        tag.Type = 1;
        tag.Picture = "twins.jpg";
        tagBeltId = store::insertBelt(db, tag);
        QDir(path_).mkdir(QStringLiteral("logs"));
    }

    const QString& path() const { return path_; }
    std::filesystem::path dataFile() const {
        return std::filesystem::path(path_.toStdString()) / "data.mdb";
    }
    store::Database open() const {
        return store::Database::open(dataFile(), std::string(store::kDefaultDatabasePassword));
    }

    std::map<std::string, std::int16_t> ids;
    std::vector<std::int16_t> announcerIds;
    std::int16_t singlesBeltId = 0;
    std::int16_t tagBeltId = 0;

private:
    static store::WrestlerRow wrestler(const char* name, std::int16_t brand, int i) {
        store::WrestlerRow w;
        w.WrestlerName = name;
        w.HP = 30 + i % 5;
        w.Style = static_cast<std::int16_t>(i % 5);
        w.Picture = "missing-picture.jpg";
        w.Music = "missing-theme.mp3";
        w.Brand = brand;
        for (int m = 0; m < 5; ++m) {
            w.MoveName[m] = "Move " + std::to_string(m + 1);
            w.MoveDamage[m] = 2 + m % 3;
            w.MoveSubDamage[m] = 1;
            w.MovePin[m] = m == 3 ? -1 : 0;
            w.MoveSub[m] = m == 4 ? -1 : 0;
        }
        w.FinisherName = std::string(name) + " Driver";
        w.FinisherDamage = 9;
        w.FinisherSubDamage = 2;
        w.FinisherPin = -1;
        return w;
    }

    QTemporaryDir dir_;
    QString path_;
};

template <typename T> T* visibleWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

template <typename T> int visibleCount() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            ++n;
    return n;
}

inline void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A click on the row of `list` whose text is `text` (or starts with it).
inline bool clickRow(QListWidget* list, const QString& text) {
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        if (item->isHidden() || !item->text().startsWith(text))
            continue;
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
        return list->currentRow() == row;
    }
    return false;
}

inline bool clickRow(QListWidget* list, int row) {
    if (row < 0 || row >= list->count())
        return false;
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
    return list->currentRow() == row;
}

// Clicks `button`, whose menu opens, and picks the item with accelerator `key`.
inline void chooseFromButtonMenu(QPushButton* button, Qt::Key key) {
    QTimer::singleShot(0, button, [key] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            QTest::keyClick(menu, key);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

class CardScreensTest : public ::testing::Test {
protected:
    CardScreensTest() : session_(folder_.path(), dialogs_) {
        session_.endProgram = [] {};
        session_.rng = &rng_;
        // Each reading a second on: no key here comes too soon after a window appears.
        session_.clock = [this] { return now_ += std::chrono::seconds(1); };
        registerGameScreens(session_);
    }
    ~CardScreensTest() override { closeAllWindows(); }

    frmEnter* showMenu() {
        frmEnter* menu = showMainMenu(session_, nullptr);
        EXPECT_NE(menu, nullptr) << dialogs_.notices().join("|").toStdString();
        if (menu) {
            // Shortcuts reach only the active window, as on a desktop.
            EXPECT_TRUE(QTest::qWaitForWindowActive(menu));
            session_.db().execute("PRAGMA synchronous = OFF");
        }
        return menu;
    }

    // Presses Ctrl+`digit` on the main menu, as a player reaches the Play menu's items.
    template <typename T> T* fromMenu(Qt::Key digit) {
        frmEnter* menu = visibleWindow<frmEnter>();
        if (!menu)
            menu = showMenu();
        if (!menu)
            return nullptr;
        if (!menu->isActiveWindow()) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(menu));
        }
        QTest::keyClick(menu, digit, Qt::ControlModifier);
        settle();
        return visibleWindow<T>();
    }

    std::string today() const { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

    CardFolder folder_;
    ui::ScriptedDialogs dialogs_;
    SeededRng rng_{20261217};
    std::chrono::steady_clock::time_point now_{};
    Session session_;
};

} // namespace slamvale::test
