#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

// A connection to the school's message broker (MQTT 5 over WebSockets), as
// the class needs it: publish, subscribe, a last will, and reconnection by
// itself. On the desktop Eclipse Paho C++ in a module loaded on first use; in
// a page the browser's mqtt.js, fetched on first use. Whatever thread the
// library calls back on, the signals arrive on the thread that opened the
// link.
namespace kansu::platform {

struct ClassLinkOptions {
    QString url;      // ws://host:port/mqtt or wss://…
    QString clientId; // letters and digits only
    QString user;     // empty for none
    QString password;
    QString willTopic; // empty for no will
    QByteArray willPayload;
    int keepAliveSeconds = 20;
};

class ClassLink : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // QoS 1. A retained message with an empty payload clears the topic.
    virtual void publish(const QString& topic, const QByteArray& payload, bool retained) = 0;
    // Kept, and made again on every reconnection.
    virtual void subscribe(const QString& filter) = 0;
    virtual bool isConnected() const = 0;

  signals:
    void connectedChanged(bool connected);
    // The broker refused this client (a wrong password): no retry.
    void refused(const QString& why);
    void received(const QString& topic, const QByteArray& payload);
};

// Lets a link go, also from inside one of its own signals: it is closed
// once control is back in the event loop.
inline void retire(std::unique_ptr<ClassLink>& link) {
    if (link) {
        link->disconnect();
        link.release()->deleteLater();
    }
}

// Opens a link, which keeps trying to connect (backing off to a few seconds)
// until it is deleted. Nothing if the platform's library cannot be loaded,
// having said why on standard error or the console.
std::unique_ptr<ClassLink> openClassLink(const ClassLinkOptions& options);

// The QR code of `text`, a pixel a module, black on white with its quiet
// zone of four modules, handed to `done` (at once on the desktop, once the
// QR module is fetched in a page); a null image when it cannot be made.
void makeQrCode(const QByteArray& text, QObject* context, std::function<void(const QImage&)> done);

// What the program was asked to do as it starts, beside the lesson: the
// desktop's command line (--state, --teach URL --teacher NAME, --join LINK
// --name NICK), the page's address (#state, ?class=CODE&name=NICK, ?teach).
struct StartRequest {
    QString state;
    QString teachSite;
    QString teacher;
    QString joinLink;
    QString name;
    QString password;        // asked, never on a command line
    bool askToTeach = false; // the page's ?teach: the teacher's form at once
    // A command line that cannot be done ends the program; a page's address
    // that cannot opens the lesson as always.
    bool strict = true;
    QString error; // a request that cannot be read, in a line
    // The viewer's colour scheme: cud or contrast (--colours, ?colours=, a
    // state link's colours=, a page on a device that asks for more contrast).
    QString colours;
};
StartRequest startRequest();
// The teacher's password: KANSU_TEACHER_PASSWORD when set, else asked.
QString teacherPassword(const QString& teacher);
// Asks what a start from the menu needs, then hands it to `then` unless
// cancelled: the site, the teacher's name and password to teach, or the
// join link and a name to join.
void askToTeach(QObject* context, std::function<void(const StartRequest&)> then);
void askToJoin(QObject* context, std::function<void(const StartRequest&)> then);
// The folder the page was loaded from; empty on the desktop.
QUrl pageFolder();
// Puts a text on the clipboard (a link to the lesson's state).
void copyText(const QString& text);
// Says a line on standard output (the page's console).
void sayOnOutput(const QString& line);

} // namespace kansu::platform
