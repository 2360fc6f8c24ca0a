/*
 * Connects the lesson form to a class. It hooks every lesson control to one callback, mirrors a
 * teacher's run on a pupil's buttons, stops a pupil's own run, and derives the pupil token from a
 * client id.
 */
#include "classrun.h"

#include "app/lesson.h"
#include "app/window/form1.h"
#include "autorun/autorun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QPushButton>
#include <QRadioButton>

namespace kansu {

void onLessonControls(Form1& form, QObject* receiver, std::function<void()> changed) {
    for (QPushButton* button : {form.susumu, form.modoru, form.Command1, form.jidou, form.tomeru})
        QObject::connect(button, &QPushButton::clicked, receiver, changed);
    for (QRadioButton* option : form.Option1)
        QObject::connect(option, &QRadioButton::toggled, receiver, [changed](bool selected) {
            if (selected)
                changed();
        });
    for (QCheckBox* box : {form.Check1, form.Check2, form.Check3})
        QObject::connect(box, &QCheckBox::toggled, receiver, changed);
    QObject::connect(form.Combo1, &QComboBox::currentTextChanged, receiver, changed);
}

void mirrorRunButtons(Form1& form, bool running) {
    form.susumu->setEnabled(!running);
    form.modoru->setEnabled(!running);
    form.Command1->setEnabled(!running);
    form.jidou->setEnabled(!running);
    // The stop button stays disabled in both states, so a pupil cannot stop the teacher's run.
    form.tomeru->setEnabled(false);
}

void mirrorRunStart(Form1& form) {
    StartAfresh(form);
    mirrorRunButtons(form, true);
}

void mirrorRunEnd(Form1& form) {
    mirrorRunButtons(form, false);
}

void stopOwnRun(Form1& form) {
    // A run of the pupil's own is recognised by the auto button being disabled while the stop
    // button is enabled.
    if (!form.jidou->isEnabled() && form.tomeru->isEnabled())
        tomeru_Click(form);
}

QString pupilToken(const QString& clientId) {
    // Keeps the first 16 hex digits of the id's SHA-256, which is 64 bits, and the same id always
    // gives the same token.
    return QString::fromLatin1(
        QCryptographicHash::hash(clientId.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace kansu
