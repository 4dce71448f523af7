#pragma once

// Input the way a player gives it: keys into boxes, picks in drop-downs.

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

namespace slamvale::test {

// Types text at the caret, one character as the player sees it at a time.
// Letters beyond ASCII, and an emoji (two UTF-16 units, or several code
// points), arrive whole, as a keyboard or an input method sends them.
inline void typeCharacters(QWidget* box, const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        const QString character = text.mid(start, end - start);
        start = end;
        const QChar c = character.front();
        if (character.size() == 1 && c.unicode() >= 0x20 && c.unicode() < 0x7f)
            QTest::keyClick(box, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

// Replaces a box's text by typing: select all, delete, then the keys.
inline void retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeCharacters(box, text);
}

// Picks the entry with exactly this text.
inline void choose(QComboBox* box, const QString& text) {
    const int row = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(row, 0) << text.toStdString();
    box->setFocus();
    box->setCurrentIndex(row);
}

} // namespace slamvale::test
