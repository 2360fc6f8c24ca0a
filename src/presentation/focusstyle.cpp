/*
 * Wraps Fusion in a proxy style that scales a set of size metrics by zoom_ and draws a dotted ring
 * over push buttons, check boxes, radio buttons and shaped frames that have keyboard focus. It
 * paints group frames itself instead of asking Fusion for them, and it reshapes a left-to-right
 * combo box's arrow and edit field so that the arrow scales too. setZoom and setRingColour only
 * store values; they take effect at the next layout or paint.
 */
#include "focusstyle.h"

#include "app/numbers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace kansu {

namespace {

// The keyboard focus ring of a control: a dotted frame.
void outlineFocus(QPainter& painter, const QRect& rect, int width, const QColor& colour) {
    // Saving and restoring the painter keeps the ring's dotted pen and empty brush out of whatever
    // is painted after it.
    painter.save();
    painter.setPen(QPen(colour, width, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
}

// The frame of a group of controls: a faint grey line with rounded corners
// over a hint of shade, as the toolkit's own group frame looks.
void outlineGroup(QPainter& painter, const QRect& rect, double zoom) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0x75, 0x75, 0x75, 0x32), zoom));
    painter.setBrush(QColor(0, 0, 0, 0x03));
    const double inset = zoom / 2;
    // The rectangle moves by inset + 1 on the left and top and by inset − 1 on the right and
    // bottom. At zoom 1 that is 1.5 and 0.5 inward; at zoom 2 it is 2 on the left and top and 0 on
    // the right and bottom.
    painter.drawRoundedRect(QRectF(rect).adjusted(inset + 1, inset + 1, inset - 1, inset - 1),
                            2 * zoom, 2 * zoom);
    painter.restore();
}

// The room the widest item of a combo box takes, with the text cursor.
int widestItem(const QComboBox& combo) {
    const QFontMetricsF metrics(combo.font());
    double widest = 0;
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo.itemText(i)));
    // Rounding up means a fractional advance is never cut short, and the style's text cursor width
    // is added on top of the widest text.
    return roundToInt(std::ceil(widest)) +
           combo.style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &combo);
}

} // namespace

FocusStyle::FocusStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void FocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    // Fusion draws the control first, and the ring is drawn over it.
    QProxyStyle::drawControl(element, option, painter, widget);
    // The ring appears only when focus arrived from the keyboard, so a mouse click shows none.
    const bool focused =
        (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    if (!focused)
        return;
    const double zoom = zoom_;
    // The near margin is applied to the top and left and the far one to the bottom and right, both
    // in designed pixels. At zoom 2 a push button's (4, 5) becomes 8 and 10, and the pen is 4
    // wide.
    const auto inset = [&](int near, int far) {
        const int n = roundToInt(near * zoom);
        const int f = roundToInt(far * zoom);
        return option->rect.adjusted(n, n, -f, -f);
    };
    const int width = roundToInt(2 * zoom);
    if (element == CE_PushButton)
        outlineFocus(*painter, inset(4, 5), width, ring_);
    else if (element == CE_CheckBox || element == CE_RadioButton)
        outlineFocus(*painter, inset(1, 2), width, ring_);
    else if (element == CE_ShapedFrame)
        // On a picture box's border: the drawing inside stays as it is.
        outlineFocus(*painter, inset(1, 1), width, ring_);
}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The frame starts below the title, where Fusion starts it.
    constexpr int kTitleGap = 3;
    const auto* group = qobject_cast<const QGroupBox*>(widget);
    // Only a group box that has neither a title nor a check box has nothing above its frame. A
    // widget that is not a QGroupBox counts as titled.
    const bool titled = !group || group->isCheckable() || !group->title().isEmpty();
    // This call passes no widget, so pixelMetric below returns the indicator height unscaled. The
    // larger of that and the font's line height, plus 3, is where the frame starts.
    const int top = kTitleGap + (titled ? std::max(pixelMetric(PM_ExclusiveIndicatorHeight),
                                                   option->fontMetrics.height())
                                        : 0);
    outlineGroup(*painter, option->rect.adjusted(0, top, 0, 0), zoom_);
}

QRect FocusStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                 SubControl subControl, const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    // Right-to-left boxes and every other complex control keep Fusion's rectangle unchanged.
    if (control != CC_ComboBox || !combo || option->direction != Qt::LeftToRight)
        return rect;
    constexpr int kArrowWidth = 19; // Fusion's, at the designed size
    const int right = option->rect.right();
    // The arrow narrows where the box is too small for it and a whole item.
    const QRect field = QProxyStyle::subControlRect(control, option, SC_ComboBoxEditField, widget);
    // gap is the space Fusion leaves between the field and its designed 19-pixel arrow. For
    // example, with right 199, field 4 … 176 and zoom 2: gap = 199 − 176 − 19 = 4, and the arrow
    // is min(38, 199 − 4 − 4 + 1 − widest). A widest item of 150 gives 38; one of 170 gives 22.
    const int gap = right - field.right() - kArrowWidth;
    const int arrow = std::min(roundToInt(kArrowWidth * zoom_),
                               right - gap - field.left() + 1 - widestItem(*combo));
    if (subControl == SC_ComboBoxArrow)
        rect.setLeft(right + 1 - arrow);
    else if (subControl == SC_ComboBoxEditField)
        rect.setRight(right - arrow - (option->rect.right() - rect.right() - kArrowWidth));
    return rect;
}

int FocusStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                            const QWidget* widget) const {
    const int designed = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
    case PM_ButtonMargin:
    case PM_DefaultFrameWidth:
    case PM_ComboBoxFrameWidth:
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin:
        // Only metrics asked for a particular widget are scaled; a call without a widget, such as
        // the one in drawPrimitive, gets the designed size.
        return widget ? roundToInt(designed * zoom_) : designed;
    default:
        return designed;
    }
}

} // namespace kansu
