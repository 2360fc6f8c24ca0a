/*
 * Builds the 授業 menu and starts, runs and leaves a class, either from that menu or from the
 * request the program started with. Every menu action is made through add, whose wrapper calls
 * updateMenu after the action runs, so visibility and check marks are read back from the live
 * TeacherSession or PupilSession and not from the click. At most one of teacher_ and pupil_ is
 * set, because teach and join refuse while either exists. The class window and its board sketch
 * are made lazily, only for a teacher, and are torn down when the class ends.
 */
#include "classroom.h"

#include "app/window/form1.h"
#include "boardsketch.h"
#include "classwindow.h"
#include "link/lessonstate.h"
#include "platform/platform.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QRegularExpression>

namespace kansu {

Classroom::Classroom(Form1& form)
    : QObject(&form), opener(&platform::openClassLink), form_(form),
      menu_(new QMenu(QStringLiteral("授業"), &form)) {
    // The dialog answers later through its callback, so updateMenu is called again there; the
    // wrapper's own call runs before any session exists.
    actions_.startTeaching = add(QStringLiteral("授業を始める…"), [this] {
        platform::askToTeach(this, [this](const platform::StartRequest& request) {
            teach(request.teachSite, request.teacher, request.password);
            updateMenu();
        });
    });
    actions_.join = add(QStringLiteral("授業に参加…"), [this] {
        platform::askToJoin(this, [this](const platform::StartRequest& request) {
            join(request.joinLink, request.name);
            updateMenu();
        });
    });
    actions_.classWindow = add(QStringLiteral("クラス"), [this] { openClassWindow(); });
    // These teacher-only lambdas use teacher_ without a check; they can be reached from the menu
    // only while updateMenu shows them, which happens only while teacher_ is set.
    actions_.showCode = add(QStringLiteral("コードを表示"), [this] { teacher_->showCode(); });
    // The group makes the three mode actions exclusive; the group is owned by this object, not by
    // the menu.
    auto* modes = new QActionGroup(this);
    actions_.follow = add(
        QStringLiteral("ついてくる"), [this] { teacher_->setMode(ClassMode::Follow); }, true);
    actions_.free = add(
        QStringLiteral("自由に"), [this] { teacher_->setMode(ClassMode::Free); }, true);
    actions_.pause = add(
        QStringLiteral("ちょっと止めて"), [this] { teacher_->setMode(ClassMode::Pause); }, true);
    for (QAction* mode : {actions_.follow, actions_.free, actions_.pause})
        modes->addAction(mode);
    actions_.gather = add(QStringLiteral("集める"), [this] { teacher_->gather(); });
    // The action is checked while the class is closed, so the new checked state is inverted to get
    // the open flag: ticking it calls setOpen(false).
    actions_.close = add(
        QStringLiteral("締め切る"), [this] { teacher_->setOpen(!actions_.close->isChecked()); },
        true);
    actions_.renew = add(QStringLiteral("コードを変える"), [this] { teacher_->renewCode(); });
    actions_.end = add(QStringLiteral("授業を終える"), [this] { teacher_->endClass(); });
    actions_.followAgain = add(QStringLiteral("先生についていく"), [this] { pupil_->follow(); });
    actions_.leave = add(QStringLiteral("授業から抜ける"), [this] {
        // Takes the pointer and nulls the member in one step, then deletes the session; the
        // updateMenu that follows therefore hides the pupil actions.
        delete std::exchange(pupil_, nullptr);
        updateMenu();
    });
    // The copy-link action lives outside the 授業 submenu and is handed out separately by
    // menuActions.
    copyLink_ = new QAction(QStringLiteral("この画面のリンクをコピー"), this);
    connect(copyLink_, &QAction::triggered, this, [this] { platform::copyText(stateLink()); });
    updateMenu();
}

Classroom::~Classroom() {
    // On a desktop the class window is made without a parent, so nothing else deletes it; the
    // QPointer is null if the window is already gone, and deleting null does nothing.
    delete classWindow_;
}

ClassWindow* Classroom::classWindow() const {
    return classWindow_;
}

void Classroom::openClassWindow() {
    if (!teacher_)
        return;
    // Made once and reused; later calls only reopen it.
    if (!classWindow_) {
        classWindow_ = new ClassWindow(
            *teacher_,
            [this](const QString& stateText, QSize size) {
                // The board sketch, which wires a hidden lesson through wireLesson, is created
                // when the first tile picture is needed, not when the class starts.
                if (!sketch_)
                    sketch_ = std::make_unique<BoardSketch>(wireLesson);
                const auto state = parseLessonState(stateText);
                // A state text that does not parse gives a null image for that tile.
                return state ? sketch_->picture(*state, size) : QImage();
            },
            &form_);
    }
    classWindow_->open();
}

QAction* Classroom::add(const QString& text, std::function<void()> triggered, bool checkable) {
    QAction* action = menu_->addAction(text);
    action->setCheckable(checkable);
    // The callback is moved into the connection and lives as long as it does; updateMenu runs
    // after every click to resync visibility and checks.
    connect(action, &QAction::triggered, this, [this, triggered = std::move(triggered)] {
        triggered();
        updateMenu();
    });
    return action;
}

QList<QAction*> Classroom::menuActions() const {
    return {menu_->menuAction(), copyLink_};
}

void Classroom::updateMenu() {
    const bool teaching = teacher_ != nullptr;
    const bool joined = pupil_ != nullptr;
    // Teaching and joining are offered only while no session of either kind exists, which matches
    // the refusal in teach and join.
    actions_.startTeaching->setVisible(!teaching && !joined);
    actions_.join->setVisible(!teaching && !joined);
    for (QAction* action :
         {actions_.classWindow, actions_.showCode, actions_.follow, actions_.free, actions_.pause,
          actions_.gather, actions_.close, actions_.renew, actions_.end})
        action->setVisible(teaching);
    // Check marks come from the session, so a mode the session did not take shows the session's
    // actual mode instead.
    if (teaching) {
        actions_.follow->setChecked(teacher_->mode() == ClassMode::Follow);
        actions_.free->setChecked(teacher_->mode() == ClassMode::Free);
        actions_.pause->setChecked(teacher_->mode() == ClassMode::Pause);
        actions_.close->setChecked(!teacher_->open());
    }
    // pupil_ is dereferenced only when joined is true, because && stops evaluation early.
    actions_.followAgain->setVisible(joined && !pupil_->following());
    actions_.leave->setVisible(joined);
}

bool Classroom::start(const platform::StartRequest& request) {
    // A non-strict request reports success even when part of it failed, though the warnings are
    // still printed: with strict false, an unparsable state still gives true.
    return startAsked(request) || !request.strict;
}

bool Classroom::startAsked(const platform::StartRequest& request) {
    if (!request.error.isEmpty()) {
        qWarning("kansu: %s", qPrintable(request.error));
        return false;
    }
    // done gathers failures without stopping early, so a bad state still lets the teach or join
    // part run.
    bool done = true;
    if (!request.state.isEmpty()) {
        QString why;
        if (const auto state = parseLessonState(request.state, &why)) {
            bringLessonTo(form_, *state);
        } else {
            qWarning("kansu: not a lesson state (%s): %s", qPrintable(why),
                     qPrintable(request.state.left(kLongestStateText)));
            done = false;
        }
    }
    // Only one of the three is done, in this order of preference; asking to teach opens the
    // dialog, whose answer comes later and does not count toward done.
    if (request.askToTeach)
        actions_.startTeaching->trigger();
    else if (!request.teachSite.isEmpty())
        done =
            teach(request.teachSite, request.teacher, platform::teacherPassword(request.teacher)) &&
            done;
    else if (!request.joinLink.isEmpty())
        done = join(request.joinLink, request.name) && done;
    return done;
}

bool Classroom::teach(const QString& site, const QString& teacher, const QString& password) {
    const QUrl url(site, QUrl::StrictMode);
    // A teacher name is 1 to 32 ASCII letters, digits, dots, underscores or hyphens: "teacher_2"
    // passes, while an empty name or one with a space fails.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9._-]{1,32}$"));
    // Refused while any session exists, for anything that is not an absolute http or https URL
    // with a host, and for a bad name.
    if (teacher_ || pupil_ || !url.isValid() ||
        (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty() ||
        !name.match(teacher).hasMatch()) {
        qWarning("kansu: cannot teach at %s as %s", qPrintable(site), qPrintable(teacher));
        return false;
    }
    // Resolving "." drops the last path segment, so a site given as a page's path becomes the
    // folder that holds the page; the class gets a fresh code from newClassCode.
    ClassAddress address{url.resolved(QUrl(QStringLiteral("."))), newClassCode()};
    teacher_ = new TeacherSession(form_, address, teacher, password, opener);
    // When the class ends, the window and sketch go first; the session is deleted later because
    // this handler runs inside the session's own signal.
    connect(teacher_, &TeacherSession::ended, this, [this] {
        delete classWindow_;
        sketch_.reset();
        teacher_->deleteLater();
        teacher_ = nullptr;
        updateMenu();
    });
    connect(teacher_, &TeacherSession::changed, this, &Classroom::updateMenu);
    // The code and the join link are printed so the teacher can hand them out.
    platform::sayOnOutput(QStringLiteral("授業 %1 %2").arg(address.code, address.joinLink()));
    // On a desktop the pupils' tiles open on the teacher's own screen; a
    // page that is the projected lesson opens its panel when asked.
    if (!platform::windowFillsScreen())
        openClassWindow();
    updateMenu();
    return true;
}

bool Classroom::join(const QString& link, const QString& name) {
    QString nameInLink;
    const auto address = readJoinLink(link, &nameInLink);
    // A name passed in wins over the one in the link; either one is cut to kLongestPupilName
    // characters.
    const QString nick = (name.isEmpty() ? nameInLink : name).left(kLongestPupilName);
    if (teacher_ || pupil_ || !address) {
        qWarning("kansu: not a join link: %s", qPrintable(link.left(200)));
        return false;
    }
    pupil_ = new PupilSession(form_, *address, nick, opener);
    connect(pupil_, &PupilSession::changed, this, &Classroom::updateMenu);
    updateMenu();
    return true;
}

QString Classroom::stateLink() const {
    // On the class's site, or the page's own; the desktop alone knows no
    // site, and gives the page's name for a site to put before it.
    QUrl site = teacher_ ? teacher_->address().site
                : pupil_ ? pupil_->address().site
                         : platform::pageFolder();
    // Any query on the site is cleared, and the whole lesson state goes in the fragment.
    QUrl link = site.resolved(QUrl(QStringLiteral("kansu.html")));
    link.setQuery(QString());
    link.setFragment(lessonStateText(readLessonState(form_)));
    return link.toString();
}

} // namespace kansu
