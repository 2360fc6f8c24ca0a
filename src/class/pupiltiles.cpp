/*
 * Keeps the teacher's pupils in a fixed order as a list model and owns only that order: each
 * pupil's data is read from the TeacherSession whenever a role is asked for. Each Row holds the
 * sort key, which is rank, then the pseudonym split into animal and number, then client id. The
 * rows are kept sorted by that key, and rowOf_ keeps each pupil's current Row so that a binary
 * search can find its place. The session's signals drive all changes: pupilChanged inserts a row
 * or moves it, pupilRemoved deletes one, and changed refreshes the shown mark. counts_ holds one
 * count per rank, and summary() builds its text from those counts.
 */
#include "pupiltiles.h"

#include "teacher.h"

#include <algorithm>

namespace kansu {

namespace {

constexpr std::array<const char*, 3> kQuantityNames{"赤", "青", "黄"};

// Gone comes before following, so a report of a pupil who has left ranks as Gone whatever its
// following flag says.
int rankOf(const PupilReport& report) {
    if (report.gone)
        return PupilTiles::Gone;
    return report.following ? PupilTiles::Following : PupilTiles::Free;
}

QString statusText(int rank) {
    switch (rank) {
    case PupilTiles::Gone:
        return QStringLiteral("切れた");
    case PupilTiles::Free:
        return QStringLiteral("自由");
    default:
        return QStringLiteral("ついてきている");
    }
}

} // namespace

// The client id comes last, so no two rows compare equal and each pupil has exactly one place for
// lower_bound to find.
bool PupilTiles::Row::operator<(const Row& other) const {
    return std::tie(rank, animal, number, clientId) <
           std::tie(other.rank, other.animal, other.number, other.clientId);
}

PupilTiles::PupilTiles(TeacherSession& session, QObject* parent)
    : QAbstractListModel(parent), session_(session), shown_(session.shownPupil()) {
    // Each row goes into rowOf_ as a value, not as an index, so inserting before the sort is
    // harmless.
    for (const QString& id : session.pupilIds()) {
        const Row row = rowFor(id, *session.pupil(id));
        rows_.push_back(row);
        rowOf_.insert(id, row);
        ++counts_[size_t(row.rank)];
    }
    std::sort(rows_.begin(), rows_.end());
    summary_ = summary();
    // The model is built before these connections are made, so it matches the session when they
    // start.
    connect(&session, &TeacherSession::pupilChanged, this, &PupilTiles::pupilChanged);
    connect(&session, &TeacherSession::pupilRemoved, this, &PupilTiles::pupilRemoved);
    connect(&session, &TeacherSession::changed, this, &PupilTiles::shownChanged);
}

// Splits the pseudonym at its last space. For example, "fox 12" gives animal "fox" and number 12,
// so that "fox 2" sorts before "fox 10".
PupilTiles::Row PupilTiles::rowFor(const QString& clientId, const ClassPupil& pupil) const {
    const qsizetype space = pupil.pseudonym.lastIndexOf(QLatin1Char(' '));
    return Row{rankOf(pupil.report), pupil.pseudonym.left(space),
               pupil.pseudonym.mid(space + 1).toInt(), clientId};
}

int PupilTiles::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant PupilTiles::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rows_[size_t(index.row())];
    const ClassPupil* pupil = session_.pupil(row.clientId);
    if (!pupil)
        return {};
    const LessonState& state = pupil->report.state;
    const QString name =
        namesShown_ && !pupil->report.name.isEmpty() ? pupil->report.name : pupil->pseudonym;
    // For example, a stepCount of 75 gives "χ = 2.5 cm".
    const QString chi = QStringLiteral("χ = %1 cm").arg(state.stepCount / 30.0, 0, 'f', 1);
    const QString quantity =
        state.quantity < 0 ? QString() : QString::fromUtf8(kQuantityNames[size_t(state.quantity)]);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        QStringList parts{name, statusText(row.rank), chi};
        if (!quantity.isEmpty())
            parts << quantity;
        if (row.clientId == shown_)
            parts << QStringLiteral("画面を見せている");
        // The display and accessible text join name, status, χ, the quantity if there is one and
        // the projector mark. For example: "fox 12、自由、χ = 2.5 cm".
        return parts.join(QStringLiteral("、"));
    }
    case ClientIdRole:
        return row.clientId;
    case NameRole:
        return name;
    case StatusRole:
        return statusText(row.rank);
    case ChiRole:
        return chi;
    case QuantityRole:
        return quantity;
    case RankRole:
        return row.rank;
    case StateRole:
        return lessonStateText(state);
    case ShownRole:
        return row.clientId == shown_;
    default:
        return {};
    }
}

void PupilTiles::setNamesShown(bool shown) {
    if (shown == namesShown_)
        return;
    namesShown_ = shown;
    // Showing or hiding names changes the name of every tile, so the whole range is refreshed.
    if (!rows_.empty())
        emit dataChanged(index(0), index(rowCount() - 1));
}

QString PupilTiles::summary() const {
    return QStringLiteral("%1 人 ・ ついてきている %2 ・ 自由 %3 ・ 切れた %4")
        .arg(rows_.size())
        .arg(counts_[Following])
        .arg(counts_[Free])
        .arg(counts_[Gone]);
}

QString PupilTiles::clientIdAt(int row) const {
    return row >= 0 && row < rowCount() ? rows_[size_t(row)].clientId : QString();
}

// Looks up the pupil's stored Row and binary-searches for it. This stays correct only while rowOf_
// holds exactly the Row that sits in rows_. It returns -1 for an unknown or empty id.
int PupilTiles::rowOf(const QString& clientId) const {
    const auto key = rowOf_.constFind(clientId);
    if (key == rowOf_.constEnd())
        return -1;
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), *key);
    return at != rows_.end() && at->clientId == clientId ? int(at - rows_.begin()) : -1;
}

void PupilTiles::count(int rank, int by) {
    counts_[size_t(rank)] += by;
    // summaryChanged fires only when the text actually changes. A move from Free to Following
    // calls count twice, and the first call already emits the intermediate text.
    if (const QString now = summary(); now != summary_) {
        summary_ = now;
        emit summaryChanged(summary_);
    }
}

void PupilTiles::pupilChanged(const QString& clientId) {
    const ClassPupil* pupil = session_.pupil(clientId);
    if (!pupil)
        return;
    const int from = rowOf(clientId);
    const int rank = rankOf(pupil->report);
    // The pseudonym never changes in the session, so a pupil whose rank is unchanged keeps its
    // place and only its contents are refreshed.
    if (from >= 0 && rows_[size_t(from)].rank == rank) {
        emit dataChanged(index(from), index(from));
        return;
    }
    const Row row = rowFor(clientId, *pupil);
    if (from < 0) { // a newcomer
        const int at = int(std::upper_bound(rows_.begin(), rows_.end(), row) - rows_.begin());
        beginInsertRows(QModelIndex(), at, at);
        rows_.insert(rows_.begin() + at, row);
        rowOf_.insert(clientId, row);
        endInsertRows();
        count(row.rank, 1);
        return;
    }
    const int oldRank = rows_[size_t(from)].rank;
    // Its situation changed: the tile moves to its new group.
    const int before = int(std::upper_bound(rows_.begin(), rows_.end(), row) - rows_.begin());
    // Once the old row is erased, every later index shifts down by one. For example, in [A,B,C],
    // moving A after C gives before 3 and to 2. Qt's beginMoveRows, though, expects before, the
    // index counted before removal.
    const int to = from < before ? before - 1 : before;
    const bool moves =
        to != from && beginMoveRows(QModelIndex(), from, from, QModelIndex(), before);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, row);
    rowOf_.insert(clientId, row);
    if (moves)
        endMoveRows();
    // The rank text and colour change even when the row does not move.
    emit dataChanged(index(to), index(to));
    count(oldRank, -1);
    count(row.rank, 1);
}

void PupilTiles::pupilRemoved(const QString& clientId) {
    // This is a linear search. The session has already erased the pupil before it emits
    // pupilRemoved, so rowOf cannot be used here.
    for (int at = 0; at < rowCount(); ++at)
        if (rows_[size_t(at)].clientId == clientId) {
            const int rank = rows_[size_t(at)].rank;
            beginRemoveRows(QModelIndex(), at, at);
            rows_.erase(rows_.begin() + at);
            rowOf_.remove(clientId);
            endRemoveRows();
            count(rank, -1);
            return;
        }
}

void PupilTiles::shownChanged() {
    // TeacherSession emits changed for many reasons, and most of them leave the shown pupil as it
    // was.
    if (session_.shownPupil() == shown_)
        return;
    const QString before = std::exchange(shown_, session_.shownPupil());
    // Only the tiles that lost and gained the mark are refreshed. An empty id gets -1 from rowOf
    // and is skipped.
    for (const QString& id : {before, shown_})
        if (const int row = rowOf(id); row >= 0)
            emit dataChanged(index(row), index(row));
}

} // namespace kansu
