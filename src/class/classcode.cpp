/*
 * Makes a class's random texts (codes, tokens, animal pseudonyms), turns a site and a code into
 * the join link and the broker's WebSocket address, reads a join link back into them, and spells
 * the MQTT topics of one class. Codes and tokens come from the system's random source, pseudonyms
 * from the global one.
 */
#include "classcode.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QUrlQuery>
#include <array>

namespace kansu {

namespace {

constexpr char kCodeLetters[] = "ACDEFHJKMNPQRTWXY34679";
constexpr char kTokenLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Draws `length` characters, each uniformly one of the first `count` of `letters`; callers pass
// the table's size minus its terminating null, so the null is never drawn.
QString randomText(const char* letters, int count, int length) {
    QString text;
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(letters[QRandomGenerator::system()->bounded(count)]);
    return text;
}

} // namespace

QString newClassCode() {
    // Twenty-two letters, so a six-character code has 22^6, about 113 million, values.
    return randomText(kCodeLetters, int(sizeof kCodeLetters) - 1, kClassCodeLength);
}

bool isClassCode(const QString& text) {
    // Only characters of the code table pass, so lowercase is refused here; readJoinLink
    // uppercases before asking.
    return text.size() == kClassCodeLength && std::all_of(text.begin(), text.end(), [](QChar c) {
               return c.unicode() < 128 && std::strchr(kCodeLetters, char(c.unicode()));
           });
}

QString newToken(int length) {
    return randomText(kTokenLetters, int(sizeof kTokenLetters) - 1, length);
}

QString newPseudonym(const std::function<bool(const QString&)>& taken, qsizetype pupils) {
    static const std::array<const char*, 12> animals{"ペンギン", "キツネ", "パンダ",   "ラッコ",
                                                     "コアラ",   "イルカ", "フクロウ", "リス",
                                                     "カメ",     "ウサギ", "シカ",     "クジラ"};
    // Numbers up to 99 while they are plenty; more for a whole school.
    const int numbers = int(std::max<qsizetype>(99, pupils / 4));
    auto* random = QRandomGenerator::global();
    // Draws again until `taken` refuses the name; 600 pupils give numbers up to 150, and 12 × 150
    // = 1800 names.
    for (;;) {
        const auto* animal = animals[random->bounded(int(animals.size()))];
        const QString name = QString::fromUtf8(animal) + QLatin1Char(' ') +
                             QString::number(random->bounded(1, numbers + 1));
        if (!taken(name))
            return name;
    }
}

QString ClassAddress::joinLink() const {
    // Resolving a relative name keeps the site's folder path only when the site ends in a slash;
    // otherwise its last segment is replaced by kansu.html.
    QUrl link = site.resolved(QUrl(QStringLiteral("kansu.html")));
    link.setQuery(QStringLiteral("class=") + code);
    return link.toString();
}

QString ClassAddress::brokerUrl(bool teacher) const {
    QUrl broker = site;
    // Only https becomes the secure wss; any other scheme gives plain ws. The path is set
    // absolute, so the site's folder is not kept.
    broker.setScheme(site.scheme() == u"https" ? QStringLiteral("wss") : QStringLiteral("ws"));
    broker.setPath(teacher ? QStringLiteral("/mqtt/teacher") : QStringLiteral("/mqtt"));
    broker.setQuery(QString());
    broker.setFragment(QString());
    return broker.toString();
}

std::optional<ClassAddress> readJoinLink(const QString& link, QString* name) {
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") ||
        url.host().isEmpty())
        return std::nullopt;
    const QUrlQuery query(url);
    // Uppercased, so a code typed in lowercase still passes isClassCode.
    const QString code = query.queryItemValue(QStringLiteral("class")).toUpper();
    if (!isClassCode(code))
        return std::nullopt;
    if (name)
        *name = query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded).trimmed();
    ClassAddress address;
    // Resolving "." drops the page's file name and keeps its folder, the form ClassAddress::site
    // holds.
    address.site = url.resolved(QUrl(QStringLiteral(".")));
    address.site.setQuery(QString());
    address.code = code;
    return address;
}

QString lessonTopic(const QString& code, const QString& teacher) {
    return QStringLiteral("kansu/class/%1/lesson/%2").arg(code, teacher);
}

// + is MQTT's one-level wildcard, standing for any teacher.
QString lessonFilter(const QString& code) {
    return QStringLiteral("kansu/class/%1/lesson/+").arg(code);
}

QString pupilTopic(const QString& code, const QString& clientId) {
    return QStringLiteral("kansu/class/%1/pupil/%2").arg(code, clientId);
}

QString pupilsFilter(const QString& code) {
    return QStringLiteral("kansu/class/%1/pupil/+").arg(code);
}

} // namespace kansu
