// The colour schemes on the drawn pixels: what each scheme gives normal
// vision and simulated protan, deutan and tritan eyes, a picture that maps
// back to the lesson's own colours pixel for pixel, and a change of scheme
// that leaves the lesson as it was.

#include "app/colourscheme.h"
#include "colourscience.h"
#include "formfixture.h"
#include "link/lessonstate.h"
#include "presentation/colourchooser.h"
#include "readers/accessibility.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <map>

using namespace kansu;
using namespace kansu::testing;

namespace {

// The colour most pixels of the picture have: a control's background.
QRgb commonest(const QImage& picture) {
    // Each pixel is counted with its alpha byte forced to 0xFF, so one colour drawn at different
    // opacities is counted once.
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000u];
    // The map keeps colours in ascending QRgb order and max_element returns the first largest
    // count, so on a tie the lowest QRgb value wins.
    return std::max_element(counts.begin(), counts.end(),
                            [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
}

// The pixel that stands out most from `background`: a text's ink.
QRgb ink(const QImage& picture, QRgb background) {
    // Only a strictly larger ratio replaces the pick, so a one-coloured picture gives back the
    // background itself, and among equal ratios the first pixel in row order is kept.
    QRgb found = background;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (contrastRatio(picture.pixel(x, y), background) > contrastRatio(found, background))
                found = picture.pixel(x, y) | 0xFF000000u;
    return found;
}

QRgb linePixel(PictureBox* box, LineControl* line) {
    // The line's centre is used as a point of the inner widget's grab, so it is read in that
    // widget's own coordinates.
    const QImage picture = box->inner().grab().toImage();
    return picture.pixel(line->line().center().toPoint()) | 0xFF000000u;
}

} // namespace

// Each test gets a fresh form: init starts the fixture and cleanup drops the form, so a chosen
// scheme never carries into the next test.
class TestColours : public QObject {
    Q_OBJECT
    FormFixture fixture;

    Form1& form() { return *fixture.form; }
    void choose(ColourScheme scheme) { form().findChild<ColourChooser*>()->choose(scheme); }
    // χ = 3, the red line, both panels: the lesson the figures were taken at.
    void bringRedLesson() {
        // The parse result is dereferenced unchecked, so the text has to be a state
        // parseLessonState accepts.
        bringLessonTo(form(), *parseLessonState(u"chi=3&y=red&graph=1&table=1"));
    }

  private slots:
    void init() {
        fixture.start();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }
    void cleanup() { fixture.form.reset(); }

    void schemeSeparatesForEveryEye_data() {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("eye");
        const char* eyes[] = {"normal", "protan", "deutan", "tritan"};
        for (int eye = 0; eye < 4; ++eye) {
            // Eight rows, two schemes for each of four eyes; the names in eyes only label the
            // rows, and the index itself is what reaches Eye(eye).
            QTest::addRow("cud, %s", eyes[eye]) << int(ColourScheme::ColourVision) << eye;
            QTest::addRow("contrast, %s", eyes[eye]) << int(ColourScheme::Contrast) << eye;
        }
    }
    void schemeSeparatesForEveryEye() {
        QFETCH(int, scheme);
        QFETCH(int, eye);
        const bool contrast = scheme == int(ColourScheme::Contrast);
        choose(ColourScheme(scheme));
        bringRedLesson();
        // Every sampled colour goes through seen, so each ratio and distance below is judged as
        // the simulated eye sees it.
        const auto seen = [eye](QRgb c) { return seenBy(Eye(eye), c); };
        const Canvas& board = form().kokuban->canvas();
        const QRgb boardColour = seen(board.pixel(10, 10));
        const QRgb redLine = seen(linePixel(form().kokuban, form().Line5[1]));
        const QRgb blueLine = seen(linePixel(form().kokuban, form().Line5[0]));
        const QRgb square = seen(board.pixel(kFrameLeft + 5, kFrameTop + 5));
        const QRgb figure = seen(board.pixel(kFrameLeft + 250, kFrameTop + 250));
        const double lines = contrast ? 4.5 : 3;
        QVERIFY2(contrastRatio(redLine, boardColour) >= lines, "the red line on the board");
        QVERIFY2(contrastRatio(blueLine, boardColour) >= lines, "the blue line on the board");
        // Only the colour-vision scheme is also checked for colours at least 20 apart by
        // CIEDE2000; the contrast scheme is judged on ratios alone.
        if (!contrast) {
            QVERIFY2(ciede2000(redLine, blueLine) >= 20, "the red line from the blue line");
            QVERIFY2(ciede2000(square, figure) >= 20, "the blue square from the yellow figure");
            QRgb buttons[3];
            for (int i = 0; i < 3; ++i)
                buttons[i] = seen(commonest(form().Option1[size_t(i)]->grab().toImage()));
            // The three buttons are compared in a ring, 0 with 1, 1 with 2 and 2 with 0, each by
            // its most common colour.
            for (int i = 0; i < 3; ++i)
                QVERIFY2(ciede2000(buttons[i], buttons[(i + 1) % 3]) >= 20, "quantity buttons");
        }
        // Every text on its background; a box's caption beside its indicator.
        const double texts = contrast ? 7 : 4.5;
        for (const PlacedControl& placed : form().placements) {
            // Hidden controls, picture boxes, text boxes and combo boxes are skipped; the graph's
            // marks get their own check after the loop.
            if (placed.widget->visibleRegion().isEmpty() ||
                qobject_cast<PictureBox*>(placed.widget) ||
                placed.description->kind == design::Kind::TextBox ||
                placed.description->kind == design::Kind::ComboBox)
                continue;
            QImage picture = placed.widget->grab().toImage();
            // A check or radio box loses a square as wide as the grab is tall from its left edge;
            // a 100 by 20 grab keeps x from 20 to 99.
            if (qobject_cast<QAbstractButton*>(placed.widget) &&
                !qobject_cast<QPushButton*>(placed.widget))
                picture = picture.copy(picture.rect().adjusted(picture.height(), 0, 0, 0));
            // A group box keeps only its top-left quarter, one font line tall, where its caption
            // is drawn.
            if (auto* frame = qobject_cast<QGroupBox*>(placed.widget))
                picture = picture.copy(0, 0, picture.width() / 4, frame->fontMetrics().height());
            const QRgb back = seen(commonest(picture));
            // The ink is searched on the unsimulated picture against its unsimulated background,
            // and only the found colour is then passed through seen.
            const double ratio = contrastRatio(seen(ink(picture, commonest(picture))), back);
            QVERIFY2(ratio >= texts, qPrintable(QStringLiteral("%1 %2: %3")
                                                    .arg(placed.description->name.data())
                                                    .arg(placed.description->index)
                                                    .arg(ratio)));
        }
        const QImage graph = form().gamen->canvas().image();
        const QRgb paper = commonest(graph);
        QVERIFY2(contrastRatio(seen(ink(graph, paper)), seen(paper)) >= (contrast ? 7 : 3),
                 "the graph's marks");
    }

    // The same picture in other colours: each surface maps back to the
    // lesson's own pixel for pixel by the scheme's table.
    void pictureMapsBack_data() {
        addRows<int>("scheme", {{"cud", int(ColourScheme::ColourVision)},
                                {"contrast", int(ColourScheme::Contrast)}});
    }
    void pictureMapsBack() {
        QFETCH(int, scheme);
        // The lesson is set before any scheme is chosen, so these copies hold the lesson's own
        // colours; copy() keeps them apart from later drawing.
        bringLessonTo(form(), *parseLessonState(u"chi=6.5&y=blue&graph=1&table=1&grid=1"));
        const std::array<PictureBox*, 3> boxes{form().kokuban, form().gamen, form().hyo};
        std::vector<QImage> own;
        for (PictureBox* box : boxes)
            own.push_back(box->canvas().image().copy());
        choose(ColourScheme(scheme));
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Canvas& canvas = boxes[i]->canvas();
            // Both sides are converted to RGB32 so that the comparison is of pixels, not of image
            // formats.
            QImage back = canvas.image().convertToFormat(QImage::Format_RGB32);
            if (i == 0)
                QVERIFY(back != own[i]); // the board is in other colours in both
            for (int y = 0; y < back.height(); ++y)
                for (int x = 0; x < back.width(); ++x)
                    back.setPixel(x, y, canvas.lessonColour(back.pixel(x, y)));
            QCOMPARE(back, own[i].convertToFormat(QImage::Format_RGB32));
        }
    }

    // C goes through the schemes; the lesson stays as it is, readers hear
    // each scheme's name, and the lesson's own colours come back whole.
    void keyCyclesAndKeepsTheLesson() {
        // Static so that the capture-less lambda below can reach it; being static it keeps its
        // contents between runs, hence the clear.
        static QStringList told;
        told.clear();
        redirectScreenReaderEvents([](QAccessibleEvent& event) {
            if (event.type() == QAccessible::ObjectShow)
                told << event.accessibleInterface()->text(QAccessible::Name);
        });
        bringRedLesson();
        const LessonState before = readLessonState(form());
        const QImage board = form().kokuban->canvas().image().copy();
        const QImage window = form().grab().toImage();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(&form(), Qt::Key_C);
            QCOMPARE(readLessonState(form()), before);
        }
        redirectScreenReaderEvents(nullptr);
        // Three presses give three names in this order; after the third the board image and the
        // whole window must equal the captures taken before.
        QCOMPARE(told, QStringList({"色覚にやさしい配色", "白黒反転", "いつもの色"}));
        QCOMPARE(form().kokuban->canvas().image(), board);
        const QImage after = form().grab().toImage();
        QCOMPARE(after, window);
    }
};

QTEST_MAIN(TestColours)
#include "tst_colours.moc"
