#pragma once

#include "pupil.h"
#include "teacher.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QAction;
class QMenu;

namespace kansu {

class BoardSketch;
class ClassWindow;
class Form1;

// The lesson's way into a class: the menu's 授業 entries, and what the
// program was asked at its start (a state to open at, a class to teach or to
// join). Nothing of the class is loaded or connected until one is started.
class Classroom : public QObject {
    Q_OBJECT
  public:
    explicit Classroom(Form1& form);
    ~Classroom() override;

    // For the lesson's menu: the 授業 submenu and このリンクをコピー.
    QList<QAction*> menuActions() const;

    // Does what the program was asked as it started; false, having said why
    // on standard error, when it cannot.
    bool start(const platform::StartRequest& request);
    bool teach(const QString& site, const QString& teacher, const QString& password);
    bool join(const QString& link, const QString& name);

    TeacherSession* teacherSession() const { return teacher_; }
    PupilSession* pupilSession() const { return pupil_; }
    // How a session reaches the broker; tests give a fake.
    LinkOpener opener;
    // How a lesson window is wired and loaded, for the one nobody sees that
    // draws the pupils' boards on their tiles.
    std::function<void(Form1&)> wireLesson;

    // The teacher's view of the pupils (クラス), opened with the class on a
    // desktop and from the menu; null until then.
    ClassWindow* classWindow() const;
    void openClassWindow();

    // The link that opens a lesson at the current state.
    QString stateLink() const;

  private:
    bool startAsked(const platform::StartRequest& request);
    void updateMenu();
    QAction* add(const QString& text, std::function<void()> triggered, bool checkable = false);

    Form1& form_;
    QMenu* menu_;
    QAction* copyLink_;
    TeacherSession* teacher_ = nullptr;
    QPointer<ClassWindow> classWindow_;
    std::unique_ptr<BoardSketch> sketch_;
    PupilSession* pupil_ = nullptr;
    struct {
        QAction *startTeaching, *join, *classWindow, *showCode, *follow, *free, *pause, *gather,
            *close, *renew, *end, *followAgain, *leave;
    } actions_{};
};

} // namespace kansu
