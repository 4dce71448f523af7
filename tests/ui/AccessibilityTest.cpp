/*
 * Tests how the game's controls appear to screen readers through Qt's accessibility layer. The
 * fixture installs the game's accessibility rules before any widget is built. Each test then
 * builds widgets, asks for their interfaces through reader and nameOf, and drives them with QTest
 * key clicks. Events sent to the bridge are captured either by ToldRecorder, which hooks
 * setAccessibilitySink, or by test::ReaderLog. Tests that press keys first show the window and
 * wait until it is active, since focus and key events need an active window.
 */
#include "ui/Accessibility.h"

#include "ui/NumericBox.h"
#include "ui/Pictures.h"
#include "ui/ReaderGrid.h"
#include "ui/Screen.h"
#include "ui/SortedLists.h"
#include "ui/TextLimit.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <QLineEdit>
#include <QStandardItemModel>

#include "QtPrinters.h"
#include "ReaderLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace slamvale::ui {
namespace {

// Qt makes a control's interface as the control is built, so the game's
// rules go in first, as every Screen's constructor does.
class Accessibility : public ::testing::Test {
protected:
    // gtest builds the fixture before each test body, so every widget the test creates gets the
    // game's interfaces.
    Accessibility() { installAccessibility(); }
};

// What the game tells the screen reader's bridge, event by event.
struct Told {
    QAccessible::Event type;
    QObject* object;
    // The child index the event names. For focus on a list or grid, this is the entry or cell
    // index that is passed back to child() to read its name.
    int child;
    QString removed;  // text events: the text that went
    QString inserted; // and the text that came
    // Stays -1 for events that are not caret moves.
    int caret = -1;   // caret events: where the caret is now
};

// While it lives, records every event the game sends to the bridge. It is not copyable because the
// sink captures this, so a copy would leave the sink writing into the original.
class ToldRecorder {
public:
    ToldRecorder() {
        setAccessibilitySink([this](QAccessibleEvent& event) {
            // Copies the fields it needs out of the event instead of keeping the event itself.
            Told told{event.type(), event.object(), event.child(), {}, {}};
            if (event.type() == QAccessible::TextUpdated) {
                // The type checked just above tells which event subclass this is, so the downcast
                // matches it.
                const auto& update = static_cast<QAccessibleTextUpdateEvent&>(event);
                told.removed = update.textRemoved();
                told.inserted = update.textInserted();
            } else if (event.type() == QAccessible::TextCaretMoved) {
                told.caret = static_cast<QAccessibleTextCursorEvent&>(event).cursorPosition();
            }
            events.push_back(told);
        });
    }
    // Clears the sink, so events from later code do not reach a destroyed recorder.
    ~ToldRecorder() { setAccessibilitySink(nullptr); }
    ToldRecorder(const ToldRecorder&) = delete;
    ToldRecorder& operator=(const ToldRecorder&) = delete;

    // Keeps the events in the order they were sent, filtered by object and event type.
    std::vector<Told> of(QObject* object, QAccessible::Event type) const {
        std::vector<Told> out;
        for (const Told& told : events)
            if (told.object == object && told.type == type)
                out.push_back(told);
        return out;
    }

    std::vector<Told> events;
};

QAccessibleInterface* reader(QObject* object) {
    // Returns null when Qt has no interface for the object.
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject* object) {
    QAccessibleInterface* iface = reader(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
}

TEST_F(Accessibility, ScreensAreWindowsAndSubordinatesDialogsNamedByTheirCaption) {
    Screen parent("Slamvale: Wrestler Selection", 11910, 8520);
    // The parent lives on the stack, so it must not delete itself when closed.
    parent.setAttribute(Qt::WA_DeleteOnClose, false);
    parent.show();
    ASSERT_NE(reader(&parent), nullptr);
    EXPECT_EQ(reader(&parent)->role(), QAccessible::Window);
    EXPECT_EQ(nameOf(&parent), "Slamvale: Wrestler Selection");

    // QPointer goes null if the screen is destroyed first, which keeps the delete at the end
    // harmless.
    QPointer<Screen> child = new Screen("Slamvale: Match Rules", 5130, 1830, false);
    EXPECT_EQ(reader(child)->role(), QAccessible::Window) << "on its own, a window";
    // Opening the screen under a parent is what turns its role from Window into Dialog.
    openSubordinate(&parent, child);
    EXPECT_EQ(reader(child)->role(), QAccessible::Dialog);
    EXPECT_EQ(nameOf(child), "Slamvale: Match Rules");
    // Deleting a QPointer that has gone null deletes nothing.
    delete child.data();
}

// A label's name follows its current text, even after a name was given once. Rich text is read as
// plain words, and the given name shows again only when the text is cleared.
TEST_F(Accessibility, ALabelIsNamedByWhatItShowsNow) {
    QWidget window;
    auto* named = new QLabel("N/A", &window);
    named->setAccessibleName("N/A"); // a name given once, when the label was built
    auto* plain = new QLabel("N/A", &window);
    named->setText("Cole Vance");
    plain->setText("Ada Quill");
    EXPECT_EQ(nameOf(named), "Cole Vance");
    EXPECT_EQ(nameOf(plain), "Ada Quill");
    EXPECT_EQ(reader(named)->role(), QAccessible::StaticText);
    named->setText("<b>Bram</b> Stoke");
    EXPECT_EQ(nameOf(named), "Bram Stoke");
    named->clear();
    EXPECT_EQ(nameOf(named), "N/A") << "with no text its given name is all there is";
}

// Checks where a drop-down's name comes from: a name given on purpose or the buddy label, and
// failing both the current entry. The value always reads the current entry.
TEST_F(Accessibility, ADropDownIsNamedByItsNameOrItsLabelAndReadsItsEntry) {
    QWidget window;
    auto* label = new QLabel("Championship", &window);
    auto* belts = new SortedComboBox(&window);
    label->setBuddy(belts);
    auto* brand = new SortedComboBox(&window);
    brand->setAccessibleName("Brand of wrestler 1");
    auto* loose = new SortedComboBox(&window);
    for (SortedComboBox* box : {belts, brand, loose}) {
        box->addName("All");
        box->addName("None");
        box->setCurrentIndex(0);
    }

    EXPECT_EQ(nameOf(belts), "Championship");
    EXPECT_EQ(nameOf(brand), "Brand of wrestler 1");
    EXPECT_EQ(nameOf(loose), "All") << "nothing else to go by";
    QAccessibleInterface* iface = reader(belts);
    EXPECT_EQ(iface->role(), QAccessible::ComboBox);
    EXPECT_EQ(iface->text(QAccessible::Value), "All");
    belts->setCurrentIndex(1);
    EXPECT_EQ(iface->text(QAccessible::Value), "None");
    EXPECT_EQ(nameOf(belts), "Championship");

    // The reader also learns which label names it.
    bool labelled = false;
    // relations yields pairs of the other interface and the relation, and any pair that points
    // back to the buddy label counts.
    for (const auto& [other, relation] : iface->relations(QAccessible::Label))
        labelled = labelled || (other->object() == label && relation == QAccessible::Label);
    EXPECT_TRUE(labelled);
    // The one child is the pop-up list view.
    ASSERT_EQ(iface->childCount(), 1) << "its list of entries";
    EXPECT_EQ(iface->child(0)->object(), belts->view());
}

// Qt 6.4's bridge passes a drop-down's text on, not a value: the entry shown
// must be the text, and each change of entry a change of that text with the
// caret moved (what makes Orca speak it after an arrow key).
TEST_F(Accessibility, EveryDropDownSaysItsEntryAsTextAndTellsEveryChange) {
    // Runs the same key walk on a sorted drop-down named by its label, on one named on purpose,
    // and on a plain QComboBox.
    struct Case {
        const char* kind;
        std::function<QComboBox*(QWidget*)> make;
        const char* name;
    };
    const QStringList entries = {"Red Belt", "All", "Gold Belt", "Blue Belt"};
    // The sorted boxes get their entries out of order. The walk below assumes they end up in the
    // order All, Blue Belt, Gold Belt, Red Belt.
    const std::vector<Case> cases = {
        {"sorted, named by its label",
         [&](QWidget* window) {
             auto* label = new QLabel("Championship", window);
             auto* box = new SortedComboBox(window);
             label->setBuddy(box);
             for (const QString& entry : entries)
                 box->addName(entry);
             return box;
         },
         "Championship"},
        {"sorted, named on purpose",
         [&](QWidget* window) {
             auto* box = new SortedComboBox(window);
             box->setAccessibleName("Brand of wrestler 1");
             for (const QString& entry : entries)
                 box->addName(entry);
             return box;
         },
         "Brand of wrestler 1"},
        {"plain",
         [](QWidget* window) {
             auto* label = new QLabel("Type", window);
             auto* box = new QComboBox(window);
             label->setBuddy(box);
             // The plain box gets its entries already in that order, so one walk fits all three
             // cases.
             box->addItems({"All", "Blue Belt", "Gold Belt", "Red Belt"});
             return box;
         },
         "Type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QPushButton("Before", &window);
        layout->addWidget(before);
        QComboBox* box = c.make(&window);
        layout->addWidget(box);
        // Index 0 is "All" in every case once the entries are in order.
        box->setCurrentIndex(0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        QAccessibleInterface* iface = reader(box);
        ASSERT_NE(iface, nullptr);
        QAccessibleTextInterface* text = iface->textInterface();
        ASSERT_NE(text, nullptr) << "Orca reads the entry through a text";
        EXPECT_EQ(iface->text(QAccessible::Name), c.name) << "the label stays its name";
        EXPECT_EQ(text->text(0, text->characterCount()), "All");
        EXPECT_EQ(iface->text(QAccessible::Value), "All");

        // Created after setup and focus, so only events from the key presses are counted.
        ToldRecorder told;
        box->setFocus();
        int caret = text->cursorPosition();
        // Down through entries of different and of equal lengths, then back up.
        const QStringList walk = {"Blue Belt", "Gold Belt", "Red Belt", "Gold Belt"};
        QString shown = "All";
        for (int step = 0; step < walk.size(); ++step) {
            SCOPED_TRACE(walk[step].toStdString());
            // Clears the events before each key, so each step must produce exactly one text update
            // and one caret move of its own.
            told.events.clear();
            QTest::keyClick(box, step < 3 ? Qt::Key_Down : Qt::Key_Up);
            EXPECT_EQ(text->text(0, text->characterCount()), walk[step]);
            EXPECT_EQ(iface->text(QAccessible::Name), c.name);
            const auto updates = told.of(box, QAccessible::TextUpdated);
            ASSERT_EQ(updates.size(), 1u);
            EXPECT_EQ(updates[0].removed, shown);
            EXPECT_EQ(updates[0].inserted, walk[step]);
            const auto moves = told.of(box, QAccessible::TextCaretMoved);
            ASSERT_EQ(moves.size(), 1u);
            // Compared with the caret after the previous step, so a step between entries of equal
            // length must still move it.
            EXPECT_NE(moves[0].caret, caret) << "a caret that stays put is not spoken";
            EXPECT_EQ(moves[0].caret, text->cursorPosition());
            EXPECT_GE(moves[0].caret, 0);
            EXPECT_LE(moves[0].caret, text->characterCount());
            caret = moves[0].caret;
            shown = walk[step];
        }
    }
}

// A list tells the reader which entry the keyboard is on when the keyboard
// comes in and as it moves there, and keeps quiet about changes made while
// the keyboard is on another control.
TEST_F(Accessibility, AListTellsItsCurrentEntryOnlyWhereTheKeyboardIs) {
    // Checks that focus events for a list's entries come only while the keyboard is on that list.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* filter = new SortedComboBox(&window);
    filter->addName("All");
    filter->addName("Night Shift");
    filter->setCurrentIndex(0);
    layout->addWidget(filter);
    auto* list = new SortedListWidget(&window);
    for (const char* name : {"Ada Quill", "Bram Stoke", "Cole Vance", "Dara O'Neil"})
        list->addName(name);
    list->setCurrentRow(1);
    layout->addWidget(list);
    // As the set-up screen does: a new filter refills the list and picks in it.
    QObject::connect(filter, &QComboBox::currentIndexChanged, list, [list](int) {
        list->clear();
        for (const char* name : {"Ada Quill", "Cole Vance"})
            list->addName(name);
        list->setCurrentRow(1);
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    filter->setFocus();
    ASSERT_TRUE(filter->hasFocus());

    ToldRecorder told;
    QTest::keyClick(filter, Qt::Key_Down);
    // This pick from code comes after the refill, so the list's current entry is the first of the
    // two names when Tab later lands there.
    list->setCurrentRow(0); // a pick from code, the keyboard still on the filter
    // Lets queued accessibility events arrive before the check.
    QApplication::processEvents();
    ASSERT_EQ(filter->currentText(), "Night Shift");
    EXPECT_TRUE(told.of(list, QAccessible::Focus).empty())
        << "the list is not where the keyboard is";

    // Tab moves the keyboard from the filter to the list, the next control in the layout.
    QTest::keyClick(filter, Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    QApplication::processEvents();
    auto focus = told.of(list, QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u) << "the entry the keyboard lands on";
    // Child 0 is the entry picked from code at the line above, which is the first name.
    EXPECT_EQ(focus[0].child, 0);
    EXPECT_EQ(reader(list)->child(focus[0].child)->text(QAccessible::Name), "Ada Quill");

    told.events.clear();
    // Down moves to the second of the two refilled names.
    QTest::keyClick(list, Qt::Key_Down);
    QApplication::processEvents();
    focus = told.of(list, QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(reader(list)->child(focus[0].child)->text(QAccessible::Name), "Cole Vance");
}

// A picture reads as a graphic with an empty name until it gets a tooltip. Each new tooltip
// renames it, and an accessible name set on purpose overrides the tooltip.
TEST_F(Accessibility, APictureIsAGraphicNamedByItsToolTip) {
    QWidget window;
    auto* picture = new PictureBox(&window);
    EXPECT_EQ(reader(picture)->role(), QAccessible::Graphic);
    EXPECT_EQ(nameOf(picture), "");
    picture->setToolTip("Ada Quill");
    EXPECT_EQ(nameOf(picture), "Ada Quill");
    picture->setToolTip("Bram Stoke has control.");
    EXPECT_EQ(nameOf(picture), "Bram Stoke has control.");
    picture->setAccessibleName("Banner");
    EXPECT_EQ(nameOf(picture), "Banner") << "a name given on purpose wins";
}

// Selecting a row through the table interface must move the list's current row and emit
// currentRowChanged once, as a click would.
TEST_F(Accessibility, PickingAListEntryThroughTheReaderMakesItTheCurrentOne) {
    QWidget window;
    auto* list = new SortedListWidget(&window);
    for (const char* name : {"Ada Quill", "Bram Stoke", "Cole Vance"})
        list->addName(name);
    list->setCurrentRow(0);
    QSignalSpy picks(list, &QListWidget::currentRowChanged);

    QAccessibleInterface* iface = reader(list);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->tableInterface(), nullptr);
    EXPECT_TRUE(iface->tableInterface()->selectRow(2));
    EXPECT_EQ(list->selectedText(), "Cole Vance");
    EXPECT_EQ(list->currentRow(), 2);
    ASSERT_EQ(picks.size(), 1) << "the pick is reported like a click";
    EXPECT_EQ(picks[0][0].toInt(), 2);
}

// A text box reads its whole text: one run of attributes from the first
// character to the last, wherever a reader asks (Orca ends what it speaks
// where the runs end).
TEST_F(Accessibility, ATextBoxReadsItsWholeTextAsOneRun) {
    // Each case types into a fresh box and expects the reader to hear the text in heard, with the
    // caret at its end.
    struct Case {
        const char* kind;
        std::function<QLineEdit*(QWidget*)> make;
        QString typed;
        QString heard;
    };
    const std::vector<Case> cases = {
        {"a name", [](QWidget* w) { return new QLineEdit(w); }, "Cassius Merriweather",
         "Cassius Merriweather"},
        {"a limited name",
         [](QWidget* w) {
             auto* box = new QLineEdit(w);
             // The limit of 28 is well above the typed length, so typing is unaffected and the
             // case shows that the limit alone does not change what is read.
             limitTyping(box, 28);
             return box;
         },
         "Ada", "Ada"},
        {"two digits", [](QWidget* w) { return new NumericBox(w); }, "44", "44"},
        {"one digit", [](QWidget* w) { return new NumericBox(w); }, "7", "7"},
        {"a password",
         [](QWidget* w) {
             auto* box = new QLineEdit(w);
             box->setEchoMode(QLineEdit::Password);
             return box;
         },
         "abc", "***"},
        {"empty", [](QWidget* w) { return new QLineEdit(w); }, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QLineEdit* box = c.make(&window);
        layout->addWidget(box);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        // Ctrl+A selects whatever the box held, so the typed text replaces it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier); // over what the box held
        QTest::keyClicks(box, c.typed);

        QAccessibleInterface* iface = reader(box);
        ASSERT_NE(iface, nullptr);
        QAccessibleTextInterface* text = iface->textInterface();
        ASSERT_NE(text, nullptr);
        ASSERT_NE(iface->editableTextInterface(), nullptr);
        EXPECT_EQ(iface->role(), QAccessible::EditableText);
        EXPECT_TRUE(iface->state().editable);
        EXPECT_EQ(text->characterCount(), c.heard.size());
        EXPECT_EQ(text->text(0, text->characterCount()), c.heard);
        EXPECT_EQ(text->cursorPosition(), c.heard.size());
        // Walks every offset up to and including the one past the last character. Each must report
        // the single run from 0 to the text length; for the empty box that run is 0 to 0.
        for (int offset = 0; offset <= text->characterCount(); ++offset) {
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            EXPECT_EQ(start, 0) << "offset " << offset;
            EXPECT_EQ(end, c.heard.size()) << "offset " << offset;
        }
        if (box->echoMode() == QLineEdit::Normal) {
            EXPECT_EQ(iface->text(QAccessible::Value), c.typed);
        }
    }
}

// What a reader writes into a box goes through the same checks as typing.
TEST_F(Accessibility, EditingThroughTheReaderKeepsTheTypingLimit) {
    QWidget window;
    auto* box = new QLineEdit(&window);
    // A limit of 5 characters, so later inserts that go past it are cut.
    limitTyping(box, 5);
    box->setText("Ada");
    QAccessibleEditableTextInterface* edit = reader(box)->editableTextInterface();
    ASSERT_NE(edit, nullptr);
    // Inserting three characters at 3 would give six, and the result keeps the first five.
    edit->insertText(3, "m Q");
    EXPECT_EQ(box->text(), "Adam ");
    // The box is already full, so this insert leaves it unchanged.
    edit->insertText(0, "Lady ");
    EXPECT_EQ(box->text(), "Adam ") << "past the limit, as typed: dropped at the caret";
    edit->replaceText(0, 5, "Bo");
    EXPECT_EQ(box->text(), "Bo");
    // Deletes the range from 0 to 1, which removes the first character.
    edit->deleteText(0, 1);
    EXPECT_EQ(box->text(), "o");
    // Once the box is read-only, edits through the interface change nothing.
    box->setReadOnly(true);
    edit->insertText(0, "N");
    EXPECT_EQ(box->text(), "o") << "a read-only box is not written";
}

// A control named on purpose is not also labelled by a caption that says
// something else: several boxes share the caption "Move Name", and a reader
// that followed the link would call them all that.
TEST_F(Accessibility, AControlNamedApartIsNotLabelledByASharedCaption) {
    // Runs the same check on a text box, a number box and a drop-down.
    struct Case {
        const char* kind;
        std::function<QWidget*(QWidget*)> make;
    };
    const std::vector<Case> cases = {
        {"text box", [](QWidget* w) { return new QLineEdit(w); }},
        {"number box", [](QWidget* w) { return new NumericBox(w); }},
        {"drop-down", [](QWidget* w) { return new SortedComboBox(w); }},
    };
    // Names of the controls that the reader reports as labelling the given control.
    const auto labelsOf = [](QObject* control) {
        QStringList out;
        for (const auto& [other, relation] : reader(control)->relations(QAccessible::Label))
            out << other->text(QAccessible::Name);
        return out;
    };
    // Objects that the reader reports a caption as labelling, seen from the caption's side.
    const auto labelled = [](QObject* label) {
        QList<QObject*> out;
        for (const auto& [other, relation] : reader(label)->relations(QAccessible::Labelled))
            out << other->object();
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget window;
        std::vector<QWidget*> controls;
        std::vector<QLabel*> captions;
        // Three caption and control pairs, each caption reading "Move Name" and each the buddy of
        // its own control.
        for (int slot = 0; slot < 3; ++slot) {
            auto* caption = new QLabel("Move Name", &window);
            QWidget* control = c.make(&window);
            caption->setBuddy(control);
            captions.push_back(caption);
            controls.push_back(control);
        }
        controls[0]->setAccessibleName("Move 1 name");
        controls[1]->setAccessibleName("Move Name"); // the caption's own words
        // controls[2] has no name of its own

        EXPECT_EQ(nameOf(controls[0]), "Move 1 name");
        EXPECT_TRUE(labelsOf(controls[0]).isEmpty());
        EXPECT_TRUE(labelled(captions[0]).isEmpty());
        for (int slot : {1, 2}) {
            // A control named with the caption's own words, or not named at all, keeps its link to
            // its caption in both directions. The control in slot 0 has a different name and loses
            // the link both ways.
            EXPECT_EQ(labelsOf(controls[size_t(slot)]), QStringList{"Move Name"}) << slot;
            EXPECT_EQ(labelled(captions[size_t(slot)]), QList<QObject*>{controls[size_t(slot)]})
                << slot;
        }
    }
}

// A letter typed on a closed drop-down picks an entry: the reader hears the
// entry and its focus stays on the drop-down, so the arrow keys go on being
// heard. Home and End are heard as the whole entry, and the pop-up says its
// highlighted entry when it opens.
TEST_F(Accessibility, ADropDownKeepsTheReaderOnItselfAndSaysEveryEntry) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel("Championship", &window);
    auto* box = new SortedComboBox(&window);
    label->setBuddy(box);
    for (const char* entry : {"Red Belt", "All", "Gold Belt", "Blue Belt"})
        box->addName(entry);
    box->setCurrentIndex(0);
    layout->addWidget(label);
    layout->addWidget(box);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QAccessibleTextInterface* text = reader(box)->textInterface();
    ASSERT_NE(text, nullptr);
    // Asks for the text at the caret with a character boundary. The test expects the whole entry
    // back, not a single character.
    const auto spokenAtCaret = [&] {
        int start = -1;
        int end = -1;
        return text->textAtOffset(text->cursorPosition(), QAccessible::CharBoundary, &start,
                                  &end);
    };

    // From here the log gathers what the reader is told. news() is the list of texts announced as
    // news.
    test::ReaderLog log;
    // Typing G on the closed drop-down picks the first entry that starts with G.
    QTest::keyClick(box, Qt::Key_G);
    QApplication::processEvents();
    ASSERT_EQ(box->currentText(), "Gold Belt");
    EXPECT_TRUE(log.of(box->view(), QAccessible::Focus).empty())
        << "the hidden pop-up list must not take the reader's focus";
    EXPECT_EQ(log.news(), QStringList{"Gold Belt"});

    log.clear();
    // Down from Gold Belt reaches Red Belt, the last entry. It is told only as a caret move, with
    // no news.
    QTest::keyClick(box, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(box->currentText(), "Red Belt");
    EXPECT_TRUE(log.of(box->view(), QAccessible::Focus).empty());
    EXPECT_EQ(log.of(box, QAccessible::TextCaretMoved).size(), 1u);
    EXPECT_TRUE(log.news().isEmpty()) << "an arrow key is heard through the caret";

    // Home goes to the first entry and End to the last, each read whole at the caret.
    for (const auto& [key, entry] : {std::pair{Qt::Key_Home, "All"}, {Qt::Key_End, "Red Belt"}}) {
        SCOPED_TRACE(entry);
        QTest::keyClick(box, key);
        EXPECT_EQ(box->currentText(), entry);
        EXPECT_EQ(spokenAtCaret(), entry) << "Orca speaks the text at the caret after Home/End";
    }

    log.clear();
    box->showPopup();
    // Waits until the pop-up's window is exposed before the focus events are read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box->view()->window()));
    QApplication::processEvents();
    const auto focus = log.of(box->view(), QAccessible::Focus);
    ASSERT_FALSE(focus.empty()) << "the highlighted entry is told as the pop-up opens";
    // The last focus event names the entry highlighted as the pop-up opens, which is the current
    // one.
    EXPECT_EQ(reader(box->view())->child(focus.back().child)->text(QAccessible::Name),
              "Red Belt");
    // Escape closes the pop-up before the window goes out of scope.
    QTest::keyClick(box->view(), Qt::Key_Escape);
}

// A grid tells the reader the cell the keyboard is on, and nothing while the
// keyboard is elsewhere.
TEST_F(Accessibility, AGridTellsItsCellOnlyWhereTheKeyboardIs) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new SortedListWidget(&window);
    for (const char* name : {"Gold Belt", "Red Belt"})
        list->addName(name);
    // Three rows of a name and a number, so each cell is read by the name in column 0.
    QStandardItemModel model(3, 2);
    const QStringList names = {"Ada Quill", "Bram Stoke", "Cole Vance"};
    for (int row = 0; row < 3; ++row) {
        model.setItem(row, 0, new QStandardItem(names[row]));
        model.setItem(row, 1, new QStandardItem(QString::number(row + 1)));
    }
    auto* grid = new ReaderGrid(&window);
    grid->setModel(&model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without Tab navigation inside the grid, Tab moves the keyboard between controls as the test
    // needs.
    grid->setTabKeyNavigation(false);
    layout->addWidget(list);
    layout->addWidget(grid);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The list's row is set before the link below exists, so setting it moves nothing in the grid.
    list->setCurrentRow(0);
    list->setFocus();
    const auto cellName = [&](int child) {
        QAccessibleInterface* cell = reader(grid)->child(child);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("<none>");
    };

    test::ReaderLog log;
    // As the belt editor does when a belt is picked in its list.
    QObject::connect(list, &QListWidget::currentRowChanged, grid,
                     [&](int row) { grid->setCurrentIndex(model.index(row + 1, 0)); });
    QTest::keyClick(list, Qt::Key_Down);
    QApplication::processEvents();
    // The grid moved, but it tells nothing because the keyboard is still on the list.
    ASSERT_EQ(grid->currentIndex().row(), 2);
    EXPECT_TRUE(log.of(grid, QAccessible::Focus).empty()) << "the keyboard is on the list";
    ASSERT_FALSE(log.of(list, QAccessible::Focus).empty());

    log.clear();
    // Tab enters the grid on its current cell, set above through the list.
    QTest::keyClick(list, Qt::Key_Tab);
    ASSERT_TRUE(grid->hasFocus());
    QApplication::processEvents();
    auto focus = log.of(grid, QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u) << "the cell the keyboard lands on, once";
    EXPECT_EQ(cellName(focus[0].child), "Cole Vance");

    log.clear();
    // Up from row 2 goes to row 1, the second name.
    QTest::keyClick(grid, Qt::Key_Up);
    QApplication::processEvents();
    focus = log.of(grid, QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(cellName(focus[0].child), "Bram Stoke");
}

// With no current cell, the keyboard comes in on the first row, chosen: the
// first Down then goes to the second row, after the first was heard.
TEST_F(Accessibility, AGridWithNoCurrentCellStartsOnItsFirstRow) {
    // Checks that Tab into a grid with no current cell makes row 0 current and selected and tells
    // it. The first Down then goes to row 1.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QPushButton("Before", &window);
    QStandardItemModel model(3, 1);
    for (int row = 0; row < 3; ++row)
        model.setItem(row, 0, new QStandardItem(QStringLiteral("Row %1").arg(row + 1)));
    auto* grid = new ReaderGrid(&window);
    grid->setModel(&model);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    layout->addWidget(before);
    layout->addWidget(grid);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();

    test::ReaderLog log;
    QTest::keyClick(before, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(grid->currentIndex(), model.index(0, 0));
    EXPECT_TRUE(grid->selectionModel()->isSelected(model.index(0, 0)));
    auto focus = log.of(grid, QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(reader(grid)->child(focus[0].child)->text(QAccessible::Name), "Row 1");
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex(), model.index(1, 0));
}

// Every call to tellReader ends in a single ReaderNews child of the window, whether it is made on
// the button or on the window itself. An empty text adds nothing to the news.
TEST_F(Accessibility, NewsIsToldThroughOneNotificationPerWindow) {
    QWidget window;
    auto* button = new QPushButton("Random", &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    test::ReaderLog log;
    tellReader(button, "Wrestler 1: Ada Quill");
    tellReader(&window, "Wrestler 2: Bram Stoke");
    tellReader(button, QString()); // nothing to say
    EXPECT_EQ(log.news(), (QStringList{"Wrestler 1: Ada Quill", "Wrestler 2: Bram Stoke"}));
    const auto news = window.findChildren<ReaderNews*>();
    ASSERT_EQ(news.size(), 1);
    // The notification widget must be shown, since a reader hears only what is shown.
    EXPECT_TRUE(news[0]->isVisible()) << "a reader hears only what is shown";
    EXPECT_EQ(reader(news[0])->role(), QAccessible::Notification);
}

// Only the control the keyboard is on has the focus: the current entry of a
// list the keyboard is not in is current, chosen, but not focused.
TEST_F(Accessibility, OnlyTheListTheKeyboardIsInHasAFocusedEntry) {
    // Three lists with current rows 0, 1 and 2, and the keyboard on the button.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton("Random", &window);
    layout->addWidget(button);
    std::vector<SortedListWidget*> lists;
    for (int i = 0; i < 3; ++i) {
        auto* list = new SortedListWidget(&window);
        for (const char* name : {"Ada Quill", "Bram Stoke", "Cole Vance"})
            list->addName(name);
        list->setCurrentRow(i);
        layout->addWidget(list);
        lists.push_back(list);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    // Each focused entry is prefixed with its list's object name. The names are set below, and the
    // lambda reads them when it runs.
    const auto focusedEntries = [&] {
        QStringList out;
        for (SortedListWidget* list : lists) {
            QAccessibleInterface* iface = reader(list);
            for (int i = 0; i < iface->childCount(); ++i)
                if (iface->child(i)->state().focused)
                    out << list->objectName() + iface->child(i)->text(QAccessible::Name);
        }
        return out;
    };
    for (int i = 0; i < 3; ++i)
        lists[size_t(i)]->setObjectName(QStringLiteral("list%1: ").arg(i + 1));

    EXPECT_EQ(focusedEntries(), QStringList{}) << "the keyboard is on the button";
    // A current entry off the keyboard is still selected and focusable, and it sits at its list's
    // current row as a child of that list.
    for (SortedListWidget* list : lists) {
        QAccessibleInterface* current = reader(list)->child(list->currentRow());
        EXPECT_TRUE(current->state().selected);
        EXPECT_TRUE(current->state().focusable);
        EXPECT_EQ(current->parent(), reader(list));
        EXPECT_EQ(reader(list)->indexOfChild(current), list->currentRow());
    }
    // Tab reaches the first list, whose current row 0 becomes the one focused entry.
    QTest::keyClick(button, Qt::Key_Tab);
    ASSERT_TRUE(lists[0]->hasFocus());
    EXPECT_EQ(focusedEntries(), QStringList{"list1: Ada Quill"});
    QTest::keyClick(lists[0], Qt::Key_Tab);
    // Tab from the first list reaches the second, and Down moves it from row 1 to row 2.
    QTest::keyClick(lists[1], Qt::Key_Down);
    EXPECT_EQ(focusedEntries(), QStringList{"list2: Cole Vance"});

    // Entries go with the rows they stood for.
    lists[1]->clear();
    EXPECT_EQ(reader(lists[1])->childCount(), 0);
    EXPECT_EQ(reader(lists[1])->child(0), nullptr);
}

} // namespace
} // namespace slamvale::ui
