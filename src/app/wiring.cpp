#include "wiring.h"

#include "app/window/form1.h"
#include "autorun/autorun.h"
#include "board/board.h"
#include "board/gridswitch.h"
#include "board/step.h"
#include "class/classroom.h"
#include "graph/graph.h"
#include "hearing/hearing.h"
#include "lesson.h"
#include "platform/platform.h"
#include "presentation/colourchooser.h"
#include "presentation/coverlayer.h"
#include "presentation/lessonmenu.h"
#include "presentation/presenter.h"
#include "presentation/writinglayer.h"
#include "quantity.h"
#include "readers/accessibility.h"
#include "table/table.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace kansu {

namespace {

// Every control event of the window to its one handler.
void connectHandlers(Form1& form) {
    Form1* f = &form;
    // A check box's handler runs on every change of its state, also one made
    // by a handler, so it listens to toggled rather than clicked.
    QObject::connect(form.Check1, &QCheckBox::toggled, f, [f] { Check1_Click(*f); });
    QObject::connect(form.Check2, &QCheckBox::toggled, f, [f] { Check2_Click(*f); });
    QObject::connect(form.Check3, &QCheckBox::toggled, f, [f] { Check3_Click(*f); });
    QObject::connect(form.susumu, &QPushButton::clicked, f, [f] { susumu_Click(*f); });
    QObject::connect(form.modoru, &QPushButton::clicked, f, [f] { modoru_Click(*f); });
    // An option button's handler runs when it becomes selected, not when it
    // is cleared.
    for (qint16 i = 0; i < static_cast<qint16>(form.Option1.size()); ++i)
        QObject::connect(form.Option1[static_cast<size_t>(i)], &QRadioButton::toggled, f,
                         [f, i](bool selected) {
                             if (selected)
                                 Option1_Click(*f, i);
                         });
    QObject::connect(form.jidou, &QPushButton::clicked, f, [f] { jidou_Click(*f); });
    QObject::connect(form.tomeru, &QPushButton::clicked, f, [f] { tomeru_Click(*f); });
    form.pause = [f](qint32 milliseconds) { Pause(*f, milliseconds); };
    QObject::connect(form.Command1, &QPushButton::clicked, f, [f] { Command1_Click(*f); });
    QObject::connect(form.end, &QPushButton::clicked, f, [f] { end_Click(*f); });
}

} // namespace

Presenter& wireForm1(Form1& form) {
    Form1* f = &form;
    installSurfaceAccessibility(form);
    // Shown at a zoom from the first size the lesson sets.
    auto* presenter = new Presenter(form);
    connectHandlers(form);
    // Log-out and Ctrl+C end the lesson as "終了" does.
    platform::onTerminationRequest(f, [f] { end_Click(*f); });
    // The covers lie under the writing; readers hear no covered value.
    auto* covers = new CoverLayer(form);
    form.kokuban->setDescriber(
        [f, covers] { return describeBoard(*f, covers->boardValueCovered()); });
    form.hyo->setDescriber([f, covers] {
        return describeTable(*f, [covers](int chi) { return covers->columnCovered(chi); });
    });
    form.gamen->setDescriber([f, covers] { return describeGraph(*f, covers->graphCovered()); });
    Form_Load(form);
    // Heard from the lesson as loaded; its options and keys in one menu.
    auto* hearing = new Hearing(form);
    QList<QAction*> view(presenter->zoomActions().begin(), presenter->zoomActions().end());
    view.append(presenter->fullScreenAction());
    auto* colours = new ColourChooser(form, presenter->focusStyle());
    view.append(colours->menuAction());
    auto* writing = new WritingLayer(form, *colours);
    // The class: menu entries only, until one is started or joined. The
    // lesson that draws pupils' boards for the teacher is a plain one.
    auto* classroom = new Classroom(form);
    classroom->wireLesson = [](Form1& lesson) {
        connectHandlers(lesson);
        Form_Load(lesson);
    };
    new LessonMenu(form,
                   {{hearing->soundAction(), hearing->voicingAction(), hearing->playGraphAction()},
                    view,
                    writing->menuActions() << covers->action(),
                    classroom->menuActions()});
    return *presenter;
}

bool startAsAsked(Form1& form) {
    const platform::StartRequest request = platform::startRequest();
    if (!request.colours.isEmpty()) {
        if (const auto scheme = colourSchemeFromWord(request.colours)) {
            form.findChild<ColourChooser*>()->choose(*scheme);
        } else if (request.strict) {
            qWarning("kansu: not a colour scheme (cud or contrast): %s",
                     qPrintable(request.colours.left(40)));
            return false;
        }
    }
    return form.findChild<Classroom*>()->start(request);
}

} // namespace kansu
