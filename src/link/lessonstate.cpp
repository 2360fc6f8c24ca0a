/*
 * Moves a lesson's state between three forms: the window's controls, a short "name=value&…" text,
 * and clicks replayed on the window. readLessonState and lessonStateText write the state.
 * parseLessonState reads it strictly through small readers, each giving nothing on bad input, and
 * refuse records why. bringLessonTo replays a state through the window's own handlers rather than
 * setting values directly.
 */
#include "lessonstate.h"

#include "app/lesson.h"
#include "app/window/form1.h"
#include "board/step.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QStringList>
#include <array>

namespace kansu {

namespace {

constexpr std::array<const char*, 3> kQuantityNames{"red", "blue", "yellow"};
constexpr int kStepsPerCentimetre = 2;

bool checked(const QCheckBox* box) {
    return box->checkState() != Qt::Unchecked;
}

std::optional<qint16> readChi(const QString& text) {
    // "2", "2.5", "10.0": at most two digits and one decimal of 0 or 5.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // "2.5" splits into "2" and "5"; "10" has no dot, so its tenth stays empty.
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString tenth = dot < 0 ? QString() : text.mid(dot + 1);
    const auto digits = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // "2." is refused by the dot check, since an empty tenth would pass digits(); "123" and ".5"
    // fail on the whole part.
    if (whole.isEmpty() || whole.size() > 2 || !digits(whole) || tenth.size() > 1 ||
        (dot >= 0 && tenth.isEmpty()) || !digits(tenth))
        return std::nullopt;
    // "2.5" gives 2 * 2 + 1 = 5 half-centimetre steps. The limit that follows is the number of
    // steps up to kLastStep.
    const int halves = whole.toInt() * kStepsPerCentimetre + (tenth == u"5" ? 1 : 0);
    // "2.7" passes the digit checks but is refused here, as is any chi past the last step.
    if ((!tenth.isEmpty() && tenth != u"0" && tenth != u"5") || halves > kLastStep / kStep)
        return std::nullopt;
    return static_cast<qint16>(halves * kStep);
}

std::optional<int> readQuantity(const QString& text) {
    // "none" gives -1, the same as a state with no y at all.
    if (text == u"none")
        return -1;
    for (int i = 0; i < static_cast<int>(kQuantityNames.size()); ++i)
        if (text == QLatin1String(kQuantityNames[static_cast<size_t>(i)]))
            return i;
    return std::nullopt;
}

std::optional<bool> readSwitch(const QString& text) {
    if (text == u"0" || text == u"1")
        return text == u"1";
    return std::nullopt;
}

std::optional<LessonState> refuse(QString* why, const QString& reason) {
    if (why)
        *why = reason;
    return std::nullopt;
}

// A box already in the asked state emits no change, so its handler does not run.
void setChecked(QCheckBox* box, bool on) {
    // The box's handler listens to its changes: this is the pupil's click.
    box->setChecked(on);
}

} // namespace

LessonState readLessonState(const Form1& form) {
    LessonState state;
    state.stepCount = form.StepCount;
    // With no option selected, quantity keeps -1; with several, the last one wins.
    for (int i = 0; i < static_cast<int>(form.Option1.size()); ++i)
        if (form.selected(i))
            state.quantity = i;
    state.grid = checked(form.Check1);
    state.graph = checked(form.Check2);
    state.table = checked(form.Check3);
    return state;
}

QString lessonStateText(const LessonState& state) {
    QStringList parts;
    // Five half steps are written as chi=2.5 and four as chi=2, the forms readChi accepts.
    const int halves = state.stepCount / kStep;
    parts << QStringLiteral("chi=%1%2")
                 .arg(halves / kStepsPerCentimetre)
                 .arg(halves % kStepsPerCentimetre ? QStringLiteral(".5") : QString());
    // A quantity of -1 is left out, and parsing gives -1 back when y is missing.
    if (state.quantity >= 0 && state.quantity < static_cast<int>(kQuantityNames.size()))
        parts << QStringLiteral("y=") +
                     QLatin1String(kQuantityNames[static_cast<size_t>(state.quantity)]);
    if (state.graph)
        parts << QStringLiteral("graph=1");
    if (state.table)
        parts << QStringLiteral("table=1");
    if (state.grid)
        parts << QStringLiteral("grid=1");
    return parts.join(QLatin1Char('&'));
}

std::optional<LessonState> parseLessonState(QStringView text, QString* why) {
    // Measured before splitting, so an overlong text costs no further work.
    if (text.size() > kLongestStateText)
        return refuse(why, QStringLiteral("too long"));
    LessonState state;
    QStringList seen;
    // Empty parts are skipped, so "chi=2&&y=red" and a trailing '&' are accepted.
    for (const QStringView pair : text.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        // No '=' and an empty name such as "=1" are both refused.
        if (equals <= 0)
            return refuse(why, QStringLiteral("not name=value"));
        const QString name = pair.left(equals).toString();
        const QString value = pair.mid(equals + 1).toString();
        // A repeated name is refused even when its value is the same.
        if (seen.contains(name))
            return refuse(why, QStringLiteral("%1 twice").arg(name));
        seen << name;
        if (name == u"chi") {
            const auto chi = readChi(value);
            if (!chi)
                return refuse(why, QStringLiteral("chi out of range"));
            state.stepCount = *chi;
        } else if (name == u"y") {
            const auto quantity = readQuantity(value);
            if (!quantity)
                return refuse(why, QStringLiteral("unknown quantity"));
            state.quantity = *quantity;
        } else if (name == u"graph" || name == u"table" || name == u"grid") {
            const auto on = readSwitch(value);
            if (!on)
                return refuse(why, QStringLiteral("%1 is not 0 or 1").arg(name));
            (name == u"graph" ? state.graph : name == u"table" ? state.table : state.grid) = *on;
        } else {
            return refuse(why, QStringLiteral("unknown name"));
        }
    }
    return state;
}

void bringLessonTo(Form1& form, const LessonState& state) {
    setChecked(form.Check1, state.grid);
    setChecked(form.Check2, state.graph);
    setChecked(form.Check3, state.table);
    // No quantity goes through Command1_Click rather than unchecking the options one by one.
    if (state.quantity < 0)
        Command1_Click(form);
    else
        form.Option1[static_cast<size_t>(state.quantity)]->setChecked(true);
    // A quantity chosen anew has started afresh already; the same quantity
    // or none has not.
    StartAfresh(form);
    // StartAfresh leaves StepCount at 0, so the loop takes exactly the forward steps a pupil
    // would; a state with chi = 0 takes none.
    while (form.StepCount < state.stepCount)
        susumu_Click(form);
}

} // namespace kansu
