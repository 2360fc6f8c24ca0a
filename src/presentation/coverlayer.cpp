#include "coverlayer.h"

#include "app/window/form1.h"
#include "graph/graph.h"
#include "keylist.h"
#include "readers/accessibility.h"
#include "table/table.h"

#include <QAccessible>
#include <QAction>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kansu {

namespace {

// A card of slate grey with a white question mark: unlike anything the
// lesson draws, in every colour scheme.
constexpr QRgb kCardColour = 0xFF56657A;
constexpr QRgb kCardEdge = 0xFF2E3846;
constexpr QRgb kMarkColour = 0xFFFFFFFF;

quint16 bitOf(int chi) {
    return chi >= 0 && chi < CoverState::kColumns ? quint16(1u << chi) : 0;
}

// A rectangle of a panel's designed pixels where the layer shows it.
QRect shownOn(QWidget& layer, PictureBox& box, const QRectF& designed) {
    SurfaceView& inner = box.inner();
    const double scale = double(inner.width()) / box.canvas().image().width();
    const QRect shown =
        QRectF(designed.topLeft() * scale, designed.size() * scale).toAlignedRect() & inner.rect();
    return shown.translated(inner.mapTo(layer.parentWidget(), QPoint()));
}

} // namespace

CoverLayer::CoverLayer(Form1& form)
    : QWidget(form.stage), form_(form), tableClears_(form.hyo->canvas().clears()),
      graphClears_(form.gamen->canvas().clears()), notice_(form) {
    // A press on a card reaches the panel beneath, which hands it here: a
    // masked layer is not repainted where its mask shrinks on X11.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(form.stage->rect());
    action_ = addWindowKey(form, QStringLiteral("かくす"), {Qt::Key_K});
    action_->setCheckable(true);
    connect(action_, &QAction::triggered, this, &CoverLayer::toggle);
    connect(form.hyo, &PictureBox::drawn, this, &CoverLayer::tableDrawn);
    connect(form.gamen, &PictureBox::drawn, this, &CoverLayer::graphDrawn);
    // The cards follow the panels through the zoom and full screen.
    for (QWidget* watched :
         {static_cast<QWidget*>(form.stage), static_cast<QWidget*>(form.hyo),
          static_cast<QWidget*>(form.gamen), static_cast<QWidget*>(&form.hyo->inner()),
          static_cast<QWidget*>(&form.gamen->inner())})
        watched->installEventFilter(this);
    hide(); // nothing to show, nothing to paint, until something is covered
}

void CoverLayer::toggle() {
    if (held_) {
        action_->setChecked(state_.on());
        return;
    }
    const CoverState before = state_;
    state_ = before.on() ? CoverState{} : CoverState{true, 0, true};
    place();
    tellReaders(before);
    emit changed();
}

void CoverLayer::setState(const CoverState& state) {
    const CoverState before = state_;
    state_ = state;
    // A lifted card is one over a column that is there.
    quint16 printed = 0;
    for (int chi : printedTableColumns(form_))
        printed |= bitOf(chi);
    state_.lifted &= printed;
    place();
    if (state_ != before)
        tellReaders(before);
}

void CoverLayer::setHeld(bool held) {
    held_ = held;
    action_->setEnabled(!held);
}

bool CoverLayer::columnCovered(int chi) const {
    return state_.table && !(state_.lifted & bitOf(chi));
}

bool CoverLayer::boardValueCovered() const {
    if (!state_.table)
        return false;
    const double chi = form_.StepCount / kPixelsPerCm;
    return chi != std::floor(chi) || columnCovered(int(chi));
}

void CoverLayer::tableDrawn() {
    const int clears = form_.hyo->canvas().clears();
    const bool afresh = std::exchange(tableClears_, clears) != clears;
    if (!state_.on())
        return; // what nobody uses costs nothing
    CoverState now = state_;
    if (afresh)
        now.table = false, now.lifted = 0;
    // A column erased by a step back is printed covered again.
    setState(now);
}

void CoverLayer::graphDrawn() {
    const int clears = form_.gamen->canvas().clears();
    if (std::exchange(graphClears_, clears) == clears || !state_.graph)
        return;
    CoverState now = state_;
    now.graph = false;
    setState(now);
}

void CoverLayer::place() {
    std::vector<Card> cards;
    // (A column of a χ typed beyond 0 … 10 lies outside the panel, or
    // nearly: readers still hear it covered.)
    if (state_.table)
        for (int chi : printedTableColumns(form_))
            if (chi >= 0 && chi < CoverState::kColumns && columnCovered(chi))
                cards.push_back({chi, shownOn(*this, *form_.hyo, tableValueArea(chi))});
    if (state_.graph)
        cards.push_back({-1, shownOn(*this, *form_.gamen, graphPlottingArea())});
    action_->setChecked(state_.on());
    // A step that brings no new column paints nothing.
    if (cards == cards_)
        return;
    // Only what changed is painted again: where a card went, the lesson
    // shows; where one came, the card.
    QRegion changed;
    for (const auto& list : {cards_, cards})
        for (const Card& card : list)
            changed = changed.xored(card.rect);
    update(changed);
    cards_ = std::move(cards);
    // The pointer shows where a press lifts a card.
    for (PictureBox* box : {form_.hyo, form_.gamen}) {
        box->inner().setMouseTracking(!cards_.empty());
        if (cards_.empty())
            box->inner().unsetCursor();
    }
    setVisible(!cards_.empty());
}

void CoverLayer::lift(const Card& card) {
    const CoverState before = state_;
    if (card.column < 0)
        state_.graph = false;
    else
        state_.lifted |= bitOf(card.column);
    place();
    tellReaders(before);
    emit changed();
}

void CoverLayer::tellReaders(const CoverState& before) {
    // Every surface's description may have changed: the page's layer for
    // readers reads them again.
    if (screenReadersListening())
        for (PictureBox* box : {form_.kokuban, form_.hyo, form_.gamen}) {
            QAccessibleEvent event(box, QAccessible::DescriptionChanged);
            tellScreenReaders(event);
        }
    if (before.on() != state_.on())
        notice_.tell(state_.on() ? QStringLiteral("表とグラフをかくしました")
                                 : QStringLiteral("全部見せました"));
    else if (before.graph && !state_.graph)
        notice_.tell(form_.gamen->describe());
    else if ((state_.lifted & ~before.lifted) != 0)
        notice_.tell(form_.hyo->describe());
}

void CoverLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double zoom = double(form_.stage->width()) / std::max(1, form_.designSize().width());
    QFont mark = font();
    mark.setBold(true);
    for (const Card& card : cards_) {
        if (!event->region().intersects(card.rect))
            continue;
        painter.fillRect(card.rect, QColor(kCardColour));
        painter.setPen(QPen(QColor(kCardEdge), std::max(1.0, 2 * zoom)));
        painter.drawRect(QRectF(card.rect).adjusted(zoom, zoom, -zoom, -zoom));
        mark.setPixelSize(std::max(8, int(std::min(card.rect.width(), card.rect.height()) * 0.5)));
        painter.setFont(mark);
        painter.setPen(QColor(kMarkColour));
        painter.drawText(card.rect, Qt::AlignCenter, QStringLiteral("？"));
    }
}

const CoverLayer::Card* CoverLayer::cardAt(QWidget& view, QPointF at) const {
    const QPoint onLayer = view.mapTo(parentWidget(), at.toPoint());
    for (const Card& card : cards_)
        if (card.rect.contains(onLayer))
            return &card;
    return nullptr;
}

bool CoverLayer::pressed(QWidget& view, QMouseEvent& event) {
    const Card* card = cardAt(view, event.position());
    if (event.type() == QEvent::MouseMove) {
        view.setCursor(card && !held_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return false;
    }
    if (!card)
        return false;
    // The card keeps the press from the panel beneath.
    if (!held_ && event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton)
        lift(*card);
    return true;
}

bool CoverLayer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        if (!cards_.empty() && (watched == &form_.hyo->inner() || watched == &form_.gamen->inner()))
            return pressed(*static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
        return false;
    default:
        break;
    }
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        if (watched == parentWidget())
            setGeometry(parentWidget()->rect());
        if (state_.on())
            place();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kansu
