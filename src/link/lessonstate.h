#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace kansu {

class Form1;

// What a lesson shows, in a few values: chi, the chosen quantity, the two
// panels and the grid. It travels as a short text, "chi=2.5&y=blue&graph=1",
// in a link that opens a lesson there and in the class's messages.
struct LessonState {
    qint16 stepCount = 0; // chi in board pixels, a multiple of 15 from 0 to 300
    int quantity = -1;    // 0 red line, 1 blue square, 2 yellow figure, -1 none
    bool grid = false;
    bool graph = false;
    bool table = false;

    bool operator==(const LessonState&) const = default;
};

// The longest text a state may have; anything longer is not one of ours.
constexpr qsizetype kLongestStateText = 120;

// The state the window's controls show now.
LessonState readLessonState(const Form1& form);

// The state as text, its values in a fixed order; the defaults are left out.
QString lessonStateText(const LessonState& state);

// Reads a state's text, strictly: known names only, each at most once, chi a
// whole or half centimetre from 0 to 10, the quantity one of red, blue,
// yellow or none, the switches 0 or 1. Anything else gives no state and,
// when asked, says why in a few words.
std::optional<LessonState> parseLessonState(QStringView text, QString* why = nullptr);

// Brings the lesson to `state` through its own handlers, as a pupil would by
// clicking: the grid and the panels switched, the quantity chosen (or none),
// both panels started afresh at chi = 0, then forward steps to chi. Whatever
// the lesson showed before, the board, graph and table end as those of a
// lesson that took the same clicks from the start.
void bringLessonTo(Form1& form, const LessonState& state);

} // namespace kansu
