// What a screen reader hears of the editors: every control by a name of its
// own, and every text box whole.

#include "EditorFixture.h"
#include "ReaderLog.h"
#include "screens/editors/frmAnnouncerEdit.h"
#include "screens/editors/frmBeltEdit.h"
#include "screens/editors/frmEntryEdit.h"
#include "screens/editors/frmWrestlerEdit.h"
#include "ui/Accessibility.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTableView>

#include <functional>
#include <map>

namespace slamvale::test {
namespace {

using editors::frmAnnouncerEdit;
using editors::frmBeltEdit;
using editors::frmEntryEdit;
using editors::frmWrestlerEdit;

// The name a reader speaks for a control: the label a labelled-by link
// points to wins over the control's own name.
QString heardName(QWidget* control) {
    // A widget with no accessibility interface is heard as nothing, which the named-apart check
    // then reports as a control with no name.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    if (!iface)
        return {};
    QStringList labels;
    // Each Label relation pairs this control with a widget that labels it; with more than one
    // label their names are joined by a space, in the order the relations come.
    for (const auto& [label, relation] : iface->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    return labels.isEmpty() ? iface->text(QAccessible::Name) : labels.join(' ');
}

class ReaderNamesTest : public EditorTest {
protected:
    // Accessibility is installed before any editor is built. The data gives every list something
    // to show: two wrestlers, a singles and a tag team belt, two history rows for the tag team
    // belt and one announcer.
    ReaderNamesTest() {
        ui::installAccessibility();
        const auto ada = addWrestler(wrestler("Cassius Merriweather"));
        addWrestler(wrestler("Bram Stoke"));
        store::insertBelt(db(), {0, "Harbour Cup", store::kSinglesBelt, ada, 0, ""});
        const auto crowns =
            store::insertBelt(db(), {0, "Twin Crowns", store::kTagTeamBelt, ada, 0, ""});
        // These two history rows of Twin Crowns are the two rows the belt test expects once that
        // belt is picked.
        store::insertTitleHistory(db(), {0, crowns, "Cassius Merriweather", "2023-05-01"});
        store::insertTitleHistory(db(), {0, crowns, "Bram Stoke", "2022-05-01"});
        store::AnnouncerRow announcer;
        announcer.AnnouncerName = "Gus Pell";
        store::insertAnnouncer(db(), announcer);
    }

    // Every control the keyboard reaches in `window`, by the name it is heard by.
    static std::multimap<QString, QString> controls(QWidget* window) {
        // Keyed by heard name, so every control is kept even when names repeat, and repeats sit
        // side by side for the check below.
        std::multimap<QString, QString> out;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Skips hidden controls, controls Tab never lands on, controls that pass focus to a
            // proxy (the proxy is a candidate of its own), and widgets belonging to another
            // top-level window.
            if (!w->isVisibleTo(window) || !(w->focusPolicy() & Qt::TabFocus) ||
                w->focusProxy() || w->window() != window)
                continue;
            out.emplace(heardName(w), w->objectName());
        }
        return out;
    }

    static void expectEveryControlNamedApart(QWidget* window) {
        const auto heard = controls(window);
        // More than three controls must be found, so a scan that finds nothing cannot pass for
        // lack of names to compare.
        ASSERT_GT(heard.size(), 3u);
        // upper_bound jumps past every entry with the same name, so each distinct name is checked
        // once; if txtA and txtB are both heard as "Name", one failure lists "txtA, txtB".
        for (auto it = heard.begin(); it != heard.end(); it = heard.upper_bound(it->first)) {
            // An empty key means the control has no label and no name of its own.
            EXPECT_FALSE(it->first.isEmpty()) << it->second.toStdString() << " has no name";
            if (heard.count(it->first) > 1) {
                QStringList who;
                const auto [from, to] = heard.equal_range(it->first);
                for (auto same = from; same != to; ++same)
                    who << same->second;
                ADD_FAILURE() << who.join(", ").toStdString() << " are all heard as \""
                              << it->first.toStdString() << "\"";
            }
        }
    }

    static void expectEveryBoxReadWhole(QWidget* window) {
        const auto boxes = window->findChildren<QLineEdit*>();
        ASSERT_FALSE(boxes.isEmpty());
        for (QLineEdit* box : boxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            QAccessibleTextInterface* text =
                QAccessible::queryAccessibleInterface(box)->textInterface();
            ASSERT_NE(text, nullptr);
            // The whole text read through the interface must match the box's own text.
            EXPECT_EQ(text->text(0, text->characterCount()), box->text());
            int start = -1;
            int end = -1;
            // Asks for the attribute run around the last character; std::max keeps the offset at 0
            // for an empty box. A run from 0 to the text's length means the text is one run with
            // nothing cut off at the end; for an empty box both ends must be 0.
            text->attributes(std::max(0, text->characterCount() - 1), &start, &end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, box->text().size()) << "the last character would not be heard";
        }
    }
};

TEST_F(ReaderNamesTest, EveryEditorNamesEachControlApartAndReadsEveryBoxWhole) {
    // Each editor comes from a factory, so it is built only when its turn comes, after the
    // previous one was deleted. Three need Form_Load to fill their fields; the entry editor is
    // given its caption, a wrestler name and a date at construction instead.
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> editors = {
        {"wrestlers",
         [this] {
             auto* e = new frmWrestlerEdit(session_);
             e->Form_Load();
             return e;
         }},
        {"belts",
         [this] {
             auto* e = new frmBeltEdit(session_);
             e->Form_Load();
             return e;
         }},
        {"announcers",
         [this] {
             auto* e = new frmAnnouncerEdit(session_);
             e->Form_Load();
             return e;
         }},
        {"entry",
         [this] {
             return new frmEntryEdit(session_, frmEntryEdit::kEditCaption,
                                     "Cassius Merriweather", "5/1/2023");
         }},
    };
    for (const auto& [which, make] : editors) {
        SCOPED_TRACE(which);
        QPointer<QWidget> window = make();
        activate(window);
        expectEveryControlNamedApart(window);
        expectEveryBoxReadWhole(window);
        delete window.data();
    }
}

TEST_F(ReaderNamesTest, MoveSlotsAndHoldersAreHeardByTheirOwnNames) {
    auto* wrestlers = new frmWrestlerEdit(session_);
    wrestlers->Form_Load();
    activate(wrestlers);
    // Slots 0 to 4 are heard as "Move 1" to "Move 5", one above the index; the name, damage and BD
    // boxes of a slot share that prefix and differ by the word after it.
    for (int slot = 0; slot < 5; ++slot) {
        const QString move = QStringLiteral("Move %1").arg(slot + 1);
        EXPECT_EQ(heardName(wrestlers->txtMoveName[slot]), move + " name");
        EXPECT_EQ(heardName(wrestlers->txtDamage[slot]), move + " damage");
        EXPECT_EQ(heardName(wrestlers->txtBD[slot]), move + " BD");
    }
    EXPECT_EQ(heardName(wrestlers->txtName), "Wrestler Name");
    delete wrestlers;

    auto* belts = new frmBeltEdit(session_);
    belts->Form_Load();
    activate(belts);
    EXPECT_EQ(heardName(belts->cboHolder[0]), "Title Holder 1");
    EXPECT_EQ(heardName(belts->cboHolder[1]), "Title Holder 2");
    delete belts;
}

// Down in the list of belts fills the history beside it; the reader stays on
// the list and hears the belt, not a row of the history.
TEST_F(ReaderNamesTest, PickingABeltDoesNotSpeakTheHistory) {
    auto* editor = new frmBeltEdit(session_);
    editor->Form_Load();
    activate(editor);
    // Focus goes to the list before the log starts, so the log holds only what the arrow keys
    // cause.
    editor->lstNames->setFocus();
    ASSERT_TRUE(editor->lstNames->hasFocus());
    ReaderLog log;
    const int before = editor->lstNames->currentRow();
    // From row 0, Down lands on Twin Crowns; from any other row Up lands on Harbour Cup and the
    // extra Down below moves on to Twin Crowns. Either way the belt with two history rows ends up
    // shown.
    QTest::keyClick(editor->lstNames, before == 0 ? Qt::Key_Down : Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_EQ(editor->txtName->text(), before == 0 ? "Twin Crowns" : "Harbour Cup");
    if (editor->txtName->text() == "Harbour Cup")
        QTest::keyClick(editor->lstNames, Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(editor->flxHistory->model()->rowCount(), 2);
    // The history may get no focus events while it refills; the last focus event on the list must
    // point at the child named Twin Crowns.
    EXPECT_TRUE(log.of(editor->flxHistory, QAccessible::Focus).empty());
    const auto heard = log.of(editor->lstNames, QAccessible::Focus);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(editor->lstNames)
                  ->child(heard.back().child)
                  ->text(QAccessible::Name),
              "Twin Crowns");
    delete editor;
}

} // namespace
} // namespace slamvale::test
