// The lesson's state as a link, and the class's messages: read strictly, and
// never a crash whatever arrives (a seeded random driver of mutated inputs).

#include "class/classcode.h"
#include "class/classmessages.h"
#include "classfixture.h"
#include "lessontest.h"
#include "link/lessonstate.h"

#include <QRandomGenerator>
#include <QRegularExpression>

using namespace kansu;
using namespace kansu::testing;

class TestLessonState : public LessonTest {
    Q_OBJECT

    // Random changes of a valid input: bytes replaced, inserted, cut,
    // repeated, and now and then a whole random string.
    static QByteArray mutate(QByteArray bytes, QRandomGenerator& random) {
        static const QByteArray pieces[] = {"=",  "&",     "chi",  "y",   ".", "5",
                                            "99", "\"",    "{",    "}",   "[", "\\u0000",
                                            "-1", "1e308", "\xff", "null"};
        // bounded(1, 6) excludes its upper end, so each call makes from 1 to 5 edits.
        const int edits = random.bounded(1, 6);
        for (int i = 0; i < edits; ++i) {
            // On an empty array the position is 0, and the replace case is skipped since there is
            // no byte to replace.
            const int at = bytes.isEmpty() ? 0 : random.bounded(int(bytes.size()));
            switch (random.bounded(5)) {
            case 0:
                if (!bytes.isEmpty())
                    bytes[at] = char(random.bounded(256));
                break;
            case 1:
                bytes.insert(at, pieces[random.bounded(int(std::size(pieces)))]);
                break;
            case 2:
                // Cuts 1 to 7 bytes from the position; a cut running past the end stops at the
                // end.
                bytes.remove(at, random.bounded(1, 8));
                break;
            case 3:
                // Repeats up to 40 bytes from the position at the end; mid stops short at the end
                // of the array.
                bytes.append(bytes.mid(at, 40));
                break;
            default:
                // Case 4 replaces the whole input by 0 to 299 copies of one random byte, so an
                // empty input is tried too.
                bytes = QByteArray(random.bounded(0, 300), char(random.bounded(256)));
            }
        }
        return bytes;
    }
    static int fuzzRounds() {
        const int asked = qEnvironmentVariableIntValue("KANSU_FUZZ_ROUNDS");
        // qEnvironmentVariableIntValue gives 0 for an unset or non-numeric variable, so only a
        // positive number replaces the 20000 rounds.
        return asked > 0 ? asked : 20000;
    }

  private slots:
    void readsStates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("written"); // as the program writes it back
        // The valid rows show the rules of the written form: chi first and always present,
        // switches that are off and y=none left out, and 10.0 written as 10.
        QTest::newRow("empty") << "" << true << "chi=0";
        QTest::newRow("all") << "chi=2.5&y=blue&graph=1&table=1&grid=1" << true
                             << "chi=2.5&y=blue&graph=1&table=1&grid=1";
        QTest::newRow("any order") << "grid=1&chi=10.0&y=none" << true << "chi=10&grid=1";
        QTest::newRow("switch off") << "graph=0&y=red" << true << "chi=0&y=red";
        // Rejected rows cover values such as 99, 10.5, 2.3 and -1, a blank or malformed number, an
        // unknown colour or key, a key twice, a switch other than 0 or 1, a key without value and
        // an overlong text.
        QTest::newRow("chi 99") << "chi=99" << false << "";
        QTest::newRow("chi 10.5") << "chi=10.5" << false << "";
        QTest::newRow("chi 2.3") << "chi=2.3" << false << "";
        QTest::newRow("chi negative") << "chi=-1" << false << "";
        QTest::newRow("chi blank") << "chi=" << false << "";
        QTest::newRow("chi dot") << "chi=2." << false << "";
        QTest::newRow("chi long") << "chi=002" << false << "";
        QTest::newRow("green") << "y=green" << false << "";
        QTest::newRow("twice") << "chi=1&chi=2" << false << "";
        QTest::newRow("unknown") << "chi=1&colour=red" << false << "";
        QTest::newRow("switch 2") << "grid=2" << false << "";
        QTest::newRow("no value") << "grid" << false << "";
        QTest::newRow("too long") << QString(200, u'&') << false << "";
    }
    void readsStates() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, written);
        const auto state = parseLessonState(text);
        QCOMPARE(state.has_value(), valid);
        if (state)
            QCOMPARE(lessonStateText(*state), written);
    }

    void everyStateTravelsWhole() {
        // 21 steps from 0 to 300, 4 quantities from -1 to 2 and 8 switch sets make 672 states,
        // each bit of switches setting one of the three booleans.
        for (qint16 step = 0; step <= 300; step += 15)
            for (int quantity = -1; quantity < 3; ++quantity)
                for (int switches = 0; switches < 8; ++switches) {
                    const LessonState state{step, quantity, bool(switches & 1), bool(switches & 2),
                                            bool(switches & 4)};
                    QCOMPARE(parseLessonState(lessonStateText(state)), std::optional(state));
                }
    }

    // A state brought over the lesson's history ends as a lesson that took
    // the clicks from its start.
    void bringsTheLessonToAState() {
        FormFixture clicked;
        clicked.start();
        // The reference form takes quantity 2 and 9 clicks, the form under test quantity 0 and 14
        // clicks, so the state brought over differs in both quantity and step count.
        showPanelsAndChoose(*clicked.form, 2);
        for (int i = 0; i < 9; ++i)
            QTest::mouseClick(clicked.form->susumu, Qt::LeftButton);
        showPanelsAndChoose(form(), 0);
        for (int i = 0; i < 14; ++i)
            QTest::mouseClick(form().susumu, Qt::LeftButton);
        bringLessonTo(form(), readLessonState(*clicked.form));
        QVERIFY(sameSurfaces(form(), *clicked.form));
        QCOMPARE(readLessonState(form()), readLessonState(*clicked.form));
    }

    // The link to the lesson as it is: read back, it opens the same state.
    void copiedLinkOpensTheSameState() {
        showPanelsAndChoose(form(), 1);
        for (int i = 0; i < 5; ++i)
            QTest::mouseClick(form().susumu, Qt::LeftButton);
        // The link must end in kansu.html, and its fragment must read back as the current state.
        const QUrl link(classroomOf(form()).stateLink());
        QCOMPARE(link.fileName(), QStringLiteral("kansu.html"));
        QCOMPARE(parseLessonState(link.fragment()), std::optional(readLessonState(form())));
    }

    // A state that cannot be read: the command line fails, a page's
    // address opens the lesson as always.
    void unreadableStartState_data() {
        addRows<bool>("strict", {{"command line", true}, {"page", false}});
    }
    void unreadableStartState() {
        QFETCH(bool, strict);
        platform::StartRequest request;
        request.state = QStringLiteral("chi=99&y=blue");
        request.strict = strict;
        // Both rows expect the warning; QTest fails the test if an expected message is not
        // printed.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("not a lesson state")));
        // A strict request makes start return false and a page's returns true; either way the
        // lesson is left at the default state.
        QCOMPARE(classroomOf(form()).start(request), !strict);
        QCOMPARE(readLessonState(form()), LessonState{});
    }

    void readsJoinLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("broker");
        // The code is upper-cased, and the broker keeps host and port, with ws for http, wss for
        // https and the path /mqtt; a name parameter does not change either.
        QTest::newRow("plain") << "http://school.lan:8080/kansu.html?class=ACD347"
                               << "ACD347"
                               << "ws://school.lan:8080/mqtt";
        QTest::newRow("https, lower case, name")
            << "https://s.example/a/kansu.html?class=acd347&name=Taro"
            << "ACD347"
            << "wss://s.example/mqtt";
        // Empty code and broker mean no address is expected: a look-alike letter in the code, a
        // code one character short, a file link and a script link.
        QTest::newRow("look-alike") << "http://s/kansu.html?class=ACD3O7"
                                    << ""
                                    << "";
        QTest::newRow("short") << "http://s/kansu.html?class=ACD34"
                               << ""
                               << "";
        QTest::newRow("file") << "file:///kansu.html?class=ACD347"
                              << ""
                              << "";
        QTest::newRow("script") << "javascript:alert(1)//?class=ACD347"
                                << ""
                                << "";
    }
    void readsJoinLinks() {
        QFETCH(QString, link);
        QFETCH(QString, code);
        QFETCH(QString, broker);
        const auto address = readJoinLink(link);
        QCOMPARE(address ? address->code : QString(), code);
        QCOMPARE(address ? address->brokerUrl(false) : QString(), broker);
    }

    void newCodesAreCodes() {
        for (int i = 0; i < 200; ++i)
            QVERIFY(isClassCode(newClassCode()));
    }

    // Whatever arrives, each reader answers a value or a reason; a value it
    // gives is one the program writes back the same.
    void fuzzedInputsNeverCrash() {
        // A fixed seed makes every run mutate the same inputs, so a failure repeats.
        QRandomGenerator random(20261213);
        LessonMessage message;
        message.session = QStringLiteral("abcdefgh1234");
        message.sequence = 5;
        message.removed = {QStringLiteral("0123456789abcdef")};
        message.covers = {true, 0b101, false};
        const QByteArray lesson = encodeLessonMessage(message);
        PupilReport pupil;
        pupil.name = QStringLiteral("ペンギン 3");
        const QByteArray report = encodePupilReport(pupil);
        const QByteArray state = "chi=2.5&y=blue&graph=1";
        const QByteArray link = "http://s/kansu.html?class=ACD347&name=Taro";
        for (int round = 0; round < fuzzRounds(); ++round) {
            QString why;
            // A lesson message that reads must encode to one that reads again, and one that fails
            // must leave a reason in why.
            if (const auto message = parseLessonMessage(mutate(lesson, random), &why))
                QCOMPARE(parseLessonMessage(encodeLessonMessage(*message), nullptr).has_value(),
                         true);
            else
                QVERIFY(!why.isEmpty());
            // A pupil report that reads must also read again once encoded; a failure's reason is
            // not checked here.
            if (const auto read = parsePupilReport(mutate(report, random), &why))
                QCOMPARE(parsePupilReport(encodePupilReport(*read), nullptr).has_value(), true);
            // A lesson state that reads must read back equal after being written.
            if (const auto parsed = parseLessonState(QString::fromUtf8(mutate(state, random))))
                QCOMPARE(parseLessonState(lessonStateText(*parsed)), parsed);
            // The join link's result is dropped; only that reading returns is tested.
            readJoinLink(QString::fromUtf8(mutate(link, random)));
        }
    }
};

QTEST_MAIN(TestLessonState)
#include "tst_lessonstate.moc"
