// The page's side of the class and of a link to a lesson's state: the
// state is read from the address's fragment (kansu.html#chi=2.5&y=blue).
// The class's broker client is not in the page yet: a join link opens the
// lesson alone and says so on the console.

#include "classlink.h"

#include <emscripten/val.h>

namespace kansu::platform {

namespace {

QString locationPart(const char* part) {
    const emscripten::val location = emscripten::val::global("location");
    return QString::fromStdString(location[part].as<std::string>());
}

} // namespace

std::unique_ptr<ClassLink> openClassLink(const ClassLinkOptions&) {
    qWarning("kansu: 授業はこのページではまだ使えません (the class runs on the desktop program)");
    return nullptr;
}

QImage qrCode(const QByteArray&) {
    return {};
}

StartRequest startRequest() {
    StartRequest request;
    const QString fragment = locationPart("hash");
    if (fragment.size() > 1)
        request.state = fragment.mid(1);
    return request;
}

QString teacherPassword(const QString&) {
    return {};
}

StartRequest askToTeach() {
    openClassLink({});
    return {};
}

StartRequest askToJoin() {
    openClassLink({});
    return {};
}

void copyText(const QString& text) {
    const emscripten::val clipboard = emscripten::val::global("navigator")["clipboard"];
    if (!clipboard.isUndefined())
        clipboard.call<emscripten::val>("writeText", text.toStdString());
}

void sayOnOutput(const QString& line) {
    emscripten::val::global("console").call<void>("log", line.toStdString());
}

} // namespace kansu::platform
