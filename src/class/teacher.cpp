#include "teacher.h"

#include "app/window/form1.h"
#include "classlayer.h"
#include "classrun.h"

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

// Calls `enabledChanged` when the widget is enabled or disabled.
class EnabledWatch : public QObject {
  public:
    EnabledWatch(QWidget* widget, QObject* owner, std::function<void(bool)> changed)
        : QObject(owner), changed_(std::move(changed)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            changed_(static_cast<QWidget*>(watched)->isEnabled());
        return false;
    }

  private:
    std::function<void(bool)> changed_;
};

} // namespace

TeacherSession::TeacherSession(Form1& form, ClassAddress address, QString teacher, QString password,
                               LinkOpener open)
    : QObject(&form), form_(form), address_(std::move(address)), teacher_(std::move(teacher)),
      layer_(new ClassLayer(form)), session_(newToken(kSessionLength)) {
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
    connect(link_.get(), &platform::ClassLink::connectedChanged, this, [this](bool up) {
        if (up) {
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
    const auto on = [this](auto* sender, auto signal, LessonAct act) {
        connect(sender, signal, this, [this, act] { publish(act); });
    };
    on(form_.susumu, &QPushButton::clicked, LessonAct::Step);
    on(form_.modoru, &QPushButton::clicked, LessonAct::Back);
    on(form_.Command1, &QPushButton::clicked, LessonAct::Reset);
    on(form_.Check1, &QCheckBox::toggled, LessonAct::Grid);
    on(form_.Check2, &QCheckBox::toggled, LessonAct::Graph);
    on(form_.Check3, &QCheckBox::toggled, LessonAct::Table);
    for (QRadioButton* option : form_.Option1)
        connect(option, &QRadioButton::toggled, this, [this](bool selected) {
            if (selected)
                publish(LessonAct::Quantity);
        });
    connect(form_.Combo1, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (isSpeedText(text) && text != speed_) {
            speed_ = text;
            publish(LessonAct::Speed);
        }
    });
    // A run shows in its buttons: 自動 rests while it goes on. Its steps
    // write chi with a leading blank; the reset that starts it does not.
    new EnabledWatch(form_.jidou, this, [this](bool enabled) {
        if (running_ == !enabled)
            return;
        running_ = !enabled;
        publish(running_ ? LessonAct::Run : LessonAct::RunEnd);
    });
    connect(form_.Text1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (running_ && text.startsWith(QLatin1Char(' ')))
            publish(LessonAct::RunStep);
    });
}

void TeacherSession::publish(LessonAct act, bool gather, const QString& movedTo) {
    if (!link_)
        return;
    LessonMessage message;
    message.session = session_;
    message.sequence = ++sequence_;
    message.act = act;
    message.state = readLessonState(form_);
    message.mode = mode_;
    message.running = running_;
    message.speed = speed_;
    message.open = open_ && movedTo.isEmpty();
    message.gather = gather;
    message.movedTo = movedTo;
    message.removed = removedTokens_;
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
    const QStringList codes = QStringList(oldCodes_) << address_.code;
    for (const QString& code : codes)
        if (const QString prefix = pupilsFilter(code).chopped(1); topic.startsWith(prefix))
            id = topic.mid(prefix.size());
    if (id.isEmpty() || id.contains(u'/'))
        return drop(QStringLiteral("not a pupil topic of this class"));
    if (removed_.contains(id))
        return drop(QStringLiteral("from a removed pupil"));
    if (!open_ && !pupils_.contains(id))
        return drop(QStringLiteral("a newcomer to a closed class"));
    QString why;
    const auto report = parsePupilReport(payload, &why);
    if (!report)
        return drop(why);
    PupilReport& known = pupils_[id];
    const QString name = known.name;
    known = *report;
    if (report->gone)
        known.name = name; // a will carries no name
    showStatus();
    emit changed();
}

int TeacherSession::pupilsPresent() const {
    return int(std::count_if(pupils_.begin(), pupils_.end(),
                             [](const PupilReport& report) { return !report.gone; }));
}

void TeacherSession::setMode(ClassMode mode) {
    mode_ = mode;
    publish(LessonAct::Sync);
    showStatus();
}

void TeacherSession::gather() {
    mode_ = ClassMode::Follow;
    publish(LessonAct::Sync, true);
    showStatus();
}

void TeacherSession::setOpen(bool open) {
    open_ = open;
    publish(LessonAct::Sync);
    showStatus();
}

void TeacherSession::removePupil(const QString& clientId) {
    removed_.insert(clientId);
    removedTokens_ << pupilToken(clientId);
    pupils_.remove(clientId);
    publish(LessonAct::Sync);
    showStatus();
    emit changed();
}

void TeacherSession::renewCode() {
    oldCodes_ << address_.code;
    address_.code = newClassCode();
    if (link_)
        link_->subscribe(pupilsFilter(address_.code));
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
    layer_->showCode(address_.code, link, QImage());
    platform::makeQrCode(link.toUtf8(), this, [this, code = address_.code, link](const QImage& qr) {
        if (!qr.isNull() && layer_->coverText().startsWith(code)) // the card still open
            layer_->showCode(code, link, qr);
    });
}

void TeacherSession::showStatus() {
    QString status;
    if (!link_)
        status = QString();
    else if (!link_->isConnected())
        status = QStringLiteral("接続が切れました。つなぎ直しています");
    else {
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
