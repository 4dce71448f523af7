#pragma once

// How long a text in a box may get, counted as the player sees it: one
// character is one grapheme cluster (a letter with its accents, an emoji with
// its modifiers), never half of one. Qt's own maximum length counts UTF-16
// units, cuts an emoji in two, and cuts any longer text the program puts in
// the box; this limit does neither.

#include <QString>

class QLineEdit;

namespace slamvale::ui {

// The number of characters a player sees in `text`.
int visibleLength(const QString& text);

// The first `count` characters of `text` as the player sees them.
QString visibleLeft(const QString& text, int count);

// What a box says when typing reaches its limit.
QString limitText(int limit);

// Typing into `box` stops at `limit` characters: what is typed or pasted
// beyond it is dropped at the caret, whole characters only, and a tip under
// the box (limitText) says so. A longer text the
// program puts into the box is shown whole and kept until the player edits
// it; while it is longer than the limit, edits may shorten it but never
// lengthen it. Replaces any maximum length and validator the box had.
void limitTyping(QLineEdit* box, int limit);

// The limit set by limitTyping(), or 0 for a box without one.
int typingLimit(const QLineEdit* box);

} // namespace slamvale::ui
