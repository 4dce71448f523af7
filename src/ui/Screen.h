#pragma once

#include "ui/Pictures.h"

#include <QWidget>

class QApplication;

namespace slamvale::ui {

// Window sizes are designed in twips: 15 to a pixel at 96 DPI.
constexpr int twips(int value) {
    return (value + 7) / 15;
}

// A fixed-size, centred game window with a background picture. Every
// full-size screen and every subordinate window derives from it.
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BuiltinPicture background_;
};

// Puts `next` (already loaded) in place of `current`: next is shown first,
// then current is hidden and closed, so exactly one full-size screen is up.
// `current` may be null (the first screen of the run).
void replaceScreen(QWidget* current, QWidget* next);

// Shows `child` as a subordinate window of `parent`: the parent takes no input
// until the child is gone, then gets its input and the focus back. The child is
// deleted when it closes.
void openSubordinate(QWidget* parent, QWidget* child);

// The dark arena look shared by every screen.
QString arenaStyleSheet();
// Puts the look on the whole application, the standard dialogs included.
void applyArenaTheme(QApplication& app);

} // namespace slamvale::ui
