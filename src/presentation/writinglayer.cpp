/*
 * Keeps chalk writing over the stage on a transparent layer. Strokes are stored in designed pixels
 * and painted at the stage's current scale. P brings the pen out, which lets the layer take the
 * mouse; 1–4 choose a chalk, E the eraser, Delete wipes everything, and Ctrl+S offers a PNG of the
 * whole window. Painted strokes are cached in drawn_: a new segment is drawn straight onto it,
 * while changed(), a resize or a new size clears it so that paintEvent rebuilds it from strokes_.
 * totalPoints_ holds the sum of all strokes' points and bounds memory together with the stroke
 * count.
 */
#include "writinglayer.h"

#include "app/colourscheme.h"
#include "app/window/form1.h"
#include "colourchooser.h"
#include "keylist.h"
#include "platform/platform.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kansu {

namespace {

// The chalks on 1–4, in the board's colours: white, yellow, red, blue.
constexpr std::array<QRgb, 4> kChalks{0xFFFFFFFF, 0xFFFFFF00, 0xFFC00000, 0xFF0000C0};
// Same order as kChalks: a chalk's index picks both its colour and its key name.
constexpr std::array<const char*, 4> kChalkNames{"白", "黄", "赤", "青"};
constexpr double kChalkWidth = 4;   // designed pixels
constexpr double kEraserReach = 10; // designed pixels around the pointer
// Smaller moves are ignored, so a slow pointer does not fill a stroke with near-duplicate points.
constexpr double kLeastStep = 0.75; // designed pixels between two points kept

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length = QPointF::dotProduct(ab, ab);
    // The projection is clamped to the segment, and a zero-length segment measures to a. For
    // example, p (5, 3) against (0, 0)–(10, 0) gives t = 0.5, nearest point (5, 0), and distance
    // 3.
    const double t = length > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0) : 0;
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

} // namespace

WritingLayer::WritingLayer(Form1& form, const ColourChooser& colours)
    : QWidget(form.stage), form_(form), colours_(colours) {
    // Until the pen is out, presses pass through to the lesson beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The layer fills no background, so the lesson shows between the strokes.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(form.stage->rect());
    form.stage->installEventFilter(this);
    // Chalk colours depend on the colour scheme through chalkPen, so a new scheme must rebuild the
    // cache.
    connect(&colours, &ColourChooser::chosen, this, [this] { changed(); });
    pen_ = addWindowKey(form, QStringLiteral("ペン"), {Qt::Key_P});
    pen_->setCheckable(true);
    connect(pen_, &QAction::toggled, this, &WritingLayer::setPenOut);
    auto* group = new QActionGroup(this);
    for (int i = 0; i < 4; ++i) {
        chalks_[size_t(i)] = addWindowKey(form, QString::fromUtf8(kChalkNames[size_t(i)]),
                                          {QKeySequence(Qt::Key_1 + i)});
        chalks_[size_t(i)]->setCheckable(true);
        group->addAction(chalks_[size_t(i)]);
        connect(chalks_[size_t(i)], &QAction::triggered, this, [this, i] { chooseChalk(i); });
    }
    eraser_ = addWindowKey(form, QStringLiteral("消しゴム"), {Qt::Key_E});
    eraser_->setCheckable(true);
    group->addAction(eraser_);
    // Only chooseChalk turns erasing off again.
    connect(eraser_, &QAction::triggered, this, [this] { erasing_ = true; });
    wipe_ = addWindowKey(form, QStringLiteral("書いたものを消す"), {Qt::Key_Delete});
    connect(wipe_, &QAction::triggered, this, &WritingLayer::wipe);
    save_ = addWindowKey(form, QStringLiteral("画像を保存"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    connect(save_, &QAction::triggered, this, &WritingLayer::saveImage);
    chalks_[0]->setChecked(true);
    // The layer starts with white chalk and the pen put away, which also disables the chalk and
    // eraser keys.
    setPenOut(false);
    hide(); // nothing to show, nothing to paint, until there is writing
}

QList<QAction*> WritingLayer::menuActions() const {
    return {pen_, chalks_[0], chalks_[1], chalks_[2], chalks_[3], eraser_, wipe_, save_};
}

void WritingLayer::setPenOut(bool out) {
    penOut_ = out;
    pen_->setChecked(out);
    // The chalks and the eraser are there while the pen is out.
    for (QAction* action : chalks_)
        action->setEnabled(out);
    eraser_->setEnabled(out);
    setAttribute(Qt::WA_TransparentForMouseEvents, !out);
    // The cursor follows whether the eraser was chosen at the moment the pen comes out.
    setCursor(erasing_ ? Qt::PointingHandCursor : Qt::CrossCursor);
    // Esc, wherever the focus is, puts the pen away before it leaves full
    // screen: listened for only while the pen is out.
    if (out)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    if (out) {
        // Raising the layer keeps it above its sibling widgets on the stage while drawing.
        setGeometry(form_.stage->rect());
        raise();
        show();
    } else {
        drawing_ = false;
        // Once the pen is put away, the layer stays visible only to show writing, and it is
        // transparent to the mouse again.
        setVisible(!strokes_.empty());
    }
}

void WritingLayer::chooseChalk(int chalk) {
    chalk_ = chalk;
    erasing_ = false;
    setCursor(Qt::CrossCursor);
}

QByteArray WritingLayer::windowPng(QWidget& window) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // grab renders the window with this layer in it, so the saved image includes the writing.
    window.grab().toImage().save(&buffer, "PNG");
    return png;
}

void WritingLayer::saveImage() {
    // The quoted parts are literal text, giving a name of the form 関数-yyyyMMdd-HHmmss.png in local
    // time.
    const QString name =
        QDateTime::currentDateTime().toString(QStringLiteral("'関数-'yyyyMMdd-HHmmss'.png'"));
    platform::offerFile(windowPng(form_), name);
}

void WritingLayer::wipe() {
    strokes_.clear();
    totalPoints_ = 0;
    changed();
}

double WritingLayer::scale() const {
    const int designed = form_.designSize().width();
    // The scale is the stage's width over the designed width, or 1 when the designed width is 0.
    return designed > 0 ? double(form_.stage->width()) / designed : 1.0;
}

void WritingLayer::mousePressEvent(QMouseEvent* event) {
    if (!penOut_ || event->button() != Qt::LeftButton)
        return;
    drawing_ = true;
    // Points are kept in designed pixels, so the writing stays in place across zoom and full
    // screen.
    const QPointF at = designed(event->position());
    if (erasing_)
        return eraseAt(at);
    startStroke(kChalks[size_t(chalk_)], at);
    // A zero-length segment with the pen's round cap leaves a dot for a single click.
    addSegment(at, at);
}

void WritingLayer::startStroke(QRgb chalk, QPointF at) {
    // The oldest writing makes room: the pen's memory stays bounded.
    bool dropped = false;
    // Old strokes are dropped until there is room for one more stroke and for a whole stroke's
    // worth of points. Because addPoint splits strokes at kMostPointsInAStroke, a growing stroke
    // then stays within kMostPoints.
    while (!strokes_.empty() && (int(strokes_.size()) >= kMostStrokes ||
                                 totalPoints_ + kMostPointsInAStroke > kMostPoints)) {
        totalPoints_ -= qsizetype(strokes_.front().points.size());
        strokes_.erase(strokes_.begin());
        dropped = true;
    }
    strokes_.push_back({chalk, {at}});
    ++totalPoints_;
    // Dropped strokes are still in the cache, so it must be rebuilt; otherwise only the new
    // segment is drawn.
    if (dropped)
        changed();
}

void WritingLayer::mouseMoveEvent(QMouseEvent* event) {
    if (!drawing_)
        return;
    const QPointF at = designed(event->position());
    erasing_ ? eraseAt(at) : addPoint(at);
}

void WritingLayer::mouseReleaseEvent(QMouseEvent*) {
    drawing_ = false;
}

void WritingLayer::addPoint(QPointF at) {
    if (strokes_.empty())
        return;
    Stroke* stroke = &strokes_.back();
    const QPointF last = stroke->points.back();
    if (std::hypot(at.x() - last.x(), at.y() - last.y()) < kLeastStep)
        return;
    if (int(stroke->points.size()) >= kMostPointsInAStroke) {
        // startStroke may drop older strokes and add a new one, so the pointer is taken again. The
        // new stroke starts at the last point, leaving no gap.
        startStroke(stroke->chalk, last); // goes on as a new stroke
        stroke = &strokes_.back();
    }
    stroke->points.push_back(at);
    ++totalPoints_;
    addSegment(last, at);
}

void WritingLayer::addSegment(QPointF from, QPointF to) {
    // Only the new piece is drawn onto the writing made so far.
    if (!drawn_.isNull()) {
        QPainter painter(&drawn_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale(), scale());
        painter.setPen(chalkPen(strokes_.back().chalk));
        painter.drawLine(from, to);
    }
    const double reach = kChalkWidth;
    // The segment's box in widget pixels is grown by the chalk width. For example, (10, 10)–(20,
    // 10) at scale 2 repaints (12, 12)–(48, 28).
    update(QRectF(from * scale(), to * scale())
               .normalized()
               .adjusted(-reach * scale(), -reach * scale(), reach * scale(), reach * scale())
               .toAlignedRect());
}

QPen WritingLayer::chalkPen(QRgb chalk) const {
    // A chalk's colour goes through the scheme's Board colour. Its width is in designed pixels
    // because the painters using it are already scaled.
    return QPen(QColor(schemeColour(colours_.scheme(), ColourPlace::Board, chalk)), kChalkWidth,
                Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void WritingLayer::eraseAt(QPointF at) {
    const auto touched = [at](const Stroke& stroke) {
        const auto& p = stroke.points;
        // A one-point stroke is measured as its point alone.
        if (p.size() == 1)
            return distanceToSegment(at, p[0], p[0]) <= kEraserReach;
        for (size_t i = 1; i < p.size(); ++i)
            if (distanceToSegment(at, p[i - 1], p[i]) <= kEraserReach)
                return true;
        return false;
    };
    // The eraser removes each whole stroke that passes within reach, not just a part of it, and
    // totalPoints_ is then counted again from what remains.
    if (std::erase_if(strokes_, touched) > 0) {
        totalPoints_ = 0;
        for (const Stroke& stroke : strokes_)
            totalPoints_ += qsizetype(stroke.points.size());
        changed();
    }
}

void WritingLayer::changed() {
    // Clearing the cache makes the next paint draw every stroke again.
    drawn_ = QPixmap();
    if (!penOut_)
        setVisible(!strokes_.empty());
    update();
}

void WritingLayer::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    // The cache is rebuilt when it was cleared or when the layer's size or pixel ratio no longer
    // matches. It is kept in device pixels so that high-density screens stay sharp.
    if (drawn_.isNull() || drawn_.size() != size() * ratio) {
        drawn_ = QPixmap(size() * ratio);
        drawn_.setDevicePixelRatio(ratio);
        drawn_.fill(Qt::transparent);
        QPainter painter(&drawn_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale(), scale());
        for (const Stroke& stroke : strokes_) {
            painter.setPen(chalkPen(stroke.chalk));
            if (stroke.points.size() == 1) {
                painter.drawPoint(stroke.points.front());
                continue;
            }
            QPainterPath path(stroke.points.front());
            for (size_t i = 1; i < stroke.points.size(); ++i)
                path.lineTo(stroke.points[i]);
            painter.drawPath(path);
        }
    }
    // Steps repaint the board beneath: the writing is copied, not drawn again.
    // (A step's region is a few small pieces far apart: each alone.)
    QPainter painter(this);
    // Each piece is copied from the cache at device-pixel coordinates, its logical rectangle times
    // the ratio.
    for (const QRect& piece : event->region())
        painter.drawPixmap(piece, drawn_,
                           QRectF(QPointF(piece.topLeft()) * ratio, QSizeF(piece.size()) * ratio));
}

bool WritingLayer::eventFilter(QObject* watched, QEvent* event) {
    // (The stage is this layer's parent: the window may be half gone here.)
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // The layer follows the stage's size, and the cache is dropped because the scale changed.
        setGeometry(parentWidget()->rect());
        drawn_ = QPixmap();
    }
    // Esc puts the pen away before it leaves full screen.
    if (penOut_ && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only keys aimed at this window put the pen away.
        if (widget && widget->window() == &form_) {
            setPenOut(false);
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kansu
