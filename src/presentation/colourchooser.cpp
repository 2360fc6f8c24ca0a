/*
 * Builds the 配色 submenu as one checkable action per scheme in an exclusive group, and adds the
 * window key C that steps to the next scheme. Both routes end in choose, which records the scheme,
 * repaints the form's controls and the focus ring, emits chosen and tells screen readers the
 * scheme's name.
 */
#include "colourchooser.h"

#include "app/window/controlbuilder.h"
#include "app/window/form1.h"
#include "focusstyle.h"
#include "keylist.h"
#include "readers/accessibility.h"
#include "readers/stepnotice.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace kansu {

ColourChooser::ColourChooser(Form1& form, FocusStyle& style)
    : QObject(&form), form_(form), style_(style), menu_(new QMenu(QStringLiteral("配色"), &form)),
      notice_(form) {
    auto* group = new QActionGroup(this);
    for (size_t i = 0; i < kColourSchemes.size(); ++i) {
        const ColourScheme scheme = kColourSchemes[i];
        QAction* choice = menu_->addAction(colourSchemeName(scheme));
        choice->setCheckable(true);
        choice->setChecked(scheme == scheme_);
        group->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, scheme] { choose(scheme); });
        choices_[i] = choice;
    }
    QAction* next = addWindowKey(form, QStringLiteral("配色を変える"), {Qt::Key_C});
    connect(next, &QAction::triggered, this, [this] {
        // The scheme's enum value is used as its index in kColourSchemes, so C wraps from the last
        // back to the first: with three schemes, index 2 goes to (2 + 1) % 3 = 0.
        const size_t at = size_t(scheme_);
        choose(kColourSchemes[(at + 1) % kColourSchemes.size()]);
    });
}

QAction* ColourChooser::menuAction() const {
    return menu_->menuAction();
}

void ColourChooser::choose(ColourScheme scheme) {
    // A repeated choice repaints nothing and tells screen readers nothing again.
    if (scheme == scheme_)
        return;
    scheme_ = scheme;
    // Checking by index keeps the menu in step when the change came from C or from a caller rather
    // than from the menu itself.
    choices_[size_t(scheme)]->setChecked(true);
    paintControls(form_, scheme);
    style_.setRingColour(QColor(schemeColour(scheme, ColourPlace::FocusRing, 0xFF000000u)));
    form_.update();
    emit chosen(scheme);
    notice_.tell(colourSchemeName(scheme));
}

} // namespace kansu
