// The desktop's link to the class's broker: the Paho module (pahomodule.cpp),
// loaded on first use, behind the program's ClassLink. Paho's calls arrive
// on its thread and are carried over to the thread that opened the link.

#include "brokermodule.h"
#include "classlink.h"

#include <QClipboard>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLibrary>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <vector>

namespace kansu::platform {

namespace {

// Each field is filled from the loaded library by brokerModule(); every field is non-null whenever
// brokerModule() returns the table.
struct BrokerModule {
    void* (*open)(const char*, const char*, const char*, const char*, const char*, const char*, int,
                  int, KansuBrokerCallbacks) = nullptr;
    void (*publish)(void*, const char*, const char*, int, int) = nullptr;
    void (*subscribe)(void*, const char*) = nullptr;
    void (*close)(void*) = nullptr;
    int (*qr)(const char*, unsigned char*, int) = nullptr;
};

// The library is loaded and resolved once, by a static initialised from a lambda. Later calls
// reuse that result, including a null one, so a missing module is reported once and never looked
// for again. The library stays loaded after the QLibrary goes out of scope, because QLibrary's
// destructor does not unload it.
const BrokerModule* brokerModule() {
    static const BrokerModule* loaded = []() -> const BrokerModule* {
        const QString here = QCoreApplication::applicationDirPath();
        QLibrary library;
        // The installed layout, relative to the executable, is tried before the build tree's path.
        // If neither loads, resolving below fails and its error text is logged.
        for (const QString& path : {here + QStringLiteral("/../lib/kansu/libkansu_class.so"),
                                    QStringLiteral(KANSU_CLASS_MODULE_BUILT)}) {
            library.setFileName(path);
            if (library.load())
                break;
        }
        static BrokerModule module;
        // The cast type is taken from the field itself, so each resolved symbol gets exactly its
        // field's declared signature. Returning whether it was found lets the chain below stop at
        // the first missing symbol.
        const auto resolve = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                library.resolve(name));
            return function != nullptr;
        };
        if (!resolve(module.open, "kansu_broker_open") ||
            !resolve(module.publish, "kansu_broker_publish") ||
            !resolve(module.subscribe, "kansu_broker_subscribe") ||
            !resolve(module.close, "kansu_broker_close") ||
            !resolve(module.qr, "kansu_qr_encode")) {
            qWarning("kansu: 授業の通信部品がありません (%s)", qPrintable(library.errorString()));
            return nullptr;
        }
        return &module;
    }();
    return loaded;
}

// Tries again after a failed connection: 1, 2, 4 seconds, then every 4; a
// connection that was up and is lost (a tablet back from sleep, the broker
// restarted) is tried again at once. Paho's own reconnection waits seconds
// longer.
constexpr int kAfterLossMilliseconds = 250;
// failed() doubles the wait from this value up to the longest: 1000, 2000, 4000, 4000 ms. A
// successful connection resets it to 1000.
constexpr int kFirstRetryMilliseconds = 1000;
constexpr int kLongestRetryMilliseconds = 4000;
// MQTT 5's reason codes for a client the broker will not have.
bool refusedForGood(int reasonCode) {
    // These three codes all concern the client's identity or rights, so trying again with the same
    // options would only be refused again. failed() therefore stops retrying on them.
    return reasonCode == 0x86 || reasonCode == 0x87 || reasonCode == 0x85;
}

// The link holds at most one module connection at a time. open() replaces it, and the single-shot
// timer calls open() again after a loss or failure. Filters are remembered here so that each new
// connection gets them.
class PahoLink : public ClassLink {
  public:
    PahoLink(const BrokerModule& module, ClassLinkOptions options)
        : module_(module), options_(std::move(options)) {
        retry_.setSingleShot(true);
        connect(&retry_, &QTimer::timeout, this, &PahoLink::open);
        // Connecting starts at construction. Results arrive later through the queued callbacks
        // below.
        open();
    }
    // Closing deletes the module's Connection, which returns only once no callback runs any more.
    // Queued calls already posted with this link as context are dropped by Qt when the link is
    // destroyed.
    ~PahoLink() override { close(); }

    // Without a connection handle the message is dropped. The module also drops it while the
    // connection is not up.
    void publish(const QString& topic, const QByteArray& payload, bool retained) override {
        if (connection_)
            module_.publish(connection_, topic.toUtf8().constData(), payload.constData(),
                            int(payload.size()), retained ? 1 : 0);
    }
    void subscribe(const QString& filter) override {
        // The filter is recorded even with no handle, so that open() passes it to the next
        // connection.
        filters_ << filter;
        if (connection_)
            module_.subscribe(connection_, filter.toUtf8().constData());
    }
    bool isConnected() const override { return connected_; }

  private:
    // Closing first guarantees that two connections never report to the same link. If the module's
    // open fails it returns null, and the loop below then subscribes nothing.
    void open() {
        close();
        const KansuBrokerCallbacks callbacks{this, &PahoLink::onConnected, &PahoLink::onFailed,
                                             &PahoLink::onReceived};
        // The toUtf8() temporaries live until the end of this full expression, so the pointers
        // stay valid for the whole call. The module copies what it keeps.
        connection_ =
            module_.open(options_.url.toUtf8().constData(), options_.clientId.toUtf8().constData(),
                         options_.user.toUtf8().constData(), options_.password.toUtf8().constData(),
                         options_.willTopic.toUtf8().constData(), options_.willPayload.constData(),
                         int(options_.willPayload.size()), options_.keepAliveSeconds, callbacks);
        for (const QString& filter : filters_)
            if (connection_)
                module_.subscribe(connection_, filter.toUtf8().constData());
    }
    // std::exchange clears the member before the module deletes the connection, so nothing here
    // can use a deleted handle.
    void close() {
        if (connection_)
            module_.close(std::exchange(connection_, nullptr));
    }

    // On Paho's thread: carried over to the link's own.
    static void onConnected(void* context, bool up) {
        // The callbacks are static because the module takes plain function pointers. The context
        // is the PahoLink given in open().
        auto* link = static_cast<PahoLink*>(context);
        QMetaObject::invokeMethod(
            link, [link, up] { up ? link->setConnected(true) : link->lost(); },
            Qt::QueuedConnection);
    }
    static void onFailed(void* context, int reasonCode, const char* why) {
        auto* link = static_cast<PahoLink*>(context);
        // The text is copied into a QString here on Paho's thread, because the pointer may not
        // outlive the callback (it can come from an exception's what()).
        QMetaObject::invokeMethod(
            link,
            [link, reasonCode, why = QString::fromUtf8(why)] { link->failed(reasonCode, why); },
            Qt::QueuedConnection);
    }
    static void onReceived(void* context, const char* topic, const char* payload, int length) {
        auto* link = static_cast<PahoLink*>(context);
        QMetaObject::invokeMethod(
            link,
            [link, topic = QString::fromUtf8(topic), payload = QByteArray(payload, length)] {
                emit link->received(topic, payload);
            },
            Qt::QueuedConnection);
    }

    // The signal is emitted only on a change, so repeated reports of the same state are not passed
    // on.
    void setConnected(bool up) {
        if (up)
            retryMilliseconds_ = kFirstRetryMilliseconds;
        if (up != connected_) {
            connected_ = up;
            emit connectedChanged(up);
        }
    }
    // The handle is dropped at once, and the retry calls open(), which then finds nothing to
    // close.
    void lost() {
        setConnected(false);
        close();
        retry_.start(kAfterLossMilliseconds);
    }
    // A permanent refusal closes the link and arms no timer. Anything else schedules a retry and
    // doubles the next wait: 1000 then 2000, 2000 then 4000, and 4000 then min(8000, 4000) = 4000.
    void failed(int reasonCode, const QString& why) {
        setConnected(false);
        if (refusedForGood(reasonCode)) {
            close();
            emit refused(why);
            return;
        }
        retry_.start(retryMilliseconds_);
        retryMilliseconds_ = std::min(2 * retryMilliseconds_, kLongestRetryMilliseconds);
    }

    // This refers to the static table inside brokerModule(), which lives until the program ends.
    const BrokerModule& module_;
    const ClassLinkOptions options_;
    void* connection_ = nullptr;
    // A filter subscribed twice appears twice here. The module keeps its filters in a set, which
    // merges duplicates.
    QStringList filters_;
    bool connected_ = false;
    QTimer retry_;
    int retryMilliseconds_ = kFirstRetryMilliseconds;
};

} // namespace

namespace {

// An empty image means the module is missing or the encoding failed (side <= 0).
QImage qrCode(const QByteArray& text) {
    const BrokerModule* module = brokerModule();
    if (!module)
        return {};
    // 177 modules is the side of the largest QR symbol, so any symbol fits in this buffer.
    constexpr int kRoom = 177 * 177; // the largest QR code
    constexpr int kQuietZone = 4;
    std::vector<unsigned char> modules(kRoom);
    const int side = module->qr(text.constData(), modules.data(), kRoom);
    if (side <= 0)
        return {};
    // The image has a 4-module white border on each side: a 21-module symbol gives a 29 × 29
    // image.
    QImage image(side + 2 * kQuietZone, side + 2 * kQuietZone, QImage::Format_Mono);
    // Index 0 is set to white on the next line, so the whole image, border included, starts white.
    // Module values 1 become black.
    image.fill(0);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x + kQuietZone, y + kQuietZone, modules[size_t(y * side + x)]);
    return image;
}

} // namespace

// On the desktop the code is made synchronously: done runs before this returns, and the context is
// not needed.
void makeQrCode(const QByteArray& text, QObject*, std::function<void(const QImage&)> done) {
    done(qrCode(text));
}

// On a parse error only the error is filled in. The --teach without --teacher error keeps the
// parsed values.
StartRequest startRequest() {
    QCommandLineParser parser;
    const QCommandLineOption state(QStringLiteral("state"), QString(), QStringLiteral("state"));
    const QCommandLineOption teach(QStringLiteral("teach"), QString(), QStringLiteral("url"));
    const QCommandLineOption teacher(QStringLiteral("teacher"), QString(), QStringLiteral("name"));
    const QCommandLineOption join(QStringLiteral("join"), QString(), QStringLiteral("link"));
    const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("nick"));
    const QCommandLineOption colours(QStringLiteral("colours"), QString(),
                                     QStringLiteral("scheme"));
    parser.addOptions({state, teach, teacher, join, name, colours});
    StartRequest request;
    if (!parser.parse(QCoreApplication::arguments())) {
        request.error = parser.errorText();
        return request;
    }
    request.state = parser.value(state);
    request.teachSite = parser.value(teach);
    request.teacher = parser.value(teacher);
    request.joinLink = parser.value(join);
    request.name = parser.value(name);
    request.colours = parser.value(colours);
    if (!request.teachSite.isEmpty() && request.teacher.isEmpty())
        request.error = QStringLiteral("--teach needs --teacher NAME");
    return request;
}

// A non-empty environment variable skips the prompt. Cancelling the dialog gives an empty
// password.
QString teacherPassword(const QString& teacher) {
    const QString fromEnvironment = qEnvironmentVariable("KANSU_TEACHER_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QInputDialog::getText(nullptr, QStringLiteral("授業を始める"),
                                 QStringLiteral("%1 のパスワード").arg(teacher),
                                 QLineEdit::Password);
}

// The dialogs are modal and synchronous. Cancelling either one leaves teacher empty, so then is
// never called. Otherwise it is called exactly once, before this returns.
void askToTeach(QObject*, std::function<void(const StartRequest&)> then) {
    StartRequest request;
    request.teachSite = QInputDialog::getText(nullptr, QStringLiteral("授業を始める"),
                                              QStringLiteral("学校のサイト"), QLineEdit::Normal,
                                              QStringLiteral("http://localhost:8080/"));
    if (!request.teachSite.isEmpty())
        request.teacher = QInputDialog::getText(nullptr, QStringLiteral("授業を始める"),
                                                QStringLiteral("先生の名前"));
    if (request.teacher.isEmpty())
        return;
    request.password = teacherPassword(request.teacher);
    then(request);
}

// then is called only when a non-empty link was entered.
void askToJoin(QObject*, std::function<void(const StartRequest&)> then) {
    StartRequest request;
    request.joinLink = QInputDialog::getText(nullptr, QStringLiteral("授業に参加"),
                                             QStringLiteral("参加のリンク"));
    if (!request.joinLink.isEmpty())
        then(request);
}

// The desktop has no page, so its folder is an empty URL.
QUrl pageFolder() {
    return {};
}

void copyText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

void sayOnOutput(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    // The flush makes each line appear at once even when stdout is a pipe and so fully buffered.
    std::fflush(stdout);
}

// Returns null when the module cannot be loaded. Otherwise the link is already connecting when it
// is returned.
std::unique_ptr<ClassLink> openClassLink(const ClassLinkOptions& options) {
    const BrokerModule* module = brokerModule();
    if (!module)
        return nullptr;
    return std::make_unique<PahoLink>(*module, options);
}

} // namespace kansu::platform
