#pragma once

#include <QLineEdit>

#include <limits>

namespace slamvale::ui {

// The number a text starts with: blanks are ignored, then an optional sign,
// digits, an optional fraction and an optional exponent. A text that does not
// start with a number is worth 0 ("3x" is 3, "x" is 0, "-4" is -4).
double numericValue(const QString& text);

// The whole number a text stands for, rounded half to even, then held between
// `minimum` and `maximum`.
int wholeValue(const QString& text, int minimum, int maximum);

// A box for counts and damages. Gaining the focus selects its text so typing
// replaces it; leaving it after an edit turns the text into its whole-number
// value, lowered to the maximum and raised to the minimum (0 unless set: every
// such value is stored in a byte during a match). A value the program shows
// stays exactly as shown until the player edits it, however long it is: the
// typing limit (ui::limitTyping) holds only what the player types.
class NumericBox : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericBox(QWidget* parent = nullptr);

    void setMaximum(int maximum) { maximum_ = maximum; }
    void setMinimum(int minimum) { minimum_ = minimum; }
    int maximum() const { return maximum_; }
    int minimum() const { return minimum_; }

    // The value as it would be after leaving the box.
    int value() const;
    void setValue(int value);
    // Rewrites the text as its value (what leaving the box does).
    void normalise();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool edited_ = false; // by the player, since the program last set a value
    int minimum_ = 0;
    int maximum_ = std::numeric_limits<int>::max();
};

} // namespace slamvale::ui
