/*
 * Tests the set-up screen where the player chooses wrestlers, announcers and a title before a
 * match. The fixture builds a small roster in a throw-away program folder. A scripted random
 * generator decides the opening picks and each pick after a Random press or a filter change, so
 * every result is known beforehand; rng_.remaining() at 0 proves each scripted draw was used. A
 * recording Match factory copies the setup at Start. Tests cover the opening state, filters,
 * picks, titles, Start's checks, the rules dialog, Back, the keyboard, screen readers, and roster
 * changes made by another program.
 */
#include "screens/menu/frmSelect.h"

#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "ReaderLog.h"
#include "ScriptedRng.h"
#include "TextFit.h"
#include "WindowManager.h"
#include "Windows.h"
#include "screens/menu/frmEnter.h"
#include "screens/menu/frmRules.h"
#include "session/RosterViews.h"
#include "session/Session.h"
#include "store/Queries.h"
#include "ui/Accessibility.h"
#include "ui/Dialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace slamvale {
namespace {

// The exact texts of the three Start refusals and of the empty-brand notice; the tests compare
// them whole.
const QString kSameAnnouncer = QStringLiteral("You cannot select the same announcer twice.");
const QString kSameWrestler = QStringLiteral("You cannot select the same wrestler twice.");
const QString kWrestlerAnnounces = QStringLiteral(
    "You cannot have a wrestler do commentary for a match that he/she is a part of.");
const QString kEmptyBrand =
    QStringLiteral("There are no wrestlers assigned to the selected brand.");

// The whole roster in the order the lists show it.
const QStringList kRoster = {"Ada Quill",   "Bram Stoke", "Cole Vance",
                             "Dara O'Neil", "Eli Marsh",  "Finn Drift"};
// Must equal the size of kRoster: a draw over the whole roster is scripted as a roll out of this
// many.
constexpr int kRosterSize = 6;

// The champion question for a singles title. The text, including its \r\n line break, is compared
// whole, so any change in wording must be made here too.
QString singlesQuestion(const QString& holder) {
    return "The current champion, " + holder +
           " is not a part of this match.\r\nDo you want to continue and crown a new champion?";
}

// The tag title's question joins both holders with " & " and keeps "is", as the screen words it.
QString tagQuestion(const QString& first, const QString& second) {
    return "The current champions, " + first + " & " + second +
           " is not a part of this match.\r\nDo you want to continue and crown new champions?";
}

// A small roster: two brands with wrestlers, one brand without, a wrestler
// without a brand and one whose brand has gone; an announcer who also
// wrestles; singles and tag-team titles, vacant and held.
class SelectScreenTest : public ::testing::Test {
protected:
    SelectScreenTest() : session_(folder_.path(), dialogs_) {
        // Back and the close box open the real main menu through this factory, so the tests can
        // count visible frmEnter windows.
        session_.screens[ScreenId::MainMenu] = loadMainMenu; // where Back and the close box lead
        // Opens the data.mdb that ProgramFolder created, with the same default password.
        session_.DbConnection.emplace(store::Database::open(
            folder_.dataFile(), std::string(store::kDefaultDatabasePassword)));
        store::Database& db = session_.db();
        // Tests never pull the plug, so waiting for the disk buys nothing.
        db.execute("PRAGMA synchronous = OFF");
        // Night Shift comes from ProgramFolder; the lookup's result is dereferenced, so the brand
        // must exist.
        nightShift_ = store::findBrandByName(db, "Night Shift")->ID;
        ironside_ = store::insertBrand(db, brand("Ironside"));
        // Empty Hall gets no wrestlers, so choosing it brings the empty-brand notice.
        store::insertBrand(db, brand("Empty Hall"));

        id_["Ada Quill"] = addWrestler("Ada Quill", nightShift_, "ada.jpg");
        id_["Bram Stoke"] = addWrestler("Bram Stoke", ironside_, "bram.jpg");
        // missing.jpg is never created, so Cole's picture falls back to the blank one.
        id_["Cole Vance"] = addWrestler("Cole Vance", nightShift_, "missing.jpg");
        id_["Dara O'Neil"] = addWrestler("Dara O'Neil", ironside_, "dara.jpg");
        // Eli has brand 0 and is listed under "None". No Brands row holds Finn's brand 99, so he
        // appears under "All" only.
        id_["Eli Marsh"] = addWrestler("Eli Marsh", 0, "");
        id_["Finn Drift"] = addWrestler("Finn Drift", 99, "");

        announcer_["Gus Pell"] = addAnnouncer("Gus Pell", "gus.jpg");
        announcer_["Hal Brink"] = addAnnouncer("Hal Brink", "");
        // Eli Marsh is also an announcer. The announcer list sorts to Eli, Gus, Hal, and the
        // screen opens on its first two, so Eli calls play-by-play by default; several Start
        // checks rely on this.
        announcer_["Eli Marsh"] = addAnnouncer("Eli Marsh", "");

        // World, held by Cole, and the vacant Open Cup are singles titles; Pairs, held by Ada and
        // Bram, and the vacant Duo are tag titles. A holder of 0 leaves the seat empty.
        worldId_ = addBelt("World", store::kSinglesBelt, id_["Cole Vance"], 0, "world.jpg");
        openCupId_ = addBelt("Open Cup", store::kSinglesBelt, 0, 0, "");
        pairsId_ = addBelt("Pairs", store::kTagTeamBelt, id_["Ada Quill"], id_["Bram Stoke"], "");
        duoId_ = addBelt("Duo", store::kTagTeamBelt, 0, 0, "");

        // The recording Match factory counts loads and copies the setup as it stands at Start. It
        // throws when matchFails_ is set, so the error path can be seen. Otherwise it returns a
        // window with an imgBanner picture, which the tests look up to check the banner handed
        // over.
        session_.screens[ScreenId::Match] = [this](Session& s) -> QWidget* {
            ++matchLoads_;
            loadedSetup_ = s.setup;
            if (matchFails_)
                throw std::runtime_error("The match could not be loaded.");
            auto* match = new ui::Screen(QStringLiteral("match"), 11910, 8520);
            match->setObjectName(QStringLiteral("fakeMatch"));
            auto* banner = new ui::PictureBox(match);
            banner->setObjectName(QStringLiteral("imgBanner"));
            match_ = match;
            return match;
        };
    }

    ~SelectScreenTest() override {
        // The set-up screen goes first. It may already be gone, and deleting a null QPointer does
        // nothing.
        delete screen_.data();
        // Windows owned by another (drop-down popups) go with their owner.
        QList<QPointer<QWidget>> windows;
        // Only parentless top-level widgets are gathered, as QPointers, before any is deleted.
        // Deleting one can destroy owned windows on the list; their pointers then read null and
        // are skipped harmlessly.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
    }

    static store::BrandRow brand(const std::string& name) {
        store::BrandRow row;
        row.BrandName = name;
        return row;
    }

    // Inserts a wrestler with a fixed HP of 40, every move named "Chop" and finisher "Drop"; only
    // the name, brand and picture vary. Returns the new row's ID.
    std::int16_t addWrestler(const std::string& name, std::int16_t brandId,
                             const std::string& picture) {
        store::WrestlerRow row;
        row.WrestlerName = name;
        row.HP = 40;
        row.Brand = brandId;
        row.Picture = picture;
        for (auto& move : row.MoveName)
            move = "Chop";
        row.FinisherName = "Drop";
        return store::insertWrestler(session_.db(), row);
    }

    std::int16_t addAnnouncer(const std::string& name, const std::string& picture) {
        store::AnnouncerRow row;
        row.AnnouncerName = name;
        row.Picture = picture;
        return store::insertAnnouncer(session_.db(), row);
    }

    std::int16_t addBelt(const std::string& name, std::int16_t type, std::int16_t holder1,
                         std::int16_t holder2, const std::string& picture) {
        store::BeltRow row;
        row.BeltName = name;
        row.Type = type;
        row.Holder1 = holder1;
        row.Holder2 = holder2;
        row.Picture = picture;
        return store::insertBelt(session_.db(), row);
    }

    // A picture file in a media folder (its content decides its format).
    void addPicture(const char* folder, const QString& file) {
        // mkpath creates the media folder and any folder above it, and succeeds if it already
        // exists.
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QString::fromLatin1(folder)));
        // An 8 by 8 red image, saved as PNG under whatever file name is given.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(folder_.folder(folder) + "/" + file, "PNG"));
    }

    // Opens the set-up screen the way the main menu does; `picks` are the
    // roster indices the opening random draws land on, slot by slot.
    frmSelect& open(bool tag, std::initializer_list<int> picks) {
        // -1 marks a tag team match and 0 singles, the values the screen and the factories read.
        session_.setup.TagMatch = tag ? -1 : 0;
        for (int pick : picks)
            rng_.roll(pick, kRosterSize);
        screen_ = static_cast<frmSelect*>(openSelectScreen(session_, rng_));
        // A leftover scripted roll means the screen drew fewer picks than it has slots.
        EXPECT_EQ(rng_.remaining(), 0u) << "every scripted pick is used";
        return *screen_;
    }

    void show() {
        screen_->show();
        // Tests that click or type need the window really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen_));
    }

    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Puts a wrestler in a slot as a click on the list would.
    void pick(int slot, const QString& name) {
        // selectName returns false when no entry has that name, which stops the calling test here.
        ASSERT_TRUE(screen_->lstWrestler[slot]->selectName(name)) << name.toStdString();
    }
    void pickAnnouncer(int index, const QString& name) {
        ASSERT_TRUE(screen_->lstAnnouncer[index]->selectName(name)) << name.toStdString();
    }
    void pickBelt(const QString& name) {
        ASSERT_TRUE(screen_->cboBelt->selectName(name)) << name.toStdString();
    }

    QStringList shownWrestlers() const {
        QStringList names;
        // Tag screens have four slots, singles screens two.
        for (int slot = 0; slot < (screen_->isTagTeam() ? 4 : 2); ++slot)
            names << screen_->wrestlerName(slot);
        return names;
    }
    QStringList holders() const {
        // Both holder labels are read even in singles, where the second is hidden and shows "N/A".
        return {screen_->lblHolderName[0]->text(), screen_->lblHolderName[1]->text()};
    }

    test::ProgramFolder folder_;
    ui::ScriptedDialogs dialogs_;
    Session session_;
    test::ScriptedRng rng_;
    QPointer<frmSelect> screen_;
    std::map<QString, std::int16_t> id_;
    std::map<QString, std::int16_t> announcer_;
    // IDs of the rows built in the constructor, kept so expected IDs need no lookup.
    std::int16_t nightShift_ = 0;
    std::int16_t ironside_ = 0;
    std::int16_t worldId_ = 0;
    std::int16_t pairsId_ = 0;
    std::int16_t openCupId_ = 0;
    std::int16_t duoId_ = 0;

    // matchLoads_ counts calls to the Match factory and matchFails_ makes it throw. loadedSetup_
    // and match_ keep the setup it saw and the window it made.
    int matchLoads_ = 0;
    bool matchFails_ = false;
    MatchSetup loadedSetup_;
    QPointer<QWidget> match_;
};

// ---- Opening

TEST_F(SelectScreenTest, SinglesOpeningFillsEverythingAndKeepsTheTagSlotsUntouched) {
    // Slots 2 and 3 are preset to 77 and 88, to show that a singles opening writes slots 0 and 1
    // only.
    session_.setup.MatchWrestlerId = {0, 0, 77, 88};
    session_.setup.ChampionNames = "Earlier Champ";
    // Rolls 3 and 0 put Dara O'Neil in slot 0 and Ada Quill in slot 1.
    frmSelect& s = open(false, {3, 0});

    EXPECT_EQ(s.windowTitle(), "Slamvale: Wrestler Selection");
    EXPECT_EQ(s.size(), QSize(794, 568));
    EXPECT_EQ(s.imgBanner->key(), "builtin:banner-singles");
    for (int slot = 0; slot < 4; ++slot) {
        const bool shown = slot < 2;
        // isVisibleTo is used because the screen has not been shown yet; it tells whether the
        // widget would show along with its parent.
        EXPECT_EQ(s.cboBrand[slot]->isVisibleTo(&s), shown) << slot;
        EXPECT_EQ(s.lstWrestler[slot]->isVisibleTo(&s), shown) << slot;
        EXPECT_EQ(s.cmdRandom[slot]->isVisibleTo(&s), shown) << slot;
        EXPECT_EQ(s.imgWrestler[slot]->isVisibleTo(&s), shown) << slot;
    }
    EXPECT_FALSE(s.lblHolderName[1]->isVisibleTo(&s));

    // The filter lists "All" first, then the brands in order, then "None".
    const QStringList filter = {"All", "Empty Hall", "Ironside", "Night Shift", "None"};
    EXPECT_EQ(s.cboBrand[0]->names(), filter);
    EXPECT_EQ(s.cboBrand[1]->names(), filter);
    EXPECT_EQ(s.cboBrand[0]->currentIndex(), 0);
    EXPECT_EQ(s.lstWrestler[0]->names(), kRoster);
    EXPECT_EQ(s.lstWrestler[1]->names(), kRoster);
    EXPECT_EQ(shownWrestlers(), (QStringList{"Dara O'Neil", "Ada Quill"}));
    EXPECT_EQ(session_.setup.MatchWrestlerId,
              (std::array<std::int16_t, 4>{id_["Dara O'Neil"], id_["Ada Quill"], 77, 88}));

    EXPECT_EQ(s.lstAnnouncer[0]->names(), (QStringList{"Eli Marsh", "Gus Pell", "Hal Brink"}));
    EXPECT_EQ(s.announcerName(0), "Eli Marsh");
    EXPECT_EQ(s.announcerName(1), "Gus Pell");
    EXPECT_EQ(session_.setup.MatchAnnouncerId,
              (std::array<std::int16_t, 2>{announcer_["Eli Marsh"], announcer_["Gus Pell"]}));

    // Only singles titles are listed. "None" is sorted among them as an ordinary entry and is
    // selected at first.
    EXPECT_EQ(s.cboBelt->names(), (QStringList{"None", "Open Cup", "World"}));
    EXPECT_EQ(s.cboBelt->selectedText(), "None");
    EXPECT_EQ(session_.setup.MatchBeltId, 0);
    EXPECT_EQ(s.imgBelt->key(), "builtin:blank-belt");
    EXPECT_EQ(holders(), (QStringList{"N/A", "N/A"}));
    EXPECT_EQ(session_.setup.ChampionNames, "Earlier Champ") << "\"None\" leaves it alone";

    EXPECT_EQ(s.lblPBP->text(), "Play-By-Play Commentator");
    EXPECT_EQ(s.lblColor->text(), "Color Commentator");
    EXPECT_EQ(s.lblBelt->text(), "Championship");
    EXPECT_EQ(s.lblHolder->text(), "Current Holder");
    EXPECT_EQ(s.cmdStart->text(), "Start Match");
    EXPECT_EQ(s.cmdRules->text(), "Set Match Rules");
    EXPECT_EQ(s.cmdBack->text(), "Back");
    EXPECT_EQ(s.cmdRandom[0]->text(), "Random");
    EXPECT_TRUE(dialogs_.asked().empty());
}

TEST_F(SelectScreenTest, TagTeamOpeningShowsFourSlotsInOrderTwoZeroOneThree) {
    frmSelect& s = open(true, {0, 1, 2, 3});
    show();
    // The second holder label shows only on a tag screen.
    EXPECT_EQ(s.imgBanner->key(), "builtin:banner-tag");
    EXPECT_TRUE(s.lblHolderName[1]->isVisible());
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(s.lstWrestler[slot]->isVisible()) << slot;
        EXPECT_EQ(s.lstWrestler[slot]->names(), kRoster) << slot;
    }
    EXPECT_EQ(shownWrestlers(),
              (QStringList{"Ada Quill", "Bram Stoke", "Cole Vance", "Dara O'Neil"}));
    EXPECT_EQ(session_.setup.MatchWrestlerId,
              (std::array<std::int16_t, 4>{id_["Ada Quill"], id_["Bram Stoke"], id_["Cole Vance"],
                                           id_["Dara O'Neil"]}));
    // Left to right: 2, 0, VS, 1, 3.
    EXPECT_LT(s.lstWrestler[2]->x(), s.lstWrestler[0]->x());
    EXPECT_LT(s.lstWrestler[0]->x(), s.lblVS->x());
    EXPECT_LT(s.lblVS->x(), s.lstWrestler[1]->x());
    EXPECT_LT(s.lstWrestler[1]->x(), s.lstWrestler[3]->x());
    EXPECT_EQ(s.lblVS->text(), "VS");
    // Only tag titles are listed; again "None" sorts between them.
    EXPECT_EQ(s.cboBelt->names(), (QStringList{"Duo", "None", "Pairs"}));
    EXPECT_EQ(s.cboBelt->selectedText(), "None");
    EXPECT_EQ(holders(), (QStringList{"N/A", "N/A"}));
}

TEST_F(SelectScreenTest, TheGameFactoryDrawsFromTheSessionsGenerator) {
    // The overload without a generator argument must draw from session_.rng, so the rolls go onto
    // the same ScriptedRng: 5 gives Finn Drift and 2 gives Cole Vance.
    session_.rng = &rng_;
    session_.setup.TagMatch = 0;
    rng_.roll(5, kRosterSize).roll(2, kRosterSize);
    screen_ = static_cast<frmSelect*>(openSelectScreen(session_));
    EXPECT_EQ(shownWrestlers(), (QStringList{"Finn Drift", "Cole Vance"}));
    EXPECT_EQ(rng_.remaining(), 0u);
}

TEST_F(SelectScreenTest, EveryControlStaysInsideTheScreen) {
    for (bool tag : {false, true}) {
        frmSelect& s = open(tag, tag ? std::initializer_list<int>{0, 1, 2, 3}
                                     : std::initializer_list<int>{0, 1});
        // Only direct children are checked; each visible one must lie inside the screen's rect, in
        // both kinds of set-up.
        for (QWidget* child : s.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisibleTo(&s))
                continue;
            EXPECT_TRUE(s.rect().contains(child->geometry()))
                << child->objectName().toStdString() << (tag ? " (tag)" : " (singles)");
        }
        // Deleted before the next round, so open() starts with a fresh screen.
        delete screen_.data();
    }
}

// A name cut in half at the bottom of a list reads as a fault: every list
// shows whole rows, in both kinds of set-up.
TEST_F(SelectScreenTest, ListsShowWholeRowsOnly) {
    for (bool tag : {false, true}) {
        frmSelect& s = open(tag, tag ? std::initializer_list<int>{0, 1, 2, 3}
                                     : std::initializer_list<int>{0, 1});
        for (const QListWidget* list : s.findChildren<QListWidget*>()) {
            if (!list->isVisibleTo(&s))
                continue;
            const std::string where = list->objectName().toStdString() + (tag ? " (tag)" : "");
            ASSERT_GT(list->count(), 0) << where;
            // The first row's height stands for every row's. A list shows whole rows when its
            // content height is an exact multiple of it; for example, 120 px for rows of 20 shows
            // six.
            const int row = list->sizeHintForRow(0);
            ASSERT_GT(row, 0) << where;
            const int shown = list->contentsRect().height();
            EXPECT_EQ(shown % row, 0) << where << ": " << shown << " px for rows of " << row;
            // At least three rows must be visible.
            EXPECT_GE(shown / row, 3) << where;
        }
        delete screen_.data();
    }
}

// The longest names show whole in every list of both kinds of set-up, even
// once a long roster brings a scroll bar into the wrestler lists.
TEST_F(SelectScreenTest, LongestNamesShowWholeInEveryList) {
    test::ArenaLook look;
    // One long name and twelve extras bring the roster to 6 + 13 = 19, long enough to need a
    // scroll bar.
    addWrestler(test::kLongWrestlerName.toStdString(), 0, "");
    for (int i = 0; i < 12; ++i)
        addWrestler("Extra " + std::to_string(i), 0, "");
    addAnnouncer(test::kLongAnnouncerName.toStdString(), "");
    addBelt(test::kLongBeltName.toStdString(), store::kSinglesBelt, 0, 0, "");
    // The tag title gets an extra "s" so the two titles differ; the longer one is checked on the
    // tag screen.
    addBelt(test::kLongBeltName.toStdString() + "s", store::kTagTeamBelt, 0, 0, "");
    constexpr int roster = kRosterSize + 13;
    for (bool tag : {false, true}) {
        SCOPED_TRACE(tag ? "tag" : "singles");
        session_.setup.TagMatch = tag ? -1 : 0;
        // Roll i of 19 for slot i, so each slot opens on a different wrestler.
        for (int slot = 0; slot < (tag ? 4 : 2); ++slot)
            rng_.roll(slot, roster);
        screen_ = static_cast<frmSelect*>(openSelectScreen(session_, rng_));
        show();
        struct Long {
            QListWidget* list;
            // A reference to the test's name constants, which outlive the loop.
            const QString& name;
        };
        std::vector<Long> lists;
        for (int slot = 0; slot < (tag ? 4 : 2); ++slot)
            lists.push_back({screen_->lstWrestler[slot], test::kLongWrestlerName});
        for (QListWidget* list : screen_->lstAnnouncer)
            lists.push_back({list, test::kLongAnnouncerName});
        for (const Long& l : lists) {
            const QList<QListWidgetItem*> found = l.list->findItems(l.name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << l.list->objectName().toStdString();
            // The item is scrolled into view first, so its rect is measured where it actually
            // shows.
            l.list->scrollToItem(found.front());
            EXPECT_TRUE(test::showsWholeItem(l.list, found.front()))
                << l.list->objectName().toStdString() << " gives "
                << test::textRoom(l.list, found.front()) << " px to "
                << l.list->fontMetrics().horizontalAdvance(l.name) << " px";
        }
        // The title drop-down, narrower now, still shows the longest title.
        const QString belt = test::kLongBeltName + (tag ? "s" : "");
        ASSERT_TRUE(screen_->cboBelt->selectName(belt));
        // The combo box's edit field, as the style lays it out, must be at least as wide as the
        // title's text.
        QStyleOptionComboBox option;
        option.initFrom(screen_->cboBelt);
        const QRect field = screen_->cboBelt->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, screen_->cboBelt);
        EXPECT_GE(field.width(), screen_->cboBelt->fontMetrics().horizontalAdvance(belt));
        // The scroll bar is checked in the tag round, with the screen shown.
        if (tag) {
            EXPECT_TRUE(screen_->lstWrestler[0]->verticalScrollBar()->isVisible())
                << "the roster is long enough to need a scroll bar";
        }
        delete screen_.data();
    }
}

// Names of the widest letters, as long as the editors take them: the
// holders show whole under the title (beside, not over, the announcers), and
// the drop-downs cut a brand or a title short with an ellipsis, the whole of
// it in their tooltip.
TEST_F(SelectScreenTest, TheWidestNamesShowWholeOrCutShortWithAnEllipsis) {
    test::ArenaLook look;
    // A brand with the widest name, holding the widest wrestler.
    const std::int16_t brandId = store::insertBrand(session_.db(), brand(test::kWidestBrandName.toStdString()));
    const std::int16_t widest = addWrestler(test::kWidestWrestlerName.toStdString(), brandId, "");
    addBelt(test::kWidestBeltName.toStdString(), store::kSinglesBelt, widest, 0, "");
    // The tag title's name is the first 22 characters of the widest title; it is held by the
    // widest wrestler and Ada Quill.
    addBelt(test::kWidestBeltName.left(22).toStdString(), store::kTagTeamBelt, widest,
            id_["Ada Quill"], "");
    // The six wrestlers plus the widest one.
    constexpr int roster = kRosterSize + 1;
    for (bool tag : {false, true}) {
        SCOPED_TRACE(tag ? "tag" : "singles");
        session_.setup.TagMatch = tag ? -1 : 0;
        for (int slot = 0; slot < (tag ? 4 : 2); ++slot)
            rng_.roll(slot, roster);
        screen_ = static_cast<frmSelect*>(openSelectScreen(session_, rng_));
        show();
        frmSelect& s = *screen_;
        const QString title = tag ? test::kWidestBeltName.left(22) : test::kWidestBeltName;
        pickBelt(title);
        ASSERT_EQ(s.lblHolderName[0]->text(), test::kWidestWrestlerName);
        // One holder label on a singles screen, two on a tag screen.
        for (int i = 0; i < (tag ? 2 : 1); ++i) {
            const QLabel* holder = s.lblHolderName[i];
            const int text = holder->fontMetrics().horizontalAdvance(holder->text());
            EXPECT_LE(text, holder->contentsRect().width()) << holder->objectName().toStdString();
            EXPECT_TRUE(s.rect().contains(holder->geometry()));
            // None of these may overlap the holder: its name sits beside the announcers, not over
            // them, the title picture or Start.
            for (const QWidget* other : {static_cast<QWidget*>(s.lstAnnouncer[0]),
                                         static_cast<QWidget*>(s.lstAnnouncer[1]),
                                         static_cast<QWidget*>(s.imgAnnouncer[0]),
                                         static_cast<QWidget*>(s.imgAnnouncer[1]),
                                         static_cast<QWidget*>(s.imgBelt),
                                         static_cast<QWidget*>(s.cmdStart)})
                EXPECT_FALSE(holder->geometry().intersects(other->geometry()))
                    << other->objectName().toStdString();
        }
        // U+2026 is the horizontal ellipsis. The shown text is cut, while the tooltip and the
        // current text keep the whole title.
        EXPECT_TRUE(s.cboBelt->shownText().endsWith(QChar(0x2026)));
        EXPECT_EQ(s.cboBelt->toolTip(), title);
        EXPECT_EQ(s.cboBelt->currentText(), title);
        // The widest brand has one wrestler, so choosing it draws a roll out of 1.
        rng_.roll(0, 1);
        ASSERT_TRUE(s.cboBrand[0]->selectName(test::kWidestBrandName));
        EXPECT_TRUE(s.cboBrand[0]->shownText().endsWith(QChar(0x2026)));
        // The shortened brand text must fit in the room textRoom() reports.
        EXPECT_LE(s.cboBrand[0]->fontMetrics().horizontalAdvance(s.cboBrand[0]->shownText()),
                  s.cboBrand[0]->textRoom());
        EXPECT_EQ(s.cboBrand[0]->toolTip(), test::kWidestBrandName);
        EXPECT_EQ(rng_.remaining(), 0u);
        delete screen_.data();
    }
}

// ---- Brand filters

TEST_F(SelectScreenTest, EachFilterListsItsWrestlersAndPicksOneOfThem) {
    frmSelect& s = open(false, {0, 1});
    const struct {
        const char* filter;
        QStringList listed;
        int roll;
        const char* picked;
    } cases[] = {
        {"Ironside", {"Bram Stoke", "Dara O'Neil"}, 1, "Dara O'Neil"},
        {"Night Shift", {"Ada Quill", "Cole Vance"}, 0, "Ada Quill"},
        // Finn's brand no longer exists: he is listed under "All" only.
        {"None", {"Eli Marsh"}, 0, "Eli Marsh"},
        {"All", kRoster, 5, "Finn Drift"},
    };
    for (const auto& c : cases) {
        // Choosing a filter refills the slot's list and draws a new pick from it, so each case
        // queues its roll first, out of the count it expects listed. For example, Ironside lists
        // two, and roll 1 picks Dara O'Neil.
        rng_.roll(c.roll, int(c.listed.size()));
        ASSERT_TRUE(s.cboBrand[1]->selectName(c.filter)) << c.filter;
        EXPECT_EQ(s.lstWrestler[1]->names(), c.listed) << c.filter;
        EXPECT_EQ(s.wrestlerName(1), c.picked) << c.filter;
        // The record follows the pick that is shown.
        EXPECT_EQ(session_.setup.MatchWrestlerId[1], id_[c.picked]) << c.filter;
        EXPECT_EQ(s.wrestlerName(0), "Ada Quill") << "the other slot is left alone";
    }
    EXPECT_EQ(rng_.remaining(), 0u);
    EXPECT_TRUE(dialogs_.asked().empty());
}

TEST_F(SelectScreenTest, AnEmptyBrandIsReportedAndTheFilterReturnsToTheWholeRoster) {
    frmSelect& s = open(false, {0, 1});
    rng_.roll(4, kRosterSize); // the whole roster's fresh pick
    ASSERT_TRUE(s.cboBrand[0]->selectName("Empty Hall"));
    EXPECT_EQ(dialogs_.notices(), QStringList{kEmptyBrand});
    // asked().back() is the last dialog raised, which must be an information box.
    EXPECT_TRUE(dialogs_.asked().back().information) << "it tells, nothing went wrong";
    // The filter returns to index 0, "All", and the whole roster is listed again; roll 4 of 6
    // picks Eli Marsh.
    EXPECT_EQ(s.cboBrand[0]->currentIndex(), 0);
    EXPECT_EQ(s.cboBrand[0]->selectedText(), "All");
    EXPECT_EQ(s.lstWrestler[0]->names(), kRoster);
    EXPECT_EQ(s.wrestlerName(0), "Eli Marsh");
    EXPECT_EQ(session_.setup.MatchWrestlerId[0], id_["Eli Marsh"]);
    EXPECT_EQ(rng_.remaining(), 0u);
}

TEST_F(SelectScreenTest, AllStaysOnTopWhenABrandSortsAheadOfIt) {
    // "Aces" and "aaa" sort before "All"; the top entry must still be the
    // whole roster, and an empty brand on top must not send the screen round
    // in circles.
    const std::int16_t aces = store::insertBrand(session_.db(), brand("Aces"));
    store::insertBrand(session_.db(), brand("aaa"));
    const std::int16_t zed = addWrestler("Zed Ace", aces, "");
    QStringList roster = kRoster;
    roster << "Zed Ace";

    session_.setup.TagMatch = 0;
    // Roll 6 of 7 puts Zed Ace, sorted last, in slot 0; roll 0 puts Ada Quill in slot 1.
    rng_.roll(6, 7).roll(0, 7);
    screen_ = static_cast<frmSelect*>(openSelectScreen(session_, rng_));
    frmSelect& s = *screen_;
    // The sort ignores case ("aaa" comes before "Aces"), while "All" is kept first.
    EXPECT_EQ(s.cboBrand[0]->names(),
              (QStringList{"All", "aaa", "Aces", "Empty Hall", "Ironside", "Night Shift", "None"}));
    EXPECT_EQ(s.lstWrestler[0]->names(), roster);
    EXPECT_EQ(s.wrestlerName(0), "Zed Ace");
    EXPECT_EQ(session_.setup.MatchWrestlerId[0], zed);

    // Aces lists only Zed Ace, so this is a roll out of 1.
    rng_.roll(0, 1);
    ASSERT_TRUE(s.cboBrand[1]->selectName("Aces"));
    EXPECT_EQ(s.lstWrestler[1]->names(), QStringList{"Zed Ace"});

    // aaa is empty: the notice is shown, the filter returns to "All", and roll 3 of 7 picks Dara
    // O'Neil.
    rng_.roll(3, 7);
    ASSERT_TRUE(s.cboBrand[1]->selectName("aaa"));
    EXPECT_EQ(dialogs_.notices(), QStringList{kEmptyBrand});
    EXPECT_EQ(s.cboBrand[1]->currentIndex(), 0);
    EXPECT_EQ(s.lstWrestler[1]->names(), roster);
    EXPECT_EQ(s.wrestlerName(1), "Dara O'Neil");
    EXPECT_EQ(rng_.remaining(), 0u);
}

TEST_F(SelectScreenTest, ABrandNamedAllIsAnOrdinaryBrand) {
    // A brand literally named "All" sorts right after the top "All" entry at index 0.
    const std::int16_t all = store::insertBrand(session_.db(), brand("All"));
    addWrestler("Zed Ace", all, "");
    session_.setup.TagMatch = 0;
    rng_.roll(0, 7).roll(0, 7);
    screen_ = static_cast<frmSelect*>(openSelectScreen(session_, rng_));
    frmSelect& s = *screen_;
    ASSERT_EQ(s.cboBrand[0]->itemText(1), "All");
    // Its single wrestler is drawn with a roll out of 1.
    rng_.roll(0, 1);
    // Chosen by index, so that it is the brand entry and not the top one.
    s.cboBrand[0]->setCurrentIndex(1);
    EXPECT_EQ(s.lstWrestler[0]->names(), QStringList{"Zed Ace"});
    EXPECT_EQ(rng_.remaining(), 0u);
}

// ---- Random picks

TEST_F(SelectScreenTest, RandomLandsOnEveryEntryExactlyForItsShareOfRolls) {
    frmSelect& s = open(false, {0, 0});
    // floor(r * 6): the lowest roll of each sixth and one just below the next land on it.
    for (int k = 0; k < kRosterSize; ++k) {
        // Two draws per entry: one at the start of its sixth and one just below the next sixth.
        // For example, k = 2 gives 0.333… and 0.4999…; times 6 these are 2 and 2.999…, and both
        // floor to Cole Vance. That makes twelve draws in all.
        for (double r : {double(k) / kRosterSize, double(k + 1) / kRosterSize - 1e-12}) {
            rng_.draw(r);
            // Each click on Random for slot 1 takes the next draw.
            QTest::mouseClick(s.cmdRandom[1], Qt::LeftButton);
            EXPECT_EQ(s.wrestlerName(1), kRoster[k]) << "roll " << r;
            EXPECT_EQ(session_.setup.MatchWrestlerId[1], id_[kRoster[k]]) << "roll " << r;
        }
    }
    EXPECT_EQ(rng_.remaining(), 0u);
}

TEST_F(SelectScreenTest, TwoSlotsMayShowTheSameWrestlerUntilStart) {
    // Both slots roll 2, so both open on Cole Vance; the screen allows this until Start.
    frmSelect& s = open(false, {2, 2});
    EXPECT_EQ(shownWrestlers(), (QStringList{"Cole Vance", "Cole Vance"}));
    EXPECT_EQ(session_.setup.MatchWrestlerId[0], session_.setup.MatchWrestlerId[1]);
    EXPECT_TRUE(dialogs_.asked().empty());
    QTest::mouseClick(s.cmdStart, Qt::LeftButton);
    EXPECT_EQ(dialogs_.notices(), QStringList{kSameWrestler});
}

TEST_F(SelectScreenTest, RandomOnAOneEntryListPicksItAgain) {
    frmSelect& s = open(false, {0, 1});
    // "None" lists only Eli Marsh, so the filter's pick is roll 0 of 1.
    rng_.roll(0, 1);
    ASSERT_TRUE(s.cboBrand[0]->selectName("None"));
    ASSERT_EQ(s.lstWrestler[0]->names(), QStringList{"Eli Marsh"});
    // Eli is now the entry; point the record elsewhere and press Random: the
    // pick must run again although the entry does not change.
    session_.setup.MatchWrestlerId[0] = 0;
    // 0.999 times a one-entry list still floors to index 0.
    rng_.draw(0.999);
    QTest::mouseClick(s.cmdRandom[0], Qt::LeftButton);
    EXPECT_EQ(s.wrestlerName(0), "Eli Marsh");
    EXPECT_EQ(session_.setup.MatchWrestlerId[0], id_["Eli Marsh"]);
    // Eli has no picture, so the blank one shows.
    EXPECT_EQ(s.imgWrestler[0]->key(), "builtin:blank-wrestler");
    EXPECT_EQ(rng_.remaining(), 0u);
}

// ---- Picks and pictures

TEST_F(SelectScreenTest, AClickOnAWrestlerPicksHimWithHisPictureOrTheBlankOne) {
    // The slots open on Eli and Finn, neither of whom is clicked below, so every click changes the
    // pick. The screen is shown because these are real mouse clicks.
    frmSelect& s = open(false, {4, 5});
    show();
    addPicture(ui::kWrestlersFolder, "ada.jpg");
    // bram.jpg exists but holds plain text, so it cannot be decoded.
    QFile broken(folder_.folder(ui::kWrestlersFolder) + "/bram.jpg");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture at all");
    broken.close();
    const struct {
        const char* name;
        QString picture;
        std::int16_t style;
        QString medal; // of his stored style, over whatever picture
    } cases[] = {
        {"Ada Quill", "file:wrestlers/ada.jpg", 3, "medal-power"},
        // A file that will not decode: the empty frame, not Ada's picture.
        {"Bram Stoke", "", 1, "medal-balanced"},
        {"Ada Quill", "file:wrestlers/ada.jpg", 3, "medal-power"},
        {"Cole Vance", "builtin:blank-wrestler", 4, "medal-technical"}, // the file is missing
        {"Dara O'Neil", "builtin:blank-wrestler", 0, "medal-aerial"},
    };
    // Styles are stored before any click, so each pick must read the style as it now stands in the
    // store.
    for (const auto& c : cases) {
        store::WrestlerRow row = *store::findWrestler(session_.db(), id_[c.name]);
        row.Style = c.style;
        ASSERT_TRUE(store::updateWrestler(session_.db(), row));
    }
    // Ada is clicked again after Bram, so her picture must come back after a file that failed to
    // load.
    for (const auto& c : cases) {
        ui::SortedListWidget* list = s.lstWrestler[1];
        const QList<QListWidgetItem*> items = list->findItems(c.name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        list->scrollToItem(items[0]);
        // Clicks the middle of the item's rect, in viewport coordinates, as a mouse would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items[0]).center());
        EXPECT_EQ(s.wrestlerName(1), c.name);
        EXPECT_EQ(session_.setup.MatchWrestlerId[1], id_[c.name]) << c.name;
        EXPECT_EQ(s.imgWrestler[1]->key(), c.picture) << c.name;
        EXPECT_EQ(s.imgWrestler[1]->medal().name(), c.medal) << c.name;
    }
}

TEST_F(SelectScreenTest, PicturesFallBackToBlankWhenTheirFolderIsMissing) {
    ASSERT_FALSE(QDir(folder_.folder(ui::kWrestlersFolder)).exists());
    frmSelect& s = open(false, {0, 1}); // Ada and Bram have picture names
    EXPECT_EQ(s.imgWrestler[0]->key(), "builtin:blank-wrestler");
    EXPECT_EQ(s.imgWrestler[1]->key(), "builtin:blank-wrestler");
    EXPECT_EQ(s.imgAnnouncer[1]->key(), "builtin:blank-announcer"); // Gus names gus.jpg
}

TEST_F(SelectScreenTest, AnAnnouncerPickStoresHisIdAndShowsHisPicture) {
    // Only Gus's picture file exists.
    addPicture(ui::kAnnouncersFolder, "gus.jpg");
    frmSelect& s = open(false, {0, 1});
    EXPECT_EQ(s.imgAnnouncer[1]->key(), "file:announcers/gus.jpg");
    EXPECT_EQ(s.imgAnnouncer[0]->key(), "builtin:blank-announcer"); // Eli has no picture

    pickAnnouncer(0, "Hal Brink");
    pickAnnouncer(1, "Eli Marsh");
    EXPECT_EQ(session_.setup.MatchAnnouncerId,
              (std::array<std::int16_t, 2>{announcer_["Hal Brink"], announcer_["Eli Marsh"]}));
    // Eli's announcer row has no picture.
    EXPECT_EQ(s.imgAnnouncer[1]->key(), "builtin:blank-announcer");
    pickAnnouncer(0, "Gus Pell");
    EXPECT_EQ(s.imgAnnouncer[0]->key(), "file:announcers/gus.jpg");
    EXPECT_EQ(session_.setup.MatchAnnouncerId[0], announcer_["Gus Pell"]);
}

// ---- Championship

TEST_F(SelectScreenTest, ATitleShowsItsHoldersAndSetsTheRecord) {
    // A title whose holder was deleted reads as vacant; a tag title with one
    // holder left shows "None" for the other.
    const std::int16_t gone = addWrestler("Gone Guy", 0, "");
    // Lonely has an empty first seat and Dara in the second. It shows Dara first and "None" for
    // the other.
    const std::int16_t lonely = addBelt("Lonely", store::kTagTeamBelt, 0, id_["Dara O'Neil"], "");
    const std::int16_t orphan = addBelt("Orphan", store::kSinglesBelt, gone, 0, "");
    // Orphan's holder is deleted after the title is made, so its holder ID matches no wrestler.
    ASSERT_TRUE(store::deleteWrestler(session_.db(), gone));
    // Only World has a picture file.
    addPicture(ui::kBeltsFolder, "world.jpg");

    const struct {
        bool tag;
        const char* title;
        std::int16_t beltId;
        QStringList shown;
        const char* champions;
        QString picture;
    } cases[] = {
        {false, "World", worldId_, {"Cole Vance", "None"}, "Cole Vance", "file:belts/world.jpg"},
        {false, "Open Cup", openCupId_, {"None", "None"}, "None", "builtin:blank-belt"},
        {false, "Orphan", orphan, {"None", "None"}, "None", "builtin:blank-belt"},
        {true,
         "Pairs",
         pairsId_,
         {"Ada Quill", "Bram Stoke"},
         "Ada Quill & Bram Stoke",
         "builtin:blank-belt"},
        {true, "Lonely", lonely, {"Dara O'Neil", "None"}, "Dara O'Neil", "builtin:blank-belt"},
    };
    for (const auto& c : cases) {
        // A fresh screen for each case, singles or tag as the title needs.
        frmSelect& s = open(c.tag, c.tag ? std::initializer_list<int>{0, 1, 2, 3}
                                         : std::initializer_list<int>{0, 1});
        // A stale value, so each check sees what this pick wrote.
        session_.setup.ChampionNames = "stale";
        pickBelt(c.title);
        EXPECT_EQ(session_.setup.MatchBeltId, c.beltId) << c.title;
        EXPECT_EQ(holders(), c.shown) << c.title;
        EXPECT_EQ(session_.setup.ChampionNames, c.champions) << c.title;
        EXPECT_EQ(s.imgBelt->key(), c.picture) << c.title;

        // Then "None": the ID goes back to 0 and the holders read "N/A".
        pickBelt("None");
        EXPECT_EQ(session_.setup.MatchBeltId, 0) << c.title;
        EXPECT_EQ(holders(), (QStringList{"N/A", "N/A"})) << c.title;
        EXPECT_EQ(s.imgBelt->key(), "builtin:blank-belt") << c.title;
        EXPECT_EQ(session_.setup.ChampionNames, c.champions) << "\"None\" keeps the names";
        // Deleted so the next case opens its own screen.
        delete screen_.data();
    }
}

// ---- Start Match

TEST_F(SelectScreenTest, EveryStartCheckShowsItsMessageAndKeepsTheSelections) {
    struct Case {
        const char* name;
        bool tag;
        std::function<void()> choose;
        QString message;
    };
    // The singles screen opens with Ada and Bram, with Eli and Gus announcing; the tag screen
    // opens with Ada, Bram, Cole and Dara. Each case changes just enough to break one rule. The
    // cases that break two rules fix the order of the checks: same announcer, then same wrestler,
    // then a wrestler announcing.
    const Case cases[] = {
        {"same announcer", false, [this] { pickAnnouncer(1, "Eli Marsh"); }, kSameAnnouncer},
        {"same announcer comes before same wrestler", false,
         [this] {
             pickAnnouncer(1, "Eli Marsh");
             pick(1, "Ada Quill");
         },
         kSameAnnouncer},
        {"same wrestler, singles", false, [this] { pick(1, "Ada Quill"); }, kSameWrestler},
        {"same wrestler, partners", true, [this] { pick(2, "Ada Quill"); }, kSameWrestler},
        {"same wrestler, the two partners", true, [this] { pick(3, "Cole Vance"); }, kSameWrestler},
        {"same wrestler, across the teams", true, [this] { pick(3, "Bram Stoke"); }, kSameWrestler},
        {"same wrestler comes before wrestler announcing", false,
         [this] {
             pick(0, "Eli Marsh");
             pick(1, "Eli Marsh");
         },
         kSameWrestler},
        {"wrestler calls the match as colour", false,
         [this] {
             pickAnnouncer(0, "Gus Pell");
             pickAnnouncer(1, "Eli Marsh");
             pick(1, "Eli Marsh");
         },
         kWrestlerAnnounces},
        {"wrestler calls the match as play-by-play, tag partner", true,
         [this] { pick(3, "Eli Marsh"); }, kWrestlerAnnounces},
    };
    for (const Case& c : cases) {
        // Each case starts with no recorded dialogs.
        dialogs_.clear();
        frmSelect& s = open(c.tag, c.tag ? std::initializer_list<int>{0, 1, 2, 3}
                                         : std::initializer_list<int>{0, 1});
        c.choose();
        const QStringList wrestlers = shownWrestlers();
        // The state before Start, kept to prove the refusal changes no pick.
        const MatchSetup before = session_.setup;
        QTest::mouseClick(s.cmdStart, Qt::LeftButton);
        // Had Start closed the screen, its deferred deletion would run here and the QPointer would
        // read null.
        settle();
        ASSERT_FALSE(screen_.isNull()) << c.name;
        EXPECT_EQ(dialogs_.notices(), QStringList{c.message}) << c.name;
        EXPECT_TRUE(dialogs_.questions().isEmpty()) << c.name;
        EXPECT_EQ(shownWrestlers(), wrestlers) << c.name;
        EXPECT_EQ(session_.setup.MatchWrestlerId, before.MatchWrestlerId) << c.name;
        EXPECT_EQ(session_.setup.MatchAnnouncerId, before.MatchAnnouncerId) << c.name;
        EXPECT_EQ(matchLoads_, 0) << c.name;
        delete screen_.data();
    }
}

TEST_F(SelectScreenTest, NamesAreComparedWithTheirExactCase) {
    // The store finds names regardless of case, the checks do not: the
    // announcer "FINN DRIFT" is somebody else than the wrestler "Finn Drift".
    addAnnouncer("FINN DRIFT", "");
    // Roll 5 puts Finn Drift in slot 0, and the announcer "FINN DRIFT" then calls play-by-play.
    frmSelect& s = open(false, {5, 0});
    pickAnnouncer(0, "FINN DRIFT");
    pickAnnouncer(1, "Gus Pell");
    QTest::mouseClick(s.cmdStart, Qt::LeftButton);
    EXPECT_TRUE(dialogs_.asked().empty());
    EXPECT_EQ(matchLoads_, 1);
}

// Once picked, an entry is its row: names equal but for case, an empty name
// and one that is not valid text each play as their own wrestler, and only
// the same row twice is "the same wrestler".
TEST_F(SelectScreenTest, PicksAreRowsNotNames) {
    // A second wrestler whose name differs from Ada Quill's only by case, with no brand.
    const std::int16_t lower = addWrestler("ada quill", 0, "");
    session_.setup.TagMatch = 0;
    // The roster is now seven. Rolls 4 and 5 open on other wrestlers, and the picks below then set
    // both slots.
    rng_.roll(4, kRosterSize + 1);
    rng_.roll(5, kRosterSize + 1);
    screen_ = static_cast<frmSelect*>(openSelectScreen(session_, rng_));
    frmSelect& s = *screen_;

    pick(0, "Ada Quill");
    pick(1, "ada quill");
    EXPECT_EQ(session_.setup.MatchWrestlerId[0], id_["Ada Quill"]);
    EXPECT_EQ(session_.setup.MatchWrestlerId[1], lower);
    QTest::mouseClick(s.cmdStart, Qt::LeftButton);
    EXPECT_TRUE(dialogs_.asked().empty()) << "two rows are two wrestlers";
    // The match gets the two distinct row IDs.
    EXPECT_EQ(loadedSetup_.MatchWrestlerId[0], id_["Ada Quill"]);
    EXPECT_EQ(loadedSetup_.MatchWrestlerId[1], lower);
}

// Every slot's list holds the roster in case-insensitive order (twins in the
// order they were added, letters beyond ASCII folded as the lists fold them,
// not as the store orders them), each row named, hinted and spoken by its own
// name, and a click on any row, in any slot, under any filter, picks that row.
TEST_F(SelectScreenTest, EveryListHoldsTheRosterInOrderAndEachRowIsItsOwnWrestler) {
    // A twin of Ada Quill in the same brand, added after her, so it lists second.
    id_["ada quill"] = addWrestler("ada quill", nightShift_, "");
    // The store puts "\u00d6d\u00f6n" before "\u00f6bel" (its letter case stops at
    // ASCII); the lists do not.
    id_[QString::fromUtf8("\u00d6d\u00f6n")] = addWrestler("\u00d6d\u00f6n", nightShift_, "");
    id_[QString::fromUtf8("\u00f6bel")] = addWrestler("\u00f6bel", 0, "");
    // The expected order in every slot ignores case, keeps the twins in the order they were added,
    // and sorts the two names with letters beyond ASCII by their folded letters.
    const QStringList all = {"Ada Quill",   "ada quill", "Bram Stoke",
                             "Cole Vance",  "Dara O'Neil", "Eli Marsh",
                             "Finn Drift",  QString::fromUtf8("\u00f6bel"),
                             QString::fromUtf8("\u00d6d\u00f6n")};
    session_.setup.TagMatch = -1;
    for (int slot = 0; slot < 4; ++slot)
        rng_.roll(slot, int(all.size()));
    screen_ = static_cast<frmSelect*>(openSelectScreen(session_, rng_));
    frmSelect& s = *screen_;
    show();

    // Matches exactly and with case, so each twin is found on its own.
    const auto clickName = [&](int slot, const QString& name) {
        QListWidget* list = s.lstWrestler[slot];
        const auto items = list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->scrollToItem(items[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items[0]).center());
    };
    for (int slot = 0; slot < 4; ++slot) {
        ui::SortedListWidget* list = s.lstWrestler[slot];
        ASSERT_EQ(list->names(), all) << "slot " << slot;
        // The screen reader's table view of the list; each row's cell must be named by that row's
        // own name.
        QAccessibleTableInterface* reader =
            QAccessible::queryAccessibleInterface(list)->tableInterface();
        ASSERT_NE(reader, nullptr);
        for (int row = 0; row < list->count(); ++row) {
            EXPECT_EQ(list->item(row)->toolTip(), all[row]) << row;
            QAccessibleInterface* cell = reader->cellAt(row, 0);
            ASSERT_NE(cell, nullptr) << row;
            EXPECT_EQ(cell->text(QAccessible::Name), all[row]) << row;
        }
        // Every row is clicked in turn in every slot, and the record must follow to that row's ID.
        for (const QString& name : all) {
            clickName(slot, name);
            EXPECT_EQ(s.wrestlerName(slot), name);
            EXPECT_EQ(session_.setup.MatchWrestlerId[std::size_t(slot)], id_[name])
                << slot << " " << name.toStdString();
        }
    }

    // A brand's list is filled the same way.
    const struct {
        const char* filter;
        QStringList listed;
    } cases[] = {
        {"Night Shift", {"Ada Quill", "ada quill", "Cole Vance", QString::fromUtf8("\u00d6d\u00f6n")}},
        {"None", {"Eli Marsh", QString::fromUtf8("\u00f6bel")}},
    };
    for (const auto& c : cases) {
        // Choosing the filter draws a new pick out of its listed count.
        rng_.roll(0, int(c.listed.size()));
        ASSERT_TRUE(s.cboBrand[2]->selectName(c.filter)) << c.filter;
        EXPECT_EQ(s.lstWrestler[2]->names(), c.listed) << c.filter;
        for (const QString& name : c.listed) {
            clickName(2, name);
            EXPECT_EQ(session_.setup.MatchWrestlerId[2], id_[name]) << name.toStdString();
        }
    }
    // Slot 0 still lists the whole roster: a filter acts on its own slot only.
    EXPECT_EQ(s.lstWrestler[0]->names(), all) << "the other slots are left alone";
    EXPECT_EQ(rng_.remaining(), 0u);
    EXPECT_TRUE(dialogs_.asked().empty());
}

TEST_F(SelectScreenTest, AnEmptyOrInvalidNameIsPlayedAsItsOwnRow) {
    // A wrestler with an empty name, and one whose name is not valid text.
    const std::int16_t empty = addWrestler("", 0, "");
    const std::int16_t invalid = addWrestler("Bad \xff\xfe Name", 0, "");
    session_.setup.TagMatch = 0;
    // Eight wrestlers now; rolls 4 and 5 open the slots on two others.
    rng_.roll(4, kRosterSize + 2);
    rng_.roll(5, kRosterSize + 2);
    screen_ = static_cast<frmSelect*>(openSelectScreen(session_, rng_));

    // An empty QString selects the row with the empty name.
    pick(0, QString());
    EXPECT_EQ(session_.setup.MatchWrestlerId[0], empty);
    pick(1, QString::fromUtf8("Bad \xff\xfe Name"));
    EXPECT_EQ(session_.setup.MatchWrestlerId[1], invalid);
    // With the empty-name row in both slots, Start must raise one refusal and load no match.
    pick(1, QString());
    QTest::mouseClick(screen_->cmdStart, Qt::LeftButton);
    EXPECT_EQ(dialogs_.asked().size(), 1u);
    EXPECT_EQ(matchLoads_, 0) << "the same row in both slots is refused";
}

TEST_F(SelectScreenTest, ATitleIsItsRowWhateverTheCaseOfItsName) {
    // Two titles whose names differ only by case: Ghost is held by Cole, ghost is vacant.
    const std::int16_t ghost = addBelt("Ghost", store::kSinglesBelt, id_["Cole Vance"], 0, "");
    const std::int16_t lowerGhost = addBelt("ghost", store::kSinglesBelt, 0, 0, "");
    open(false, {0, 1});
    // Each name must select its own row, with its own ID and holders.
    pickBelt("ghost");
    EXPECT_EQ(session_.setup.MatchBeltId, lowerGhost);
    EXPECT_EQ(holders(), (QStringList{"None", "None"}));
    pickBelt("Ghost");
    EXPECT_EQ(session_.setup.MatchBeltId, ghost);
    EXPECT_EQ(holders(), (QStringList{"Cole Vance", "None"}));
}

TEST_F(SelectScreenTest, AnAnnouncerOnTheRosterMayCallAMatchHeIsNotIn) {
    // Rolls 0 and 1 put Ada and Bram in the match. Eli Marsh, also on the roster, calls it, and
    // Start asks nothing.
    frmSelect& s = open(false, {0, 1}); // Eli Marsh calls play-by-play
    QTest::mouseClick(s.cmdStart, Qt::LeftButton);
    settle();
    EXPECT_TRUE(dialogs_.asked().empty());
    EXPECT_EQ(matchLoads_, 1);
    EXPECT_EQ(loadedSetup_.MatchAnnouncerId[0], announcer_["Eli Marsh"]);
}

TEST_F(SelectScreenTest, StartOpensTheMatchWithTheBannerAndClosesTheScreen) {
    for (bool tag : {false, true}) {
        matchLoads_ = 0;
        // In singles, rolls 5 and 3 give Finn Drift and Dara O'Neil.
        frmSelect& s = open(tag, tag ? std::initializer_list<int>{0, 1, 2, 3}
                                     : std::initializer_list<int>{5, 3});
        show();
        QTest::mouseClick(s.cmdStart, Qt::LeftButton);
        settle();
        // Start closes the set-up screen; after the deferred deletions its pointer reads null.
        EXPECT_TRUE(screen_.isNull()) << "the set-up screen closes";
        ASSERT_EQ(matchLoads_, 1);
        ASSERT_FALSE(match_.isNull());
        EXPECT_TRUE(match_->isVisible());
        const auto* banner = match_->findChild<ui::PictureBox*>(QStringLiteral("imgBanner"));
        ASSERT_NE(banner, nullptr);
        // The banner on the match window matches the kind of match.
        EXPECT_EQ(banner->key(), tag ? "builtin:banner-tag" : "builtin:banner-singles");
        if (tag)
            EXPECT_EQ(loadedSetup_.MatchWrestlerId,
                      (std::array<std::int16_t, 4>{id_["Ada Quill"], id_["Bram Stoke"],
                                                   id_["Cole Vance"], id_["Dara O'Neil"]}));
        else
            EXPECT_EQ((std::array<std::int16_t, 2>{loadedSetup_.MatchWrestlerId[0],
                                                   loadedSetup_.MatchWrestlerId[1]}),
                      (std::array<std::int16_t, 2>{id_["Finn Drift"], id_["Dara O'Neil"]}));
        // The match window is deleted before the next round.
        delete match_.data();
    }
}

TEST_F(SelectScreenTest, AMatchThatCannotLoadIsReportedAndTheScreenStays) {
    // The match factory throws, and its message becomes the notice.
    matchFails_ = true;
    frmSelect& s = open(false, {0, 1});
    QTest::mouseClick(s.cmdStart, Qt::LeftButton);
    settle();
    ASSERT_FALSE(screen_.isNull());
    EXPECT_EQ(dialogs_.notices(), QStringList{"The match could not be loaded."});
    EXPECT_EQ(shownWrestlers(), (QStringList{"Ada Quill", "Bram Stoke"}));
}

TEST_F(SelectScreenTest, WithoutAMatchScreenStartIsDisabled) {
    // With no Match factory registered, Start is greyed out while Back still works.
    session_.screens.erase(ScreenId::Match);
    frmSelect& s = open(false, {0, 1});
    EXPECT_FALSE(s.cmdStart->isEnabled());
    EXPECT_TRUE(s.cmdBack->isEnabled());
}

// ---- The champions question

struct ChampionCase {
    const char* name;
    bool tag;
    const char* title;
    QStringList wrestlers; // by slot
    QString question;      // empty: none is asked
};

TEST_F(SelectScreenTest, TheChampionsQuestionIsAskedOnlyWhenTheyAreAbsent) {
    // A slot's team is slot % 2 + 1, so slots 0 and 2 form team one and slots 1 and 3 team two. A
    // tag title's holders count as present only as partners in one team. Ada in slot 0 with Bram
    // in slot 2 passes; Ada in slot 0 with Bram in slot 1 brings the question.
    const ChampionCase cases[] = {
        {"no title", false, "None", {"Ada Quill", "Bram Stoke"}, {}},
        {"vacant title", false, "Open Cup", {"Ada Quill", "Bram Stoke"}, {}},
        {"champion in slot 1", false, "World", {"Ada Quill", "Cole Vance"}, {}},
        {"champion in slot 0", false, "World", {"Cole Vance", "Ada Quill"}, {}},
        {"champion absent",
         false,
         "World",
         {"Ada Quill", "Bram Stoke"},
         singlesQuestion("Cole Vance")},
        {"no tag title",
         true,
         "None",
         {"Cole Vance", "Dara O'Neil", "Eli Marsh", "Finn Drift"},
         {}},
        {"vacant tag title",
         true,
         "Duo",
         {"Cole Vance", "Dara O'Neil", "Eli Marsh", "Finn Drift"},
         {}},
        {"champions as team one",
         true,
         "Pairs",
         {"Ada Quill", "Cole Vance", "Bram Stoke", "Dara O'Neil"},
         {}},
        {"champions as slots 3 and 1",
         true,
         "Pairs",
         {"Cole Vance", "Bram Stoke", "Dara O'Neil", "Ada Quill"},
         {}},
        {"one champion in each team",
         true,
         "Pairs",
         {"Ada Quill", "Bram Stoke", "Cole Vance", "Dara O'Neil"},
         tagQuestion("Ada Quill", "Bram Stoke")},
        {"champions absent",
         true,
         "Pairs",
         {"Cole Vance", "Dara O'Neil", "Eli Marsh", "Finn Drift"},
         tagQuestion("Ada Quill", "Bram Stoke")},
    };
    for (const ChampionCase& c : cases) {
        // Each case runs once answered No and once Yes; cases without a question simply run twice.
        for (bool yes : {false, true}) {
            dialogs_.clear();
            matchLoads_ = 0;
            // Pick the announcers away from the wrestlers under test.
            frmSelect& s = open(c.tag, c.tag ? std::initializer_list<int>{0, 1, 2, 3}
                                             : std::initializer_list<int>{0, 1});
            pickAnnouncer(0, "Gus Pell");
            pickAnnouncer(1, "Hal Brink");
            for (int slot = 0; slot < c.wrestlers.size(); ++slot)
                pick(slot, c.wrestlers[slot]);
            pickBelt(c.title);
            if (!c.question.isEmpty())
                dialogs_.answerNext(yes);
            QTest::mouseClick(s.cmdStart, Qt::LeftButton);
            settle();
            const std::string label = std::string(c.name) + (yes ? " / yes" : " / no");
            EXPECT_TRUE(dialogs_.notices().isEmpty()) << label;
            if (c.question.isEmpty()) {
                EXPECT_TRUE(dialogs_.questions().isEmpty()) << label;
                EXPECT_EQ(matchLoads_, 1) << label;
            } else {
                EXPECT_EQ(dialogs_.questions(), QStringList{c.question}) << label;
                EXPECT_EQ(matchLoads_, yes ? 1 : 0) << label;
                // Yes loads the match and closes the screen; No keeps the screen and loads
                // nothing.
                EXPECT_EQ(screen_.isNull(), yes) << label << ": No stays on the screen";
            }
            delete screen_.data();
            // Both windows are deleted before the next round; deleting a null pointer does
            // nothing.
            delete match_.data();
        }
    }
}

TEST_F(SelectScreenTest, ChampionsAreMatchedAsAPairNotAsGluedText) {
    // "Ada Quill" + "Bram Stoke" glued together is also "Ada QuillB" + "ram
    // Stoke": a team of those two is not the champions.
    addWrestler("Ada QuillB", 0, "");
    addWrestler("ram Stoke", 0, "");
    session_.setup.TagMatch = -1;
    // Eight wrestlers, with roll 0 for every slot; the picks below replace all four.
    rng_.roll(0, 8).roll(0, 8).roll(0, 8).roll(0, 8);
    screen_ = static_cast<frmSelect*>(openSelectScreen(session_, rng_));
    pickAnnouncer(0, "Gus Pell");
    pickAnnouncer(1, "Hal Brink");
    // Ada QuillB and ram Stoke are partners in team one (slots 0 and 2). The title's holders are
    // not in the match, so the question must come.
    pick(0, "Ada QuillB");
    pick(2, "ram Stoke");
    pick(1, "Cole Vance");
    pick(3, "Dara O'Neil");
    pickBelt("Pairs");
    QTest::mouseClick(screen_->cmdStart, Qt::LeftButton);
    EXPECT_EQ(dialogs_.questions(), QStringList{tagQuestion("Ada Quill", "Bram Stoke")});
    EXPECT_EQ(matchLoads_, 0);
}

// ---- Names with apostrophes

TEST_F(SelectScreenTest, NamesWithApostrophesWorkInEveryLookup) {
    // Every name with an apostrophe travels through the store and the picture folders: a brand,
    // two wrestlers, a title, an announcer and three picture files.
    const std::int16_t brandId = store::insertBrand(session_.db(), brand("Rock 'n' Roll"));
    const std::int16_t patrick = addWrestler("Pat O'Hara", brandId, "pat's.jpg");
    const std::int16_t kel = addWrestler("Kel D'Arcy", brandId, "");
    const std::int16_t beltId =
        addBelt("King's Crown", store::kSinglesBelt, patrick, 0, "king's.jpg");
    const std::int16_t voice = addAnnouncer("Mo O'Brien", "mo's.jpg");
    addPicture(ui::kWrestlersFolder, "pat's.jpg");
    addPicture(ui::kBeltsFolder, "king's.jpg");
    addPicture(ui::kAnnouncersFolder, "mo's.jpg");

    session_.setup.TagMatch = 0;
    // Eight wrestlers; roll 0 in both slots opens on Ada Quill twice, and slot 1 is changed below.
    rng_.roll(0, 8).roll(0, 8);
    screen_ = static_cast<frmSelect*>(openSelectScreen(session_, rng_));
    frmSelect& s = *screen_;

    // Rock 'n' Roll lists Kel D'Arcy, then Pat O'Hara; roll 1 of 2 picks Pat.
    rng_.roll(1, 2);
    ASSERT_TRUE(s.cboBrand[1]->selectName("Rock 'n' Roll"));
    EXPECT_EQ(s.lstWrestler[1]->names(), (QStringList{"Kel D'Arcy", "Pat O'Hara"}));
    EXPECT_EQ(s.wrestlerName(1), "Pat O'Hara");
    EXPECT_EQ(session_.setup.MatchWrestlerId[1], patrick);
    EXPECT_EQ(s.imgWrestler[1]->key(), "file:wrestlers/pat's.jpg");
    pick(1, "Kel D'Arcy");
    EXPECT_EQ(session_.setup.MatchWrestlerId[1], kel);

    pickAnnouncer(1, "Mo O'Brien");
    EXPECT_EQ(session_.setup.MatchAnnouncerId[1], voice);
    EXPECT_EQ(s.imgAnnouncer[1]->key(), "file:announcers/mo's.jpg");

    pickBelt("King's Crown");
    EXPECT_EQ(session_.setup.MatchBeltId, beltId);
    EXPECT_EQ(holders(), (QStringList{"Pat O'Hara", "None"}));
    EXPECT_EQ(session_.setup.ChampionNames, "Pat O'Hara");
    EXPECT_EQ(s.imgBelt->key(), "file:belts/king's.jpg");

    // Slot 1 now holds Kel, so Pat, holder of King's Crown, is absent and the question names him.
    QTest::mouseClick(s.cmdStart, Qt::LeftButton);
    EXPECT_EQ(dialogs_.questions(), QStringList{singlesQuestion("Pat O'Hara")});
    EXPECT_EQ(rng_.remaining(), 0u);
}

// ---- Rules and Back

TEST_F(SelectScreenTest, TheRulesDialogDisablesTheScreenUntilItCloses) {
    frmSelect& s = open(false, {0, 1});
    show();
    QTest::mouseClick(s.cmdRules, Qt::LeftButton);
    QPointer<frmRules> rules;
    // The rules dialog is searched among the top-level widgets, since it is a window of its own.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<frmRules*>(w))
            rules = found;
    ASSERT_FALSE(rules.isNull());
    EXPECT_TRUE(rules->isVisible());
    EXPECT_FALSE(s.isEnabled());
    // The screen's buttons are disabled along with it.
    EXPECT_FALSE(s.cmdStart->isEnabled());

    // Only pin-fall is cleared, so Close is accepted and the change is stored.
    rules->chkPin->setChecked(false);
    QTest::mouseClick(rules->cmdSet, Qt::LeftButton);
    settle();
    EXPECT_TRUE(rules.isNull());
    EXPECT_TRUE(s.isEnabled());
    EXPECT_EQ(session_.rules.AllowPinFall, 0);
}

TEST_F(SelectScreenTest, BackReturnsToTheMainMenuAndClosesTheScreen) {
    frmSelect& s = open(true, {0, 1, 2, 3});
    show();
    QTest::mouseClick(s.cmdBack, Qt::LeftButton);
    settle();
    EXPECT_TRUE(screen_.isNull());
    int menus = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmEnter*>(w) && w->isVisible())
            ++menus;
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(session_.setup.TagMatch, -1) << "the screen never changes the kind of match";
}

// ---- Closing the window, the keyboard and a screen reader

QPointer<frmRules> openRules(frmSelect& s) {
    // Clicks Set Match Rules and returns the dialog as a child of the screen, or null if none was
    // made.
    QTest::mouseClick(s.cmdRules, Qt::LeftButton);
    return s.findChild<frmRules*>();
}

int visibleMenus() {
    // Counts visible main menus among the top-level windows.
    int menus = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmEnter*>(w) && w->isVisible())
            ++menus;
    return menus;
}

TEST_F(SelectScreenTest, TheCloseBoxIsBack) {
    open(false, {0, 1});
    show();
    // pressCloseBox acts as the window's close box.
    test::pressCloseBox(screen_);
    settle();
    EXPECT_TRUE(screen_.isNull()) << "the screen closes";
    EXPECT_EQ(visibleMenus(), 1) << "and the main menu takes its place";
    // Closing the set-up screen does not ask the program to end.
    EXPECT_FALSE(session_.endRequested());
}

TEST_F(SelectScreenTest, TheRulesDialogIsOwnedAndKeepsTheScreenFromClosing) {
    frmSelect& s = open(false, {0, 1});
    show();
    QPointer<frmRules> rules = openRules(s);
    ASSERT_FALSE(rules.isNull()) << "the set-up screen owns the dialog";
    EXPECT_TRUE(rules->isWindow());
    EXPECT_EQ(rules->windowModality(), Qt::WindowModal);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rules.data()));
    // The dialog's window is transient for the screen's window, which keeps it tied to and above
    // the screen.
    EXPECT_EQ(rules->windowHandle()->transientParent(), s.windowHandle());

    // The close box on the screen under the dialog is ignored while the dialog is open.
    test::pressCloseBox(&s);
    settle();
    ASSERT_FALSE(screen_.isNull()) << "closing the screen under the dialog does nothing";
    ASSERT_FALSE(rules.isNull());
    EXPECT_TRUE(rules->isVisible());
    // No main menu has opened.
    EXPECT_EQ(visibleMenus(), 0);

    // Nothing was cleared, so Close is accepted and the screen is enabled again.
    QTest::mouseClick(rules->cmdSet, Qt::LeftButton);
    settle();
    EXPECT_TRUE(rules.isNull());
    EXPECT_TRUE(s.isEnabled());
}

TEST_F(SelectScreenTest, EscapeIsBackFromEveryKindOfControl) {
    const struct {
        const char* where;
        std::function<QWidget*(frmSelect&)> control;
    } places[] = {
        {"a wrestler list", [](frmSelect& s) -> QWidget* { return s.lstWrestler[1]; }},
        {"a brand filter", [](frmSelect& s) -> QWidget* { return s.cboBrand[0]; }},
        {"the championship", [](frmSelect& s) -> QWidget* { return s.cboBelt; }},
        {"a button", [](frmSelect& s) -> QWidget* { return s.cmdStart; }},
    };
    for (const auto& place : places) {
        frmSelect& s = open(false, {0, 1});
        show();
        // Escape needs the screen active, with the keyboard on the control.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.data()));
        QWidget* control = place.control(s);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(screen_.isNull()) << place.where;
        EXPECT_EQ(visibleMenus(), 1) << place.where;
        EXPECT_EQ(matchLoads_, 0);
        // The main menu opened by Back is closed before the next place is tried.
        test::closeAllWindows();
    }
}

// A click on the greyed screen behind the rules dialog: the window manager
// activates that screen, and the keyboard must still reach the dialog. When
// the dialog closes, the button that opened it has the focus again.
TEST_F(SelectScreenTest, TheRulesDialogKeepsTheKeyboardAndHandsTheFocusBack) {
    frmSelect& s = open(false, {0, 1});
    show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.data()));
    s.cmdRules->setFocus();
    // Space on the focused button opens the dialog.
    QTest::keyClick(s.cmdRules, Qt::Key_Space);
    QPointer<frmRules> rules = s.findChild<frmRules*>();
    ASSERT_FALSE(rules.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowActive(rules.data()));

    s.activateWindow(); // what the window manager does on a click there
    // qWaitFor polls until the activation has passed to the dialog or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == rules; }))
        << "the set-up screen kept the activation";
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The keyboard focus belongs to a widget inside the dialog.
    EXPECT_EQ(focus->window(), rules.data());

    QTest::keyClick(focus, Qt::Key_Escape);
    settle();
    ASSERT_TRUE(rules.isNull()) << "Escape reached the dialog";
    EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.data()));
    // The button that opened the dialog has the focus back.
    EXPECT_EQ(QApplication::focusWidget(), s.cmdRules);
    // And Space works there at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // A second Space opens a new dialog at once.
    EXPECT_NE(s.findChild<frmRules*>(), nullptr);
}

// The road of a crash seen once: rules, every box cleared, the refusal,
// "Close", then "Back". Every window goes exactly once (run it under
// AddressSanitizer to see the memory side).
TEST_F(SelectScreenTest, RulesRefusedThenClosedThenBackLeavesOnlyTheMainMenu) {
    frmSelect& s = open(false, {0, 1});
    show();
    QPointer<frmRules> rules = openRules(s);
    ASSERT_FALSE(rules.isNull());
    rules->chkPin->setChecked(false);
    rules->chkSubmission->setChecked(false);
    rules->chkKO->setChecked(false);
    // With all three cleared, Close is refused and the dialog stays.
    QTest::mouseClick(rules->cmdSet, Qt::LeftButton);
    settle();
    ASSERT_FALSE(rules.isNull());
    EXPECT_EQ(dialogs_.notices(), QStringList{"You must choose at least one victory condition."});
    rules->chkKO->setChecked(true);
    // With Knock-Out ticked, Close is accepted.
    QTest::mouseClick(rules->cmdSet, Qt::LeftButton);
    settle();
    EXPECT_TRUE(rules.isNull());
    QTest::mouseClick(s.cmdBack, Qt::LeftButton);
    settle();
    EXPECT_TRUE(screen_.isNull());
    EXPECT_EQ(visibleMenus(), 1);
    int windows = 0;
    // Every visible top-level window is counted, not only main menus.
    for (QWidget* w : QApplication::topLevelWidgets())
        windows += w->isVisible() ? 1 : 0;
    EXPECT_EQ(windows, 1) << "no window is left behind";
    EXPECT_EQ(session_.rules.AllowKnockOut, 1);
    EXPECT_EQ(session_.rules.AllowPinFall, 0);
}

TEST_F(SelectScreenTest, EnterStartsFromTheListsAndPressesTheFocusedButton) {
    frmSelect& s = open(false, {0, 1});
    show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.data()));
    s.cmdRules->setFocus();
    // Return on a focused button presses it.
    QTest::keyClick(s.cmdRules, Qt::Key_Return);
    QPointer<frmRules> rules = s.findChild<frmRules*>();
    ASSERT_FALSE(rules.isNull()) << "Enter pressed the focused \"Set Match Rules\"";
    // In the dialog Enter on a check box presses its default button, "Close".
    ASSERT_TRUE(QTest::qWaitForWindowActive(rules.data()));
    rules->chkSubmission->setFocus();
    // Return on a check box goes to the dialog's default button.
    QTest::keyClick(rules->chkSubmission, Qt::Key_Return);
    settle();
    EXPECT_TRUE(rules.isNull());

    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.data()));
    s.lstWrestler[0]->setFocus();
    // Return on a list presses the screen's default button, Start Match.
    QTest::keyClick(s.lstWrestler[0], Qt::Key_Return);
    settle();
    EXPECT_EQ(matchLoads_, 1) << "Enter on a list presses the default \"Start Match\"";
}

TEST_F(SelectScreenTest, AScreenReaderReadsWhatTheScreenShows) {
    frmSelect& s = open(true, {0, 1, 2, 3});
    // iface returns the accessible interface for an object, and name reads its Name text.
    const auto iface = [](QObject* o) { return QAccessible::queryAccessibleInterface(o); };
    const auto name = [&](QObject* o) { return iface(o)->text(QAccessible::Name); };

    EXPECT_EQ(iface(&s)->role(), QAccessible::Window);
    EXPECT_EQ(name(&s), "Slamvale: Wrestler Selection");

    // The holders as shown, after every change of title.
    EXPECT_EQ(name(s.lblHolderName[0]), "N/A");
    // Pairs is held, so the holder labels show names and the reader must hear them.
    pickBelt("Pairs");
    EXPECT_EQ(name(s.lblHolderName[0]), holders()[0]);
    EXPECT_EQ(name(s.lblHolderName[1]), holders()[1]);
    EXPECT_NE(holders()[0], "N/A");
    // Duo is vacant, so the label reads "None".
    pickBelt("Duo");
    EXPECT_EQ(name(s.lblHolderName[0]), "None");

    // Every drop-down is named, not just read out by its entry.
    EXPECT_EQ(name(s.cboBelt), "Championship");
    EXPECT_EQ(iface(s.cboBelt)->text(QAccessible::Value), "Duo");
    // Partners are told apart by their team: wrestlers 1 and 3 against 2 and 4.
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(name(s.cboBrand[slot]),
                  QString("Brand of wrestler %1 (team %2)").arg(slot + 1).arg(slot % 2 + 1));
        EXPECT_EQ(iface(s.cboBrand[slot])->text(QAccessible::Value), "All");
    }

    // Pictures say who or what they show.
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(iface(s.imgWrestler[slot])->role(), QAccessible::Graphic);
        EXPECT_EQ(name(s.imgWrestler[slot]), s.wrestlerName(slot)) << slot;
    }
    EXPECT_EQ(name(s.imgAnnouncer[0]), s.announcerName(0));
    EXPECT_EQ(name(s.imgAnnouncer[1]), s.announcerName(1));
    // The title picture is named by the title with " Championship" after it.
    EXPECT_EQ(name(s.imgBelt), "Duo Championship");

    // The rules dialog, once open, is a dialog named by its caption.
    show();
    QPointer<frmRules> rules = openRules(s);
    ASSERT_FALSE(rules.isNull());
    EXPECT_EQ(iface(rules)->role(), QAccessible::Dialog);
    EXPECT_EQ(name(rules), "Slamvale: Match Rules");
    EXPECT_EQ(name(rules->chkKO), "Knock-Out");
    // Deleted directly, leaving the screen to the fixture's destructor.
    delete rules.data();
}

// The labels a screen reader is told name `control`: from the control's side
// (labelled by) and from the labels' side (label for).
QStringList labelledBy(QObject* control) {
    // Asks the control's own interface for its Label relations and keeps each related object's
    // Name.
    QStringList out;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    for (const auto& [other, relation] : iface->relations(QAccessible::Label))
        out << other->text(QAccessible::Name);
    return out;
}
// Walks every QLabel on the screen and collects the names of those whose Labelled relation points
// at the control.
QStringList labelsFor(QWidget* screen, QObject* control) {
    QStringList out;
    for (QLabel* label : screen->findChildren<QLabel*>()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
        for (const auto& [other, relation] : iface->relations(QAccessible::Labelled))
            if (other->object() == control)
                out << iface->text(QAccessible::Name);
    }
    return out;
}

TEST_F(SelectScreenTest, EveryDropDownAndListIsTiedToTheLabelThatNamesIt) {
    frmSelect& s = open(true, {0, 1, 2, 3});
    // Both sides must agree, for the title and for every brand filter.
    EXPECT_EQ(labelledBy(s.cboBelt), QStringList{"Championship"});
    EXPECT_EQ(labelsFor(&s, s.cboBelt), QStringList{"Championship"});
    // Qt's list interface carries no relations of its own: the label's side says it.
    EXPECT_EQ(labelsFor(&s, s.lstAnnouncer[0]), QStringList{"Play-By-Play Commentator"});
    EXPECT_EQ(labelsFor(&s, s.lstAnnouncer[1]), QStringList{"Color Commentator"});
    for (int slot = 0; slot < 4; ++slot) {
        const QStringList brand{
            QString("Brand of wrestler %1 (team %2)").arg(slot + 1).arg(slot % 2 + 1)};
        EXPECT_EQ(labelledBy(s.cboBrand[slot]), brand) << slot;
        EXPECT_EQ(labelsFor(&s, s.cboBrand[slot]), brand) << slot;
    }
}

// A brand chosen with the keyboard is what the reader hears, and the wrestler
// list refilled behind it does not pull the reader away from the filter.
TEST_F(SelectScreenTest, ABrandChosenFromTheKeyboardIsSpokenAndTheListKeepsQuiet) {
    frmSelect& s = open(false, {0, 1});
    show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    s.cboBrand[0]->setFocus();
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(s.cboBrand[0])->textInterface();
    ASSERT_NE(text, nullptr);
    // The combo box's text interface reads what is shown: "All" before the change.
    EXPECT_EQ(text->text(0, text->characterCount()), "All");

    std::vector<std::pair<QAccessible::Event, QObject*>> told;
    // From here until the sink is reset to nullptr, every accessibility event is recorded as its
    // type and object.
    ui::setAccessibilitySink(
        [&](QAccessibleEvent& event) { told.emplace_back(event.type(), event.object()); });
    rng_.roll(0, 1); // the new list's random pick
    // End moves the filter to its last entry, "None", which lists Eli alone.
    QTest::keyClick(s.cboBrand[0], Qt::Key_End);
    QApplication::processEvents();
    ui::setAccessibilitySink(nullptr);

    EXPECT_EQ(s.cboBrand[0]->currentText(), "None") << "the last entry";
    EXPECT_EQ(s.wrestlerName(0), "Eli Marsh") << "the list was refilled and picked in";
    EXPECT_EQ(text->text(0, text->characterCount()), "None");
    bool filterSpoke = false;
    // No focus event may go to any other object, so the refilled list does not pull the reader
    // away; and the filter must send a TextCaretMoved event for its new text.
    for (const auto& [type, object] : told) {
        EXPECT_FALSE(type == QAccessible::Focus && object != s.cboBrand[0])
            << "a focus event went to " << object->objectName().toStdString();
        filterSpoke =
            filterSpoke || (object == s.cboBrand[0] && type == QAccessible::TextCaretMoved);
    }
    EXPECT_TRUE(filterSpoke);
}

TEST_F(SelectScreenTest, AWrestlerPickedThroughAScreenReaderIsTheOneWhoWrestles) {
    frmSelect& s = open(false, {0, 1});
    QAccessibleTableInterface* list =
        QAccessible::queryAccessibleInterface(s.lstWrestler[0])->tableInterface();
    ASSERT_NE(list, nullptr);
    // Dara's row in the whole-roster list, found by her place in kRoster.
    const int row = int(kRoster.indexOf("Dara O'Neil"));
    // selectRow is how a screen reader picks, and the screen must treat it like a click.
    ASSERT_TRUE(list->selectRow(row));
    EXPECT_EQ(s.lstWrestler[0]->selectedText(), "Dara O'Neil");
    EXPECT_EQ(s.wrestlerName(0), "Dara O'Neil");
    EXPECT_EQ(session_.setup.MatchWrestlerId[0], id_["Dara O'Neil"]);
    EXPECT_EQ(s.imgWrestler[0]->key(), "builtin:blank-wrestler");
    // The picture's tooltip names the wrestler it shows.
    EXPECT_EQ(s.imgWrestler[0]->toolTip(), "Dara O'Neil");
}

// ---- What a screen reader hears

// Random picks in a list the keyboard is not on: the pick is told.
TEST_F(SelectScreenTest, RandomTellsTheReaderWhomItPicked) {
    frmSelect& s = open(false, {0, 1});
    show();
    // ReaderLog records what the reader is told for as long as it exists.
    test::ReaderLog log;
    rng_.roll(3, kRosterSize);
    // A mouse click, with the keyboard elsewhere, must announce the pick.
    QTest::mouseClick(s.cmdRandom[1], Qt::LeftButton);
    rng_.roll(3, kRosterSize); // the same one again is told again
    s.cmdRandom[1]->setFocus();
    // Space on the focused Random button, landing on the same wrestler, is announced again.
    QTest::keyClick(s.cmdRandom[1], Qt::Key_Space);
    // Slots are named by their number counting from 1, so slot index 1 is "Wrestler 2".
    EXPECT_EQ(log.news(), (QStringList{"Wrestler 2: Dara O'Neil", "Wrestler 2: Dara O'Neil"}));
    EXPECT_EQ(rng_.remaining(), 0u);
}

// The holders of a title chosen on the keyboard are told; a title put in
// place by the screen itself tells nothing.
TEST_F(SelectScreenTest, ATitleChosenOnTheKeyboardTellsItsHolders) {
    // Each case gives the kind of set-up, the keys typed into the title combo box starting from
    // "None", and what the reader must be told.
    const struct {
        bool tag;
        QList<int> keys;
        QStringList news;
    } cases[] = {
        // None, Open Cup, World
        {false, {Qt::Key_W}, {"World", "Current Holder: Cole Vance"}},
        {false, {Qt::Key_Down}, {"Current Holder: None"}},
        // Duo, None, Pairs
        {true, {Qt::Key_End}, {"Current Holder: Ada Quill and Bram Stoke"}},
        {true, {Qt::Key_Home}, {"Current Holder: None"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.news.join(" / ").toStdString());
        frmSelect& s = open(c.tag, c.tag ? std::initializer_list<int>{0, 1, 2, 3}
                                         : std::initializer_list<int>{0, 1});
        show();
        // The window is activated so the keys reach the combo box.
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        test::ReaderLog log; // listening before the keyboard comes, as a reader does
        // Two picks made by the program, ending on "None", must announce nothing.
        pickBelt(c.tag ? "Duo" : "Open Cup"); // from the program, the keyboard elsewhere
        pickBelt("None");
        QCoreApplication::processEvents();
        EXPECT_TRUE(log.news().isEmpty()) << "nothing is told of a pick the program makes";
        s.cboBelt->setFocus();
        // The keys go into the combo box, as a player would type them.
        for (int key : c.keys)
            QTest::keyClick(s.cboBelt, Qt::Key(key));
        QCoreApplication::processEvents();
        EXPECT_EQ(log.news(), c.news);
        delete screen_.data();
    }
}

// The partners of a tag team stand apart on the screen; their names say
// which team each is in.
TEST_F(SelectScreenTest, EachTagSlotIsNamedWithItsTeam) {
    frmSelect& tag = open(true, {0, 1, 2, 3});
    const QStringList lists = {"Wrestler 1 (team 1)", "Wrestler 2 (team 2)",
                               "Wrestler 3 (team 1)", "Wrestler 4 (team 2)"};
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        // The list is named by its slot number from 1 and its team, slot % 2 + 1.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(tag.lstWrestler[slot])
                      ->text(QAccessible::Name),
                  lists[slot]);
        EXPECT_EQ(tag.cboBrand[slot]->accessibleName(),
                  "Brand of w" + lists[slot].mid(1));
        EXPECT_EQ(tag.cmdRandom[slot]->accessibleName(), "Random w" + lists[slot].mid(1));
    }
    delete screen_.data();
    frmSelect& singles = open(false, {0, 1});
    // Singles names carry no team.
    EXPECT_EQ(singles.lstWrestler[1]->accessibleName(), "Wrestler 2");
    EXPECT_EQ(singles.cboBrand[1]->accessibleName(), "Brand of wrestler 2");
}


// ---- Another program changes the roster while the screen is open

class SelectScreenOutsideChangeTest : public SelectScreenTest {
protected:
    // watchForOutsideChanges lets the session notice roster changes made through other
    // connections.
    SelectScreenOutsideChangeTest() { watchForOutsideChanges(session_); }

    // The roster tool, or a restore, writing through a connection of its own.
    void otherProgramRuns(const std::string& sql) {
        // A connection of its own, closed when other goes out of scope at the end of the call, so
        // each statement runs through a separate connection.
        auto other = store::Database::open(folder_.dataFile(),
                                           std::string(store::kDefaultDatabasePassword));
        other.execute(sql);
    }
    static void comesBackToTheFront() {
        // An ApplicationActivate event is sent to the application, as when the game returns to the
        // front. Three passes of processEvents let the queued work it starts run.
        QEvent comesBack(QEvent::ApplicationActivate);
        QCoreApplication::sendEvent(qApp, &comesBack);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The ID as text, for building SQL.
    std::string idText(const QString& name) { return std::to_string(id_[name]); }
};

// Part of the notice's text; the tests check only that the notice contains it.
const QString kToldWhileOpen = QStringLiteral("changed the roster while Slamvale had it open");

// The roster tool renames, adds and removes rows while the set-up screen
// waits behind it: back in front, every list shows the roster as it is, each
// pick stays on its row (under its new name), and the player is told once.
TEST_F(SelectScreenOutsideChangeTest, ComingBackToTheFrontReadsEveryListAgainAndKeepsThePicks) {
    for (bool tag : {false, true}) {
        SCOPED_TRACE(tag ? "tag" : "singles");
        // Singles rolls 3 and 0 give Dara and Ada; tag rolls 3, 0, 1 and 4 give Dara, Ada, Bram
        // and Eli.
        frmSelect& s = tag ? open(true, {3, 0, 1, 4}) : open(false, {3, 0});
        // The singles round's renames stand in the tag round.
        const QString before = tag ? QStringLiteral(" S") : QString();
        // Night Shift lists Ada Quill and Cole Vance; roll 0 of 2 keeps Ada in slot 1.
        rng_.roll(0, 2);
        ASSERT_TRUE(s.cboBrand[1]->selectName("Night Shift"));
        ASSERT_EQ(s.wrestlerName(1), "Ada Quill" + before);
        pickAnnouncer(0, (tag ? "Hal Brinkley" : "Hal Brink") + before);
        pickAnnouncer(1, "Gus Pell");
        pickBelt(tag ? "Pairs" : "World");
        // Earlier notices are dropped, so only the change notice is counted.
        dialogs_.clear();

        // The tail differs in each round, so the tag round's renames are new changes too.
        const std::string tail = tag ? " T" : " S";
        // In SQL, two apostrophes inside a quoted literal stand for one, so the name reads Dara
        // O'Neil with the tail.
        otherProgramRuns("UPDATE Wrestlers SET WrestlerName = 'Dara O''Neil" + tail +
                         "' WHERE ID = " + idText("Dara O'Neil"));
        otherProgramRuns("UPDATE Wrestlers SET WrestlerName = 'Ada Quill" + tail +
                         "' WHERE ID = " + idText("Ada Quill"));
        otherProgramRuns("UPDATE Announcers SET AnnouncerName = 'Hal Brinkley" + tail +
                         "' WHERE ID = " + std::to_string(announcer_["Hal Brink"]));
        otherProgramRuns("INSERT INTO Brands (BrandName) VALUES ('Harbor" + tail + "')");
        // Eli becomes the first holder of both World and Pairs.
        otherProgramRuns("UPDATE Belts SET Holder1 = " + idText("Eli Marsh") + " WHERE ID IN (" +
                         std::to_string(worldId_) + ", " + std::to_string(pairsId_) + ")");
        comesBackToTheFront();

        // Exactly one notice for all five changes.
        ASSERT_EQ(dialogs_.notices().size(), 1) << dialogs_.notices().join("|").toStdString();
        EXPECT_TRUE(dialogs_.notices().first().contains(kToldWhileOpen));
        const QString dara = QStringLiteral("Dara O'Neil") + QString::fromStdString(tail);
        const QString ada = QStringLiteral("Ada Quill") + QString::fromStdString(tail);
        EXPECT_TRUE(s.cboBrand[0]->names().contains("Harbor" + QString::fromStdString(tail)));
        // The filters keep their choices after the lists are read again.
        EXPECT_EQ(s.cboBrand[0]->selectedText(), "All");
        EXPECT_EQ(s.cboBrand[1]->selectedText(), "Night Shift");
        EXPECT_TRUE(s.lstWrestler[0]->names().contains(dara));
        // Night Shift is read again with Ada's new name, still sorted before Cole Vance.
        EXPECT_EQ(s.lstWrestler[1]->names(), (QStringList{ada, "Cole Vance"}));
        EXPECT_EQ(s.wrestlerName(0), dara);
        EXPECT_EQ(s.wrestlerName(1), ada);
        // The picks stay on their rows: the IDs are unchanged while the names change.
        EXPECT_EQ(session_.setup.MatchWrestlerId[0], id_["Dara O'Neil"]);
        EXPECT_EQ(session_.setup.MatchWrestlerId[1], id_["Ada Quill"]);
        if (tag) {
            EXPECT_EQ(s.wrestlerName(2), "Bram Stoke");
            EXPECT_EQ(s.wrestlerName(3), "Eli Marsh");
        }
        EXPECT_EQ(s.announcerName(0), "Hal Brinkley" + QString::fromStdString(tail));
        EXPECT_EQ(s.announcerName(1), "Gus Pell");
        EXPECT_EQ(session_.setup.MatchAnnouncerId[0], announcer_["Hal Brink"]);
        EXPECT_EQ(s.cboBelt->selectedText(), tag ? "Pairs" : "World");
        EXPECT_EQ(session_.setup.MatchBeltId, tag ? pairsId_ : worldId_);
        EXPECT_EQ(holders().first(), "Eli Marsh") << "the holder as the store has him now";
        EXPECT_EQ(rng_.remaining(), 0u) << "reading again draws nothing";
        delete screen_.data();
    }
}

// A restore gives the IDs on screen to other wrestlers just before Start is
// clicked, with the game never sent to the back: the click reads the lists
// again instead of starting a match from IDs read before; the next click
// starts the match of what is shown.
TEST_F(SelectScreenOutsideChangeTest, StartRightAfterAChangeReadsTheListsAgainInsteadOfStarting) {
    frmSelect& s = open(false, {0, 1});
    // The screen is shown but never sent to the back, so no activation event follows the change.
    show();
    ASSERT_EQ(shownWrestlers(), (QStringList{"Ada Quill", "Bram Stoke"}));
    dialogs_.clear();

    // Ada's row is renamed, so the ID on screen now belongs to the name Nadia Rook.
    otherProgramRuns("UPDATE Wrestlers SET WrestlerName = 'Nadia Rook' WHERE ID = " +
                     idText("Ada Quill"));
    QTest::mouseClick(s.cmdStart, Qt::LeftButton);
    // The click must notice the change by itself; three passes of processEvents let any work it
    // queued run.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    settle();
    EXPECT_EQ(matchLoads_, 0) << "no match from rows read before the change";
    ASSERT_FALSE(screen_.isNull());
    ASSERT_EQ(dialogs_.notices().size(), 1) << dialogs_.notices().join("|").toStdString();
    EXPECT_TRUE(dialogs_.notices().first().contains(kToldWhileOpen));
    EXPECT_EQ(shownWrestlers(), (QStringList{"Nadia Rook", "Bram Stoke"}));

    // A second Start, with the lists as they are now shown, loads the match.
    QTest::mouseClick(s.cmdStart, Qt::LeftButton);
    settle();
    ASSERT_EQ(matchLoads_, 1);
    // The IDs are the same rows as before; only their names changed.
    EXPECT_EQ(loadedSetup_.MatchWrestlerId[0], id_["Ada Quill"]);
    EXPECT_EQ(loadedSetup_.MatchWrestlerId[1], id_["Bram Stoke"]);
    // Still only the one notice: the second click raised none.
    EXPECT_EQ(dialogs_.notices().size(), 1);
}

} // namespace
} // namespace slamvale
