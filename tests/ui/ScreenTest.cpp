/*
 * Tests for Screen, the game's fixed-size top-level window, and the helpers around it:
 * replaceScreen hands over from one screen to the next, and openSubordinate opens a window-modal
 * child that disables its parent until it closes. They also check that the close box presses a
 * close button, keys carried into a new window are ignored, and Enter goes to the focused or the
 * default button. Further checks cover the arena theme showing focus and disabled state on every
 * kind of control, and where dialogs are centred. Screens delete themselves on close, so tests
 * hold them in QPointer and flush deferred deletes to see them go; screens on the stack turn that
 * attribute off.
 */
#include "ui/Screen.h"

#include "ui/NumericBox.h"
#include "ui/SortedLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include "QtPrinters.h"
#include "WindowManager.h"
#include "Windows.h"

#include <gtest/gtest.h>

#include <functional>

namespace slamvale::ui {
namespace {

// deleteLater only queues the deletion for the event loop; sending the queued deletes now lets a
// QPointer show at once whether its object is gone.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Makes a push button that adds one to *clicks on each click, so the counter must outlive the
// button. The object name matters: the close-box tests show that buttons named cmdBack, cmdCancel
// or cmdClose are the ones a screen presses.
QPushButton* button(QWidget* parent, const char* name, int* clicks) {
    auto* b = new QPushButton(QString::fromLatin1(name), parent);
    b->setObjectName(QString::fromLatin1(name));
    QObject::connect(b, &QPushButton::clicked, [clicks] { ++*clicks; });
    return b;
}

// Sizes are given in twips, 15 to the pixel: 11910 × 8520 twips become 794 × 568 pixels, and 6560
// twips become 437 pixels (437.33 cut down).
TEST(Screen, SizesComeFromTwips) {
    Screen screen("Slamvale", 11910, 8520);
    EXPECT_EQ(screen.size(), QSize(794, 568));
    EXPECT_EQ(screen.windowTitle(), "Slamvale");
    screen.setWidthTwips(6560);
    EXPECT_EQ(screen.width(), 437);
}

// What the window manager is told of a screen and of a subordinate window:
// a fixed size (its least and greatest size are its size) and a title bar
// with no maximise button, while the close box (where the window has one) and
// the minimise button stay.
TEST(Screen, ScreensAreFixedInSizeAndOfferNoMaximise) {
    Screen parent("Slamvale: Belt Editor", 11910, 8520);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // The child is built with false as its last argument and, unlike the parent, must have no
    // close button hint.
    QPointer<Screen> child = new Screen("Slamvale: Add Title History Entry", 5100, 2385, false);
    openSubordinate(&parent, child);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(child.data()));
    for (Screen* screen : {&parent, child.data()}) {
        SCOPED_TRACE(screen->windowTitle().toStdString());
        QWindow* window = screen->windowHandle();
        ASSERT_NE(window, nullptr);
        // Least and greatest size both equal the size, so the window manager has nothing to resize
        // to.
        EXPECT_EQ(window->minimumSize(), screen->size());
        EXPECT_EQ(window->maximumSize(), screen->size());
        const Qt::WindowFlags flags = window->flags();
        // Without the customise hint the window system adds every button back.
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowFullscreenButtonHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), screen == &parent);
    }
    delete child.data();
}

TEST(Screen, ReplacingShowsTheNewScreenAndClosesTheOld) {
    QPointer<Screen> first = new Screen("first", 11910, 8520);
    // The first screen has nothing to replace, so a null old screen is accepted.
    replaceScreen(nullptr, first);
    EXPECT_TRUE(first->isVisible());
    QPointer<Screen> second = new Screen("second", 11910, 8520);
    replaceScreen(first, second);
    // The old screen is removed by a deferred delete, so the queued deletes are flushed before
    // checking it.
    flushDeletes();
    EXPECT_TRUE(first.isNull()) << "the old screen is closed and deleted";
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    delete second.data();
}

TEST(Screen, SubordinateWindowDisablesItsParentUntilItCloses) {
    Screen parent("parent", 11910, 8520);
    auto* button = new QPushButton("Go", &parent);
    parent.show();
    QPointer<Screen> child = new Screen("child", 5130, 1830, false);
    openSubordinate(&parent, child);
    // The parent's own child widgets are disabled with it, while the subordinate, itself a child
    // of the parent, stays enabled.
    EXPECT_FALSE(parent.isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(child->isEnabled()) << "the child window itself takes input";
    child->close();
    // Closing the child deletes it on the deferred path; once it is gone the parent and its button
    // take input again.
    flushDeletes();
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(parent.isEnabled());
    EXPECT_TRUE(button->isEnabled());
}

TEST(Screen, SubordinateWindowIsOwnedWindowModalAndCentredOverItsParent) {
    Screen parent("parent", 11910, 8520);
    // The parent is moved away from the default position, so centring over it is checked against a
    // real offset.
    parent.move(20, 30);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QPointer<Screen> child = new Screen("child", 5130, 1830, false);
    openSubordinate(&parent, child);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(child.data()));
    EXPECT_EQ(child->parentWidget(), &parent);
    EXPECT_TRUE(child->isWindow());
    EXPECT_EQ(child->windowType(), Qt::Dialog) << "what the window manager keeps on top";
    EXPECT_EQ(child->windowModality(), Qt::WindowModal);
    // The window manager keeps a window above the one it is transient for.
    ASSERT_NE(child->windowHandle(), nullptr);
    EXPECT_EQ(child->windowHandle()->transientParent(), parent.windowHandle());
    EXPECT_EQ(QApplication::activeModalWidget(), child.data());
    // A Manhattan distance of up to 2 pixels allows for rounding when the sizes do not halve
    // evenly.
    EXPECT_LE((child->frameGeometry().center() - parent.frameGeometry().center()).manhattanLength(),
              2);
    // The parent tracks its open subordinate and forgets it as soon as it is deleted.
    EXPECT_EQ(parent.openSubordinateWindow(), child.data());
    delete child.data();
    EXPECT_EQ(parent.openSubordinateWindow(), nullptr);
}

TEST(Screen, ASubordinateGoesWithItsParentAndLeavesItAlone) {
    QPointer<Screen> parent = new Screen("parent", 11910, 8520);
    parent->show();
    QPointer<Screen> child = new Screen("child", 5130, 1830, false);
    openSubordinate(parent, child);
    parent->hide();
    // openSubordinate makes the child a child widget of the parent, so deleting the parent deletes
    // the child too.
    delete parent.data();
    EXPECT_TRUE(child.isNull()) << "no window is left behind without its owner";
}

TEST(Screen, TheCloseBoxPressesTheCloseButton) {
    for (const char* name : {"cmdBack", "cmdCancel", "cmdClose"}) {
        int clicks = 0;
        QPointer<Screen> screen = new Screen("screen", 5130, 1830);
        button(screen, "cmdOther", &clicks);
        int closeClicks = 0;
        button(screen, name, &closeClicks);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.data()));
        // false means the window stayed open: the close box clicked the named button once and left
        // cmdOther alone. A window with no such button returns true and closes (see below).
        EXPECT_FALSE(test::pressCloseBox(screen)) << name;
        EXPECT_EQ(closeClicks, 1) << name;
        EXPECT_EQ(clicks, 0) << name;
        ASSERT_FALSE(screen.isNull()) << name << ": the button decides";
        EXPECT_TRUE(screen->isVisible()) << name;
        // The game's own close always closes.
        screen->close();
        flushDeletes();
        EXPECT_TRUE(screen.isNull()) << name;
    }
}

// Close requests that all arrive before the game gets to the first press
// "Back" once: its click opens the next screen, and a second click would open
// a second one. Once the press has run, a later request presses it again.
TEST(Screen, CloseRequestsThatComeTogetherPressTheButtonOnce) {
    for (const int requests : {2, 5}) {
        SCOPED_TRACE(requests);
        int clicks = 0;
        QPointer<Screen> screen = new Screen("screen", 11910, 8520);
        button(screen, "cmdBack", &clicks);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.data()));
        // The burst of close requests gives one click in all; a single later request clicks again,
        // so the guard only lasts until the first press has run.
        EXPECT_EQ(test::pressCloseBoxRepeatedly(screen, requests), 0);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(test::pressCloseBoxRepeatedly(screen, 1), 0);
        EXPECT_EQ(clicks, 2) << "the next request is a press again";
        delete screen.data();
    }
}

// Once a screen has handed over to the next (replaceScreen), the clicks,
// keys and close requests still on their way to it do nothing: the second
// click of a double click, the rest of a burst of Spaces, a second close.
TEST(Screen, AScreenThatHasHandedOverTakesNoMoreInput) {
    // Each case sends one more input right after Open has called replaceScreen; none of them may
    // open a second screen or press Back.
    const struct {
        const char* what;
        std::function<void(QPushButton*)> input;
    } cases[] = {
        {"a double click", [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }},
        {"a second Space", [](QPushButton* b) { QTest::keyClick(b, Qt::Key_Space); }},
        {"a second Enter", [](QPushButton* b) { QTest::keyClick(b, Qt::Key_Return); }},
        {"Escape", [](QPushButton* b) { QTest::keyClick(b, Qt::Key_Escape); }},
        {"a close request", [](QPushButton* b) { test::pressCloseBoxRepeatedly(b->window(), 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int opened = 0;
        int backs = 0;
        QPointer<Screen> first = new Screen("first", 11910, 8520);
        button(first, "cmdBack", &backs);
        auto* open = new QPushButton("Open", first);
        // The handler captures the QPointer by value, so it still refers to the first screen when
        // the click arrives.
        QObject::connect(open, &QPushButton::clicked, [&opened, first] {
            ++opened;
            replaceScreen(first, new Screen("next", 11910, 8520));
        });
        first->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(first.data()));
        open->setFocus();
        QTest::mouseClick(open, Qt::LeftButton);
        ASSERT_EQ(opened, 1);
        // handingOver is already true while the old screen still exists, before its deferred
        // delete.
        EXPECT_TRUE(first->handingOver());
        c.input(open);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(backs, 0);
        flushDeletes();
        EXPECT_TRUE(first.isNull());
        // The "next" screen made in the handler has no pointer in the test; closing all windows
        // removes it before the next case.
        test::closeAllWindows();
    }
}

TEST(Screen, TheCloseButtonCanBeChosenAndAWindowWithoutOneJustCloses) {
    int back = 0;
    int chosen = 0;
    Screen screen("screen", 5130, 1830);
    // This screen lives on the stack, so it must not delete itself when closed.
    screen.setAttribute(Qt::WA_DeleteOnClose, false);
    button(&screen, "cmdBack", &back);
    // setCloseButton overrides the choice by name: the chosen button is clicked, and cmdBack,
    // though present, is not.
    screen.setCloseButton(button(&screen, "cmdSet", &chosen));
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    test::pressCloseBox(&screen);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(back, 0);

    QPointer<Screen> bare = new Screen("bare", 5130, 1830);
    bare->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bare.data()));
    // With no close button the close box just closes the screen, which then deletes itself.
    EXPECT_TRUE(test::pressCloseBox(bare));
    flushDeletes();
    EXPECT_TRUE(bare.isNull());
}

TEST(Screen, WhileASubordinateIsOpenTheCloseBoxOnlyBringsItForward) {
    int back = 0;
    Screen parent("parent", 11910, 8520);
    button(&parent, "cmdBack", &back);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QPointer<Screen> child = new Screen("child", 5130, 1830, false);
    openSubordinate(&parent, child);
    // While the subordinate is open, the parent's close box presses no button and closes neither
    // window.
    EXPECT_FALSE(test::pressCloseBox(&parent));
    flushDeletes();
    EXPECT_EQ(back, 0);
    EXPECT_TRUE(parent.isVisible());
    ASSERT_FALSE(child.isNull());
    EXPECT_TRUE(child->isVisible());
    delete child.data();
}

// A key that reaches a new window while it is held down, or within half a
// second of the window appearing, presses nothing there; the mouse always does.
TEST(Screen, KeysCarriedIntoANewWindowPressNothing) {
    using namespace std::chrono_literals;
    // after is the time from showing to the key, autoRepeat marks a key held down, and presses
    // says whether the key should click the button.
    struct Case {
        const char* what;
        std::chrono::milliseconds after;
        int key;
        bool autoRepeat;
        bool presses;
    };
    const Case cases[] = {
        {"Space at once", 0ms, Qt::Key_Space, false, false},
        {"Space just inside the half second", 499ms, Qt::Key_Space, false, false},
        {"Space at the half second", 500ms, Qt::Key_Space, false, true},
        {"Space held down, long after", 5000ms, Qt::Key_Space, true, false},
        {"Enter soon", 100ms, Qt::Key_Return, false, false},
        {"Enter later", 800ms, Qt::Key_Return, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fake steady clock starts at a fixed point; ignoreCarriedKeys reads the time through
        // the lambda, so the test sets the time instead of waiting.
        std::chrono::steady_clock::time_point now{std::chrono::hours(2)};
        const auto shown = now;
        int clicks = 0;
        Screen screen("decision", 6560, 6450, false);
        QPushButton* cmdBack = button(&screen, "cmdBack", &clicks);
        // cmdBack is made the default button so that Enter reaches it as well as Space.
        cmdBack->setDefault(true);
        ignoreCarriedKeys(&screen, [&now] { return now; });
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        // The clock is moved only after the screen is shown. The cases show 499 ms is still
        // ignored and 500 ms presses, while a held-down key is ignored even 5000 ms later.
        now = shown + c.after;
        const QString text = c.key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, text, c.autoRepeat);
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, text, c.autoRepeat);
        // The events are sent directly so that the auto-repeat flag can be set on them.
        QApplication::sendEvent(cmdBack, &press);
        QApplication::sendEvent(cmdBack, &release);
        EXPECT_EQ(clicks, c.presses ? 1 : 0);
        // The clock goes back to the moment of showing, yet the mouse click still counts.
        now = shown;
        QTest::mouseClick(cmdBack, Qt::LeftButton);
        EXPECT_EQ(clicks, c.presses ? 2 : 1) << "a click counts at once";
    }
}

TEST(Screen, EnterPressesTheFocusedButtonElseTheDefaultOne) {
    int defaultClicks = 0;
    int otherClicks = 0;
    Screen screen("screen", 11910, 8520);
    screen.setAttribute(Qt::WA_DeleteOnClose, false);
    QPushButton* start = button(&screen, "cmdStart", &defaultClicks);
    start->setDefault(true);
    QPushButton* back = button(&screen, "cmdBack", &otherClicks);
    back->move(0, 40);
    auto* box = new QCheckBox("Pin-Fall", &screen);
    box->move(0, 80);
    auto* list = new QListWidget(&screen);
    list->setGeometry(0, 120, 100, 60);
    list->addItems({"a", "b"});
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    back->setFocus();
    QTest::keyClick(back, Qt::Key_Return);
    EXPECT_EQ(otherClicks, 1) << "Enter presses the focused button";
    EXPECT_EQ(defaultClicks, 0);
    // The keypad's Enter acts like Return on the focused button.
    QTest::keyClick(back, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(otherClicks, 2);

    box->setFocus();
    // Return in a check box presses the default button and leaves the box unchecked.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(defaultClicks, 1) << "elsewhere Enter presses the default button";
    EXPECT_FALSE(box->isChecked());
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(defaultClicks, 2);
    // The default button keeps its role after losing the focus.
    start->setFocus();
    // Focus passes through the default button and leaves it; Enter elsewhere still presses it.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(defaultClicks, 3);
    EXPECT_EQ(otherClicks, 2);

    start->setEnabled(false);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(defaultClicks, 3) << "a disabled default button is not pressed";
}

// How a control looks with and without the focus, under the arena look.
TEST(Screen, TheFocusShowsOnEveryKindOfControl) {
    // The application's style sheet is saved here and put back at the end, so later tests do not
    // inherit the arena look.
    const QString previousSheet = qApp->styleSheet();
    qApp->setStyleSheet(arenaStyleSheet());
    const std::vector<std::pair<const char*, std::function<QWidget*(QWidget*)>>> kinds = {
        {"button", [](QWidget* p) { return new QPushButton("Go", p); }},
        {"list",
         [](QWidget* p) {
             auto* w = new QListWidget(p);
             w->addItems({"Ada", "Bram"});
             w->setCurrentRow(0);
             return w;
         }},
        {"drop-down",
         [](QWidget* p) {
             auto* w = new QComboBox(p);
             w->addItems({"All", "None"});
             return w;
         }},
        {"check box", [](QWidget* p) { return new QCheckBox("Pin-Fall", p); }},
        {"commentary",
         [](QWidget* p) {
             auto* w = new QPlainTextEdit("Gus: What a move!", p);
             w->setReadOnly(true);
             return w;
         }},
        {"text box", [](QWidget* p) { return new QLineEdit("12", p); }},
        {"grid",
         [](QWidget* p) {
             auto* w = new QTableWidget(2, 2, p);
             return w;
         }},
    };
    // Each kind gets a fresh screen with a second button, which holds the focus for the image
    // taken without it.
    for (const auto& [name, make] : kinds) {
        Screen screen("screen", 5130, 3000);
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        auto* other = new QPushButton("other", &screen);
        other->setGeometry(200, 150, 80, 30);
        QWidget* control = make(&screen);
        control->setGeometry(10, 10, 160, 100);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen)) << name;
        other->setFocus();
        QApplication::processEvents();
        const QImage without = control->grab().toImage();
        control->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(control->hasFocus()) << name;
        const QImage with = control->grab().toImage();
        // The control is grabbed with and without the focus; the two images must differ.
        EXPECT_NE(without, with) << name << " looks the same with the focus";
    }
    qApp->setStyleSheet(previousSheet);
}

// Pixels as light as the arena's text (every channel above 0xc8): what the
// eye reads as "on".
int lightPixels(const QImage& image) {
    int count = 0;
    // Converting to RGB32 first makes pixelColor read every source format alike; a mid-grey such
    // as 0x808080 counts as dark.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            if (c.red() > 0xc8 && c.green() > 0xc8 && c.blue() > 0xc8)
                ++count;
        }
    return count;
}

// A disabled control is drawn dimmed, whatever its kind: its text and marks
// go grey, so nothing of it is as light as the text of an enabled one.
TEST(Screen, ADisabledControlLooksDisabledOnEveryKindOfControl) {
    const QString previousSheet = qApp->styleSheet();
    // applyArenaTheme sets both the style sheet and the palette, so both are saved and put back at
    // the end.
    const QPalette previousPalette = QApplication::palette();
    applyArenaTheme(*qApp);
    const std::vector<std::pair<const char*, std::function<QWidget*(QWidget*)>>> kinds = {
        {"button", [](QWidget* p) { return new QPushButton("Save Belt", p); }},
        {"list",
         [](QWidget* p) {
             auto* w = new SortedListWidget(p);
             for (const char* name : {"Ada Quill", "Bram Stoke", "Cole Vance"})
                 w->addName(name);
             // A row is selected so that the selected-row colours are dimmed as well.
             w->setCurrentRow(1);
             return w;
         }},
        {"drop-down",
         [](QWidget* p) {
             auto* w = new SortedComboBox(p);
             w->addName("Bram Stoke");
             w->setCurrentIndex(0);
             return w;
         }},
        {"plain drop-down",
         [](QWidget* p) {
             auto* w = new QComboBox(p);
             w->addItems({"Singles", "Tag Team"});
             return w;
         }},
        {"check box",
         [](QWidget* p) {
             auto* w = new QCheckBox("Pin Attempt", p);
             w->setChecked(true);
             return w;
         }},
        {"commentary",
         [](QWidget* p) {
             auto* w = new QPlainTextEdit("Gus: What a move!", p);
             w->setReadOnly(true);
             return w;
         }},
        {"text box", [](QWidget* p) { return new QLineEdit("Tidewater Tag Team", p); }},
        {"numeric box",
         [](QWidget* p) {
             auto* w = new NumericBox(p);
             w->setText("88");
             return w;
         }},
        {"grid",
         [](QWidget* p) {
             auto* w = new QTableWidget(2, 2, p);
             w->setHorizontalHeaderLabels({"Holder", "Date Won"});
             w->setItem(0, 0, new QTableWidgetItem("Ada Quill"));
             w->setItem(0, 1, new QTableWidgetItem("7/4/2024"));
             w->selectRow(0);
             return w;
         }},
    };
    for (const auto& [name, make] : kinds) {
        Screen screen("screen", 5130, 3000);
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        QWidget* control = make(&screen);
        control->setGeometry(10, 10, 220, 110);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen)) << name;
        const QImage enabled = control->grab().toImage();
        control->setEnabled(false);
        QApplication::processEvents();
        const QImage disabled = control->grab().toImage();
        // The enabled image must have some light pixels, or finding none once disabled would prove
        // nothing.
        EXPECT_GT(lightPixels(enabled), 0) << name << ": nothing light to dim";
        EXPECT_EQ(lightPixels(disabled), 0) << name << " looks enabled when disabled";
    }
    qApp->setStyleSheet(previousSheet);
    QApplication::setPalette(previousPalette);
}

TEST(Screen, DialogsStandOverTheGameWindowOrTheScreen) {
    Screen game("game", 11910, 8520);
    game.setAttribute(Qt::WA_DeleteOnClose, false);
    Screen box("box", 3000, 1500);
    box.setAttribute(Qt::WA_DeleteOnClose, false);

    const QRect screenArea = QGuiApplication::primaryScreen()->availableGeometry();
    // A game window that has not been shown yet is no anchor, so centreOver, given null, centres
    // on the primary screen's available area.
    EXPECT_EQ(dialogAnchor(&game), nullptr) << "a window not yet shown is no anchor";
    centreOver(&box, dialogAnchor(&game));
    EXPECT_LE((box.frameGeometry().center() - screenArea.center()).manhattanLength(), 2);

    game.move(10, 10);
    game.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&game));
    auto* inner = new QPushButton("inner", &game);
    // A widget inside the game window anchors to that window, and once it is shown, null also
    // gives the game's window.
    EXPECT_EQ(dialogAnchor(inner), &game);
    EXPECT_EQ(dialogAnchor(nullptr), &game) << "no parent: the game's window";
    centreOver(&box, dialogAnchor(inner));
    EXPECT_LE((box.frameGeometry().center() - game.frameGeometry().center()).manhattanLength(), 2);
}

} // namespace
} // namespace slamvale::ui
