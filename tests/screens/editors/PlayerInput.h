#pragma once

// Input the way a player gives it: keys into boxes, picks in drop-downs.

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace slamvale::test {

// Replaces a box's text by typing: select all, delete, then the keys. Letters
// beyond ASCII arrive as a keyboard with those letters sends them.
inline void retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            QTest::keyClick(box, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Picks the entry with exactly this text.
inline void choose(QComboBox* box, const QString& text) {
    const int row = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(row, 0) << text.toStdString();
    box->setFocus();
    box->setCurrentIndex(row);
}

} // namespace slamvale::test
