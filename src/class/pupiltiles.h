#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <array>
#include <vector>

namespace kansu {

class TeacherSession;
struct ClassPupil;

// The teacher's pupils as a list of tiles, those who need the teacher
// first: gone, then free, then the rest, each group by pseudonym so that a
// tile moves only when its pupil's situation does. The pupils themselves
// stay in the teacher's session; this keeps only their order.
class PupilTiles : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role {
        ClientIdRole = Qt::UserRole,
        NameRole,     // the pseudonym, or the name while names are shown
        StatusRole,   // ついてきている, 自由, 切れた
        ChiRole,      // "χ = 2.5 cm"
        QuantityRole, // 赤, 青, 黄, or empty
        RankRole,     // 0 gone, 1 free, 2 following
        StateRole,    // the board's state, as LessonState's text
        ShownRole,    // whose lesson the projector shows
    };
    enum Rank { Gone, Free, Following };

    explicit PupilTiles(TeacherSession& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Names are hidden until the teacher shows them, on this screen only.
    void setNamesShown(bool shown);
    bool namesShown() const { return namesShown_; }

    // "23 人 ・ ついてきている 19 ・ 自由 3 ・ 切れた 1"
    QString summary() const;
    QString clientIdAt(int row) const;
    int rowOf(const QString& clientId) const;

  signals:
    void summaryChanged(const QString& summary);

  private:
    struct Row {
        int rank;
        QString animal;
        int number;
        QString clientId;
        bool operator<(const Row& other) const;
    };
    Row rowFor(const QString& clientId, const ClassPupil& pupil) const;
    void pupilChanged(const QString& clientId);
    void pupilRemoved(const QString& clientId);
    std::vector<Row>::iterator find(const QString& clientId);
    void count(int rank, int by);
    void shownChanged();

    TeacherSession& session_;
    std::vector<Row> rows_;
    QHash<QString, Row> rowOf_; // each tile's place in the order, by client id
    std::array<int, 3> counts_{};
    bool namesShown_ = false;
    QString summary_;
    QString shown_;
};

} // namespace kansu
