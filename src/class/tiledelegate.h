#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace kansu {

struct LessonState;

// Draws a pupil's tile: its name, where it is (ついてきている, 自由,
// 切れた), χ and the chosen quantity, and a small picture of its board, with
// 外す in the corner. A gone pupil's tile is grey, a free one amber, and the
// one whose lesson the projector shows has a blue frame.
class TileDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using Pictures = std::function<QImage(const QString& stateText, QSize size)>;
    TileDelegate(Pictures pictures, QObject* parent);

    static QSize tileSize();
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where a tile's 外す lies within it.
    static QRect removeButton(const QRect& tile);

  signals:
    void removeRequested(const QModelIndex& index);

  protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

  private:
    void paintTexts(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    const QRect& inside, const QColor& ink) const;

    Pictures pictures_;
};

} // namespace kansu
