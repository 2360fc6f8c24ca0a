/*
 * Keeps a lesson's drawing at its designed size and, optionally, a copy at another scale. Each
 * drawing call checks its input, moves the pen, builds a DrawOp and passes it to make(). make()
 * paints the op on the design raster and any shown raster in the scheme's colours, and keeps it in
 * the display list in the lesson's colours. changed() then reports the touched rectangle. A
 * record-only canvas has no rasters, so it only collects ops; record() and drawRemembered() use it
 * to capture a drawing once per key together with the state that drawing leaves behind.
 */
#include "canvas.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kansu {

namespace {

// Shapes with coordinates beyond this are not drawn: QPainter's fixed-point
// rasteriser cannot take arbitrary doubles, and the lesson draws nothing
// that far out.
constexpr double kCoordinateLimit = 1.0e6;

bool isFinite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Floors the left and top, ceils the right and bottom, then widens by the margin with both corners
// inclusive; e.g. left 1.2, right 5.5 and margin 2 give x from -1 to 8.
QRect enclosing(const QRectF& r, int margin) {
    return QRect(
        QPoint(roundToInt(std::floor(r.left())) - margin, roundToInt(std::floor(r.top())) - margin),
        QPoint(roundToInt(std::ceil(r.right())) + margin,
               roundToInt(std::ceil(r.bottom())) + margin));
}

// Without antialiasing, glyph pixels keep exact colours, which recoloured() needs because it maps
// pixels only by exact match.
QFont surfaceFont(QFont font) {
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A recorder starts with values no setter can produce, so that what a
// remembered drawing set shows at its end.
constexpr QRgb kUnsetColour = 0x00000001u;
constexpr int kUnsetWidth = -1;
// record() tests only the x coordinate, so a NaN x alone marks the pen as unset.
const QPointF kUnsetPen(std::numeric_limits<double>::quiet_NaN(), 0);

} // namespace

// Both colours are forced opaque so that they compare equal to the opaque pixels read back and to
// the colour table's entries.
Canvas::Canvas(QSize size, QRgb background, QRgb foreground, const QFont& font)
    : size_(size),
      design_(std::make_unique<Raster>(size, 1.0, background | 0xFF000000u, surfaceFont(font))),
      background_(background | 0xFF000000u), foreground_(foreground | 0xFF000000u),
      font_(surfaceFont(font)), metrics_(font_) {}

// With no rasters, make() only appends to the list and returns an empty rectangle, so nothing is
// reported as changed.
Canvas::Canvas(QSize size, const QFont& font, RecordOnly)
    : size_(size), background_(0), foreground_(kUnsetColour), penWidth_(kUnsetWidth),
      pen_(kUnsetPen), font_(font), metrics_(font_) {}

Canvas::Canvas(Canvas&&) noexcept = default;
Canvas::~Canvas() = default;

void Canvas::setChangedHandler(std::function<void(const QRect&)> handler) {
    changedHandler_ = std::move(handler);
}

// The handler always gets the rectangle clipped to the surface, even when a shape reaches beyond
// it.
void Canvas::changed(const QRect& rect) {
    if (changedHandler_)
        changedHandler_(rect.intersected(QRect(QPoint(), size_)));
}

void Canvas::showAt(double scale) {
    // The negated comparison also rejects a NaN scale; a recorder has no design raster to show.
    if (!design_ || !(scale > 0) || scale == shownScale())
        return;
    // Dropping the shown raster makes shownImage() fall back to the design image.
    if (scale == 1) {
        shown_.reset();
        return;
    }
    shown_ = std::make_unique<Raster>(size_, scale, shownColour(background_), font_);
    redraw(*shown_);
}

void Canvas::redraw(Raster& raster) const {
    // The folded picture holds the oldest drawing, so it goes down first and the later entries are
    // drawn over it.
    if (!list_.folded().isNull())
        raster.drawEnlarged(recoloured(list_.folded(), true));
    for (const DisplayList::Entry& entry : list_.entries()) {
        if (entry.folded)
            continue;
        if (entry.op.kind == DrawOp::Kind::Layer)
            raster.drawLayer(entry.op.key, shownOps(recipes_.at(entry.op.key).ops));
        else
            raster.draw(shownOp(entry.op));
    }
}

void Canvas::setColourTable(ColourTable table) {
    for (auto& [lesson, shown] : table) {
        // Alpha is normalised before the comparison, so a table that differs only in alpha causes
        // no redraw.
        lesson |= 0xFF000000u;
        shown |= 0xFF000000u;
    }
    if (table == colours_)
        return;
    colours_ = std::move(table);
    if (!design_)
        return;
    // Both rasters hold pixels in the old scheme, so they are rebuilt from the list rather than
    // recoloured in place.
    design_ = std::make_unique<Raster>(size_, 1.0, shownColour(background_), font_);
    redraw(*design_);
    if (shown_) {
        shown_ = std::make_unique<Raster>(size_, shown_->scale(), shownColour(background_), font_);
        redraw(*shown_);
    }
    changed(QRect(QPoint(), size_));
}

QRgb Canvas::shownColour(QRgb colour) const {
    colour |= 0xFF000000u;
    // A linear search where the first match wins; colours absent from the table pass through
    // unchanged.
    for (const auto& [lesson, shown] : colours_)
        if (lesson == colour)
            return shown;
    return colour;
}

QRgb Canvas::lessonColour(QRgb shown) const {
    shown |= 0xFF000000u;
    for (const auto& [lesson, inScheme] : colours_)
        if (inScheme == shown)
            return lesson;
    return shown;
}

DrawOp Canvas::shownOp(DrawOp op) const {
    if (!colours_.empty()) {
        op.colour = shownColour(op.colour);
        op.border = shownColour(op.border);
    }
    return op;
}

std::vector<DrawOp> Canvas::shownOps(const std::vector<DrawOp>& ops) const {
    if (colours_.empty())
        return ops;
    std::vector<DrawOp> shown;
    shown.reserve(ops.size());
    for (const DrawOp& op : ops)
        shown.push_back(shownOp(op));
    return shown;
}

// The cost is one table search per pixel; toShown true maps lesson colours to shown ones, false
// maps them back.
QImage Canvas::recoloured(const QImage& picture, bool toShown) const {
    if (colours_.empty())
        return picture;
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = toShown ? shownColour(line[x]) : lessonColour(line[x]);
    }
    return out;
}

// Ops are drawn in the shown colours but stored in the lesson's, so a later change of scheme can
// replay them.
QRect Canvas::make(DrawOp op) {
    if (!design_) {
        list_.add(std::move(op));
        return {};
    }
    const DrawOp shown = shownOp(op);
    const QRect painted = design_->draw(shown);
    if (shown_)
        shown_->draw(shown);
    list_.add(std::move(op));
    // Once the list is full, the design image, converted back to lesson colours, replaces the
    // entries as the folded picture.
    if (list_.full()) // kept in the lesson's colours, as the operations are
        list_.fold(recoloured(design_->image(), false), background_);
    // The returned rectangle is the one the design raster reports; floodFill relies on it to know
    // what was filled.
    return painted;
}

void Canvas::clear() {
    // Colours, pen width and styles survive a clear; only the pen position returns to the origin.
    ++clears_;
    pen_ = QPointF(0, 0);
    list_.clear();
    if (!design_)
        return;
    design_->fill(shownColour(background_));
    if (shown_)
        shown_->fill(shownColour(background_));
    changed(QRect(QPoint(), size_));
}

void Canvas::line(QPointF from, QPointF to, std::optional<QRgb> colour) {
    strokeSegment(from, to, colour.value_or(foreground_));
    // The pen moves to the end point even when strokeSegment skips the segment.
    pen_ = to;
}

void Canvas::lineRelative(QPointF from, QPointF offset, std::optional<QRgb> colour) {
    line(from, from + offset, colour);
}

void Canvas::lineFromPen(QPointF offset, std::optional<QRgb> colour) {
    line(pen_, pen_ + offset, colour);
}

QRectF Canvas::reach() const {
    // The margin lets a wide pen start just outside the surface and still show; e.g. 640×480 with
    // width 3 reaches from -4 to 644.
    const int margin = penWidth_ + 1;
    return QRectF(QPointF(), QSizeF(size_)).adjusted(-margin, -margin, margin, margin);
}

void Canvas::strokeSegment(QPointF from, QPointF to, QRgb colour) {
    if (!isFinite(from) || !isFinite(to))
        return;
    // The one-pixel widening gives horizontal and vertical lines a non-empty box, so they can
    // still intersect.
    if (!reach().intersects(QRectF(from, to).normalized().adjusted(-1, -1, 1, 1)))
        return;
    const auto tooFar = [](QPointF p) {
        return std::fabs(p.x()) > kCoordinateLimit || std::fabs(p.y()) > kCoordinateLimit;
    };
    if (tooFar(from) || tooFar(to))
        return; // no line of the lesson comes near; such a line is not drawn
    make({.kind = DrawOp::Kind::Line,
          .at = from,
          .to = to,
          .colour = colour,
          .width = penWidth_,
          .style = penStyle_});
    changed(enclosing(QRectF(from, to).normalized(), penWidth_ + 1));
}

void Canvas::circle(QPointF centre, double radius, std::optional<QRgb> colour) {
    if (!isFinite(centre) || !std::isfinite(radius))
        return;
    const QRectF bounds(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    if (!reach().intersects(bounds.adjusted(-1, -1, 1, 1)) || radius > kCoordinateLimit)
        return;
    make({.kind = DrawOp::Kind::Circle,
          .at = centre,
          .radius = radius,
          .colour = colour.value_or(foreground_) | 0xFF000000u,
          .width = penWidth_,
          .style = penStyle_});
    changed(enclosing(bounds, penWidth_ + 1));
}

void Canvas::printText(const QString& text, double number) {
    const QPointF topLeft = pen_;
    // The pen moves to the start of the next line before any check, so text that is skipped still
    // advances it.
    pen_ = QPointF(0, topLeft.y() + metrics_.height());
    if (!isFinite(topLeft))
        return;
    const QRectF bounds(topLeft, QSizeF(metrics_.horizontalAdvance(text) + 1, metrics_.height()));
    if (!QRectF(QPointF(), QSizeF(size_)).intersects(bounds))
        return;
    make({.kind = DrawOp::Kind::Text,
          .at = topLeft,
          .colour = foreground_,
          .text = text,
          .number = number});
    // Glyphs may reach a little past their advance (italics, overhangs).
    changed(enclosing(bounds, 2));
}

void Canvas::print(const QString& text) {
    printText(text, std::numeric_limits<double>::quiet_NaN());
}

void Canvas::printNumber(double value) {
    // Storing the value lets numbersInView() report it; print() stores NaN instead.
    printText(signedNumberText(value), value);
}

void Canvas::floodFill(QPoint seed, QRgb border) {
    // Any fill style other than Solid, or a seed outside the surface, paints nothing.
    if (fillStyle_ != FillStyle::Solid || !QRect(QPoint(), size_).contains(seed))
        return;
    const QRect painted = make({.kind = DrawOp::Kind::Fill,
                                .at = seed,
                                .colour = fillColour_,
                                .border = border | 0xFF000000u});
    if (!painted.isEmpty())
        changed(painted);
}

std::vector<Canvas::PrintedNumber> Canvas::numbersInView() const {
    return list_.numbersInView(background_);
}

std::vector<QPointF> Canvas::circlesInView() const {
    return list_.circlesInView(background_);
}

Canvas::Recipe Canvas::record(const std::function<void(Canvas&)>& draw) const {
    // The recorder shares the surface's size and font, so text metrics and reach match those of
    // the real surface.
    Canvas recorder(size_, font_, RecordOnly{});
    draw(recorder);
    Recipe recipe;
    for (const DisplayList::Entry& entry : recorder.list_.entries())
        recipe.ops.push_back(entry.op);
    if (!std::isnan(recorder.pen_.x()))
        recipe.pen = recorder.pen_;
    if (recorder.foreground_ != kUnsetColour)
        recipe.foreground = recorder.foreground_;
    if (recorder.penWidth_ != kUnsetWidth)
        recipe.penWidth = recorder.penWidth_;
    return recipe;
}

void Canvas::drawRemembered(int key, const std::function<void(Canvas&)>& draw) {
    auto found = recipes_.find(key);
    if (found == recipes_.end())
        found = recipes_.emplace(key, record(draw)).first;
    const Recipe& recipe = found->second;
    if (design_) {
        const std::vector<DrawOp> ops = shownOps(recipe.ops);
        const QRect changedArea = design_->drawLayer(key, ops);
        if (shown_)
            shown_->drawLayer(key, ops);
        // Only a Layer entry naming the key is listed; redraw() looks its ops up in recipes_.
        list_.add({.kind = DrawOp::Kind::Layer, .key = key});
        if (!changedArea.isEmpty())
            changed(changedArea);
    } else {
        // With no rasters, this canvas is itself recording, so the ops are copied in directly and
        // the outer recipe stays self-contained.
        for (const DrawOp& op : recipe.ops)
            list_.add(op);
    }
    // Parts of the state that the recorded drawing never set keep their current values.
    pen_ = recipe.pen.value_or(pen_);
    foreground_ = recipe.foreground.value_or(foreground_);
    penWidth_ = recipe.penWidth.value_or(penWidth_);
}

} // namespace kansu
