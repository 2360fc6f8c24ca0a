#pragma once

namespace kansu {

class Form1;
class Presenter;

// Connects every control event of the window to its one handler, puts the
// window under a presenter (zoom, full screen, the presenter's keys), then
// delivers the window's load event. The presenter lives as long as the
// window.
Presenter& wireForm1(Form1& form);

// Once the window is shown: opens the lesson at a state, or starts or joins
// a class, as the program was asked (the command line, the page's address).
// False, having said why, when the request cannot be done.
bool startAsAsked(Form1& form);

} // namespace kansu
