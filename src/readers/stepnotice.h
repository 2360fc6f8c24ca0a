#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace kansu {

class Form1;

// What a step changed, told to screen readers as a notification, which
// they speak wherever the focus is (on 進む, on the presenter's keys):
// an object of the window with the notification role comes into view with
// the board's description as its name. Once per step; during an automatic
// run only where it ends, as no screen reader could keep up with its steps.
// A notification of the window's own that is never painted: each `tell`
// is spoken by screen readers wherever the focus is (a class's status, a
// colour scheme's name).
class Notification {
  public:
    explicit Notification(QWidget& window);
    ~Notification();
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    void tell(const QString& text);

  private:
    QPointer<QWidget> widget_; // the window may have taken it down first
};

class StepNotice : public QObject {
    Q_OBJECT
  public:
    // The name by which the notification's widget is known.
    static constexpr char kObjectName[] = "StepNotice";

    explicit StepNotice(Form1& form);

    void tell(const QString& text);

  protected:
    // A run's end: ストップ is disabled again.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show(const QString& text);

    QWidget* stop_; // ストップ: enabled while a run goes
    Notification notice_;
    QString untold_; // held back during a run
};

} // namespace kansu
