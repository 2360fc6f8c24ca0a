// The page's side of the class and of a link to a lesson's state. The
// broker client is npm's mqtt (pinned) with a little glue (web/class/), and
// the QR code libqrencode built for the page as a module of its own: both
// fetched only when a class is started or joined, so that a plain visit
// loads nothing of them. The page's address gives the state to open at
// (#chi=2.5&y=blue) and the class to join (?class=CODE&name=NICK).

#include "classlink.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

namespace kansu::platform {

using emscripten::val;

namespace {

// Loads web/class/class.js (which loads mqtt.js), then calls back, or says
// why it could not on the console.
// clang-format off
EM_JS(void, loadClassScripts, (), {
    if (window.kansuClassLoading)
        return;
    window.kansuClassLoading = true;
    const script = document.createElement('script');
    script.src = 'class/class.js';
    script.onerror = () => console.error('kansu: class/class.js could not be loaded');
    document.head.appendChild(script);
});
// clang-format on

QString locationPart(const char* part) {
    return QString::fromStdString(val::global("location")[part].as<std::string>());
}

std::string text(const QString& value) {
    return value.toStdString();
}

// What waits for the page's scripts, and the links they call back.
int nextId = 1;
QHash<int, std::function<void()>>& whenLoaded() {
    static QHash<int, std::function<void()>> waiting;
    return waiting;
}
void afterScripts(std::function<void()> then) {
    if (!val::global("kansuClass").isUndefined()) {
        then();
        return;
    }
    whenLoaded().insert(nextId++, std::move(then));
    loadClassScripts();
}

class PageLink;
QHash<int, QPointer<PageLink>>& links() {
    static QHash<int, QPointer<PageLink>> open;
    return open;
}

class PageLink : public ClassLink {
  public:
    explicit PageLink(const ClassLinkOptions& options) : id_(nextId++) {
        links().insert(id_, this);
        afterScripts([id = id_, options] {
            if (!links().value(id))
                return;
            val settings = val::object();
            settings.set("url", text(options.url));
            settings.set("clientId", text(options.clientId));
            settings.set("user", text(options.user));
            settings.set("password", text(options.password));
            settings.set("willTopic", text(options.willTopic));
            settings.set("willPayload", options.willPayload.toStdString());
            settings.set("keepAlive", options.keepAliveSeconds);
            val::global("kansuClass").call<void>("open", id, settings);
            for (const QString& filter : links().value(id)->filters_)
                val::global("kansuClass").call<void>("subscribe", id, text(filter));
        });
    }
    ~PageLink() override {
        links().remove(id_);
        if (!val::global("kansuClass").isUndefined())
            val::global("kansuClass").call<void>("close", id_);
    }
    void publish(const QString& topic, const QByteArray& payload, bool retained) override {
        if (connected_)
            val::global("kansuClass")
                .call<void>("publish", id_, text(topic), payload.toStdString(), retained);
    }
    void subscribe(const QString& filter) override {
        filters_ << filter;
        if (connected_)
            val::global("kansuClass").call<void>("subscribe", id_, text(filter));
    }
    bool isConnected() const override { return connected_; }

    void setConnected(bool up) {
        if (up != connected_) {
            connected_ = up;
            emit connectedChanged(up);
        }
    }
    void refuse(const QString& why) {
        setConnected(false);
        emit refused(why);
    }
    void take(const QString& topic, const QByteArray& payload) { emit received(topic, payload); }

  private:
    const int id_;
    QStringList filters_;
    bool connected_ = false;
};

// From the page's scripts, on the browser's one thread: each goes on from
// the event loop, as the desktop's calls from the broker's thread do.
template <typename Call> void later(int id, Call call) {
    QTimer::singleShot(0, [id, call] {
        if (PageLink* link = links().value(id))
            call(*link);
    });
}

void classScriptsLoaded() {
    const auto waiting = std::exchange(whenLoaded(), {});
    for (const auto& then : waiting)
        then();
}

void classConnected(int id, bool up) {
    later(id, [up](PageLink& link) { link.setConnected(up); });
}

void classRefused(int id, std::string why) {
    later(id, [why = QString::fromStdString(why)](PageLink& link) { link.refuse(why); });
}

void classReceived(int id, std::string topic, std::string payload) {
    later(id, [topic = QString::fromStdString(topic), payload = QByteArray::fromStdString(payload)](
                  PageLink& link) { link.take(topic, payload); });
}

// The QR code's modules from the page's QR module, as a string of '0' and
// '1', row by row.
QHash<int, std::function<void(const QImage&)>>& qrWaiting() {
    static QHash<int, std::function<void(const QImage&)>> waiting;
    return waiting;
}

void qrMade(int id, int side, std::string modules) {
    QImage image;
    constexpr int kQuietZone = 4;
    if (side > 0 && modules.size() == size_t(side) * size_t(side)) {
        image = QImage(side + 2 * kQuietZone, side + 2 * kQuietZone, QImage::Format_Mono);
        image.fill(0);
        image.setColor(0, qRgb(255, 255, 255));
        image.setColor(1, qRgb(0, 0, 0));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.setPixel(x + kQuietZone, y + kQuietZone,
                               modules[size_t(y * side + x)] == '1' ? 1 : 0);
    }
    QTimer::singleShot(0, [id, image] {
        if (const auto done = qrWaiting().take(id))
            done(image);
    });
}

// The teacher's name and password from the page's own form, never a
// prompt (which would show the password on the projector).
QHash<int, std::function<void(const StartRequest&)>>& asked() {
    static QHash<int, std::function<void(const StartRequest&)>> waiting;
    return waiting;
}

void answered(int id, std::string teacher, std::string password, std::string link,
              std::string name) {
    StartRequest request;
    request.teachSite = locationPart("href");
    request.teacher = QString::fromStdString(teacher);
    request.password = QString::fromStdString(password);
    request.joinLink = QString::fromStdString(link);
    request.name = QString::fromStdString(name);
    QTimer::singleShot(0, [id, request] {
        if (const auto then = asked().take(id))
            then(request);
    });
}

void ask(const char* what, QObject* context, std::function<void(const StartRequest&)> then) {
    const int id = nextId++;
    asked().insert(id, std::move(then));
    QObject::connect(context, &QObject::destroyed, [id] { asked().remove(id); });
    afterScripts(
        [id, what] { val::global("kansuClass").call<void>("ask", std::string(what), id); });
}

} // namespace

EMSCRIPTEN_BINDINGS(kansuPageClass) {
    emscripten::function("kansuClassScriptsLoaded", &classScriptsLoaded);
    emscripten::function("kansuClassConnected", &classConnected);
    emscripten::function("kansuClassRefused", &classRefused);
    emscripten::function("kansuClassReceived", &classReceived);
    emscripten::function("kansuClassQrMade", &qrMade);
    emscripten::function("kansuClassAnswered", &answered);
}

std::unique_ptr<ClassLink> openClassLink(const ClassLinkOptions& options) {
    return std::make_unique<PageLink>(options);
}

void makeQrCode(const QByteArray& text, QObject* context, std::function<void(const QImage&)> done) {
    const int id = nextId++;
    qrWaiting().insert(id, std::move(done));
    QObject::connect(context, &QObject::destroyed, [id] { qrWaiting().remove(id); });
    afterScripts(
        [id, text] { val::global("kansuClass").call<void>("qr", id, text.toStdString()); });
}

StartRequest startRequest() {
    StartRequest request;
    request.strict = false;
    const QString fragment = locationPart("hash");
    QStringList state;
    // A state's link may carry its viewer's colours: they are not the state.
    for (const QString& part : QUrl::fromPercentEncoding(fragment.mid(1).toUtf8()).split(u'&'))
        if (part.startsWith(QLatin1String("colours=")))
            request.colours = part.mid(8);
        else if (!part.isEmpty())
            state << part;
    request.state = state.join(u'&');
    const QString search = locationPart("search");
    const QUrlQuery query(search.mid(1));
    if (query.hasQueryItem(QStringLiteral("colours")))
        request.colours = query.queryItemValue(QStringLiteral("colours"));
    if (search.contains(QLatin1String("class=")))
        request.joinLink = locationPart("href");
    else if (query.hasQueryItem(QStringLiteral("teach")))
        request.askToTeach = true;
    // A device set to ask for more contrast gets 白黒反転 unless told otherwise.
    const val media = val::global("window").call<val>(
        "matchMedia", std::string("(prefers-contrast: more), (forced-colors: active)"));
    if (request.colours.isEmpty() && media["matches"].as<bool>())
        request.colours = QStringLiteral("contrast");
    return request;
}

QString teacherPassword(const QString&) {
    return {}; // the page asks in its own form (askToTeach)
}

void askToTeach(QObject* context, std::function<void(const StartRequest&)> then) {
    ask("teach", context, std::move(then));
}

void askToJoin(QObject* context, std::function<void(const StartRequest&)> then) {
    ask("join", context, std::move(then));
}

QUrl pageFolder() {
    QUrl folder = QUrl(locationPart("href")).resolved(QUrl(QStringLiteral(".")));
    folder.setQuery(QString());
    return folder;
}

void copyText(const QString& text) {
    const val clipboard = val::global("navigator")["clipboard"];
    if (!clipboard.isUndefined())
        clipboard.call<val>("writeText", text.toStdString());
}

void sayOnOutput(const QString& line) {
    val::global("console").call<void>("log", line.toStdString());
}

} // namespace kansu::platform
