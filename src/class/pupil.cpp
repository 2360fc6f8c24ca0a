/*
 * Joins a class as a pupil over a ClassLink and keeps this form in step with the teacher's lesson
 * messages. receive checks each message's topic, teacher, payload and sequence. handle then either
 * leaves the class, applies the teacher's single act when the message directly follows the last
 * one, or brings over the whole state. The pupil's own clicks, seen by ownAction, end following
 * unless the mode is free, and applying_ keeps the session's own changes from counting as clicks.
 * Reports go out through a single-shot timer, and showStatus updates the layer's status line and
 * emits changed for the menu.
 */
#include "pupil.h"

#include "app/lesson.h"
#include "app/window/form1.h"
#include "board/step.h"
#include "classlayer.h"
#include "classrun.h"
#include "presentation/coverlayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kansu {

namespace {

constexpr int kReportMilliseconds = 250; // at most four reports a second
constexpr int kClientIdLength = 20;
// The broker gives up on a silent pupil after one and a half of these, and
// its last will tells the teacher it has gone: within 15 s.
constexpr int kKeepAliveSeconds = 10;

} // namespace

PupilSession::PupilSession(Form1& form, ClassAddress address, QString name, LinkOpener open)
    : QObject(&form), form_(form), address_(std::move(address)), name_(std::move(name)),
      open_(std::move(open)), clientId_(newToken(kClientIdLength)), layer_(new ClassLayer(form)),
      covers_(form.findChild<CoverLayer*>()) {
    // Restarting a single-shot timer on each change means a report goes out 250 ms after the last
    // change of a burst, and no more often.
    reportSoon_.setSingleShot(true);
    connect(&reportSoon_, &QTimer::timeout, this, &PupilSession::report);
    // The pupil's own clicks: it leaves the teacher's pace for its own.
    onLessonControls(form_, this, [this] { ownAction(); });
    // Typing in the text box sends a report but does not take the pupil off the teacher's pace.
    connect(form_.Text1, &QLineEdit::textChanged, this,
            [this] { reportSoon_.start(kReportMilliseconds); });
    connect(layer_, &ClassLayer::followAgain, this, &PupilSession::follow);
    openLink();
}

PupilSession::~PupilSession() {
    platform::retire(link_);
}

void PupilSession::openLink() {
    platform::ClassLinkOptions options;
    options.url = address_.brokerUrl(false);
    options.clientId = clientId_;
    options.user = address_.code; // the broker lets a pupil read its class only
    options.keepAliveSeconds = kKeepAliveSeconds;
    // If the broker loses this pupil, it publishes a report marked gone on the pupil's own topic.
    options.willTopic = pupilTopic(address_.code, clientId_);
    PupilReport gone;
    gone.gone = true;
    options.willPayload = encodePupilReport(gone);
    // Any earlier link is retired first, so moving to a new code never leaves two links open.
    platform::retire(link_);
    link_ = open_(options);
    // The opener may give no link, and the pupil then sees only the notice.
    if (!link_) {
        layer_->showNotice(QStringLiteral("授業に参加できません"));
        return;
    }
    connect(link_.get(), &platform::ClassLink::connectedChanged, this, [this](bool up) {
        if (up) {
            // Subscribing and reporting happen on every reconnect, not only the first.
            link_->subscribe(lessonFilter(address_.code));
            report();
        }
        showStatus();
    });
    connect(link_.get(), &platform::ClassLink::received, this, &PupilSession::receive);
    showStatus();
}

void PupilSession::drop(const QString& why) {
    lastDropped_ = why;
    qWarning("kansu: class: message dropped: %s", qPrintable(why));
}

void PupilSession::receive(const QString& topic, const QByteArray& payload) {
    // The lesson filter without its last character is the topic prefix; what follows it must be
    // one non-empty segment, the teacher.
    const QString prefix = lessonFilter(address_.code).chopped(1);
    const QString teacher = topic.startsWith(prefix) ? topic.mid(prefix.size()) : QString();
    if (teacher.isEmpty() || teacher.contains(u'/'))
        return drop(QStringLiteral("not a lesson topic of this class"));
    if (payload.isEmpty())
        return; // a retained lesson cleared at the class's end
    // The first teacher heard from is kept, and later messages from any other teacher are dropped.
    if (!teacher_.isEmpty() && teacher != teacher_)
        return drop(QStringLiteral("from another teacher"));
    QString why;
    const auto message = parseLessonMessage(payload, &why);
    if (!message)
        return drop(why);
    // Within one session, a sequence at or below the last one is dropped unless it ends the class;
    // a new session number starts the count afresh in handle.
    if (message->session == session_ && !message->ended && message->sequence <= lastSequence_)
        return drop(QStringLiteral("replayed (sequence %1)").arg(message->sequence));
    teacher_ = teacher;
    handle(*message);
}

void PupilSession::handle(const LessonMessage& message) {
    // Ending and removal are checked before the closed flag, so they act even on a pupil who was
    // never admitted.
    if (message.ended)
        return leave(QStringLiteral("授業が終わりました"));
    if (message.removed.contains(pupilToken(clientId_)))
        return leave(QStringLiteral("授業から外されました"));
    if (message.session != session_) {
        session_ = message.session;
        lastSequence_ = 0;
        inStep_ = false;
    }
    // Closing keeps out only pupils not yet admitted: once one message has been taken, a later
    // closed flag does not send this pupil away.
    if (!admitted_ && !message.open)
        return leave(QStringLiteral("この授業は締め切られました"));
    admitted_ = true;
    // A message is the next step only when the pupil is already in step and its sequence is
    // exactly one more. With last 7, message 8 applies just its act; message 9, or being out of
    // step, brings over the whole state.
    const bool next = inStep_ && message.sequence == lastSequence_ + 1;
    lastSequence_ = message.sequence;
    last_ = message;
    if (message.gather)
        following_ = true;
    layer_->setPaused(message.mode == ClassMode::Pause);
    if (!message.movedTo.isEmpty() && message.movedTo != address_.code) {
        address_.code = message.movedTo;
        openLink(); // the broker's rules follow the code the pupil signs in with
    }
    if (following_ && message.mode != ClassMode::Free) {
        applying_ = true;
        if (next && message.act != LessonAct::Sync)
            applyAct(message);
        // After a single act the state is compared as well, so any drift from the teacher is
        // corrected by a full catch-up.
        if (!next || readLessonState(form_) != message.state || mirroredRun_ != message.running)
            catchUp(message);
        if (form_.Combo1->currentText() != message.speed)
            form_.Combo1->setCurrentText(message.speed);
        // Covered for the pupil too, to predict before the teacher shows.
        if (covers_)
            covers_->setState(message.covers);
        applying_ = false;
        inStep_ = true;
    } else {
        inStep_ = false;
    }
    showStatus();
    reportSoon_.start(kReportMilliseconds);
}

void PupilSession::applyAct(const LessonMessage& message) {
    const LessonState& state = message.state;
    switch (message.act) {
    case LessonAct::Step:
    case LessonAct::RunStep:
        susumu_Click(form_);
        break;
    case LessonAct::Back:
        modoru_Click(form_);
        break;
    case LessonAct::Reset:
        Command1_Click(form_);
        break;
    case LessonAct::Quantity:
        if (state.quantity >= 0)
            form_.Option1[size_t(state.quantity)]->setChecked(true);
        break;
    case LessonAct::Grid:
        form_.Check1->setChecked(state.grid);
        break;
    case LessonAct::Graph:
        form_.Check2->setChecked(state.graph);
        break;
    case LessonAct::Table:
        form_.Check3->setChecked(state.table);
        break;
    case LessonAct::Run:
        mirroredRun_ = true;
        mirrorRunStart(form_);
        break;
    case LessonAct::RunEnd:
        mirroredRun_ = false;
        mirrorRunEnd(form_);
        break;
    // Speed and covers are set in handle for every message, and Sync carries only the state.
    case LessonAct::Speed:
    case LessonAct::Sync:
    case LessonAct::Covers:
        break;
    }
}

void PupilSession::catchUp(const LessonMessage& message) {
    // A run of the pupil's own is stopped before the teacher's state replaces the lesson.
    stopOwnRun(form_);
    bringLessonTo(form_, message.state);
    mirroredRun_ = message.running;
    mirrorRunButtons(form_, message.running);
}

void PupilSession::ownAction() {
    // Clicks made while applying the teacher's message are not the pupil's own.
    if (applying_)
        return;
    // In free mode a click does not end following, so the pupil is back at the teacher's pace as
    // soon as the teacher leaves free mode.
    if (following_ && last_ && last_->mode != ClassMode::Free) {
        following_ = false;
        inStep_ = false;
        if (std::exchange(mirroredRun_, false))
            mirrorRunButtons(form_, false);
        showStatus();
    }
    reportSoon_.start(kReportMilliseconds);
}

void PupilSession::follow() {
    following_ = true;
    // With inStep_ false, the last message is taken as a full catch-up, not as a single act.
    inStep_ = false;
    if (last_) {
        --lastSequence_; // take the last message once more, whole
        handle(*last_);
    }
    showStatus();
}

void PupilSession::report() {
    if (!link_ || !link_->isConnected())
        return;
    PupilReport own;
    own.name = name_;
    own.following = following_;
    own.state = readLessonState(form_);
    link_->publish(pupilTopic(address_.code, clientId_), encodePupilReport(own), false);
}

void PupilSession::leave(const QString& notice) {
    platform::retire(link_);
    following_ = false;
    // The buttons disabled by a mirrored run are given back.
    if (std::exchange(mirroredRun_, false))
        mirrorRunButtons(form_, false);
    layer_->setPaused(false);
    if (covers_)
        covers_->setHeld(false);
    layer_->showNotice(notice);
    layer_->setStatus(QString());
    emit changed();
}

void PupilSession::showStatus() {
    if (!link_)
        return;
    // Covers are held only while the pupil is at the teacher's pace.
    const bool teachersPace = following_ && last_ && last_->mode != ClassMode::Free;
    if (covers_)
        covers_->setHeld(teachersPace);
    QString status = QStringLiteral("授業 %1 ・ ").arg(address_.code);
    // A lost connection replaces the whole line, class code included.
    if (!link_->isConnected())
        status = QStringLiteral("接続が切れました。つなぎ直しています");
    else if (!last_)
        status += QStringLiteral("先生を待っています");
    else if (following_ && last_->mode != ClassMode::Free)
        status += QStringLiteral("ついてきている");
    else
        status += QStringLiteral("自由");
    // ついてくる is offered on the layer only while the pupil is not following.
    layer_->setStatus(status, following_ ? QString() : QStringLiteral("ついてくる"));
    emit changed();
}

} // namespace kansu
