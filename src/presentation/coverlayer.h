#pragma once

#include "readers/stepnotice.h"

#include <QRect>
#include <QWidget>
#include <vector>

class QAction;

namespace kansu {

class Form1;

// What the covers hide: the table's y values as they come, but for the
// columns whose card has been lifted, and the graph's marks.
struct CoverState {
    bool table = false;
    quint16 lifted = 0; // a bit for each column of chi = 0 … 10
    bool graph = false;

    static constexpr int kColumns = 11;
    bool on() const { return table || graph; }
    bool operator==(const CoverState&) const = default;
};

// かくす (K): cards over each y of the table and over the graph's marks, so
// that a class predicts before the teacher shows. A column printed while
// the table is covered arrives covered; a press on a card lifts it (that
// column, or the graph); K again lifts all. A table or graph that starts
// afresh (a new quantity, a run, its box ticked) starts uncovered. The
// cards are a layer over the lesson, never pixels of its surfaces; screen
// readers hear a covered y as covered, never its value.
class CoverLayer : public QWidget {
    Q_OBJECT
  public:
    explicit CoverLayer(Form1& form);

    QAction* action() const { return action_; }
    const CoverState& state() const { return state_; }
    // The covers a class's teacher has: no `changed` follows.
    void setState(const CoverState& state);
    // K: all covered, or all lifted.
    void toggle();
    // While a pupil follows its teacher the covers are the teacher's: K and
    // presses on a card do nothing.
    void setHeld(bool held);

    bool columnCovered(int chi) const;
    bool graphCovered() const { return state_.graph; }
    // Whether the board's y may not be said: the table is covered and the
    // current chi has no lifted column.
    bool boardValueCovered() const;
    // The cards where they stand on the layer; -1 is the graph's.
    struct Card {
        int column;
        QRect rect;
        bool operator==(const Card&) const = default;
    };
    const std::vector<Card>& cards() const { return cards_; }

  signals:
    // The teacher covered or lifted something by hand.
    void changed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void tableDrawn();
    void graphDrawn();
    void lift(const Card& card);
    const Card* cardAt(QWidget& view, QPointF at) const;
    // A press, a release or a move of the pointer on a panel's view: whether
    // it was on a card, and so for the cards alone.
    bool pressed(QWidget& view, QMouseEvent& event);
    // The cards over the panels as they stand now, at the zoom they show.
    void place();
    // What a change of the covers shows, said to screen readers.
    void tellReaders(const CoverState& before);

    Form1& form_;
    CoverState state_;
    bool held_ = false;
    int tableClears_;
    int graphClears_;
    std::vector<Card> cards_;
    QAction* action_;
    Notification notice_;
};

} // namespace kansu
