#pragma once

#include <QWidget>

#include <functional>

class QAccessibleEvent;
class QComboBox;
class QWidget;

namespace slamvale::ui {

// Tells Qt's accessibility how the game's controls should read to a screen
// reader. The arena theme and every Screen's constructor call it; later calls
// do nothing. Qt makes a control's interface as the control is built, so a
// control built before the first call (outside any Screen) keeps Qt's own.
//
// - A Screen is a window, or a dialog once another window owns it, named by
//   its caption: a reader announces it when it opens.
// - A label is named by the text it shows, even when it was once given an
//   accessible name: a name set when the label was built would go stale as
//   soon as its text changes.
// - A drop-down list is named by its accessible name, else by the label it is
//   the buddy of (QLabel::setBuddy, which also links the two for the reader).
//   The entry it shows is its text (Qt's bridge to the desktop's reader passes
//   a text on, not a value), and a change of entry is told as a change of
//   that text.
//   Its pop-up list tells the reader of its entries only while it is open
//   (every drop-down is given that list as it is first got ready to show; see
//   giveReaderPopup).
// - A text box reads its whole text. A control given a name of its own is
//   not said to be labelled by a caption showing another text.
// - A picture (PictureBox) is a graphic named by its accessible name, else by
//   its tool tip: the tool tip already says what it shows.
void installAccessibility();

// Gives `combo` the pop-up list described above, at once.
void giveReaderPopup(QComboBox* combo);

// Where the game's own accessibility events go: Qt's bridge to the screen
// reader, unless a test has put its recorder in place (a null sink puts the
// bridge back). Qt passes nothing on while no reader listens, so only a sink
// sees them in a headless run.
using AccessibilitySink = std::function<void(QAccessibleEvent&)>;
void setAccessibilitySink(AccessibilitySink sink);
void announce(QAccessibleEvent& event);

// Something a screen reader says at once, wherever the keyboard is: news
// that no control's own text change would carry (the commentary of a match
// step while the keyboard stays on Continue). Qt 6.4 has no announcement, and
// its bridge passes a changed name or description on without the new text,
// which Orca 43 cannot speak; what Orca does speak, from any program, is a
// notification that appears. So this is an invisible notification whose
// name is the news, shown anew for each piece of it.
class ReaderNews : public QWidget {
    Q_OBJECT
public:
    explicit ReaderNews(QWidget* parent);
    void tell(const QString& text);
};

// Tells the reader `text` at once through the ReaderNews of the window that
// holds `where` (made on first use): a value that changed on a control the
// keyboard is not on (the wrestler a Random button picked).
void tellReader(QWidget* where, const QString& text);

// Tells the reader that the entry at `row` of the list `list` is where the
// keyboard is. Only ever for the control that has the focus.
void announceFocusedEntry(QWidget* list, int row);

} // namespace slamvale::ui
