// The class over the real broker: scripts/classroom starts Mosquitto with
// the repository's configuration behind nginx on loopback; a teacher and two
// pupils, each a lesson window with the desktop's Paho client, and pupils'
// devices of their own (python3-paho) for the teacher's view.

#include "class/classlayer.h"
#include "class/classwindow.h"
#include "class/pupiltiles.h"
#include "classfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

using namespace kansu;
using namespace kansu::testing;

namespace {

const QString kScripts = QStringLiteral(KANSU_SOURCE_DIR "/scripts");
constexpr int kBrokerWait = 15000; // a reconnection backs off up to 4 s

} // namespace

class TestClassBroker : public QObject {
    Q_OBJECT
    QTemporaryDir state;
    QProcess server;
    int port = 0;
    ClassFixture room;

    bool run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
             QByteArray* output = nullptr) {
        QProcess process;
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        const bool finished = process.waitForFinished(20000) && process.exitCode() == 0;
        if (output)
            *output = process.readAllStandardOutput();
        return finished;
    }
    QString statePath(const QString& name) const {
        return state.filePath(QStringLiteral("run/") + name);
    }
    qint64 brokerPid() const {
        QFile file(statePath(QStringLiteral("mosquitto.pid")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    }
    Form1& pupil(int i) { return *room.pupils[size_t(i)]->form; }
    PupilTiles& tiles() { return classroomOf(room.form()).classWindow()->tiles(); }
    QString tileStatus(const QString& clientId) {
        return tiles().index(tiles().rowOf(clientId)).data(PupilTiles::StatusRole).toString();
    }
    // A pupil's device of its own, reporting `state` once it is in.
    void startDevice(QProcess& device, const QString& clientId, const QString& state) {
        device.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(KANSU_SOURCE_DIR "/tests/class/pupil.py"),
                      QStringLiteral("127.0.0.1"), QString::number(port),
                      room.session().address().code, clientId, state});
        QVERIFY(device.waitForReadyRead(kBrokerWait));
        QCOMPARE(device.readLine().trimmed(), QByteArray("reported"));
    }
    void stepTeacher(int steps) {
        for (int i = 0; i < steps; ++i)
            QTest::mouseClick(room.form().susumu, Qt::LeftButton);
    }

  private slots:
    void initTestCase() {
        QVERIFY(state.isValid());
        // Ports of this process's own: two tests at once do not meet.
        port = 20000 + int(QCoreApplication::applicationPid() % 20000);
        QDir(state.path()).mkpath(QStringLiteral("site"));
        qputenv("KANSU_TEACHERS", state.filePath(QStringLiteral("teachers")).toUtf8());
        QVERIFY(run(kScripts + QStringLiteral("/classroom"),
                    {QStringLiteral("--add-teacher"), QStringLiteral("tanaka")}, "secret\n"));
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral("setsid"),
                     {kScripts + QStringLiteral("/classroom"), QStringLiteral("--port"),
                      QString::number(port), QStringLiteral("--broker-port"),
                      QString::number(port + 1), QStringLiteral("--state"), statePath({}),
                      QStringLiteral("--site"), state.filePath(QStringLiteral("site"))});
        QVERIFY(server.waitForStarted());
        room.teach(&platform::openClassLink, QStringLiteral("http://127.0.0.1:%1/").arg(port));
        QTRY_VERIFY_WITH_TIMEOUT(room.session().connected(), kBrokerWait);
    }
    void cleanupTestCase() {
        // The school's server first, whatever happens to the windows after:
        // the script, nginx and the broker, also one started again by hand.
        if (const qint64 broker = brokerPid(); broker > 0)
            ::kill(pid_t(broker), SIGTERM);
        if (server.processId() > 0)
            ::kill(-pid_t(server.processId()), SIGTERM);
        server.waitForFinished(5000);
        room.pupils.clear();
        room.teacher.form.reset();
    }

    void pupilsFollowAndALateJoinerSeesTheProjector() {
        room.join(&platform::openClassLink);
        showPanelsAndChoose(room.form(), 1);
        stepTeacher(6);
        QTRY_VERIFY_WITH_TIMEOUT(sameSurfaces(room.form(), pupil(0)), kBrokerWait);
        CoverLayer& covers = *room.form().findChild<CoverLayer*>();
        covers.action()->trigger(); // かくす, which a late joiner gets too
        room.join(&platform::openClassLink);
        QTRY_VERIFY_WITH_TIMEOUT(sameSurfaces(room.form(), pupil(1)), kBrokerWait);
        QTRY_COMPARE(room.session().pupilsPresent(), 2);
        for (int i = 0; i < 2; ++i)
            QTRY_COMPARE(pupil(i).findChild<CoverLayer*>()->state(), covers.state());
        covers.action()->trigger();
    }

    void freeAndGather() {
        room.session().setMode(ClassMode::Free);
        QTRY_VERIFY(pupil(0).findChild<ClassLayer*>()->status().endsWith(QStringLiteral("自由")));
        QTest::mouseClick(pupil(0).modoru, Qt::LeftButton);
        stepTeacher(1);
        QTest::qWait(300); // a free pupil must not follow: give it the chance
        QCOMPARE(pupil(0).StepCount, 75);
        room.session().gather();
        QTRY_VERIFY(sameSurfaces(room.form(), pupil(0)));
    }

    void pauseLocksThePupils() {
        room.session().setMode(ClassMode::Pause);
        for (int i = 0; i < 2; ++i)
            QTRY_VERIFY(pupil(i).findChild<ClassLayer*>()->paused());
        room.session().setMode(ClassMode::Follow);
        QTRY_VERIFY(!pupil(1).findChild<ClassLayer*>()->paused());
    }

    // The broker killed and started again: the lesson goes on alone, then
    // every pupil has the teacher's state again.
    void brokerKilledAndRestarted() {
        const qint64 pid = brokerPid();
        QVERIFY(pid > 0);
        ::kill(pid_t(pid), SIGKILL);
        QTRY_VERIFY(!room.session().connected());
        QTRY_COMPARE(pupil(0).findChild<ClassLayer*>()->status(),
                     QStringLiteral("接続が切れました。つなぎ直しています"));
        stepTeacher(2); // the teacher's lesson works alone
        QVERIFY(run(QStringLiteral("mosquitto"), {QStringLiteral("-d"), QStringLiteral("-c"),
                                                  statePath(QStringLiteral("mosquitto.conf"))}));
        for (int i = 0; i < 2; ++i)
            QTRY_VERIFY_WITH_TIMEOUT(sameSurfaces(room.form(), pupil(i)), kBrokerWait);
    }

    // A pupil's own credentials cannot write the teacher's lesson or another
    // pupil's report: nothing of the forgery reaches anyone.
    void forgedPublishIsRefusedByTheBroker() {
        const QString code = room.session().address().code;
        const QString other = room.session().pupilIds().value(0);
        QByteArray answers;
        QVERIFY(run(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(KANSU_SOURCE_DIR "/tests/class/forge.py"),
                     QStringLiteral("127.0.0.1"), QString::number(port), code,
                     lessonTopic(code, QStringLiteral("tanaka")), pupilTopic(code, other)},
                    {}, &answers));
        QCOMPARE(answers.count("published"), 2); // the broker answered both, and kept neither
        room.join(&platform::openClassLink);     // a late joiner gets what the broker kept
        QTRY_VERIFY_WITH_TIMEOUT(sameSurfaces(room.form(), pupil(2)), kBrokerWait);
        for (int i = 0; i < 3; ++i)
            QVERIFY(pupil(i).StepCount != 270);
        QCOMPARE(room.session().lastDropped(), QString());
    }

    // A pupil's device dies: its tile says so, from the broker's will.
    void vanishedPupilsTileSaysGone() {
        QProcess device;
        const QString id = QStringLiteral("tabletvanishes01");
        startDevice(device, id, QStringLiteral("chi=4&y=red"));
        QTRY_COMPARE(tileStatus(id), QStringLiteral("ついてきている"));
        ::kill(pid_t(device.processId()), SIGKILL);
        QTRY_COMPARE_WITH_TIMEOUT(tileStatus(id), QStringLiteral("切れた"), 20000);
        device.waitForFinished();
    }

    // この生徒の画面を見せる: the teacher's surfaces become the pupil's.
    void pupilsLessonShown() {
        Form1& shown = pupil(0);
        shown.Option1[0]->setChecked(true);
        QTest::mouseClick(shown.modoru, Qt::LeftButton);
        const QString id = ClassFixture::pupilSession(shown).clientId();
        QTRY_COMPARE(room.session().pupil(id)->report.state, readLessonState(shown));
        room.session().showPupilLesson(id);
        QVERIFY(sameSurfaces(room.form(), shown));
        room.session().showOwnLesson();
        room.session().gather();
        QTRY_VERIFY(sameSurfaces(room.form(), shown));
    }

    // 外す: what the removed pupil's client publishes reaches no one.
    void removedPupilIsNotHeard() {
        QProcess device;
        const QString id = QStringLiteral("tabletremoved001");
        startDevice(device, id, QStringLiteral("chi=2"));
        QTRY_VERIFY(tiles().rowOf(id) >= 0);
        room.session().removePupil(id);
        device.write("chi=9\n");
        QVERIFY(device.waitForReadyRead(kBrokerWait));
        QTRY_COMPARE(room.session().lastDropped(), QStringLiteral("from a removed pupil"));
        QCOMPARE(tiles().rowOf(id), -1);
        device.kill();
        device.waitForFinished();
    }
};

QTEST_MAIN(TestClassBroker)
#include "tst_classbroker.moc"
