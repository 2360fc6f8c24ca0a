#pragma once

#include "app/window/form1.h"
#include "class/classroom.h"
#include "formfixture.h"

#include <QComboBox>

namespace kansu::testing {

inline Classroom& classroomOf(Form1& form) {
    return *form.findChild<Classroom*>();
}

// Whether two lessons show the same: the same chi and panels, and their
// board and shown panels pixel for pixel (a hidden panel is drawn afresh
// when it is shown).
inline bool sameSurfaces(Form1& a, Form1& b) {
    const auto shown = [](const QCheckBox* box) { return box->isChecked(); };
    return a.StepCount == b.StepCount && shown(a.Check2) == shown(b.Check2) &&
           shown(a.Check3) == shown(b.Check3) &&
           a.kokuban->canvas().image() == b.kokuban->canvas().image() &&
           (!shown(a.Check2) || a.gamen->canvas().image() == b.gamen->canvas().image()) &&
           (!shown(a.Check3) || a.hyo->canvas().image() == b.hyo->canvas().image());
}

// A class of a teacher and its pupils, each a lesson window of its own.
struct ClassFixture {
    FormFixture teacher;
    std::vector<std::unique_ptr<FormFixture>> pupils;

    template <typename Opener> void teach(Opener opener, const QString& site) {
        teacher.start();
        classroomOf(*teacher.form).opener = opener;
        QVERIFY(classroomOf(*teacher.form)
                    .teach(site, QStringLiteral("tanaka"), QStringLiteral("secret")));
    }
    TeacherSession& session() { return *classroomOf(*teacher.form).teacherSession(); }
    template <typename Opener> Form1& join(Opener opener, const QString& name = QString()) {
        auto& pupil = *pupils.emplace_back(std::make_unique<FormFixture>());
        pupil.start();
        classroomOf(*pupil.form).opener = opener;
        classroomOf(*pupil.form).join(session().address().joinLink(), name);
        return *pupil.form;
    }
    static PupilSession& pupilSession(Form1& pupil) { return *classroomOf(pupil).pupilSession(); }
    Form1& form() { return *teacher.form; }
};

} // namespace kansu::testing
