#pragma once

#include "link/lessonstate.h"

#include <QHash>
#include <QImage>
#include <functional>
#include <memory>

namespace kansu {

class Form1;

// A pupil's board, small, for its tile on the teacher's screen: drawn from
// the state the pupil reported (no picture travels) by a lesson window that
// is never shown, through the lesson's own handlers, so it is the board the
// pupil sees. Each board is drawn once and kept: the class's pupils have a
// few dozen boards between them, and most of them the teacher's.
class BoardSketch {
  public:
    // `wire` connects a lesson window's controls to their handlers and loads
    // it, as the program does for its own window.
    explicit BoardSketch(std::function<void(Form1&)> wire);
    ~BoardSketch();

    // The board at `state`, `size` device pixels; null without a way to
    // wire a lesson.
    QImage picture(const LessonState& state, QSize size);

  private:
    std::function<void(Form1&)> wire_;
    std::unique_ptr<Form1> lesson_;
    QHash<QString, QImage> drawn_;
    QSize size_;
};

} // namespace kansu
