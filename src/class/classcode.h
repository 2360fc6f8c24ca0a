#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace kansu {

// A class's code: six characters a pupil types from the projector without
// confusing any two (no 0/O, 1/I/L, 2/Z, 5/S, 8/B, 6/G, U/V).
constexpr int kClassCodeLength = 6;
QString newClassCode();
bool isClassCode(const QString& text);

// A random token of letters and digits, for a client's identity and a
// class's session.
QString newToken(int length);

// A name for a pupil on the teacher's screen, where names are hidden: an
// animal and a number, "ペンギン 3", none that `taken` has among `pupils`.
QString newPseudonym(const std::function<bool(const QString&)>& taken, qsizetype pupils);

// Where a class meets: the site that serves the lesson, whose /mqtt the
// school's nginx passes to the broker (/mqtt/teacher for teachers).
struct ClassAddress {
    QUrl site; // http(s)://host:port/ (the page's folder)
    QString code;

    QString joinLink() const;              // site + kansu.html?class=CODE
    QString brokerUrl(bool teacher) const; // ws(s)://host:port/mqtt[/teacher]
};

// A join link as a pupil gets it: its site and code, or nothing when it is
// not one (any scheme but http or https, no code, a malformed code).
std::optional<ClassAddress> readJoinLink(const QString& link, QString* name = nullptr);

// The topics of one class.
QString lessonTopic(const QString& code, const QString& teacher);
QString lessonFilter(const QString& code); // every teacher's lesson topic of the code
QString pupilTopic(const QString& code, const QString& clientId);
QString pupilsFilter(const QString& code);

} // namespace kansu
