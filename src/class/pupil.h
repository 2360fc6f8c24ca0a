#pragma once

#include "classcode.h"
#include "classmessages.h"
#include "platform/classlink.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace kansu {

class Form1;
class ClassLayer;
class CoverLayer;

using LinkOpener =
    std::function<std::unique_ptr<platform::ClassLink>(const platform::ClassLinkOptions&)>;

// A pupil in a class: the teacher's lesson messages are checked and, while
// the pupil follows, done on the pupil's lesson through the same handlers as
// its own clicks; the pupil's own state goes back to the teacher.
class PupilSession : public QObject {
    Q_OBJECT
  public:
    PupilSession(Form1& form, ClassAddress address, QString name, LinkOpener open);
    ~PupilSession() override;

    bool following() const { return following_; }
    bool connected() const { return link_ && link_->isConnected(); }
    // Follows the teacher again, at once.
    void follow();
    const QString& clientId() const { return clientId_; }
    const QString& name() const { return name_; }
    const ClassAddress& address() const { return address_; }
    // Why the last message was dropped, for the tests.
    const QString& lastDropped() const { return lastDropped_; }

    // What a message from the broker does: public, so that the tests can
    // hand one in as the broker would.
    void receive(const QString& topic, const QByteArray& payload);

  signals:
    void changed();

  private:
    void openLink();
    void drop(const QString& why);
    void handle(const LessonMessage& message);
    void applyAct(const LessonMessage& message);
    void catchUp(const LessonMessage& message);
    void ownAction();
    void report();
    void leave(const QString& notice);
    void showStatus();

    Form1& form_;
    ClassAddress address_;
    QString name_;
    LinkOpener open_;
    QString clientId_;
    std::unique_ptr<platform::ClassLink> link_;
    ClassLayer* layer_;
    CoverLayer* covers_; // the teacher's, while the pupil follows
    QString teacher_; // the first teacher heard; others are not ours
    QString session_; // the class's session heard last
    qint64 lastSequence_ = 0;
    bool admitted_ = false;
    bool following_ = true;
    bool mirroredRun_ = false; // the buttons of the teacher's run
    bool applying_ = false;
    bool inStep_ = false; // the last message was done and the lesson matched it
    std::optional<LessonMessage> last_;
    QTimer reportSoon_;
    QString lastDropped_;
};

} // namespace kansu
