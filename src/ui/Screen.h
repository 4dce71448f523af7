#pragma once

#include "ui/Pictures.h"

#include <QPointer>
#include <QWidget>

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
//   close box does nothing but bring that window forward. Closing from code
//   (close(), replaceScreen) always closes.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    BuiltinPicture background_;
    QPointer<QAbstractButton> closeButton_;
    bool escapeLeaves_ = true;
};

// Puts `next` (already loaded) in place of `current`: next is shown first,
// then current is hidden and closed, so exactly one full-size screen is up.
// `current` may be null (the first screen of the run).
void replaceScreen(QWidget* current, QWidget* next);

// Shows `child` as a subordinate window of `parent`: the child is owned by the
// parent and window-modal, so the window manager keeps it above the parent and
// the parent takes no input (it is shown disabled) until the child is gone;
// then the parent gets its input and the focus back. The child is deleted when
// it closes, or with its parent.
void openSubordinate(QWidget* parent, QWidget* child);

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
