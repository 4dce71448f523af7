#pragma once

// A name of wide letters (a run of W, the longest the editors take) is wider
// than the place a screen keeps for it. Where the place cannot grow, the text
// gets a smaller size instead of losing its ends.

#include <QSize>

class QLabel;

namespace slamvale::ui {

// The smallest size a label's text is given, in points: below it a name no
// longer reads.
inline constexpr double kSmallestFittedPoints = 6.0;

// Gives the label's text the largest size, up to the one its style sheet
// sets, at which all of it fits into `room` (its own size when empty): on one
// line, or, for a label that wraps, on as many lines as the height allows
// without a word running past the sides. Call it again after each new text.
// Returns whether the text now fits.
bool shrinkToFit(QLabel* label, QSize room = {});

// Whether all of the label's text fits into `room` at its current font.
bool textFits(const QLabel* label, QSize room);

} // namespace slamvale::ui
