/*
 * Starts the lesson: fonts and accessibility before the window exists, then the window is wired,
 * fitted and shown, and the start request is acted on; a start that cannot be done exits with code
 * 2.
 */
#include "app/window/form1.h"
#include "app/wiring.h"
#include "platform/platform.h"
#include "presentation/presenter.h"
#include "readers/accessibility.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    kansu::platform::addBundledFaces();
    kansu::installAccessibleInterfaces();
    kansu::Form1 form;
    kansu::wireForm1(form).fitToScreen();
    kansu::platform::showLessonWindow(form);
    if (!kansu::startAsAsked(form))
        return 2;
    return app.exec();
}
