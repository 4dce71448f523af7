#pragma once

#include "ui/Pictures.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>

class QAbstractButton;
class QApplication;

namespace slamvale::ui {

// Window sizes are designed in twips: 15 to a pixel at 96 DPI.
constexpr int twips(int value) {
    return (value + 7) / 15;
}

// A fixed-size, centred game window with a background picture. Every
// full-size screen and every subordinate window derives from it.
//
// What every screen gets from here:
// - The window's close box (or Alt+F4) presses the screen's close button: the
//   one set with setCloseButton, else its "cmdBack", "cmdCancel" or "cmdClose".
//   A screen without one simply closes. While a subordinate window is open the
//   close box does nothing but bring that window forward. However many close
//   requests arrive before the game gets to them, the button is pressed once.
//   Closing from code (close(), replaceScreen) always closes.
// - Once it has begun to hand over to another screen it takes no more input
//   and no close request: the clicks, keys and closes still queued for it
//   are dropped, so a double click or a burst of keys opens one screen.
// - Enter presses the focused button; where the focus is on anything else
//   (a list, a check box, the commentary) it presses the default button.
// - Escape presses the close button too ("Back", "Quit Match", the decision's
//   own button), unless the screen turns that off (the main menu, whose
//   close button ends the game).
// - A screen reader meets it as a window (a dialog once it is subordinate),
//   named by its caption; see Accessibility.h for its controls.
class Screen : public QWidget {
    Q_OBJECT
public:
    // `closable` false leaves the window without a close box: its own buttons
    // are the only way out.
    Screen(const QString& caption, int widthTwips, int heightTwips, bool closable = true,
           QWidget* parent = nullptr);

    void setBackground(const BuiltinPicture& picture);
    const BuiltinPicture& background() const { return background_; }
    // Changes the width (the height stays) and keeps the window centred.
    void setWidthTwips(int widthTwips);
    void centre();

    // The button the close box presses (see above); null restores the default.
    void setCloseButton(QAbstractButton* button);
    QAbstractButton* closeButton() const;
    // Whether Escape presses the close button (it does unless turned off).
    void setEscapeLeaves(bool leaves) { escapeLeaves_ = leaves; }
    // The window-modal window this one is waiting for, or null.
    QWidget* openSubordinateWindow() const;

    // Whether the screen has begun to hand over to another (see above).
    bool handingOver() const { return handingOver_; }
    // From now on the screen takes no input and no close request. It stays
    // on show until it is hidden or closed; replaceScreen calls this.
    void beginHandOver();

protected:
    // What a close request does (the close box, Alt+F4): brings a subordinate
    // window forward, or presses the close button once the request is over,
    // one press for any number of requests that come before it. Nothing once
    // the screen hands over.
    void requestClose();

    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    BuiltinPicture background_;
    QPointer<QAbstractButton> closeButton_;
    bool escapeLeaves_ = true;
    bool handingOver_ = false;
    bool closePressQueued_ = false;
};

// Puts `next` (already loaded) in place of `current`: current stops taking
// input, next is shown, then current is hidden and closed, so exactly one
// full-size screen is up. `current` may be null (the first screen of the run).
void replaceScreen(QWidget* current, QWidget* next);

// Shows `child` as a subordinate window of `parent`: the child is owned by the
// parent and window-modal, so the window manager keeps it above the parent and
// the parent takes no input (it is shown disabled) until the child is gone;
// then the parent gets its input and the focus back. The child is deleted when
// it closes, or with its parent.
void openSubordinate(QWidget* parent, QWidget* child);

// The moment a key arrives, for the rule below; tests give their own.
using InputClock = std::function<std::chrono::steady_clock::time_point()>;

// Keys that reach `window` while they are held down (auto-repeat) or within
// `settle` of its first appearing do nothing there: a key meant for the
// window before it (Space stepping a match that has just ended) must not
// press the new window's button. The mouse is never held back.
void ignoreCarriedKeys(QWidget* window, InputClock clock,
                       std::chrono::milliseconds settle = std::chrono::milliseconds(500));

// The window message boxes and dialogs are centred over: the window of
// `parent` when it is on screen, else the game's active or only visible
// window; null when no game window is up (centre on the screen then).
QWidget* dialogAnchor(QWidget* parent);
// Moves a top-level window to the middle of `anchor` (or of the screen when
// null), kept inside the screen.
void centreOver(QWidget* window, QWidget* anchor);

// The dark arena look shared by every screen.
QString arenaStyleSheet();
// Puts the look on the whole application, the standard dialogs included.
void applyArenaTheme(QApplication& app);

} // namespace slamvale::ui
