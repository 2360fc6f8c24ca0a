#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace kansu {

class Form1;

// Calls `changed` after every change a click can make to the lesson: a
// button pressed, a quantity chosen, a box ticked or cleared, a speed set.
void onLessonControls(Form1& form, QObject* receiver, std::function<void()> changed);

// The teacher's run as a pupil who follows sees it: the lesson starts afresh
// as a run does and the step buttons rest while the teacher's steps come;
// the stop button stays the teacher's.
void mirrorRunStart(Form1& form);
void mirrorRunEnd(Form1& form);
// Only the buttons: those of a run, or of the idle lesson.
void mirrorRunButtons(Form1& form, bool running);

// Ends the pupil's own run, if one goes on, before the teacher's lesson is
// brought over it: the run stops after its current pause.
void stopOwnRun(Form1& form);

// What stands for a pupil in the teacher's messages: not its client id,
// which would let others act as that pupil.
QString pupilToken(const QString& clientId);

} // namespace kansu
