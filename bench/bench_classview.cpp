// The teacher's view under a class's load: a teacher's lesson window with
// its クラス view, over the school's real broker, while the driver's pupils
// report. Prints the class's line ("授業 CODE LINK"), then "ready" with the
// resident memory; on "measure" from standard input starts counting, and
// on "stop" prints one JSON object: each tile drawn after its pupil's
// change ([pupil, chi, ms since the epoch]), each change taken into the
// view's list, the window thread's CPU seconds over the wall's, and the
// resident memory then.
// Usage: bench_classview SITE  (the teacher tanaka, KANSU_TEACHER_PASSWORD)

#include "app/window/form1.h"
#include "app/wiring.h"
#include "class/classroom.h"
#include "class/classwindow.h"
#include "class/pupiltiles.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QPaintEvent>
#include <QSocketNotifier>
#include <QTextStream>
#include <ctime>
#include <unistd.h>

using namespace kansu;

namespace {

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Notes when a changed tile has been drawn: the view's paint is done inside
// the filter, then the tiles it covered are looked up.
class Stopwatch : public QObject {
  public:
    Stopwatch(ClassWindow& view, TeacherSession& session) : view_(view), session_(session) {
        view.list().viewport()->installEventFilter(this);
        connect(&session, &TeacherSession::pupilChanged, this, [this](const QString& id) {
            const ClassPupil* pupil = session_.pupil(id);
            if (!measuring || !pupil || pupil->report.gone)
                return;
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            pending_.insert(id, {pupil->report.state.stepCount, now});
            taken.append(QJsonArray{id, pupil->report.state.stepCount, now});
        });
    }
    bool measuring = false;
    QJsonArray drawn, taken;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || painting_)
            return false;
        painting_ = true;
        QCoreApplication::sendEvent(watched, event);
        painting_ = false;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QRegion region = static_cast<QPaintEvent*>(event)->region();
        for (auto it = pending_.begin(); it != pending_.end();) {
            const int row = view_.tiles().rowOf(it.key());
            if (row >= 0 && region.intersects(view_.list().visualRect(view_.tiles().index(row)))) {
                drawn.append(QJsonArray{it.key(), it->first, now});
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        return true;
    }

  private:
    ClassWindow& view_;
    TeacherSession& session_;
    QHash<QString, std::pair<int, qint64>> pending_;
    bool painting_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Form1 form;
    wireForm1(form);
    form.show();
    auto* classroom = form.findChild<Classroom*>();
    if (!classroom->teach(QString::fromLocal8Bit(argv[1]), QStringLiteral("tanaka"),
                          qEnvironmentVariable("KANSU_TEACHER_PASSWORD")))
        return 1;
    classroom->openClassWindow();
    Stopwatch watch(*classroom->classWindow(), *classroom->teacherSession());
    QTextStream out(stdout);
    out << "ready " << residentBytes() << Qt::endl;
    double cpuStart = 0;
    qint64 wallStart = 0;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        if (::read(STDIN_FILENO, line, sizeof line - 1) <= 0 ||
            QByteArray(line).startsWith("stop")) {
            const double cpu = threadSeconds() - cpuStart;
            const double wall = double(QDateTime::currentMSecsSinceEpoch() - wallStart) / 1000;
            out << QJsonDocument(QJsonObject{{QStringLiteral("drawn"), watch.drawn},
                                             {QStringLiteral("taken"), watch.taken},
                                             {QStringLiteral("busy"), cpu / wall},
                                             {QStringLiteral("resident"), residentBytes()}})
                       .toJson(QJsonDocument::Compact)
                << Qt::endl;
            app.quit();
        } else {
            cpuStart = threadSeconds();
            wallStart = QDateTime::currentMSecsSinceEpoch();
            watch.measuring = true;
        }
    });
    return app.exec();
}
