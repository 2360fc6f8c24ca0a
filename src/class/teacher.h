#pragma once

#include "classcode.h"
#include "classmessages.h"
#include "pupil.h"

#include <QHash>
#include <QObject>
#include <QSet>

namespace kansu {

class Form1;
class ClassLayer;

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

    void receive(const QString& topic, const QByteArray& payload);

  signals:
    void changed();
    void ended();

  private:
    void watchLesson();
    void publish(LessonAct act, bool gather = false, const QString& movedTo = QString());
    void showStatus();
    void drop(const QString& why);

    Form1& form_;
    ClassAddress address_;
    QString teacher_;
    std::unique_ptr<platform::ClassLink> link_;
    ClassLayer* layer_;
    QString session_;
    qint64 sequence_ = 0;
    ClassMode mode_ = ClassMode::Follow;
    bool open_ = true;
    bool running_ = false;
    QString speed_ = QStringLiteral("20");
    QHash<QString, PupilReport> pupils_;
    QSet<QString> removed_;
    QStringList removedTokens_;
    QStringList oldCodes_;
    QString lastDropped_;
};

} // namespace kansu
