// The teacher's pen: strokes on a layer over the lesson in designed pixels,
// through the lesson's steps and runs, the eraser and Delete, the controls
// resting while the pen is out, Esc, and the bounds on what it keeps.

#include "formfixture.h"
#include "presentation/colourchooser.h"
#include "presentation/presenter.h"
#include "presentation/writinglayer.h"

#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>

using namespace kansu;
using namespace kansu::testing;

class TestWriting : public QObject {
    Q_OBJECT
    FormFixture fixture;

    Form1& form() { return *fixture.form; }
    WritingLayer& layer() { return *form().findChild<WritingLayer*>(); }
    double zoom() const { return fixture.presenter->zoom(); }
    // A drag of the pen between two designed points of the window.
    void write(QPointF from, QPointF to, int points = 8) {
        const auto at = [this](QPointF designed) { return (designed * zoom()).toPoint(); };
        QTest::mousePress(&layer(), Qt::LeftButton, {}, at(from));
        for (int i = 1; i <= points; ++i)
            QTest::mouseMove(&layer(), at(from + (to - from) * i / points));
        QTest::mouseRelease(&layer(), Qt::LeftButton, {}, at(to));
    }
    // The colour the window shows at a designed point.
    QRgb shownAt(QPointF designed) {
        const QImage window = form().grab().toImage();
        const QPoint at = form().stage->mapTo(&form(), (designed * zoom()).toPoint());
        return window.pixel(at) | 0xFF000000u;
    }

  private slots:
    void init() {
        fixture.start();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }
    void cleanup() { fixture.form.reset(); }

    void strokeKeepsItsDesignedPlace_data() { addRows<double>("zoom", {{"1", 1}, {"2", 2}}); }
    void strokeKeepsItsDesignedPlace() {
        QFETCH(double, zoom);
        fixture.presenter->setZoom(zoom);
        const QImage board = form().kokuban->canvas().image().copy();
        QTest::keyClick(&form(), Qt::Key_P);
        QVERIFY(layer().penOut());
        write(QPointF(60, 300), QPointF(200, 300));
        QCOMPARE(layer().strokes().size(), size_t(1));
        QCOMPARE(shownAt(QPointF(130, 300)), kWhite);
        QCOMPARE(form().kokuban->canvas().image(), board); // not in the surface
        fixture.presenter->setZoom(zoom == 1 ? 2 : 1);
        QCOMPARE(shownAt(QPointF(130, 300)), kWhite); // the same designed place
    }

    // The writing stays through steps, 初期画面, a run, a quantity and the
    // panels; while the pen is out the controls rest and the keys work.
    void writingStaysThroughTheLesson() {
        QTest::keyClick(&form(), Qt::Key_P);
        QTest::keyClick(&form(), Qt::Key_3); // 赤
        write(QPointF(60, 300), QPointF(200, 300));
        // The layer covers the designed window: its points are the stage's.
        const QPoint forward = form().susumu->mapTo(form().stage, form().susumu->rect().center());
        QTest::mouseClick(&layer(), Qt::LeftButton, {}, forward);
        QCOMPARE(form().StepCount, 0); // the pen wrote; 進む did not react
        QTest::keyClick(&form(), Qt::Key_PageDown);
        QCOMPARE(form().StepCount, 15);
        QTest::keyClick(&form(), Qt::Key_P);
        QTest::mouseClick(form().Command1, Qt::LeftButton);
        showPanelsAndChoose(form(), 1);
        form().Combo1->setEditText(QStringLiteral("01"));
        QTest::mouseClick(form().jidou, Qt::LeftButton);
        QCOMPARE(form().StepCount, 300);
        QCOMPARE(layer().strokes().size(), size_t(2)); // the line, and the dot at 進む
        QCOMPARE(shownAt(QPointF(130, 300)), 0xFFC00000u);
    }

    // The chalk shows in the colour scheme's own colours, at once.
    void chalkTakesTheScheme() {
        QTest::keyClick(&form(), Qt::Key_P);
        QTest::keyClick(&form(), Qt::Key_3); // 赤
        write(QPointF(60, 300), QPointF(200, 300));
        form().findChild<ColourChooser*>()->choose(ColourScheme::ColourVision);
        QCOMPARE(shownAt(QPointF(130, 300)),
                 schemeColour(ColourScheme::ColourVision, ColourPlace::Board, 0xFFC00000u));
    }

    void eraserAndDelete() {
        QTest::keyClick(&form(), Qt::Key_P);
        write(QPointF(60, 300), QPointF(200, 300));
        write(QPointF(60, 400), QPointF(200, 400));
        QTest::keyClick(&form(), Qt::Key_E);
        write(QPointF(130, 280), QPointF(130, 320)); // across the first only
        QCOMPARE(layer().strokes().size(), size_t(1));
        QCOMPARE(layer().strokes().front().points.front().y(), 400.0);
        QTest::keyClick(&form(), Qt::Key_Delete);
        QVERIFY(layer().strokes().empty());
        QVERIFY(shownAt(QPointF(130, 400)) != kWhite);
    }

    // Esc puts the pen away first, and only then leaves full screen.
    void escapePutsThePenAwayFirst() {
        fixture.presenter->toggleFullScreen();
        QTest::keyClick(&form(), Qt::Key_P);
        QTest::keyClick(form().susumu, Qt::Key_Escape);
        QVERIFY(!layer().penOut());
        QVERIFY(fixture.presenter->fullScreen());
        QTest::keyClick(form().susumu, Qt::Key_Escape);
        QVERIFY(!fixture.presenter->fullScreen());
    }

    // 画像を保存: the window's grab, writing and all, where the teacher says.
    void savedImageIsTheWindow() {
        QTest::keyClick(&form(), Qt::Key_P);
        write(QPointF(60, 300), QPointF(200, 300));
        QTemporaryDir folder;
        QTest::keyClick(&form(), Qt::Key_S, Qt::ControlModifier);
        const auto openDialog = [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<QFileDialog*>(top); found && found->isVisible())
                    return found;
            return static_cast<QFileDialog*>(nullptr);
        };
        QTRY_VERIFY(openDialog());
        QFileDialog* dialog = openDialog();
        QVERIFY(dialog->selectedFiles().value(0).endsWith(QStringLiteral(".png")));
        QVERIFY(QFileInfo(dialog->selectedFiles().value(0)).fileName().startsWith(u"関数-"));
        const QString path = folder.filePath(QStringLiteral("board.png"));
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
        QTRY_VERIFY(QFileInfo::exists(path));
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32),
                 form().grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // A stroke of 100,000 points and thousands of strokes: bounded.
    void whatThePenKeepsIsBounded() {
        QTest::keyClick(&form(), Qt::Key_P);
        QTest::mousePress(&layer(), Qt::LeftButton, {}, QPoint(10, 10));
        for (int i = 0; i < 100000; ++i)
            QTest::mouseMove(&layer(), QPoint(10 + i % 400, 10 + (i / 400) % 300));
        QTest::mouseRelease(&layer(), Qt::LeftButton, {}, QPoint(10, 10));
        qsizetype points = 0;
        for (const WritingLayer::Stroke& stroke : layer().strokes()) {
            QVERIFY(stroke.points.size() <= size_t(WritingLayer::kMostPointsInAStroke));
            points += qsizetype(stroke.points.size());
        }
        QVERIFY(points <= WritingLayer::kMostPoints);
        QVERIFY(layer().strokes().size() > 10); // it went on writing
        for (int i = 0; i < WritingLayer::kMostStrokes + 500; ++i)
            QTest::mouseClick(&layer(), Qt::LeftButton, {}, QPoint(5 + i % 600, 5 + i % 400));
        QCOMPARE(layer().strokes().size(), size_t(WritingLayer::kMostStrokes));
    }
};

QTEST_MAIN(TestWriting)
#include "tst_writing.moc"
