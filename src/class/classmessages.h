#pragma once

#include "link/lessonstate.h"
#include "presentation/coverlayer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kansu {

// What the class sends, as JSON that the toolkit's own parser reads. Every
// message comes from the network and is checked whole before anything of it
// is used: anything not ours, malformed, too large or out of range gives no
// message, and the reason in a few words.

// The largest message either side sends or takes; the broker drops larger.
constexpr qsizetype kLargestClassMessage = 1024;

// What the teacher's lesson just did, so that a pupil who follows does the
// same through the same handler.
enum class LessonAct {
    Sync,     // nothing new: the whole state, for a pupil who joins or returns
    Step,     // 進む
    Back,     // 戻る
    Reset,    // 初期画面
    Quantity, // a quantity chosen
    Grid,     // 方眼
    Graph,    // グラフ
    Table,    // 表
    Speed,    // 速度
    Run,      // 自動: a run begins
    RunStep,  // a step of the run
    RunEnd,   // the run is over
    Covers,   // かくす, or a card lifted
};

// How the teacher has the class: following the projector, each pupil on
// its own, or all looking up.
enum class ClassMode { Follow, Free, Pause };

struct LessonMessage {
    QString session; // one class, from its start to its end
    qint64 sequence = 0;
    LessonAct act = LessonAct::Sync;
    LessonState state;
    CoverState covers; // travels only while something is covered
    ClassMode mode = ClassMode::Follow;
    bool running = false;
    QString speed = QStringLiteral("20");
    bool open = true;    // newcomers welcome
    bool gather = false; // 集める: every pupil follows again
    QString movedTo;     // a renewed code: the pupils already in move there
    QStringList removed; // tokens of pupils sent out of the class
    bool ended = false;
};

// What a pupil tells its teacher about itself.
struct PupilReport {
    QString name; // as the pupil gave it; empty for none
    bool following = true;
    bool gone = false; // its last will: the connection was lost
    LessonState state;
};

QByteArray encodeLessonMessage(const LessonMessage& message);
std::optional<LessonMessage> parseLessonMessage(const QByteArray& bytes, QString* why);

QByteArray encodePupilReport(const PupilReport& report);
std::optional<PupilReport> parsePupilReport(const QByteArray& bytes, QString* why);

// Whether a text of the speed box may travel: a number of up to three
// digits and two decimals.
bool isSpeedText(const QString& text);

// The longest name a pupil may give, in characters.
constexpr qsizetype kLongestPupilName = 20;

} // namespace kansu
