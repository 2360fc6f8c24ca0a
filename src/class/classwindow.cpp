/*
 * Shows a TeacherSession's pupils as tiles in a list view over PupilTiles, painted by TileDelegate
 * with pictures supplied by the caller. Where the lesson fills the screen, the view is a child
 * panel over the right part of the lesson and is refitted on every lesson resize; otherwise it is
 * a top-level window moved to another screen when opened. Its actions pass the teacher's commands
 * to the session. updateActions re-reads the session and the current tile after each session
 * change or selection change. A new summary is shown at once but spoken only after a quiet
 * interval.
 */
#include "classwindow.h"

#include "platform/platform.h"
#include "pupiltiles.h"
#include "readers/accessibility.h"
#include "readers/stepnotice.h"
#include "teacher.h"
#include "tiledelegate.h"

#include <QAccessible>
#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kansu {

namespace {

// A new summary is told once it has settled, not at every pupil's click.
constexpr int kTellAfterMilliseconds = 1500;
constexpr QSize kWindowSize(920, 700);
// The panel's share of the lesson's width: a lesson 1000 px wide gives a panel 450 px wide that
// starts at x 550.
constexpr double kPanelShare = 0.45;

} // namespace

// windowFillsScreen decides both the parent and the flag: a plain child widget of the lesson, or a
// top-level window with no parent.
ClassWindow::ClassWindow(TeacherSession& session, Pictures pictures, QWidget* lesson)
    : QWidget(platform::windowFillsScreen() ? lesson : nullptr,
              platform::windowFillsScreen() ? Qt::Widget : Qt::Window),
      session_(session), parentLesson_(lesson),
      lesson_(platform::windowFillsScreen() ? lesson : nullptr),
      tiles_(new PupilTiles(session, this)), delegate_(new TileDelegate(std::move(pictures), this)),
      summary_(new QLabel(this)), list_(new QListView(this)), notice_(*this) {
    setObjectName(QStringLiteral("ClassWindow"));
    setWindowTitle(QStringLiteral("クラス"));
    setAccessibleName(QStringLiteral("クラス"));
    // Its own colours, not the lesson's under it.
    setPalette(style()->standardPalette());
    setAutoFillBackground(true);
    QFont large = font();
    large.setPixelSize(20);
    summary_->setFont(large);
    summary_->setText(tiles_->summary());
    setUpList();
    makeActions();
    layOut();
    listen();
    updateActions();
    // Only the panel watches the lesson for resizes; the window just takes its fixed starting
    // size.
    if (lesson_)
        lesson_->installEventFilter(this);
    else
        resize(kWindowSize);
}

void ClassWindow::setUpList() {
    list_->setModel(tiles_);
    list_->setItemDelegate(delegate_);
    list_->setViewMode(QListView::IconMode);
    // Static movement, uniform item sizes and a fixed grid keep the tiles in a regular grid that
    // cannot be dragged.
    list_->setMovement(QListView::Static);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    list_->setGridSize(TileDelegate::tileSize());
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAccessibleName(QStringLiteral("生徒"));
    // The context menu is built in listen, and only when the click lands on a tile.
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
}

void ClassWindow::makeActions() {
    names_ = add(
        QStringLiteral("名前を表示"), QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { tiles_->setNamesShown(names_->isChecked()); }, true);
    show_ = add(QStringLiteral("この生徒の画面を見せる"), QKeySequence(Qt::Key_Return),
                [this] { session_.showPupilLesson(currentPupil()); });
    back_ = add(QStringLiteral("戻す"), QKeySequence(Qt::Key_Backspace),
                [this] { session_.showOwnLesson(); });
    remove_ = add(QStringLiteral("外す"), QKeySequence(QKeySequence::Delete),
                  [this] { askToRemove(currentPupil()); });
    closeClass_ = add(
        QStringLiteral("締め切る"), QKeySequence(),
        [this] { session_.setOpen(!closeClass_->isChecked()); }, true);
    renew_ =
        add(QStringLiteral("コードを変える"), QKeySequence(), [this] { session_.renewCode(); });
}

void ClassWindow::layOut() {
    // One row in a window of its own, two in a panel beside the lesson.
    auto* tools = new QGridLayout;
    // In the panel, seven buttons (the six actions plus 閉じる) fill four columns: places 0 to 3 go
    // in row 0 and places 4 to 6 in row 1. In the window, six buttons fit one row of seven
    // columns.
    const int columns = lesson_ ? 4 : 7;
    int placed = 0;
    const auto place = [&](QToolButton* button) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // placed counts the buttons already added, so its quotient and remainder by columns give
        // the row and the column.
        tools->addWidget(button, placed / columns, placed % columns);
        ++placed;
    };
    for (QAction* action : {names_, show_, back_, remove_, closeClass_, renew_}) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        place(button);
    }
    if (lesson_) {
        auto* close = new QToolButton(this);
        close->setText(QStringLiteral("閉じる"));
        // The panel is only hidden, not destroyed, so opening it again keeps its state.
        connect(close, &QToolButton::clicked, this, &QWidget::hide);
        place(close);
    }
    // An empty stretching column after the last button column keeps the buttons packed to the
    // left.
    tools->setColumnStretch(columns, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addLayout(tools);
    layout->addWidget(list_, 1);
}

void ClassWindow::listen() {
    const auto idOf = [](const QModelIndex& index) {
        return index.data(PupilTiles::ClientIdRole).toString();
    };
    connect(delegate_, &TileDelegate::removeRequested, this,
            [this, idOf](const QModelIndex& index) { askToRemove(idOf(index)); });
    connect(list_, &QListView::doubleClicked, this,
            [this, idOf](const QModelIndex& index) { session_.showPupilLesson(idOf(index)); });
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!list_->indexAt(at).isValid())
            return;
        auto* menu = new QMenu(this);
        // Deleted on close, so each right-click builds a fresh menu without keeping the old one.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addActions({show_, remove_});
        menu->popup(list_->viewport()->mapToGlobal(at));
    });
    connect(tiles_, &PupilTiles::summaryChanged, this, [this](const QString& text) {
        summary_->setText(text);
        // Each new summary restarts the single-shot timer, so a burst of changes is spoken once,
        // 1.5 s after the last of them.
        tellSummary_.start();
    });
    tellSummary_.setSingleShot(true);
    tellSummary_.setInterval(kTellAfterMilliseconds);
    connect(&tellSummary_, &QTimer::timeout, this, [this] { notice_.tell(summary_->text()); });
    connect(&session_, &TeacherSession::changed, this, &ClassWindow::updateActions);
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ClassWindow::updateActions);
}

QAction* ClassWindow::add(const QString& text, const QKeySequence& key,
                          std::function<void()> triggered, bool checkable) {
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    // The shortcuts fire only while focus is in this view or its children, so Return and Backspace
    // keep their meaning in the lesson.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, std::move(triggered));
    addAction(action);
    return action;
}

QString ClassWindow::summary() const {
    return summary_->text();
}

QString ClassWindow::currentPupil() const {
    // With no current tile the index is invalid and the id comes back empty, which updateActions
    // treats as no pupil chosen.
    return list_->currentIndex().data(PupilTiles::ClientIdRole).toString();
}

void ClassWindow::askToRemove(const QString& clientId) {
    const ClassPupil* pupil = session_.pupil(clientId);
    // An id that matches no pupil, such as one who has just left, asks nothing.
    if (!pupil)
        return;
    // Asked without waiting: a page cannot wait for an answer.
    auto* ask = new QMessageBox(QMessageBox::Question, QStringLiteral("外す"),
                                QStringLiteral("%1 を授業から外しますか").arg(pupil->pseudonym),
                                QMessageBox::Yes | QMessageBox::No, this);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    // The id is captured instead of the pupil pointer, so the removal asks the session by id
    // whenever the answer comes.
    connect(ask, &QMessageBox::finished, this, [this, clientId](int answer) {
        if (answer == QMessageBox::Yes)
            session_.removePupil(clientId);
    });
    ask->open();
}

void ClassWindow::updateActions() {
    const bool chosen = !currentPupil().isEmpty();
    show_->setEnabled(chosen);
    remove_->setEnabled(chosen);
    // 戻す is enabled only while the session is showing some pupil's lesson.
    back_->setEnabled(!session_.shownPupil().isEmpty());
    closeClass_->setChecked(!session_.open());
}

void ClassWindow::open() {
    if (lesson_) {
        fitPanel();
    } else if (!isVisible()) {
        // The laptop's own screen, where the projector shows the lesson.
        const QList<QScreen*> screens = QGuiApplication::screens();
        // The first screen that is not the lesson's wins; with one screen the window stays where
        // it is. This runs only while the window is hidden, so a window the teacher has placed is
        // not moved again.
        const QScreen* lesson = parentLesson_->screen();
        for (QScreen* screen : screens)
            if (screen != lesson) {
                move(screen->availableGeometry().topLeft());
                break;
            }
    }
    show();
    raise();
    activateWindow();
    // Focus goes to the list so the keyboard shortcuts work at once.
    list_->setFocus(Qt::OtherFocusReason);
}

bool ClassWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lesson_ && event->type() == QEvent::Resize)
        fitPanel();
    // The event is passed on and never consumed.
    return QWidget::eventFilter(watched, event);
}

void ClassWindow::fitPanel() {
    const int width = int(lesson_->width() * kPanelShare);
    // The panel spans the lesson's full height at its right edge and is raised above the lesson's
    // other children.
    setGeometry(lesson_->width() - width, 0, width, lesson_->height());
    raise();
}

} // namespace kansu
