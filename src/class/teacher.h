#pragma once

#include "classcode.h"
#include "classmessages.h"
#include "pupil.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <optional>

namespace kansu {

class Form1;
class ClassLayer;
class CoverLayer;

// A pupil as its teacher knows it, while the class lasts: the name the
// teacher's screen shows while names are hidden, and its last report.
struct ClassPupil {
    QString pseudonym;
    PupilReport report;
};

// The teacher's side of a class: every change of the teacher's lesson goes
// to the class as the act that made it and the state it left, kept by the
// broker for pupils who join later; the pupils' reports are counted, in
// memory only.
class TeacherSession : public QObject {
    Q_OBJECT
  public:
    TeacherSession(Form1& form, ClassAddress address, QString teacher, QString password,
                   LinkOpener open);
    ~TeacherSession() override;

    const ClassAddress& address() const { return address_; }
    ClassMode mode() const { return mode_; }
    bool open() const { return open_; }
    bool connected() const { return link_ && link_->isConnected(); }
    // Pupils whose last report says they are there.
    int pupilsPresent() const;
    QStringList pupilIds() const { return pupils_.keys(); }
    const ClassPupil* pupil(const QString& clientId) const;
    const QString& lastDropped() const { return lastDropped_; }

    void setMode(ClassMode mode);
    // Every pupil follows the teacher's lesson again.
    void gather();
    // Newcomers are turned away (or welcome again).
    void setOpen(bool open);
    // The pupil leaves the class; its reports are no longer heard.
    void removePupil(const QString& clientId);
    // A new code and link; the pupils already in move to it.
    void renewCode();
    // Tells the pupils and clears what the broker keeps of the class.
    void endClass();
    // The code's card over the lesson again.
    void showCode();
    // The projected lesson takes the pupil's state and keeps following it,
    // marked with the pupil's pseudonym, until showOwnLesson() brings back
    // the teacher's own or the teacher's own click takes over from there.
    void showPupilLesson(const QString& clientId);
    void showOwnLesson();
    const QString& shownPupil() const { return shown_; }

    void receive(const QString& topic, const QByteArray& payload);

  signals:
    void changed();
    void ended();
    // A pupil's tile has something new: it came, reported, or went.
    void pupilChanged(const QString& clientId);
    // The pupil was sent out of the class.
    void pupilRemoved(const QString& clientId);

  private:
    void watchLesson();
    void ownAct(LessonAct act);
    void takeReport(const QString& clientId, const PupilReport& report);
    void callRoll();
    void bringQuietly(const LessonState& state);
    void markShown();
    void publish(LessonAct act, bool gather = false, const QString& movedTo = QString());
    void showStatus();
    void drop(const QString& why);

    Form1& form_;
    ClassAddress address_;
    QString teacher_;
    std::unique_ptr<platform::ClassLink> link_;
    ClassLayer* layer_;
    CoverLayer* covers_; // travel with the lesson
    QString session_;
    qint64 sequence_ = 0;
    ClassMode mode_ = ClassMode::Follow;
    bool open_ = true;
    bool running_ = false;
    QString speed_ = QStringLiteral("20");
    QHash<QString, ClassPupil> pupils_;
    QSet<QString> pseudonyms_;
    // Pupils not heard since the teacher's link came back.
    QSet<QString> unheard_;
    QTimer rollCall_;
    QString shown_; // the pupil whose lesson is projected
    std::optional<LessonState> ownState_;
    bool bringing_ = false;
    QSet<QString> removed_;
    QStringList removedTokens_;
    QStringList oldCodes_;
    QString lastDropped_;
};

} // namespace kansu
