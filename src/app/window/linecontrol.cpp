/*
 * Holds a line's geometry and colours, and on each change hands the container's callback the
 * rectangle of designed pixels to repaint.
 */
#include "linecontrol.h"

#include "app/numbers.h"

namespace kansu {

namespace {

// For a line from (10,20) to (30,5) at width 2, the margin is 3, giving corners (7,2) and (33,23).
QRect coveredRect(const QLineF& line, int width) {
    const QRectF bounds = QRectF(line.p1(), line.p2()).normalized();
    const int margin = width + 1;
    return QRect(QPoint(roundToInt(bounds.left()) - margin, roundToInt(bounds.top()) - margin),
                 QPoint(roundToInt(bounds.right()) + margin, roundToInt(bounds.bottom()) + margin));
}

} // namespace

LineControl::LineControl(QLineF line, QRgb colour, int width, Moved moved)
    : moved_(std::move(moved)), line_(line), colour_(colour), shown_(colour), width_(width) {}

void LineControl::setShownColour(QRgb colour) {
    if (colour == shown_)
        return;
    shown_ = colour;
    moved_(coveredRect(line_, width_));
}

// The old rectangle is joined to the new one so the line is also erased where it was.
void LineControl::move(QLineF line) {
    const QRect before = coveredRect(line_, width_);
    line_ = line;
    moved_(before.united(coveredRect(line_, width_)));
}

} // namespace kansu
