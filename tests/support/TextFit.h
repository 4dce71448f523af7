#pragma once

// Whether a player sees a name whole: long names as players write them, the
// game's own look (its font decides every width), and checks on boxes and lists.

#include "ui/Screen.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QStyle>
#include <QTest>

#include <algorithm>

namespace slamvale::test {

// Wide names of the longest length each box takes, written the way players
// write names (words in capitals and small letters, heavy in M and W). A name
// typed all in capitals, or a run of W, is wider still: a box scrolls to show
// it and a list shows it whole in the entry's tooltip.
inline const QString kLongWrestlerName = QStringLiteral("Mammoth Wolfgang Moore");     // 22
inline const QString kLongBeltName = QStringLiteral("Midwest Wrestling Crown");        // 23
inline const QString kLongAnnouncerName = QStringLiteral("Montgomery Wadsworth Wolf"); // 25
inline const QString kLongMoveName = QStringLiteral("Moonsault Wheelbarrow Hammer");   // 28
// The widest names of all: each box's length in its widest letter.
inline const QString kWidestWrestlerName = QString(22, QLatin1Char('W'));
inline const QString kWidestBrandName = QString(20, QLatin1Char('W'));
inline const QString kWidestBeltName = QString(23, QLatin1Char('W'));
inline const QString kWidestAnnouncerName = QString(25, QLatin1Char('W'));

// The game's look on the whole application while it lives: the font and the
// style sheet decide how wide every text is.
class ArenaLook {
public:
    ArenaLook()
        : sheet_(qApp->styleSheet()), palette_(QApplication::palette()),
          style_(QApplication::style()->name()) {
        ui::applyArenaTheme(*qApp);
    }
    ~ArenaLook() {
        qApp->setStyleSheet(sheet_);
        QApplication::setPalette(palette_);
        QApplication::setStyle(style_);
    }
    ArenaLook(const ArenaLook&) = delete;
    ArenaLook& operator=(const ArenaLook&) = delete;

private:
    QString sheet_;
    QPalette palette_;
    QString style_;
};

// Whether all of a box's text is in view at once: with the caret at its end
// and then at its start, the text has not scrolled in between, so the caret
// travelled the whole width of the text. The box must be on screen.
inline bool showsWholeText(QLineEdit* box) {
    // Where the caret stands, as an input method is told. A box scrolls its
    // text as it paints, so it paints before it is asked.
    const auto caretX = [box] {
        box->repaint();
        return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    QTest::keyClick(box, Qt::Key_End);
    const int end = caretX();
    QTest::keyClick(box, Qt::Key_Home);
    const int start = caretX();
    return end - start >= box->fontMetrics().horizontalAdvance(box->text());
}

// The room a list gives the text of an entry, in pixels: the part of its row
// inside the visible area, less the margins the style keeps around the text.
inline int textRoom(QListWidget* list, QListWidgetItem* item) {
    const QRect row = list->visualItemRect(item).intersected(list->viewport()->rect());
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return row.width() - 2 * margin;
}

// Whether a list shows an entry's text whole: all of it fits in the visible
// part of its row.
inline bool showsWholeItem(QListWidget* list, QListWidgetItem* item) {
    return textRoom(list, item) >= list->fontMetrics().horizontalAdvance(item->text());
}

} // namespace slamvale::test
