/*
 * Paints a tournament bracket with QPainter calls alone, sized from the bracket itself: one column
 * per round plus a champion column, each match a rounded box split between its two entrants and
 * joined to the match its winner goes to by an elbow line. paintBracket does all the drawing and
 * puts the painter back as it found it. bracketImage runs it on an offscreen image of a fixed
 * size. BracketView keeps a copy of the bracket from setBracket, repaints it on every paint event
 * and rebuilds its accessible text each time the bracket is set.
 */
#include "screens/cards/BracketPicture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace slamvale {

namespace {

const QColor kFloor(0x1c, 0x1e, 0x23);
const QColor kBox(0x34, 0x37, 0x3e);
const QColor kBoxNow(0x4a, 0x3a, 0x1c);
const QColor kEdge(0x6b, 0x70, 0x7a);
const QColor kGold(0xd4, 0xa4, 0x37);
const QColor kText(0xf2, 0xf2, 0xf2);
const QColor kDim(0x8a, 0x8e, 0x96);

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Counts how often the size halves down to one: 8 entrants give 3 rounds, 5 give 2 (5, 2, 1).
// Sizes below 2 count as 2, so the result is at least 1.
int roundCount(const cards::Bracket& b) {
    int rounds = 0;
    for (int n = std::max(b.size, 2); n > 1; n /= 2)
        ++rounds;
    return rounds;
}

// The round whose matches are being run: the first with a match undecided.
int currentRound(const cards::Bracket& b) {
    // A match that cannot run is passed over, so it never holds a round open; -1 when no match
    // anywhere is waiting, as once the final is decided.
    for (std::size_t r = 0; r < b.rounds.size(); ++r)
        for (const cards::BracketMatch& m : b.rounds[r])
            if (m.winner < 0 && m.state != cards::MatchState::CannotRun)
                return int(r);
    return -1;
}

} // namespace

void paintBracket(QPainter& p, const QRectF& area, const cards::Bracket& b) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The floor is filled before the size check, so even an area too small for a bracket shows the
    // background.
    p.fillRect(area, kFloor);
    const int rounds = roundCount(b);
    if (rounds == 0 || area.width() < 40 || area.height() < 40) {
        p.restore();
        return;
    }
    // Margin is 2% of the shorter side; for an 800 by 400 area it is 8 pixels, leaving a 784 by
    // 384 inner rectangle.
    const qreal margin = std::min(area.width(), area.height()) * 0.02;
    const QRectF inner = area.adjusted(margin, margin, -margin, -margin);
    // With 8 entrants: 3 rounds, 4 columns of 196 px, a gap of about 27 px and boxes about 169 px
    // wide.
    const int columns = rounds + 1; // the champion's column at the right
    const qreal colWidth = inner.width() / columns;
    const qreal gap = colWidth * 0.14;
    const qreal boxWidth = colWidth - gap;
    const int firstMatches = std::max(1, b.size / 2);

    // Everything scales with the space a first-round match has.
    const qreal header = std::clamp(inner.height() * 0.07, 10.0, 48.0);
    // Continuing the example: the header is clamp(26.9, 10, 48) = 26.9, so each of the 4
    // first-round slots is (384 - 26.9) / 4 = 89.3 px, the box 75 px high, and the text min(22.5,
    // 15.3) = 15.3 px.
    const qreal slot = (inner.height() - header) / firstMatches;
    const qreal boxHeight = std::min(slot * 0.84, colWidth * 0.45);
    const qreal textPx = std::max(4.0, std::min(boxHeight * 0.30, boxWidth / 11.0));
    QFont font = p.font();
    font.setPixelSize(int(std::lround(textPx)));
    QFont bold = font;
    bold.setBold(true);
    QFont heading = bold;
    heading.setPixelSize(int(std::lround(std::min(header * 0.6, textPx * 1.25))));
    // Line width follows the text size and never drops below one pixel.
    const qreal line = std::max(1.0, textPx / 9.0);
    const int now = currentRound(b);

    // A match in round r spans 2^r first-round slots, so match n of round r sits midway between
    // the two matches of round r-1 that feed it: round 1 match 0 is centred at one slot below the
    // header, between 0.5 and 1.5 slots.
    const auto centreY = [&](int round, int number) {
        const qreal span = slot * std::pow(2.0, round);
        return inner.top() + header + span * (number + 0.5);
    };
    const auto boxAt = [&](int round, int number) {
        const qreal x = inner.left() + round * colWidth;
        return QRectF(x, centreY(round, number) - boxHeight / 2, boxWidth, boxHeight);
    };

    // Round names over their columns.
    p.setFont(heading);
    p.setPen(kGold);
    for (int r = 0; r < rounds; ++r)
        p.drawText(QRectF(inner.left() + r * colWidth, inner.top(), boxWidth, header),
                   Qt::AlignLeft | Qt::AlignVCenter, qs(cards::roundName(r, rounds)));
    p.drawText(QRectF(inner.left() + rounds * colWidth, inner.top(), boxWidth, header),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Champion"));

    // Winner bold in gold, loser dim, an undecided side plain; a missing entrant reads "to be
    // decided", and names too long for the inset room are cut with an ellipsis.
    const auto drawName = [&](const QRectF& rect, const std::optional<cards::Entrant>& who,
                              bool won, bool lost) {
        p.setFont(won ? bold : font);
        p.setPen(won ? kGold : lost ? kDim : kText);
        const QString text = who ? qs(who->name) : QStringLiteral("to be decided");
        const QRectF room = rect.adjusted(textPx * 0.5, 0, -textPx * 0.4, 0);
        const QString shown =
            QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, room.width());
        p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
    };

    // Bounded by both the computed round count and the stored rounds, so a bracket holding fewer
    // rounds than its size implies draws only what it holds.
    for (int r = 0; r < rounds && std::size_t(r) < b.rounds.size(); ++r) {
        const auto& matches = b.rounds[std::size_t(r)];
        for (std::size_t i = 0; i < matches.size(); ++i) {
            const cards::BracketMatch& m = matches[i];
            const QRectF box = boxAt(r, int(i));
            // The line on to the match the winner goes to.
            p.setPen(QPen(kEdge, line));
            const qreal outX = box.right() + gap / 2;
            // Match i feeds match i/2 of the next round; from the last round the line runs level
            // into the champion column.
            const qreal nextY = r + 1 < rounds ? centreY(r + 1, int(i) / 2)
                                               : centreY(r, int(i));
            // Three segments: out to the middle of the gap, up or down to the next match's centre,
            // then on to the next column's left edge.
            p.drawLine(QPointF(box.right(), box.center().y()), QPointF(outX, box.center().y()));
            p.drawLine(QPointF(outX, box.center().y()), QPointF(outX, nextY));
            p.drawLine(QPointF(outX, nextY), QPointF(box.right() + gap, nextY));

            // Any match of the current round without a winner gets a gold border of double width
            // and a warmer fill.
            const bool running = r == now && m.winner < 0;
            p.setPen(QPen(running ? kGold : kEdge, running ? line * 2 : line));
            p.setBrush(running ? kBoxNow : kBox);
            p.drawRoundedRect(box, textPx * 0.3, textPx * 0.3);
            p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
            const QRectF top(box.left(), box.top(), box.width(), box.height() / 2);
            const QRectF bottom(box.left(), box.center().y(), box.width(), box.height() / 2);
            // winner 0 means side a won, 1 side b; any other value draws both names plain.
            drawName(top, m.a, m.winner == 0, m.winner == 1);
            drawName(bottom, m.b, m.winner == 1, m.winner == 0);
        }
    }

    // The champion, with the title when there is one.
    const QRectF crown(inner.left() + rounds * colWidth, centreY(rounds - 1, 0) - boxHeight / 2,
                       boxWidth, boxHeight);
    // The champion box sits level with the final, where its line ends, and turns gold once a
    // champion exists.
    p.setPen(QPen(b.champion ? kGold : kEdge, line * (b.champion ? 2 : 1)));
    p.setBrush(kBox);
    p.drawRoundedRect(crown, textPx * 0.3, textPx * 0.3);
    // The name takes the top 55% and the title line the lower half, so the two rooms overlap
    // slightly.
    const QRectF nameRoom(crown.left(), crown.top(), crown.width(), crown.height() * 0.55);
    drawName(nameRoom, b.champion, bool(b.champion), false);
    if (!b.beltName.empty()) {
        p.setFont(font);
        p.setPen(kDim);
        const QRectF beltRoom = QRectF(crown.left(), crown.top() + crown.height() * 0.5,
                                       crown.width(), crown.height() * 0.5)
                                    .adjusted(textPx * 0.5, 0, -textPx * 0.4, 0);
        p.drawText(beltRoom, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(qs(b.beltName) + QStringLiteral(" Championship"),
                                                  Qt::ElideRight, beltRoom.width()));
    }
    // Matches the save() at the start, undoing the hints, pens, brushes and fonts set above.
    p.restore();
}

QImage bracketImage(const cards::Bracket& bracket, QSize size) {
    // Filled first so every pixel has a defined value before painting starts.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kFloor);
    QPainter painter(&image);
    paintBracket(painter, QRectF(QPointF(0, 0), QSizeF(size)), bracket);
    return image;
}

// Never takes focus; 200 by 120 is the smallest size it asks for.
BracketView::BracketView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picBracket"));
    setAccessibleName(QStringLiteral("Bracket"));
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(200, 120);
}

// The accessible description is rebuilt from the same bracket on every call, one line per entry of
// cards::bracketLines, and update() only schedules the repaint.
void BracketView::setBracket(const cards::Bracket& bracket) {
    bracket_ = bracket;
    QStringList lines;
    for (const std::string& line : cards::bracketLines(bracket_))
        lines << qs(line);
    setAccessibleDescription(lines.join(QLatin1Char('\n')));
    update();
}

// Paints over the whole widget from the stored copy, so a resize redraws at the new size.
void BracketView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBracket(painter, QRectF(rect()), bracket_);
}

} // namespace slamvale
