/*
 * Draws each pupil tile in a fixed size from the PupilTiles roles and turns clicks on the 外す
 * button into removeRequested. paint chooses colours by rank and draws the border, then leaves the
 * texts to paintTexts. Last it draws the board picture, which it gets from the pictures_ callback
 * by passing the state text and a size in device pixels. paintTexts and editorEvent both place the
 * button with removeButton on the full item rect, so the button that is drawn and the area that is
 * clicked are the same.
 */
#include "tiledelegate.h"

#include "pupiltiles.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kansu {

namespace {

constexpr QSize kTile(212, 196);
constexpr int kMargin = 8;
constexpr int kLineHeight = 24;
constexpr int kPictureHeight = 100;
const QColor kShownEdge(0x00, 0x50, 0xD0);

struct TileColours {
    QColor back, edge, text;
};

TileColours coloursFor(int rank) {
    // Following, and any other rank, gets the default white colours.
    switch (rank) {
    case PupilTiles::Gone:
        return {QColor(0xE4, 0xE4, 0xE4), QColor(0x70, 0x70, 0x70), QColor(0x40, 0x40, 0x40)};
    case PupilTiles::Free:
        return {QColor(0xFF, 0xF3, 0xD0), QColor(0xB0, 0x60, 0x00), QColor(0x20, 0x20, 0x20)};
    default:
        return {Qt::white, QColor(0xA0, 0xA0, 0xA0), QColor(0x20, 0x20, 0x20)};
    }
}

} // namespace

TileDelegate::TileDelegate(Pictures pictures, QObject* parent)
    : QStyledItemDelegate(parent), pictures_(std::move(pictures)) {}

QSize TileDelegate::tileSize() {
    return kTile;
}

QSize TileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return kTile;
}

QRect TileDelegate::removeButton(const QRect& tile) {
    constexpr QSize button(40, 22);
    // QRect::right() is left + width - 1, hence the +1. For example, a tile at x 0 gives right 211
    // and a button from 164 to 203, with 8 px left before the edge.
    return QRect(QPoint(tile.right() - kMargin - button.width() + 1, tile.top() + kMargin), button);
}

void TileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const int rank = index.data(PupilTiles::RankRole).toInt();
    const TileColours colours = coloursFor(rank);
    const QRect tile = option.rect.adjusted(2, 2, -2, -2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool shown = index.data(PupilTiles::ShownRole).toBool();
    // A tile with focus is drawn with a thick border too. The projector blue wins over the
    // highlight colour when both apply.
    const bool current = option.state & QStyle::State_HasFocus;
    QPen edge(shown ? kShownEdge : colours.edge, shown || current ? 3 : 1);
    if (current && !shown)
        edge.setColor(option.palette.color(QPalette::Highlight));
    painter->setPen(edge);
    painter->setBrush(colours.back);
    // Insetting by one pixel keeps a 3 px pen inside the tile.
    painter->drawRoundedRect(QRectF(tile).adjusted(1, 1, -1, -1), 8, 8);
    const QRect inside = tile.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    paintTexts(painter, option, index, inside, colours.text);
    // The board, as the pupil's screen shows it.
    const QRect area(inside.left(), inside.bottom() - kPictureHeight + 1, inside.width(),
                     kPictureHeight);
    const qreal ratio = painter->device()->devicePixelRatioF();
    QImage board =
        pictures_ ? pictures_(index.data(PupilTiles::StateRole).toString(), area.size() * ratio)
                  : QImage();
    if (!board.isNull()) {
        board.setDevicePixelRatio(ratio);
        const QPointF at(area.center().x() - board.deviceIndependentSize().width() / 2 + 0.5,
                         area.top());
        if (rank == PupilTiles::Gone)
            painter->setOpacity(0.45);
        painter->drawImage(at, board);
    }
    painter->restore();
}

void TileDelegate::paintTexts(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index, const QRect& inside,
                              const QColor& ink) const {
    const QRect remove = removeButton(option.rect);
    QFont font = option.font;
    font.setPixelSize(16);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(ink);
    // For example, with an inside width of 192 the name gets 148 px, which leaves room for the
    // button and a 4 px gap. Longer names end in an ellipsis.
    const int nameWidth = inside.width() - remove.width() - 4;
    painter->drawText(QRect(inside.topLeft(), QSize(nameWidth, 22)), Qt::AlignLeft | Qt::AlignTop,
                      painter->fontMetrics().elidedText(index.data(PupilTiles::NameRole).toString(),
                                                        Qt::ElideRight, nameWidth));
    font.setPixelSize(14);
    painter->setFont(font);
    // The status goes on the second line and χ with the quantity on the third, kLineHeight apart.
    painter->drawText(inside.adjusted(0, kLineHeight, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      index.data(PupilTiles::StatusRole).toString());
    font.setBold(false);
    painter->setFont(font);
    QString where = index.data(PupilTiles::ChiRole).toString();
    if (const QString quantity = index.data(PupilTiles::QuantityRole).toString();
        !quantity.isEmpty())
        where += QStringLiteral(" ・ ") + quantity;
    painter->drawText(inside.adjusted(0, 2 * kLineHeight, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      where);
    painter->setPen(QColor(0x60, 0x60, 0x60));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(remove).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    font.setPixelSize(13);
    painter->setFont(font);
    painter->drawText(remove, Qt::AlignCenter, QStringLiteral("外す"));
}

bool TileDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease &&
        removeButton(option.rect)
            .contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        emit removeRequested(index);
        // Returning true keeps the base delegate from handling the release that hit the button.
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace kansu
