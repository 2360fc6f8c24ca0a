#pragma once

#include <QAction>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "readers/stepnotice.h"

namespace kansu {

// What the class shows over the lesson window, never in its surfaces: a
// status line in the bottom corner ("授業 ACD347 ・ ついてきている"), and a
// cover over the whole window for the class's code and its QR code, for a
// pause ("先生の画面を見てください") or for a notice. The status line names
// the class and counts, never names a pupil. Screen readers are told each
// new status and what a cover says.
class ClassLayer : public QObject {
    Q_OBJECT
  public:
    explicit ClassLayer(QWidget& window);
    ~ClassLayer() override;

    // The status line, with a clickable `action` after it when not empty.
    void setStatus(const QString& text, const QString& action = QString());
    QString status() const;
    // A mark in the top corner: whose lesson the window shows, when not
    // the teacher's own ("ペンギン 3 の画面").
    void setMark(const QString& text);
    QString mark() const;

    // The class's code, its join link and the link's QR code, until Esc or a
    // press closes the card.
    void showCode(const QString& code, const QString& link, const QImage& qr);
    // A pause: the lesson cannot be used until the teacher lifts it.
    void setPaused(bool paused);
    bool paused() const;
    // A notice, until a press or Esc.
    void showNotice(const QString& text);
    // What the cover shows now, if anything: its lines, for the tests and
    // screen readers.
    QString coverText() const;

  signals:
    void followAgain();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();
    // Said to screen readers: a new status, a cover's title.
    void tell(const QString& text);

    QWidget& window_;
    class StatusLine* statusLine_;
    class StatusLine* mark_;
    class Cover* cover_;
    Notification notice_; // spoken wherever the focus is
    QList<QPointer<QAction>> restedKeys_;
};

} // namespace kansu
