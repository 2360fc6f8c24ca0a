// The teacher's view of the class against a broker in the test's own
// process: the tiles and their order, the summary, names kept off the
// projector, a pupil's lesson shown, a pupil removed.

#include "class/boardsketch.h"
#include "class/classlayer.h"
#include "class/classwindow.h"
#include "class/pupiltiles.h"
#include "classfixture.h"
#include "fakebroker.h"
#include "readers/accessibility.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QListView>
#include <QRandomGenerator>

using namespace kansu;
using namespace kansu::testing;

// Like TestClass, each test builds a fresh room over a FakeBroker that lasts for the whole object.
// The checks here read the teacher's ClassWindow and its PupilTiles model.
class TestClassView : public QObject {
    Q_OBJECT
    FakeBroker broker;
    std::unique_ptr<ClassFixture> room;

    Form1& teacher() { return room->form(); }
    ClassWindow& view() { return *classroomOf(teacher()).classWindow(); }
    PupilTiles& tiles() { return view().tiles(); }
    QString idOf(Form1& pupil) { return ClassFixture::pupilSession(pupil).clientId(); }
    // Returns the fake broker link whose client id is the pupil's. qFatal aborts the whole test
    // run if no link matches.
    FakeBroker::Link& linkOf(Form1& pupil) {
        for (FakeBroker::Link* link : broker.links())
            if (link->options.clientId == idOf(pupil))
                return *link;
        qFatal("no link");
    }
    QString pseudonymOf(Form1& pupil) { return room->session().pupil(idOf(pupil))->pseudonym; }
    // Every pupil's tile, top to bottom: its status.
    QStringList statuses() {
        QStringList all;
        for (int row = 0; row < tiles().rowCount(); ++row)
            all << tiles().index(row).data(PupilTiles::StatusRole).toString();
        return all;
    }

  private slots:
    void init() {
        room = std::make_unique<ClassFixture>();
        room->teach(broker.opener(), QStringLiteral("http://school.example/kansu/"));
        QTRY_VERIFY(room->session().connected());
        QVERIFY(classroomOf(teacher()).classWindow()); // opened with the class
        // The tester is parented to the tiles model, so it is deleted with it. It checks the
        // model's consistency on every change and reports any breach as a QtTest failure.
        new QAbstractItemModelTester(
            &tiles(), QAbstractItemModelTester::FailureReportingMode::QtTest, &tiles());
    }
    void cleanup() { room.reset(); }

    // Gone first, then free, then the rest; the summary counts them and is
    // told once it settles; a pupil that comes back takes its place again.
    void tilesStandInNeedOrder() {
        static QStringList told;
        told.clear();
        redirectScreenReaderEvents([](QAccessibleEvent& event) {
            if (event.type() == QAccessible::ObjectShow)
                told << event.accessibleInterface()->text(QAccessible::Name);
        });
        Form1& following = room->join(broker.opener());
        Form1& free = room->join(broker.opener());
        Form1& gone = room->join(broker.opener());
        QTRY_COMPARE(tiles().rowCount(), 3);
        // free leaves following with its own click, and gone loses its link. The expected order
        // therefore puts gone first, free next and following last.
        QTest::mouseClick(free.susumu, Qt::LeftButton);
        linkOf(gone).setUp(false);
        const QStringList order{"切れた", "自由", "ついてきている"};
        QTRY_COMPARE(statuses(), order);
        QCOMPARE(tiles().clientIdAt(0), idOf(gone));
        QCOMPARE(tiles().clientIdAt(2), idOf(following));
        // The summary counts the three tiles by status, and screen readers must also be told it
        // once it settles.
        const QString summary = QStringLiteral("3 人 ・ ついてきている 1 ・ 自由 1 ・ 切れた 1");
        QCOMPARE(view().summary(), summary);
        QTRY_VERIFY(told.contains(summary));
        redirectScreenReaderEvents(nullptr);
        // With its link back, gone counts as following again, so free moves to the top.
        linkOf(gone).setUp(true);
        QTRY_COMPARE(statuses(), QStringList({"自由", "ついてきている", "ついてきている"}));
    }

    // Each tile is one line of a real list for screen readers.
    void readersHearEachTileAsALine() {
        Form1& pupil = room->join(broker.opener());
        QTRY_COMPARE(tiles().rowCount(), 1);
        showPanelsAndChoose(teacher(), 1);
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(teacher().susumu, Qt::LeftButton);
        // A tile's display text joins the pupil's pseudonym, its status and its lesson state in
        // one line, here after the teacher's five steps.
        const QString line =
            pseudonymOf(pupil) + QStringLiteral("、ついてきている、χ = 2.5 cm、青");
        QTRY_COMPARE(tiles().index(0).data().toString(), line);
        // The list view's accessible interface must have the List role, and its first child must
        // speak the same line as the tile's display text.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view().list());
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->child(0)->text(QAccessible::Name), line);
    }

    // A pupil's name shows on the teacher's screen when asked, never on
    // the projected lesson, not even marking the pupil's lesson shown.
    void namesStayOffTheProjector() {
        Form1& pupil = room->join(broker.opener(), QStringLiteral("Taro"));
        QTRY_COMPARE(tiles().rowCount(), 1);
        const QString pseudonym = pseudonymOf(pupil);
        // The pseudonym is a non-space word, a space and digits, so it cannot be the given name
        // Taro.
        QVERIFY(QRegularExpression(QStringLiteral("^\\S+ \\d+$")).match(pseudonym).hasMatch());
        QCOMPARE(tiles().index(0).data(PupilTiles::NameRole).toString(), pseudonym);
        // Until namesAction is triggered, NameRole gives the pseudonym. After that it gives the
        // given name, but only in the tiles.
        view().namesAction()->trigger();
        QCOMPARE(tiles().index(0).data(PupilTiles::NameRole).toString(), QStringLiteral("Taro"));
        room->session().showPupilLesson(idOf(pupil));
        auto* layer = teacher().findChild<ClassLayer*>();
        // The teacher's ClassLayer marks the shown lesson with the pseudonym and never with the
        // given name.
        QCOMPARE(layer->mark(), pseudonym + QStringLiteral(" の画面"));
        QVERIFY(!layer->status().contains(QStringLiteral("Taro")));
    }

    // The projector takes the pupil's lesson and keeps up with it; the
    // pupils who follow see it too; 戻す brings back the teacher's own.
    void pupilsLessonOnTheProjector() {
        Form1& shown = room->join(broker.opener());
        Form1& follower = room->join(broker.opener());
        showPanelsAndChoose(teacher(), 0);
        QTest::mouseClick(teacher().susumu, Qt::LeftButton);
        QTRY_VERIFY(sameSurfaces(teacher(), follower));
        const QImage own = teacher().kokuban->canvas().image();
        shown.Option1[2]->setChecked(true);
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(shown.susumu, Qt::LeftButton);
        // Four steps on the shown pupil report 60. Waiting for that report puts it in the session
        // before showPupilLesson, so the teacher matches the pupil at once, with no retry.
        QTRY_COMPARE(room->session().pupil(idOf(shown))->report.state.stepCount, 60);
        room->session().showPupilLesson(idOf(shown));
        QVERIFY(sameSurfaces(teacher(), shown));
        QTRY_VERIFY(sameSurfaces(teacher(), follower));
        // Further steps by the shown pupil keep reaching the projector while it is shown.
        QTest::mouseClick(shown.susumu, Qt::LeftButton);
        QTRY_VERIFY(sameSurfaces(teacher(), shown));
        view().backAction()->trigger();
        // backAction restores the teacher's own board pixel for pixel and clears the mark.
        QCOMPARE(teacher().kokuban->canvas().image(), own);
        QVERIFY(teacher().findChild<ClassLayer*>()->mark().isEmpty());
        QTRY_VERIFY(sameSurfaces(teacher(), follower));
    }

    // 外す: the tile goes, and what that client publishes is not heard.
    void removedPupilIsNotHeardAgain() {
        Form1& pupil = room->join(broker.opener());
        QTRY_COMPARE(tiles().rowCount(), 1);
        const QString id = idOf(pupil);
        // The tile goes at once, without waiting for the broker.
        room->session().removePupil(id);
        QCOMPARE(tiles().rowCount(), 0);
        PupilReport again;
        again.state.stepCount = 90;
        // A report on the removed pupil's topic, delivered without the retained flag, must be
        // dropped, and no tile may come back.
        broker.deliver(pupilTopic(room->session().address().code, id), encodePupilReport(again),
                       false);
        QTRY_COMPARE(room->session().lastDropped(), QStringLiteral("from a removed pupil"));
        QCOMPARE(tiles().rowCount(), 0);
    }

    // A tile's picture is the pupil's own board.
    void tilePictureIsThePupilsBoard() {
        Form1& pupil = room->join(broker.opener());
        showPanelsAndChoose(pupil, 0);
        clickCheckBox(pupil.Check1);
        for (int i = 0; i < 7; ++i)
            QTest::mouseClick(pupil.susumu, Qt::LeftButton);
        BoardSketch sketch(classroomOf(teacher()).wireLesson);
        const QSize size(180, 144);
        // The sketch drawn from the pupil's state must equal, pixel for pixel, the pupil's own
        // board grabbed and then scaled smoothly into 180 by 144 with its aspect ratio kept.
        QCOMPARE(sketch.picture(readLessonState(pupil), size),
                 pupil.kokuban->grab().toImage().scaled(size, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
    }

    // Whatever comes in whatever order, the tiles stay sorted and counted.
    void randomReportsKeepTheOrder() {
        const QString code = room->session().address().code;
        auto* random = QRandomGenerator::global();
        QStringList ids;
        for (int i = 0; i < 12; ++i)
            ids << QStringLiteral("pupil%1").arg(i);
        // The loop sends 400 random reports over 12 ids. About one in four is gone, half are
        // following, and step counts run from 0 to 300 in steps of 15. A removal happens about
        // once in 50 rounds and only while more than 6 ids remain, so at least 6 stay, and a
        // removed id is never sent again.
        for (int round = 0; round < 400; ++round) {
            const QString id = ids[random->bounded(int(ids.size()))];
            PupilReport report;
            report.gone = random->bounded(4) == 0;
            report.following = random->bounded(2) == 0;
            report.state.stepCount = qint16(15 * random->bounded(21));
            if (ids.size() > 6 && random->bounded(50) == 0) {
                room->session().removePupil(id);
                ids.removeOne(id);
            } else {
                room->session().receive(pupilTopic(code, id), encodePupilReport(report));
            }
        }
        // counted is indexed by rank. The summary's argument order shows that 2 is following, 1 is
        // free and 0 is gone. Ranks must not decrease down the rows, starting from Gone.
        std::array<int, 3> counted{};
        int last = PupilTiles::Gone;
        for (int row = 0; row < tiles().rowCount(); ++row) {
            const int rank = tiles().index(row).data(PupilTiles::RankRole).toInt();
            QVERIFY(rank >= last);
            last = rank;
            ++counted[size_t(rank)];
            // rowOf and clientIdAt must agree on every row.
            QCOMPARE(tiles().rowOf(tiles().clientIdAt(row)), row);
        }
        // Removed pupils must have left both the tiles and the session's ids, so the two counts
        // agree.
        QCOMPARE(tiles().rowCount(), int(room->session().pupilIds().size()));
        QCOMPARE(tiles().summary(),
                 QStringLiteral("%1 人 ・ ついてきている %2 ・ 自由 %3 ・ 切れた %4")
                     .arg(tiles().rowCount())
                     .arg(counted[2])
                     .arg(counted[1])
                     .arg(counted[0]));
    }
};

QTEST_MAIN(TestClassView)
#include "tst_classview.moc"
