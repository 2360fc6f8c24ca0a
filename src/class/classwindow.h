#pragma once

#include "readers/stepnotice.h"

#include <QTimer>
#include <QWidget>

class QAction;
class QLabel;
class QListView;

namespace kansu {

class PupilTiles;
class TeacherSession;
class TileDelegate;

// The teacher's view of the class: a tile for each pupil, those who need
// the teacher first, under a summary line ("23 人 ・ ついてきている 19 ・ 自由
// 3 ・ 切れた 1"). On a desktop a window of its own (クラス), which the
// teacher keeps on the laptop's screen while the lesson is on the
// projector; where the lesson fills the screen (a page), a panel over it.
// Names are hidden until 名前を表示, and never leave this view.
class ClassWindow : public QWidget {
    Q_OBJECT
  public:
    using Pictures = std::function<QImage(const QString& stateText, QSize size)>;
    ClassWindow(TeacherSession& session, Pictures pictures, QWidget* lesson);

    PupilTiles& tiles() const { return *tiles_; }
    QListView& list() const { return *list_; }
    QString summary() const;

    QAction* namesAction() const { return names_; }
    QAction* showAction() const { return show_; }
    QAction* backAction() const { return back_; }
    QAction* removeAction() const { return remove_; }
    QAction* closeClassAction() const { return closeClass_; }
    QAction* renewAction() const { return renew_; }

    // Shows the view (in front, or the panel over the lesson).
    void open();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setUpList();
    void makeActions();
    void layOut();
    void listen();
    QAction* add(const QString& text, const QKeySequence& key, std::function<void()> triggered,
                 bool checkable = false);
    QString currentPupil() const;
    void askToRemove(const QString& clientId);
    void updateActions();
    void fitPanel();

    TeacherSession& session_;
    QWidget* parentLesson_;
    QWidget* lesson_; // the lesson, when this is a panel over it
    PupilTiles* tiles_;
    TileDelegate* delegate_;
    QLabel* summary_;
    QListView* list_;
    Notification notice_; // the summary, told once it has settled
    QTimer tellSummary_;
    QAction *names_, *show_, *back_, *remove_, *closeClass_, *renew_;
};

} // namespace kansu
