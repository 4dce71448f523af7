#pragma once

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
//   the buddy of (QLabel::setBuddy, which also links the two for the reader);
//   its value is the entry it shows.
// - A picture (PictureBox) is a graphic named by its accessible name, else by
//   its tool tip: the tool tip already says what it shows.
void installAccessibility();

} // namespace slamvale::ui
