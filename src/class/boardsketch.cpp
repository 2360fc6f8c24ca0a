/*
 * Draws a pupil's board from its reported state by steering one hidden lesson window, built and
 * wired on first need, and keeps each grabbed picture keyed by that state's text until the size
 * changes.
 */
#include "boardsketch.h"

#include "app/window/form1.h"

namespace kansu {

BoardSketch::BoardSketch(std::function<void(Form1&)> wire) : wire_(std::move(wire)) {}

BoardSketch::~BoardSketch() = default;

QImage BoardSketch::picture(const LessonState& state, QSize size) {
    if (!wire_ || size.isEmpty())
        return {};
    // Kept pictures are all of the old size, so every one is dropped.
    if (size != size_) {
        drawn_.clear();
        size_ = size;
    }
    // Only what the board shows: the panels beside it are not drawn.
    LessonState board;
    board.stepCount = state.stepCount;
    board.quantity = state.quantity;
    board.grid = state.grid;
    // Boards that match share one kept picture.
    const QString key = lessonStateText(board);
    if (const auto known = drawn_.constFind(key); known != drawn_.constEnd())
        return *known;
    if (!lesson_) {
        lesson_ = std::make_unique<Form1>();
        wire_(*lesson_);
    }
    bringLessonTo(*lesson_, board);
    const QImage image = lesson_->kokuban->grab().toImage().scaled(size, Qt::KeepAspectRatio,
                                                                   Qt::SmoothTransformation);
    drawn_.insert(key, image);
    return image;
}

} // namespace kansu
