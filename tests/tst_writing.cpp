// The teacher's board. The pen: strokes on a layer over the lesson in
// designed pixels, through the lesson's steps and runs, the eraser and
// Delete, the controls resting while the pen is out, Esc, and the bounds on
// what it keeps. The covers: every y hidden from eyes and readers, columns
// arriving covered, a card lifted, K again, a table started afresh.

#include "formfixture.h"
#include "graph/graph.h"
#include "presentation/colourchooser.h"
#include "presentation/coverlayer.h"
#include "presentation/presenter.h"
#include "presentation/writinglayer.h"
#include "table/table.h"

#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>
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

    CoverLayer& covers() { return *form().findChild<CoverLayer*>(); }
    void step(int steps, QPushButton* button = nullptr) {
        for (int i = 0; i < steps; ++i)
            QTest::mouseClick(button ? button : form().susumu, Qt::LeftButton);
    }
    QList<int> coveredColumns() {
        QList<int> columns;
        for (const CoverLayer::Card& card : covers().cards())
            columns << card.column;
        return columns;
    }
    void pressCard(int column) { QVERIFY(kansu::testing::pressCard(form(), column)); }
    // The black pixels the window shows over an area of a panel: its ink.
    int inkShown(PictureBox* box, QRectF designed) {
        const QImage window = form().grab().toImage();
        const QPoint origin = box->inner().mapTo(&form(), QPoint());
        const QRect area = QRectF(designed.topLeft() * zoom(), designed.size() * zoom())
                               .toAlignedRect()
                               .translated(origin);
        return pixelsOfColour(window, area, 0xFF000000u);
    }
    int valueInkShown(int chi) { return inkShown(form().hyo, tableValueArea(chi)); }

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

    // Every y of every quantity, from χ = 0 to 10, is under a card for the
    // eyes, at any zoom, and never said to readers.
    void coversHideEveryValue_data() {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<double>("zoom");
        for (int quantity : {0, 1, 2})
            for (double zoom : {1.0, 2.0})
                QTest::addRow("quantity %d zoom %g", quantity, zoom) << quantity << zoom;
    }
    void coversHideEveryValue() {
        QFETCH(int, quantity);
        QFETCH(double, zoom);
        fixture.presenter->setZoom(zoom);
        showPanelsAndChoose(form(), quantity);
        step(2);
        QTest::keyClick(&form(), Qt::Key_K);
        step(18); // the rest arrive covered
        QCOMPARE(coveredColumns(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1}));
        // The whole y row right of its rule, and the graph right of its
        // scale and above its numbers.
        QCOMPARE(inkShown(form().hyo, QRectF(44, 58, 600, 60)), 0);
        QCOMPARE(inkShown(form().gamen, QRectF(33, 0, 300, 504)), 0);
        QVERIFY(inkShown(form().gamen, QRectF(0, 0, 30, 500)) > 0); // the scale shows
        const QString table = form().hyo->describe();
        QCOMPARE(table.count(QStringLiteral("かくれています")), 11);
        QVERIFY2(!table.contains(QRegularExpression(QStringLiteral("ｙ = .*\\d"))),
                 qPrintable(table));
        QCOMPARE(form().gamen->describe(), QStringLiteral("グラフ：かくれています"));
        QVERIFY(form().kokuban->describe().endsWith(QStringLiteral("ｙ = かくれています")));
        QTest::keyClick(&form(), Qt::Key_K);
        QVERIFY(!covers().isVisible());
        QVERIFY(valueInkShown(10) > 0);
        QVERIFY(!form().hyo->describe().contains(QStringLiteral("かくれています")));
    }

    // A press lifts one card; a column erased and printed again comes back
    // covered; K again lifts all, and K once more covers all. At any zoom.
    void cardsLiftOneByOne() {
        showPanelsAndChoose(form(), 1);
        step(6);
        QTest::keyClick(&form(), Qt::Key_K);
        fixture.presenter->setZoom(2); // the cards follow the panels
        pressCard(2);
        QCOMPARE(coveredColumns(), QList<int>({0, 1, 3, -1}));
        QVERIFY(valueInkShown(2) > 0);
        QVERIFY(form().hyo->describe().endsWith(
            QStringLiteral("ｙ = かくれています, かくれています, 4, かくれています")));
        pressCard(-1);
        QVERIFY(inkShown(form().gamen, graphPlottingArea()) > 0);
        QVERIFY(form().gamen->describe().contains(QStringLiteral("(2, 4)")));
        pressCard(3);
        QVERIFY(form().kokuban->describe().endsWith(QStringLiteral("ｙ = 9 cm²")));
        step(2, form().modoru); // erases χ = 3
        step(2);
        QCOMPARE(coveredColumns(), QList<int>({0, 1, 3}));
        QTest::keyClick(&form(), Qt::Key_K);
        QVERIFY(coveredColumns().isEmpty());
        QTest::keyClick(&form(), Qt::Key_K);
        QCOMPARE(coveredColumns(), QList<int>({0, 1, 2, 3, -1}));
    }

    // A table or graph that starts afresh starts uncovered; the other keeps
    // its cards.
    void freshPanelsStartUncovered() {
        showPanelsAndChoose(form(), 1);
        step(4);
        QTest::keyClick(&form(), Qt::Key_K);
        clickCheckBox(form().Check2);
        clickCheckBox(form().Check2); // the graph drawn afresh
        QCOMPARE(coveredColumns(), QList<int>({0, 1, 2}));
        clickCheckBox(form().Option1[2]);
        QVERIFY(!covers().state().on());
        QTest::keyClick(&form(), Qt::Key_K);
        form().Combo1->setEditText(QStringLiteral("01"));
        QTest::mouseClick(form().jidou, Qt::LeftButton);
        QCOMPARE(form().StepCount, 300);
        QVERIFY(coveredColumns().isEmpty());
        QVERIFY(valueInkShown(10) > 0);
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
