#pragma once

#include "app/colourscheme.h"
#include "readers/stepnotice.h"

#include <QList>
#include <QObject>
#include <array>

class QAction;
class QMenu;
class QWidget;

namespace kansu {

class Form1;
class FocusStyle;

// The colour schemes (配色): the menu's いつもの色／色覚にやさしい配色／白黒反転
// and the key C that goes through them. A change keeps the lesson as it is
// (χ, the quantity, the panels, a run) and shows it in the scheme's colours
// at once; screen readers are told the scheme's name. A viewer's own: never
// sent to a class.
class ColourChooser : public QObject {
    Q_OBJECT
  public:
    ColourChooser(Form1& form, FocusStyle& style);

    // For the lesson's menu: the 配色 submenu.
    QAction* menuAction() const;
    ColourScheme scheme() const { return scheme_; }
    void choose(ColourScheme scheme);

  signals:
    void chosen(ColourScheme scheme);

  private:
    Form1& form_;
    FocusStyle& style_;
    QMenu* menu_;
    std::array<QAction*, 3> choices_{};
    Notification notice_;
    ColourScheme scheme_ = ColourScheme::Usual;
};

} // namespace kansu
