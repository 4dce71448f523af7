#include "ui/Accessibility.h"

#include "ui/Pictures.h"
#include "ui/Screen.h"
#include "ui/SortedLists.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace slamvale::ui {
namespace {

// Qt makes a control's interface as the control is built, so the game's
// rules go in first, as every Screen's constructor does.
class Accessibility : public ::testing::Test {
protected:
    Accessibility() { installAccessibility(); }
};

// What the game tells the screen reader's bridge, event by event.
struct Told {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString removed;  // text events: the text that went
    QString inserted; // and the text that came
    int caret = -1;   // caret events: where the caret is now
};

class ToldRecorder {
public:
    ToldRecorder() {
        setAccessibilitySink([this](QAccessibleEvent& event) {
            Told told{event.type(), event.object(), event.child(), {}, {}};
            if (event.type() == QAccessible::TextUpdated) {
                const auto& update = static_cast<QAccessibleTextUpdateEvent&>(event);
                told.removed = update.textRemoved();
                told.inserted = update.textInserted();
            } else if (event.type() == QAccessible::TextCaretMoved) {
                told.caret = static_cast<QAccessibleTextCursorEvent&>(event).cursorPosition();
            }
            events.push_back(told);
        });
    }
    ~ToldRecorder() { setAccessibilitySink(nullptr); }
    ToldRecorder(const ToldRecorder&) = delete;
    ToldRecorder& operator=(const ToldRecorder&) = delete;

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
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject* object) {
    QAccessibleInterface* iface = reader(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
}

TEST_F(Accessibility, ScreensAreWindowsAndSubordinatesDialogsNamedByTheirCaption) {
    Screen parent("Slamvale: Wrestler Selection", 11910, 8520);
    parent.setAttribute(Qt::WA_DeleteOnClose, false);
    parent.show();
    ASSERT_NE(reader(&parent), nullptr);
    EXPECT_EQ(reader(&parent)->role(), QAccessible::Window);
    EXPECT_EQ(nameOf(&parent), "Slamvale: Wrestler Selection");

    QPointer<Screen> child = new Screen("Slamvale: Match Rules", 5130, 1830, false);
    EXPECT_EQ(reader(child)->role(), QAccessible::Window) << "on its own, a window";
    openSubordinate(&parent, child);
    EXPECT_EQ(reader(child)->role(), QAccessible::Dialog);
    EXPECT_EQ(nameOf(child), "Slamvale: Match Rules");
    delete child.data();
}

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
    for (const auto& [other, relation] : iface->relations(QAccessible::Label))
        labelled = labelled || (other->object() == label && relation == QAccessible::Label);
    EXPECT_TRUE(labelled);
    ASSERT_EQ(iface->childCount(), 1) << "its list of entries";
    EXPECT_EQ(iface->child(0)->object(), belts->view());
}

// Qt 6.4's bridge passes a drop-down's text on, not a value: the entry shown
// must be the text, and each change of entry a change of that text with the
// caret moved (what makes Orca speak it after an arrow key).
TEST_F(Accessibility, EveryDropDownSaysItsEntryAsTextAndTellsEveryChange) {
    struct Case {
        const char* kind;
        std::function<QComboBox*(QWidget*)> make;
        const char* name;
    };
    const QStringList entries = {"Red Belt", "All", "Gold Belt", "Blue Belt"};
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

        ToldRecorder told;
        box->setFocus();
        int caret = text->cursorPosition();
        // Down through entries of different and of equal lengths, then back up.
        const QStringList walk = {"Blue Belt", "Gold Belt", "Red Belt", "Gold Belt"};
        QString shown = "All";
        for (int step = 0; step < walk.size(); ++step) {
            SCOPED_TRACE(walk[step].toStdString());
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
    list->setCurrentRow(0); // a pick from code, the keyboard still on the filter
    QApplication::processEvents();
    ASSERT_EQ(filter->currentText(), "Night Shift");
    EXPECT_TRUE(told.of(list, QAccessible::Focus).empty())
        << "the list is not where the keyboard is";

    QTest::keyClick(filter, Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    QApplication::processEvents();
    auto focus = told.of(list, QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u) << "the entry the keyboard lands on";
    EXPECT_EQ(focus[0].child, 0);
    EXPECT_EQ(reader(list)->child(focus[0].child)->text(QAccessible::Name), "Ada Quill");

    told.events.clear();
    QTest::keyClick(list, Qt::Key_Down);
    QApplication::processEvents();
    focus = told.of(list, QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(reader(list)->child(focus[0].child)->text(QAccessible::Name), "Cole Vance");
}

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

} // namespace
} // namespace slamvale::ui
