/*
 * Runs the teacher's side of a class over a ClassLink. Signals from the teacher's form widgets
 * become acts, and publish sends each act with the form's current state as a retained message on
 * the lesson topic of the current code. Pupils' reports arrive through receive, which checks the
 * topic and then passes them to takeReport. takeReport keeps pupils_ and emits pupilChanged, which
 * PupilTiles follows. Whenever the link comes back, every known pupil goes into unheard_, and
 * callRoll marks as gone those who have not reported within kRollCallMilliseconds. Showing a
 * pupil's lesson saves the teacher's own state in ownState_ and writes the pupil's state into the
 * form. While that happens, bringing_ keeps the widget signals from publishing.
 */
#include "teacher.h"

#include "app/window/form1.h"
#include "classlayer.h"
#include "classrun.h"
#include "presentation/coverlayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace kansu {

namespace {

constexpr int kSessionLength = 12;
constexpr int kTeacherIdLength = 19;
// After the teacher's link comes back, the pupils who are there answer its
// lesson within a second or two; the others have gone meanwhile.
constexpr int kRollCallMilliseconds = 5000;

// Calls `enabledChanged` when the widget is enabled or disabled.
class EnabledWatch : public QObject {
  public:
    // The watch is parented to owner, so it is deleted with the session and the filter goes with
    // it.
    EnabledWatch(QWidget* widget, QObject* owner, std::function<void(bool)> changed)
        : QObject(owner), changed_(std::move(changed)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            changed_(static_cast<QWidget*>(watched)->isEnabled());
        // Returning false lets the enable change still reach the widget.
        return false;
    }

  private:
    std::function<void(bool)> changed_;
};

} // namespace

// If open gives no link, the constructor stops after showing the notice. No timer, widget watch or
// code card is set up, and publish and connected() do nothing from then on.
TeacherSession::TeacherSession(Form1& form, ClassAddress address, QString teacher, QString password,
                               LinkOpener open)
    : QObject(&form), form_(form), address_(std::move(address)), teacher_(std::move(teacher)),
      layer_(new ClassLayer(form)), covers_(form.findChild<CoverLayer*>()),
      session_(newToken(kSessionLength)) {
    platform::ClassLinkOptions options;
    options.url = address_.brokerUrl(true);
    options.clientId = QStringLiteral("t") + newToken(kTeacherIdLength);
    options.user = teacher_;
    options.password = password;
    link_ = open(options);
    if (!link_) {
        layer_->showNotice(QStringLiteral("授業を始められません"));
        return;
    }
    rollCall_.setSingleShot(true);
    rollCall_.setInterval(kRollCallMilliseconds);
    connect(&rollCall_, &QTimer::timeout, this, &TeacherSession::callRoll);
    connect(link_.get(), &platform::ClassLink::connectedChanged, this, [this](bool up) {
        // Each reconnection restarts the roll call from every known pupil. A pupil who reports in
        // time is taken out of unheard_ in takeReport.
        if (up) {
            const QStringList known = pupils_.keys();
            unheard_ = QSet<QString>(known.begin(), known.end());
            rollCall_.start();
            link_->subscribe(pupilsFilter(address_.code));
            // The broker keeps nothing across a restart: the lesson again.
            publish(LessonAct::Sync);
        }
        showStatus();
    });
    connect(link_.get(), &platform::ClassLink::refused, this, [this](const QString& why) {
        qWarning("kansu: class: the broker refused the teacher (%s)", qPrintable(why));
        layer_->showNotice(QStringLiteral("先生の名前かパスワードが違います"));
        platform::retire(link_);
        showStatus();
    });
    connect(link_.get(), &platform::ClassLink::received, this, &TeacherSession::receive);
    watchLesson();
    showCode();
    showStatus();
}

TeacherSession::~TeacherSession() {
    platform::retire(link_);
}

void TeacherSession::watchLesson() {
    // The arguments of the signal are dropped; only the act it maps to is published.
    const auto on = [this](auto* sender, auto signal, LessonAct act) {
        connect(sender, signal, this, [this, act] { ownAct(act); });
    };
    on(form_.susumu, &QPushButton::clicked, LessonAct::Step);
    on(form_.modoru, &QPushButton::clicked, LessonAct::Back);
    on(form_.Command1, &QPushButton::clicked, LessonAct::Reset);
    on(form_.Check1, &QCheckBox::toggled, LessonAct::Grid);
    on(form_.Check2, &QCheckBox::toggled, LessonAct::Graph);
    on(form_.Check3, &QCheckBox::toggled, LessonAct::Table);
    if (covers_)
        on(covers_, &CoverLayer::changed, LessonAct::Covers);
    for (QRadioButton* option : form_.Option1)
        connect(option, &QRadioButton::toggled, this, [this](bool selected) {
            if (selected)
                ownAct(LessonAct::Quantity);
        });
    connect(form_.Combo1, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // Texts that isSpeedText rejects, and a repeat of the current speed, publish nothing.
        if (isSpeedText(text) && text != speed_) {
            speed_ = text;
            ownAct(LessonAct::Speed);
        }
    });
    // A run shows in its buttons: 自動 rests while it goes on. Its steps
    // write chi with a leading blank; the reset that starts it does not.
    new EnabledWatch(form_.jidou, this, [this](bool enabled) {
        // running_ only follows the enabled state of 自動, so a repeated enable event with no change
        // is ignored.
        if (running_ == !enabled)
            return;
        running_ = !enabled;
        ownAct(running_ ? LessonAct::Run : LessonAct::RunEnd);
    });
    connect(form_.Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Only the run's steps are published as RunStep. The reset that starts a run is not,
        // because its text lacks the leading blank.
        if (running_ && text.startsWith(QLatin1Char(' ')))
            ownAct(LessonAct::RunStep);
    });
}

void TeacherSession::ownAct(LessonAct act) {
    // bringLessonTo sets widgets, and those widgets fire the same signals watched here.
    if (bringing_)
        return; // a pupil's lesson brought over: one Sync says it all
    // The teacher's own click on a pupil's lesson takes over from there.
    const bool click = act != LessonAct::RunStep && act != LessonAct::RunEnd;
    if (click && !shown_.isEmpty()) {
        shown_.clear();
        // The saved own state is dropped, so the teacher goes on from the pupil's lesson and does
        // not go back to the old one.
        ownState_.reset();
        markShown();
    }
    publish(act);
}

void TeacherSession::publish(LessonAct act, bool gather, const QString& movedTo) {
    if (!link_)
        return;
    LessonMessage message;
    message.session = session_;
    // Sequences start at 1 and rise with every message, including the move message sent on an old
    // code.
    message.sequence = ++sequence_;
    message.act = act;
    message.state = readLessonState(form_);
    if (covers_)
        message.covers = covers_->state();
    message.mode = mode_;
    message.running = running_;
    message.speed = speed_;
    // A move message always says closed, so the old code takes in no newcomers.
    message.open = open_ && movedTo.isEmpty();
    message.gather = gather;
    message.movedTo = movedTo;
    message.removed = removedTokens_;
    // A move goes out on the code that was replaced last, which renewCode has just appended to
    // oldCodes_.
    const QString code = movedTo.isEmpty() ? address_.code : oldCodes_.last();
    link_->publish(lessonTopic(code, teacher_), encodeLessonMessage(message), true);
}

void TeacherSession::drop(const QString& why) {
    lastDropped_ = why;
    qWarning("kansu: class: report dropped: %s", qPrintable(why));
}

void TeacherSession::receive(const QString& topic, const QByteArray& payload) {
    // Pupils still on a renewed code's old one are heard until they move.
    QString id;
    // The current code is checked last. Because the loop does not break, a match on it overrides a
    // match on an old code.
    const QStringList codes = QStringList(oldCodes_) << address_.code;
    for (const QString& code : codes)
        if (const QString prefix = pupilsFilter(code).chopped(1); topic.startsWith(prefix))
            id = topic.mid(prefix.size());
    // A remainder that holds '/' is a deeper topic, not a client id.
    if (id.isEmpty() || id.contains(u'/'))
        return drop(QStringLiteral("not a pupil topic of this class"));
    if (removed_.contains(id))
        return drop(QStringLiteral("from a removed pupil"));
    // A closed class still hears pupils it already knows, including those marked gone.
    if (!open_ && !pupils_.contains(id))
        return drop(QStringLiteral("a newcomer to a closed class"));
    QString why;
    const auto report = parsePupilReport(payload, &why);
    if (!report)
        return drop(why);
    takeReport(id, *report);
}

void TeacherSession::takeReport(const QString& id, const PupilReport& report) {
    auto known = pupils_.find(id);
    // Presence is read before the report changes it, so the status count can be compared below.
    const bool wasHere = known != pupils_.end() && !known->report.gone;
    if (known == pupils_.end()) {
        if (report.gone)
            return; // came and went before it said anything
        const QString pseudonym = newPseudonym(
            [this](const QString& name) { return pseudonyms_.contains(name); }, pupils_.size());
        pseudonyms_.insert(pseudonym);
        known = pupils_.insert(id, ClassPupil{pseudonym, report});
    } else if (report.gone) {
        // Only the gone flag changes, so the tile keeps showing the board the pupil left.
        known->report.gone = true; // a will: the rest is as it was
    } else {
        known->report = report;
    }
    unheard_.remove(id);
    // While a pupil is projected, each report whose state differs from the form is brought over
    // and published, so the projection follows the pupil.
    if (id == shown_ && !report.gone && report.state != readLessonState(form_))
        bringQuietly(report.state);
    // This is true when presence flips: a present pupil now gone, or an absent or new pupil now
    // present. Only then does the count on the projector change.
    if (wasHere == report.gone) // the count on the projector changes
        showStatus();
    emit pupilChanged(id);
}

void TeacherSession::callRoll() {
    // exchange empties unheard_, so a later roll call starts from a fresh set.
    for (const QString& id : std::exchange(unheard_, {}))
        if (auto known = pupils_.find(id); known != pupils_.end() && !known->report.gone) {
            known->report.gone = true;
            emit pupilChanged(id);
        }
    showStatus();
}

const ClassPupil* TeacherSession::pupil(const QString& clientId) const {
    // The pointer points into pupils_ and is valid only until that hash next changes.
    const auto known = pupils_.find(clientId);
    return known == pupils_.end() ? nullptr : &*known;
}

int TeacherSession::pupilsPresent() const {
    return int(std::count_if(pupils_.begin(), pupils_.end(),
                             [](const ClassPupil& pupil) { return !pupil.report.gone; }));
}

void TeacherSession::setMode(ClassMode mode) {
    mode_ = mode;
    publish(LessonAct::Sync);
    showStatus();
}

void TeacherSession::gather() {
    mode_ = ClassMode::Follow;
    // The gather flag goes out only in this one message. Later messages carry false.
    publish(LessonAct::Sync, true);
    showStatus();
}

void TeacherSession::setOpen(bool open) {
    open_ = open;
    publish(LessonAct::Sync);
    showStatus();
}

void TeacherSession::removePupil(const QString& clientId) {
    // The teacher's own lesson comes back while the pupil is still in pupils_ and its mark can
    // still be cleared.
    if (clientId == shown_)
        showOwnLesson();
    removed_.insert(clientId);
    // removedTokens_ rides in every later message, so the pupil learns of the removal even if it
    // joins after this Sync.
    removedTokens_ << pupilToken(clientId);
    if (const auto known = pupils_.find(clientId); known != pupils_.end()) {
        pseudonyms_.remove(known->pseudonym);
        pupils_.erase(known);
    }
    unheard_.remove(clientId);
    publish(LessonAct::Sync);
    showStatus();
    // This is emitted after erasing, so a listener can no longer look the pupil up.
    emit pupilRemoved(clientId);
}

void TeacherSession::showPupilLesson(const QString& clientId) {
    const ClassPupil* shown = pupil(clientId);
    if (!shown)
        return;
    // The own state is saved only the first time. Switching from one pupil to another still comes
    // back to the teacher's own lesson.
    if (!ownState_)
        ownState_ = readLessonState(form_);
    shown_ = clientId;
    markShown();
    bringQuietly(shown->report.state);
}

void TeacherSession::showOwnLesson() {
    if (shown_.isEmpty())
        return;
    shown_.clear();
    markShown();
    if (const auto own = std::exchange(ownState_, std::nullopt))
        bringQuietly(*own);
}

void TeacherSession::bringQuietly(const LessonState& state) {
    // A run of the teacher's own would keep changing the form that was just brought to the pupil's
    // state.
    stopOwnRun(form_);
    bringing_ = true;
    bringLessonTo(form_, state);
    bringing_ = false;
    // One Sync carries the form as brought, which is the shown pupil's state, to the class.
    publish(LessonAct::Sync);
}

void TeacherSession::markShown() {
    const ClassPupil* shown = pupil(shown_);
    // The pseudonym only: the projected lesson never shows a pupil's name.
    layer_->setMark(shown ? shown->pseudonym + QStringLiteral(" の画面") : QString());
    // This lets PupilTiles move the shown mark.
    emit changed();
}

void TeacherSession::renewCode() {
    // The old subscription stays, so pupils still on the old code are heard until they move.
    oldCodes_ << address_.code;
    address_.code = newClassCode();
    if (link_)
        link_->subscribe(pupilsFilter(address_.code));
    // The move goes first, on the old code, pointing at the new one. The next Sync then puts the
    // lesson on the new code.
    publish(LessonAct::Sync, false, address_.code); // on the old code: move
    publish(LessonAct::Sync);
    showCode();
    showStatus();
}

void TeacherSession::endClass() {
    if (link_) {
        LessonMessage end;
        end.session = session_;
        end.ended = true;
        const QStringList codes = QStringList(oldCodes_) << address_.code;
        for (const QString& code : codes) {
            // For each code, the end message goes out without being kept. The empty kept payload
            // that follows replaces the lesson the broker held for that code.
            link_->publish(lessonTopic(code, teacher_), encodeLessonMessage(end), false);
            link_->publish(lessonTopic(code, teacher_), QByteArray(), true);
        }
    }
    platform::retire(link_);
    layer_->setStatus(QString());
    emit ended();
}

void TeacherSession::showCode() {
    const QString link = address_.joinLink();
    // The card is shown at once without the QR image, which is added when makeQrCode delivers it.
    layer_->showCode(address_.code, link, QImage());
    platform::makeQrCode(link.toUtf8(), this, [this, code = address_.code, link](const QImage& qr) {
        // A QR image that arrives after the code was renewed or the card closed is dropped,
        // because the card text no longer starts with the code it was made for.
        if (!qr.isNull() && layer_->coverText().startsWith(code)) // the card still open
            layer_->showCode(code, link, qr);
    });
}

void TeacherSession::showStatus() {
    QString status;
    // A missing link, whether never opened or retired, shows no status.
    if (!link_)
        status = QString();
    else if (!link_->isConnected())
        status = QStringLiteral("接続が切れました。つなぎ直しています");
    else {
        // For example, 23 present pupils in a closed class in free mode read "授業 <code> ・ 23 人 ・
        // 自由 ・ 締め切り".
        status = QStringLiteral("授業 %1 ・ %2 人").arg(address_.code).arg(pupilsPresent());
        if (mode_ == ClassMode::Free)
            status += QStringLiteral(" ・ 自由");
        else if (mode_ == ClassMode::Pause)
            status += QStringLiteral(" ・ ちょっと止めて");
        if (!open_)
            status += QStringLiteral(" ・ 締め切り");
    }
    layer_->setStatus(status);
    emit changed();
}

} // namespace kansu
