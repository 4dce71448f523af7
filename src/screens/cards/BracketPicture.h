#pragma once

#include "cards/Tournament.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QWidget>

class QPainter;

namespace slamvale {

// Draws a tournament's bracket into `area` with lines and text alone, so it
// is as sharp at any size: each round a column of matches, the winners'
// names bright, the losers' dim, the champion at the right.
void paintBracket(QPainter& painter, const QRectF& area, const cards::Bracket& bracket);

// The bracket as a picture of exactly `size` pixels, drawn at that size.
QImage bracketImage(const cards::Bracket& bracket, QSize size);

// The bracket on a screen. A screen reader hears it as one text it can walk
// line by line (cards::bracketLines), the same lines the screen lists.
class BracketView : public QWidget {
    Q_OBJECT
public:
    explicit BracketView(QWidget* parent = nullptr);
    void setBracket(const cards::Bracket& bracket);
    const cards::Bracket& bracket() const { return bracket_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    cards::Bracket bracket_;
};

} // namespace slamvale
