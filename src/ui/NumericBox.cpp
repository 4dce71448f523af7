/*
 * Turns typed text into numbers and keeps a line edit's text in step with them. numericValue reads
 * the leading number of a text, wholeValue rounds that number and holds it in a range, and
 * NumericBox calls wholeValue with its own minimum and maximum. The box's edited_ flag is set only
 * by the player's typing and is cleared whenever the program sets a value, so leaving the box
 * rewrites its text only after the player has actually edited it.
 */
#include "ui/NumericBox.h"

#include <QTimer>

#include <cmath>

namespace slamvale::ui {

double numericValue(const QString& text) {
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            compact += c;

    // One pass over the compacted text builds `number` from a sign, digits, a fraction and an
    // exponent, then stops at the first character that fits none of them. For example, "1 2.5d3x"
    // compacts to "12.5d3x" and builds "12.5e3", which is 12500.
    qsizetype i = 0;
    const qsizetype n = compact.size();
    auto isDigit = [&](qsizetype k) {
        return k < n && compact[k] >= QLatin1Char('0') && compact[k] <= QLatin1Char('9');
    };
    QString number;
    if (i < n && (compact[i] == QLatin1Char('+') || compact[i] == QLatin1Char('-')))
        number += compact[i++];
    bool anyDigit = false;
    while (isDigit(i)) {
        number += compact[i++];
        anyDigit = true;
    }
    if (i < n && compact[i] == QLatin1Char('.')) {
        number += compact[i++];
        while (isDigit(i)) {
            number += compact[i++];
            anyDigit = true;
        }
    }
    // A bare sign or a lone "." has no digits and is worth 0.
    if (!anyDigit)
        return 0.0;
    if (i < n && (compact[i] == QLatin1Char('e') || compact[i] == QLatin1Char('E') ||
                  compact[i] == QLatin1Char('d') || compact[i] == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < n && (compact[j] == QLatin1Char('+') || compact[j] == QLatin1Char('-')))
            exponent += compact[j++];
        // The exponent is kept only when digits follow it, so "3e" and "3e+" both stay 3.
        if (isDigit(j)) {
            while (isDigit(j))
                exponent += compact[j++];
            number += exponent;
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Text that does not convert, or a value that is not finite, is worth 0 rather than passed on.
    return ok && std::isfinite(value) ? value : 0.0;
}

int wholeValue(const QString& text, int minimum, int maximum) {
    // Clamping happens before the cast, so a value too large for an int never reaches static_cast.
    // For example, "2.5" rounds to 2 and "3.5" rounds to 4.
    const double rounded = std::nearbyint(numericValue(text)); // half to even
    if (rounded > maximum)
        return maximum;
    if (rounded < minimum)
        return minimum;
    return static_cast<int>(rounded);
}

NumericBox::NumericBox(QWidget* parent) : QLineEdit(parent) {
    setText(QStringLiteral("0"));
    // textEdited fires only for the player's edits and not for setText, so the program's own
    // setValue never marks the box as edited.
    connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
}

int NumericBox::value() const {
    return wholeValue(text(), minimum_, maximum_);
}

void NumericBox::setValue(int value) {
    setText(QString::number(value));
    // The flag is cleared after setText, so the text just set counts as the program's own.
    edited_ = false;
}

void NumericBox::normalise() {
    // For example, with a maximum of 255, "300.7" becomes "255" and the edited flag is cleared.
    setValue(value());
}

void NumericBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A mouse click would place the caret after this; select once it has.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void NumericBox::focusOutEvent(QFocusEvent* event) {
    // Passing through a box changes nothing: a stored value out of the box's
    // range is kept until the player edits it.
    if (edited_)
        normalise();
    QLineEdit::focusOutEvent(event);
}

} // namespace slamvale::ui
