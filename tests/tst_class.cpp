// The class against a broker in the test's own process: following, free,
// pause, a late joiner, bad messages, the end of a class.

#include "class/classlayer.h"
#include "class/classmessages.h"
#include "classfixture.h"
#include "fakebroker.h"
#include "readers/accessibility.h"

#include <QAccessible>
#include <QAction>

#include <QSignalSpy>

using namespace kansu;
using namespace kansu::testing;

// Each test gets a fresh room from init() over one FakeBroker that lives as long as the test
// object. The expected counts below show that each click on susumu adds 15 to StepCount and modoru
// takes 15 away, so two teacher steps give 30 and three give 45.
class TestClass : public QObject {
    Q_OBJECT
    FakeBroker broker;
    // Declared after broker, so it is destroyed before the broker its links belong to. cleanup()
    // also resets it after every test.
    std::unique_ptr<ClassFixture> room;

    Form1& teacher() { return room->form(); }
    // Each click is one lesson step that a following pupil has to mirror.
    void stepTeacher(int steps) {
        for (int i = 0; i < steps; ++i)
            QTest::mouseClick(teacher().susumu, Qt::LeftButton);
    }
    // Messages reach the pupil through the event loop, not at once, so this retries until the
    // pupil's surfaces match the teacher's.
    void waitFollowing(Form1& pupil) { QTRY_VERIFY(sameSurfaces(teacher(), pupil)); }
    // A pupil in the class: it has heard the teacher's lesson.
    void waitAdmitted(Form1& pupil) {
        // The suffix only appears once the pupil has heard the teacher's lesson, so this is the
        // point from which the pupil counts as admitted.
        QTRY_VERIFY(
            pupil.findChild<ClassLayer*>()->status().endsWith(QStringLiteral("ついてきている")));
    }
    // Built afresh on each call from the session's current code, so it follows renewCode. A caller
    // that needs the topic after the class ends must capture it first.
    QString teacherTopic() {
        return lessonTopic(room->session().address().code, QStringLiteral("tanaka"));
    }

  private slots:
    // Runs before every test. A new fixture opens the class as teacher through the fake broker,
    // and the test starts only once the teacher's session reports that it is connected.
    void init() {
        room = std::make_unique<ClassFixture>();
        room->teach(broker.opener(), QStringLiteral("http://school.example/kansu/"));
        QTRY_VERIFY(room->session().connected());
    }
    void cleanup() { room.reset(); }

    void followsEveryActOfTheTeacher() {
        Form1& pupil = room->join(broker.opener());
        showPanelsAndChoose(teacher(), 1);
        stepTeacher(5);
        waitFollowing(pupil);
        QTest::mouseClick(teacher().modoru, Qt::LeftButton);
        clickCheckBox(teacher().Check1);
        waitFollowing(pupil);
        // Five steps give 75, and one modoru brings this back to 60. Checking Check1 leaves the
        // count alone.
        QCOMPARE(pupil.StepCount, 60);
        clickCheckBox(teacher().Check1); // cleared: the board redrawn without the grid
        QTest::mouseClick(teacher().Command1, Qt::LeftButton);
        waitFollowing(pupil);
        // After Command1 the pupil no longer reports selected(1), although showPanelsAndChoose
        // chose 1 at the start. Mirroring all of this must not have freed the pupil.
        QVERIFY(!pupil.selected(1));
        QVERIFY(ClassFixture::pupilSession(pupil).following());
    }

    // The pupil joins only after the seventh step and has seen none of them, so it must catch up
    // from the teacher's current state alone, Text1 included.
    void lateJoinerShowsTheProjector() {
        showPanelsAndChoose(teacher(), 2);
        stepTeacher(7);
        Form1& late = room->join(broker.opener());
        waitFollowing(late);
        QCOMPARE(late.Text1->text(), teacher().Text1->text());
    }

    void teachersRunIsMirrored() {
        Form1& pupil = room->join(broker.opener());
        showPanelsAndChoose(teacher(), 0);
        teacher().Combo1->setEditText(QStringLiteral("01"));
        waitFollowing(pupil);
        // Once the run ends the teacher stands at 300, and the pupil must reach the same count.
        // Afterwards the pupil's jidou is enabled again and its tomeru is disabled, as on the
        // teacher's side.
        QTest::mouseClick(teacher().jidou, Qt::LeftButton); // returns when the run is over
        QTRY_COMPARE(pupil.StepCount, 300);
        waitFollowing(pupil);
        QCOMPARE(pupil.Combo1->currentText(), QStringLiteral("01"));
        QTRY_VERIFY(pupil.jidou->isEnabled());
        QVERIFY(!pupil.tomeru->isEnabled());
    }

    // The pupil's own susumu click turns following off at once, without a broker round trip. The
    // teacher then goes on to 90, but the pupil stays at 45: the teacher's two steps plus its own
    // one. It stays there until gather() pulls it back.
    void ownClickFreesThePupilUntilGathered() {
        Form1& pupil = room->join(broker.opener());
        stepTeacher(2);
        waitFollowing(pupil);
        QTest::mouseClick(pupil.susumu, Qt::LeftButton);
        QVERIFY(!ClassFixture::pupilSession(pupil).following());
        stepTeacher(4);
        QTRY_COMPARE(room->session().pupilsPresent(), 1);
        QCOMPARE(pupil.StepCount, 45); // its own chi, not the teacher's 90
        room->session().gather();
        waitFollowing(pupil);
        QVERIFY(ClassFixture::pupilSession(pupil).following());
    }

    // The teacher's covers, and each card lifted, cover the pupils' lessons
    // too; a following pupil cannot lift them, a free one can.
    void coversTravelWithTheTeacher() {
        Form1& pupil = room->join(broker.opener());
        showPanelsAndChoose(teacher(), 1);
        stepTeacher(4);
        // The cover action turns the teacher's covers on. pressCard(…, 1) then lifts card 1, which
        // is bit 1, so lifted reads 0b10 in the state below.
        teacher().findChild<CoverLayer*>()->action()->trigger(); // K
        QVERIFY(pressCard(teacher(), 1));
        stepTeacher(2);
        const CoverState teachers = teacher().findChild<CoverLayer*>()->state();
        QCOMPARE(teachers, (CoverState{true, 0b10, true}));
        CoverLayer& covers = *pupil.findChild<CoverLayer*>();
        QTRY_COMPARE(covers.state(), teachers);
        // A following pupil's own card press and cover action are both ignored, so its state still
        // equals the teacher's.
        QVERIFY(pressCard(pupil, 0));
        covers.action()->trigger();
        QCOMPARE(covers.state(), teachers);
        QTest::mouseClick(pupil.susumu, Qt::LeftButton); // its own way now
        QVERIFY(pressCard(pupil, 0));
        // Once free, pressing card 0 sets bit 0 on top of the teacher's bit 1, which gives 0b11.
        QCOMPARE(covers.state().lifted, 0b11);
    }

    // Screen readers hear the class: the pupil's status, the pause.
    void readersAreTold() {
        // Static, so the lambda can reach it without a capture. It is cleared because a static
        // outlives each run of the test.
        static QStringList told;
        told.clear();
        redirectScreenReaderEvents([](QAccessibleEvent& event) {
            if (event.type() == QAccessible::ObjectShow)
                told << event.accessibleInterface()->text(QAccessible::Name);
        });
        Form1& pupil = room->join(broker.opener());
        waitAdmitted(pupil);
        // The pause text is told when the pause cover appears on the pupil, so the check retries
        // until it arrives.
        room->session().setMode(ClassMode::Pause);
        QTRY_VERIFY(told.contains(QStringLiteral("先生の画面を見てください")));
        // Redirection is switched off before the last check. The status line was already told when
        // the pupil was admitted, before the pause.
        redirectScreenReaderEvents(nullptr);
        QVERIFY(told.contains(
            QStringLiteral("授業 %1 ・ ついてきている").arg(room->session().address().code)));
    }

    // The mode value is cast to ClassMode below: 1 is free and 2 is pause, as the row names say.
    void freeModeLeavesPupilsAlone_data() { addRows<int>("mode", {{"free", 1}, {"pause", 2}}); }
    void freeModeLeavesPupilsAlone() {
        QFETCH(int, mode);
        Form1& pupil = room->join(broker.opener());
        waitFollowing(pupil);
        room->session().setMode(static_cast<ClassMode>(mode));
        auto* layer = pupil.findChild<ClassLayer*>();
        QTRY_COMPARE(layer->paused(), mode == 2);
        stepTeacher(3);
        if (mode == 2) {
            // Three teacher steps give 45. A paused pupil still mirrors the teacher.
            QTRY_COMPARE(pupil.StepCount, 45); // paused pupils still see the teacher's lesson
            QCOMPARE(layer->coverText(), QStringLiteral("先生の画面を見てください"));
            QTest::keyClick(&pupil, Qt::Key_PageDown); // nor do the lesson's keys reach it
            QCOMPARE(pupil.StepCount, 45);
            room->session().setMode(ClassMode::Follow);
            QTRY_VERIFY(!layer->paused());
        } else {
            // In free mode nothing should arrive, so there is nothing to poll for. The short wait
            // lets a wrongly applied message show up as a nonzero count.
            QTest::qWait(50); // nothing may arrive: give it the chance
            QCOMPARE(pupil.StepCount, 0);
            QVERIFY(layer->status().endsWith(QStringLiteral("自由")));
        }
    }

    // Each row spoils one part of a valid sync message. why is the prefix of the reason that
    // lastDropped() must report. The two covers rows reach the same reason in different ways: one
    // with a value out of range, one with covers given only in part.
    void badMessagesAreDroppedNeverApplied_data() {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("why");
        // The well-formed message that every row alters in one place. Each row replaces text in a
        // copy, QByteArray(good), so good itself stays unchanged.
        const QByteArray good =
            R"({"kansu":1,"session":"abcdefgh1234","seq":99,"act":"sync",)"
            R"("state":"chi=3","mode":"follow","running":false,"speed":"20","open":true})";
        QTest::newRow("not json") << QByteArray("chi=3") << "not a JSON object";
        QTest::newRow("chi 99") << QByteArray(good).replace("chi=3", "chi=99")
                                << "state: chi out of range";
        QTest::newRow("unknown quantity")
            << QByteArray(good).replace("chi=3", "y=green") << "state: unknown quantity";
        // Adding 2000 spaces makes the message too large. Only the prefix is compared, because the
        // reason carries more text after the parenthesis.
        QTest::newRow("oversized") << good + QByteArray(2000, ' ') << "too large (";
        QTest::newRow("other version")
            << QByteArray(good).replace("\"kansu\":1", "\"kansu\":2") << "not a kansu message";
        QTest::newRow("unknown field")
            << QByteArray(good).replace("\"open\"", "\"eval\"") << "unknown field";
        QTest::newRow("covers beyond χ = 10")
            << QByteArray(good).replace(
                   "\"open\"", R"("covers":{"table":true,"lifted":4096,"graph":false},"open")")
            << "covers out of range";
        QTest::newRow("covers in part")
            << QByteArray(good).replace("\"open\"", R"("covers":{"table":true},"open")")
            << "covers out of range";
        // seq 0 is refused, while the 99 of the good message is accepted.
        QTest::newRow("sequence 0")
            << QByteArray(good).replace("\"seq\":99", "\"seq\":0") << "sequence out of range";
    }
    void badMessagesAreDroppedNeverApplied() {
        QFETCH(QByteArray, payload);
        QFETCH(QString, why);
        Form1& pupil = room->join(broker.opener());
        stepTeacher(2);
        waitFollowing(pupil);
        PupilSession& session = ClassFixture::pupilSession(pupil);
        // The payload goes straight to the pupil's session on the right topic, bypassing the
        // broker. StepCount must stay at the 30 of the teacher's two steps, which shows that
        // nothing of the payload was applied. On failure, QVERIFY2 prints the reason actually
        // given.
        session.receive(teacherTopic(), payload);
        QVERIFY2(session.lastDropped().startsWith(why), qPrintable(session.lastDropped()));
        QCOMPARE(pupil.StepCount, 30);
    }

    void wrongSenderAndReplayAreDropped() {
        Form1& pupil = room->join(broker.opener());
        stepTeacher(2);
        waitFollowing(pupil);
        PupilSession& session = ClassFixture::pupilSession(pupil);
        // The broker's retained copy of the lesson is what a late joiner would get. Its chi=1
        // becomes chi=9 in the forgeries.
        const QByteArray retained = broker.retained_.value(teacherTopic());
        QByteArray forged = retained;
        forged.replace("chi=1", "chi=9");
        const QString code = room->session().address().code;
        session.receive(lessonTopic(code, QStringLiteral("suzuki")), forged);
        QCOMPARE(session.lastDropped(), QStringLiteral("from another teacher"));
        session.receive(QStringLiteral("kansu/class/%1/pupil/x").arg(code), forged);
        QCOMPARE(session.lastDropped(), QStringLiteral("not a lesson topic of this class"));
        stepTeacher(1);
        waitFollowing(pupil);
        // After one more step, the retained copy is older than what the pupil has already applied,
        // so it counts as a replay. The count stays at 45, from three steps.
        session.receive(teacherTopic(), retained); // an old message again
        QVERIFY(session.lastDropped().startsWith(QStringLiteral("replayed")));
        QCOMPARE(pupil.StepCount, 45);
    }

    void teacherCountsPupilsAndHearsWills() {
        room->join(broker.opener());
        Form1& second = room->join(broker.opener());
        QTRY_COMPARE(room->session().pupilsPresent(), 2);
        const QString id = ClassFixture::pupilSession(second).clientId();
        // Taking down the second pupil's link makes the broker publish that pupil's will, which
        // lowers the teacher's count from 2 to 1.
        for (FakeBroker::Link* link : broker.links())
            if (link->options.clientId == id)
                link->setUp(false); // the tablet's Wi-Fi is gone: its will speaks
        QTRY_COMPARE(room->session().pupilsPresent(), 1);
        // Removing the first pupil disconnects that pupil's own session and leaves the count at 0.
        room->session().removePupil(ClassFixture::pupilSession(*room->pupils[0]->form).clientId());
        QTRY_VERIFY(!classroomOf(*room->pupils[0]->form).pupilSession()->connected());
        QCOMPARE(room->session().pupilsPresent(), 0);
    }

    void closedClassTurnsNewcomersAway() {
        // The class is closed before anyone joins, so the newcomer is turned away.
        room->session().setOpen(false);
        Form1& late = room->join(broker.opener());
        auto* layer = late.findChild<ClassLayer*>();
        QTRY_VERIFY(layer->coverText().startsWith(QStringLiteral("この授業は締め切られました")));
    }

    void renewedCodeKeepsThePupilsIn() {
        Form1& pupil = room->join(broker.opener());
        waitAdmitted(pupil);
        const QString old = room->session().address().code;
        // The code changes under a pupil who is already in. The pupil takes up the new code and
        // still follows the teacher's next two steps.
        room->session().renewCode();
        QVERIFY(room->session().address().code != old);
        QTRY_COMPARE(ClassFixture::pupilSession(pupil).address().code,
                     room->session().address().code);
        stepTeacher(2);
        waitFollowing(pupil);
    }

    void endingTellsPupilsAndClearsRetained() {
        Form1& pupil = room->join(broker.opener());
        waitAdmitted(pupil);
        QVERIFY(broker.retained_.contains(teacherTopic()));
        // Captured before endClass, because teacherTopic() reads the teacher's session, and
        // teacherSession() becomes null afterwards.
        const QString topic = teacherTopic();
        room->session().endClass();
        QTRY_VERIFY(pupil.findChild<ClassLayer*>()->coverText().startsWith(
            QStringLiteral("授業が終わりました")));
        // Ending the class also removes the retained lesson from the broker.
        QVERIFY(!broker.retained_.contains(topic));
        QTRY_VERIFY(!classroomOf(teacher()).teacherSession());
    }
};

QTEST_MAIN(TestClass)
#include "tst_class.moc"
