#include "ui/TextFitting.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVariant>

#include <algorithm>

#include <limits>

namespace slamvale::ui {

namespace {

// The label's own style sheet as the screen set it, before any size was fitted.
const char* const kDesignedSheet = "slamvaleDesignedSheet";
const char* const kDesignedPoints = "slamvaleDesignedPoints";

bool fitsAt(const QFont& font, const QLabel* label, QSize room) {
    const QFontMetrics metrics(font);
    const QString& text = label->text();
    if (!label->wordWrap())
        return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), std::numeric_limits<int>::max() / 2),
                                              Qt::TextWordWrap | label->alignment(), text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

QSize textRoom(const QLabel* label, QSize room) {
    if (!room.isEmpty())
        return room;
    const QRect inside = label->contentsRect();
    const int margin = 2 * label->margin();
    return {inside.width() - margin, inside.height() - margin};
}

} // namespace

bool textFits(const QLabel* label, QSize room) {
    return fitsAt(label->font(), label, textRoom(label, room));
}

bool shrinkToFit(QLabel* label, QSize room) {
    if (!label->property(kDesignedSheet).isValid()) {
        label->setProperty(kDesignedSheet, label->styleSheet());
        label->ensurePolished();
        label->setProperty(kDesignedPoints, label->font().pointSizeF());
    }
    const QString sheet = label->property(kDesignedSheet).toString();
    const double designed = label->property(kDesignedPoints).toDouble();
    if (designed <= 0)
        return textFits(label, room); // a size in pixels: nothing to fit in points
    const QSize space = textRoom(label, room);
    QFont font = label->font();
    double points = designed;
    font.setPointSizeF(points);
    bool fits = fitsAt(font, label, space);
    while (!fits && points > kSmallestFittedPoints) {
        points = std::max(kSmallestFittedPoints, points - 0.5);
        font.setPointSizeF(points);
        fits = fitsAt(font, label, space);
    }
    // The screen's sheet sets the size; a later declaration of it wins. The
    // sheet changes only when the size does (a match step sets the same name).
    const QString wanted =
        points == designed ? sheet : sheet + QStringLiteral(" font-size: %1pt;").arg(points);
    if (label->styleSheet() != wanted) {
        label->setStyleSheet(wanted);
        label->ensurePolished();
    }
    return fits;
}

} // namespace slamvale::ui
