/*
 * Turns lesson messages and pupil reports to and from compact JSON. Encoding writes only what a
 * message needs: an ended lesson or a gone pupil carries nothing else, and covers, gather, movedTo
 * and removed appear only when set. Parsing first passes the bytes through readObject (size, JSON
 * object, version, known field names), then checks each field in turn and stops at the first bad
 * one, writing its reason through the caller's pointer. Acts and modes travel as names, found by
 * their index in the enums.
 */
#include "classmessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <array>
#include <cmath>

namespace kansu {

namespace {

// Every message carries "kansu": 1; any other value is refused.
constexpr int kVersion = 1;

// Listed in LessonAct's order: an act's name is kActNames[act] and a name's act is its index, so
// the two must change together.
constexpr std::array<const char*, 13> kActNames{"sync",    "step",   "back",  "reset", "quantity",
                                                "grid",    "graph",  "table", "speed", "run",
                                                "runstep", "runend", "covers"};
// Likewise in ClassMode's order.
constexpr std::array<const char*, 3> kModeNames{"follow", "free", "pause"};

template <typename Enum, size_t N>
std::optional<Enum> named(const std::array<const char*, N>& names, const QString& name) {
    // A linear search; the first equal name gives its index cast to the enum, and no match gives
    // nothing.
    for (size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return static_cast<Enum>(i);
    return std::nullopt;
}

// A JSON object of ours: the right size, the right version, only the given
// names.
std::optional<QJsonObject> readObject(const QByteArray& bytes, const QStringList& names,
                                      QString* why) {
    const auto refuse = [why](const QString& reason) -> std::optional<QJsonObject> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // The size is checked before parsing, so an oversized message is never parsed.
    if (bytes.size() > kLargestClassMessage)
        return refuse(QStringLiteral("too large (%1 bytes)").arg(bytes.size()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return refuse(QStringLiteral("not a JSON object"));
    const QJsonObject object = document.object();
    // Compared as a JSON number: a missing field or the text "1" fails.
    if (object.value(QLatin1String("kansu")) != QJsonValue(kVersion))
        return refuse(QStringLiteral("not a kansu message of version %1").arg(kVersion));
    // Only unknown fields are refused here; a missing one is for the caller to find.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!names.contains(it.key()) && it.key() != u"kansu")
            return refuse(QStringLiteral("unknown field"));
    return object;
}

bool isToken(const QString& text, int shortest, int longest) {
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9]+$"));
    // ASCII letters and digits only, within the given lengths; sessions use 8 to 16.
    return text.size() >= shortest && text.size() <= longest && token.match(text).hasMatch();
}

bool isName(const QString& text) {
    // Length counts UTF-16 units, at most 20.
    if (text.isEmpty() || text.size() > kLongestPupilName)
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        // Control and format characters are refused, and so are surrogates, so a character outside
        // the Basic Multilingual Plane, such as many emoji, makes a name invalid.
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
               c.isSurrogate() || c == u'\n';
    });
}

// Returns its text so a parser can write `return why(reason, text), std::nullopt;`: the comma
// operator sets the reason, then returns nothing.
QString why(QString* reason, const QString& text) {
    if (reason)
        *reason = text;
    return text;
}

QJsonObject coversObject(const CoverState& covers) {
    return {{QStringLiteral("table"), covers.table},
            {QStringLiteral("lifted"), covers.lifted},
            {QStringLiteral("graph"), covers.graph}};
}

// The covers, whole: both switches, and the lifted columns as bits of
// chi = 0 … 10.
std::optional<CoverState> readCovers(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    // Exactly three keys, each then checked by name, so an extra key in place of one fails.
    if (!value.isObject() || object.size() != 3)
        return std::nullopt;
    const QJsonValue table = object.value(QLatin1String("table"));
    const QJsonValue graph = object.value(QLatin1String("graph"));
    const QJsonValue lifted = object.value(QLatin1String("lifted"));
    // A non-number reads as −1 and fails bits < 0; lifted must be a whole number below 2 to the
    // kColumns, so 5 lifts the columns of bits 0 and 2.
    const double bits = lifted.toDouble(-1);
    if (!table.isBool() || !graph.isBool() || !lifted.isDouble() || bits < 0 ||
        bits >= (1 << CoverState::kColumns) || bits != std::floor(bits))
        return std::nullopt;
    return CoverState{table.toBool(), quint16(bits), graph.toBool()};
}

// How the teacher has the class, beside its lesson: what is wrong with it,
// or nothing.
QString readClassSettings(const QJsonObject& object, LessonMessage& message) {
    // running and open must be present booleans; gather may be missing and then reads false.
    for (const char* flag : {"running", "open"})
        if (!object.value(QLatin1String(flag)).isBool())
            return QStringLiteral("%1 is not true or false").arg(QLatin1String(flag));
    message.running = object.value(QLatin1String("running")).toBool();
    message.open = object.value(QLatin1String("open")).toBool();
    message.gather = object.value(QLatin1String("gather")).toBool();
    message.speed = object.value(QLatin1String("speed")).toString();
    // A missing speed reads as empty text, which fails the pattern, so speed is required.
    if (!isSpeedText(message.speed))
        return QStringLiteral("speed out of range");
    message.movedTo = object.value(QLatin1String("movedTo")).toString();
    // movedTo is optional, but when present must be six letters or digits.
    if (object.contains(QLatin1String("movedTo")) && !isToken(message.movedTo, 6, 6))
        return QStringLiteral("movedTo is not a code");
    const QJsonArray removed = object.value(QLatin1String("removed")).toArray();
    // A missing removed reads as an empty array; at most 100 tokens of 8 to 32 characters each.
    if (removed.size() > 100)
        return QStringLiteral("too many removed");
    for (const QJsonValue& token : removed) {
        if (!isToken(token.toString(), 8, 32))
            return QStringLiteral("removed is not a list of tokens");
        message.removed << token.toString();
    }
    return QString();
}

} // namespace

bool isSpeedText(const QString& text) {
    // Accepts 20, 1.5 and 100.25; refuses 1000, .5 and 1.234.
    static const QRegularExpression speed(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,2})?$"));
    return speed.match(text).hasMatch();
}

QByteArray encodeLessonMessage(const LessonMessage& message) {
    QJsonObject object{{QStringLiteral("kansu"), kVersion},
                       {QStringLiteral("session"), message.session}};
    // An end carries only version, session and ended, and parseLessonMessage returns it before
    // reading anything else.
    if (message.ended) {
        object.insert(QStringLiteral("ended"), true);
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
    object.insert(QStringLiteral("seq"), message.sequence);
    object.insert(QStringLiteral("act"), QLatin1String(kActNames[size_t(message.act)]));
    object.insert(QStringLiteral("state"), lessonStateText(message.state));
    // Covers travel only while one is on; the parser takes them as optional.
    if (message.covers.on())
        object.insert(QStringLiteral("covers"), coversObject(message.covers));
    object.insert(QStringLiteral("mode"), QLatin1String(kModeNames[size_t(message.mode)]));
    object.insert(QStringLiteral("running"), message.running);
    object.insert(QStringLiteral("speed"), message.speed);
    object.insert(QStringLiteral("open"), message.open);
    if (message.gather)
        object.insert(QStringLiteral("gather"), true);
    if (!message.movedTo.isEmpty())
        object.insert(QStringLiteral("movedTo"), message.movedTo);
    if (!message.removed.isEmpty())
        object.insert(QStringLiteral("removed"), QJsonArray::fromStringList(message.removed));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<LessonMessage> parseLessonMessage(const QByteArray& bytes, QString* reason) {
    static const QStringList names{
        QStringLiteral("session"), QStringLiteral("seq"),     QStringLiteral("act"),
        QStringLiteral("state"),   QStringLiteral("mode"),    QStringLiteral("running"),
        QStringLiteral("speed"),   QStringLiteral("open"),    QStringLiteral("gather"),
        QStringLiteral("movedTo"), QStringLiteral("removed"), QStringLiteral("ended"),
        QStringLiteral("covers")};
    const auto object = readObject(bytes, names, reason);
    if (!object)
        return std::nullopt;
    LessonMessage message;
    message.session = object->value(QLatin1String("session")).toString();
    // The session is checked before ended, so even an end must name its session.
    if (!isToken(message.session, 8, 16))
        return why(reason, QStringLiteral("no session")), std::nullopt;
    if (object->value(QLatin1String("ended")).toBool()) {
        message.ended = true;
        return message;
    }
    const QJsonValue sequence = object->value(QLatin1String("seq"));
    const double number = sequence.toDouble(-1);
    // A whole number from 1 to 9e15, below 2^53, so the double holds it exactly before the cast.
    if (!sequence.isDouble() || number < 1 || number > 9e15 || number != std::floor(number))
        return why(reason, QStringLiteral("sequence out of range")), std::nullopt;
    message.sequence = static_cast<qint64>(number);
    const auto act = named<LessonAct>(kActNames, object->value(QLatin1String("act")).toString());
    const auto mode = named<ClassMode>(kModeNames, object->value(QLatin1String("mode")).toString());
    if (!act || !mode)
        return why(reason, QStringLiteral("unknown act or mode")), std::nullopt;
    message.act = *act;
    message.mode = *mode;
    QString stateWhy;
    const auto state =
        parseLessonState(object->value(QLatin1String("state")).toString(), &stateWhy);
    // state must be a JSON string; stateWhy carries the state parser's reason.
    if (!object->value(QLatin1String("state")).isString() || !state)
        return why(reason, QStringLiteral("state: ") + stateWhy), std::nullopt;
    message.state = *state;
    if (object->contains(QLatin1String("covers"))) {
        const auto covers = readCovers(object->value(QLatin1String("covers")));
        if (!covers)
            return why(reason, QStringLiteral("covers out of range")), std::nullopt;
        message.covers = *covers;
    }
    // The settings are checked last, only on an otherwise valid message.
    if (const QString bad = readClassSettings(*object, message); !bad.isEmpty())
        return why(reason, bad), std::nullopt;
    return message;
}

QByteArray encodePupilReport(const PupilReport& report) {
    QJsonObject object{{QStringLiteral("kansu"), kVersion}};
    // A gone report, the last will, carries nothing but that.
    if (report.gone) {
        object.insert(QStringLiteral("gone"), true);
    } else {
        object.insert(QStringLiteral("name"), report.name);
        object.insert(QStringLiteral("follow"), report.following);
        object.insert(QStringLiteral("state"), lessonStateText(report.state));
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<PupilReport> parsePupilReport(const QByteArray& bytes, QString* reason) {
    static const QStringList names{QStringLiteral("name"), QStringLiteral("follow"),
                                   QStringLiteral("state"), QStringLiteral("gone")};
    const auto object = readObject(bytes, names, reason);
    if (!object)
        return std::nullopt;
    PupilReport report;
    // A gone report keeps its defaults for every other field.
    if (object->value(QLatin1String("gone")).toBool()) {
        report.gone = true;
        return report;
    }
    report.name = object->value(QLatin1String("name")).toString();
    // name must be a string but may be empty; only a non-empty one is checked by isName.
    if (!object->value(QLatin1String("name")).isString() ||
        (!report.name.isEmpty() && !isName(report.name)))
        return why(reason, QStringLiteral("not a name")), std::nullopt;
    if (!object->value(QLatin1String("follow")).isBool())
        return why(reason, QStringLiteral("follow is not true or false")), std::nullopt;
    report.following = object->value(QLatin1String("follow")).toBool();
    QString stateWhy;
    const auto state =
        parseLessonState(object->value(QLatin1String("state")).toString(), &stateWhy);
    if (!state)
        return why(reason, QStringLiteral("state: ") + stateWhy), std::nullopt;
    report.state = *state;
    return report;
}

} // namespace kansu
