/*
 * Turns changes of the lesson into tones and speech, with three window keys: sound, voicing, and
 * playing the whole graph as a row of tones. Each redraw of the board queues one notice. The
 * notice compares a number built from the step and the chosen quantity with the last one heard, so
 * a step drawn several times sounds once. While the graph plays, an application-wide event filter
 * stops it at any key, click or touch, and a timer removes that filter once the tones would have
 * ended. A filter on 自動 watches its enabled state to announce the end of a run.
 */
#include "hearing.h"

#include "pitch.h"

#include "app/window/form1.h"
#include "autorun/autorun.h"
#include "platform/platform.h"
#include "presentation/keylist.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace kansu {

namespace {

constexpr int kGraphPoints = 21; // chi = 0, 0.5, ..., 10 cm
constexpr int kGraphToneMilliseconds = 130;
constexpr int kShortestToneMilliseconds = 15;

} // namespace

int Hearing::stepToneMilliseconds(bool running, int pauseMilliseconds) {
    if (!running)
        return kToneMilliseconds;
    // The tone is shorter than the pause, so steps do not overlap: a pause of 100 ms gives 80 ms
    // unless that is over kToneMilliseconds, and a pause of 10 ms gives 8, raised to 15.
    return std::clamp(pauseMilliseconds * 4 / 5, kShortestToneMilliseconds, kToneMilliseconds);
}

Hearing::Hearing(Form1& form)
    : QObject(&form), form_(form),
      sound_(addAction(QStringLiteral("音"), QKeySequence(Qt::Key_O), true)),
      voicing_(addAction(QStringLiteral("読み上げ"), QKeySequence(Qt::Key_Y), true)),
      playGraph_(addAction(QStringLiteral("グラフを音で聞く"), QKeySequence(Qt::Key_G), false)) {
    // Starts from the state already shown, so the first redraw sounds nothing.
    heard_ = stepAndQuantity();
    connect(sound_, &QAction::toggled, this, &Hearing::soundSwitched);
    connect(voicing_, &QAction::toggled, this, &Hearing::voicingSwitched);
    connect(playGraph_, &QAction::triggered, this, &Hearing::startGraph);
    connect(form.kokuban, &PictureBox::drawn, this, &Hearing::noticeLater);
    graphTimer_.setSingleShot(true);
    graphTimer_.setInterval(kGraphMilliseconds + kGraphToneMilliseconds);
    // The timer only drops the application-wide filter; the tones were handed to the platform
    // whole and end by themselves.
    connect(&graphTimer_, &QTimer::timeout, this, [this] { qApp->removeEventFilter(this); });
    // Only 自動 is watched all the time; the application-wide filter exists only while the graph
    // plays.
    form.jidou->installEventFilter(this);
}

QAction* Hearing::addAction(const QString& text, const QKeySequence& key, bool checkable) {
    QAction* action = addWindowKey(form_, text, {key});
    action->setCheckable(checkable);
    return action;
}

int Hearing::chosenQuantity() const {
    for (int element = 0; element < 3; ++element)
        if (form_.selected(element))
            return element;
    return -1;
}

int Hearing::stepAndQuantity() const {
    // chosenQuantity() + 1 runs from 0 to 3, so multiplying the step count by 4 keeps every pair
    // distinct: StepCount 15 with blue (1) gives 62.
    return form_.StepCount * 4 + chosenQuantity() + 1;
}

bool Hearing::running() const {
    return !form_.jidou->isEnabled();
}

void Hearing::noticeLater() {
    // A step draws the board several times; it is heard once, when the
    // step is done.
    if (pending_ || (!sound_->isChecked() && !voicing_->isChecked()))
        return;
    pending_ = true;
    // Queued, so notice runs after the current drawing has returned to the event loop.
    QMetaObject::invokeMethod(this, &Hearing::notice, Qt::QueuedConnection);
}

void Hearing::notice() {
    pending_ = false;
    const int now = stepAndQuantity();
    if (now == heard_)
        return;
    heard_ = now;
    // heard_ is updated even while the graph plays; only the step's tone is skipped, so the two
    // are not mixed.
    if (sound_->isChecked() && !playingGraph()) {
        const int pause = pauseMilliseconds(form_.Combo1->currentText());
        tone(form_.StepCount / kPixelsPerCm, stepToneMilliseconds(running(), pause));
    }
    if (voicing_->isChecked())
        say(form_.kokuban->describe());
}

void Hearing::tone(double chi, int milliseconds) {
    const double hertz = pitchAt(chosenQuantity(), chi);
    emit toneAsked(hertz, milliseconds);
    platform::playTone(hertz, milliseconds);
}

void Hearing::say(const QString& text) {
    emit spoken(text);
    platform::speak(text);
}

void Hearing::soundSwitched(bool on) {
    heard_ = stepAndQuantity();
    if (on)
        tone(form_.StepCount / kPixelsPerCm, kToneMilliseconds);
    else
        platform::stopTones();
}

void Hearing::voicingSwitched(bool on) {
    heard_ = stepAndQuantity();
    if (on)
        say(form_.kokuban->describe());
    else
        platform::stopSpeaking();
}

void Hearing::startGraph() {
    // One sound for the whole graph: a device that takes a moment to start
    // delays it rather than losing its first tones.
    std::vector<double> hertz;
    for (int point = 0; point < kGraphPoints; ++point) {
        // With 21 points, point * 10 / 20 gives chi = 0, 0.5, 1 … 10.
        hertz.push_back(pitchAt(chosenQuantity(), point * 10.0 / (kGraphPoints - 1)));
        emit toneAsked(hertz.back(), kGraphToneMilliseconds);
    }
    // The last argument spaces the starts of the tones so that the 21 tones span
    // kGraphMilliseconds.
    platform::playTones(hertz, kGraphToneMilliseconds, kGraphMilliseconds / (kGraphPoints - 1));
    graphTimer_.start();
    qApp->installEventFilter(this);
}

void Hearing::stopGraph() {
    graphTimer_.stop();
    qApp->removeEventFilter(this);
    platform::stopTones();
}

bool Hearing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // A key that repeats because it is held does not stop the graph; only a fresh press does.
        if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
            break;
        [[fallthrough]];
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        if (playingGraph() && watched->isWidgetType())
            stopGraph();
        break;
    case QEvent::EnabledChange:
        // 自動 disabled, then enabled again: a run has ended. (While the graph
        // plays, the application's filter sees the change as well.)
        if (watched != form_.jidou)
            break;
        // Remembering the disabling lets the enabling that follows be spoken once; std::exchange
        // clears the flag so that a later enable without a run says nothing.
        if (!form_.jidou->isEnabled())
            runSeen_ = true;
        else if (std::exchange(runSeen_, false) && voicing_->isChecked())
            say(QStringLiteral("止まりました。") + form_.kokuban->describe());
        break;
    default:
        break;
    }
    // Returning false lets every event go on to its target; the filter only watches.
    return false;
}

} // namespace kansu
