/*
 * Draws the class's marks over a lesson window as three child widgets: a rounded pill at the
 * bottom left for the class status, one at the top left for whose lesson is shown, and a
 * full-window Cover card for a code with its QR image, a pause or a notice. ClassLayer refits them
 * on every window resize through an event filter and passes each new text to a Notification for
 * screen readers.
 */
#include "classlayer.h"

#include "readers/accessibility.h"
#include "readers/stepnotice.h"

#include <QAccessible>
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace kansu {

namespace {

// The status line's height as a share of the window's, and its colours.
constexpr double kStatusShare = 0.045;
// Alpha 170 of 255 leaves the lesson faintly visible under a pill; the cover's 200 dims it more.
const QColor kStatusBack(0, 0, 0, 170);
const QColor kCoverDim(0, 0, 0, 200);

QFont sizedFont(const QWidget& on, double pixels, bool bold = false) {
    QFont font = on.font();
    // Never below 8 pixels, however small the window.
    font.setPixelSize(std::max(8, int(pixels)));
    font.setBold(bold);
    return font;
}

} // namespace

class StatusLine : public QWidget {
  public:
    // On the window's bottom left corner, or its top left one.
    StatusLine(QWidget& window, bool top) : QWidget(&window), top_(top) {
        // Explicitly takes mouse presses, so a pill with an action can be clicked.
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        hide();
    }
    void set(const QString& text, const QString& action) {
        text_ = text;
        action_ = action;
        setAccessibleName(action.isEmpty() ? text : text + QStringLiteral("、") + action);
        // An empty text hides the pill, so setting an empty status clears it.
        setVisible(!text.isEmpty());
        setCursor(action.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        fit();
        update();
    }
    QString text() const { return text_; }
    QString action() const { return action_; }
    void fit() {
        QWidget* window = parentWidget();
        // Height is 4.5% of the window, at least 16: an 800-pixel window gives a 36-pixel pill
        // with a 21-pixel font, 9 pixels in from the left and, at the bottom, at y = 800 − 36 − 9
        // = 755.
        const int height = std::max(16, int(window->height() * kStatusShare));
        const QFont font = sizedFont(*this, height * 0.6);
        const QString shown = action_.isEmpty() ? text_ : text_ + QStringLiteral("  ▶ ") + action_;
        // One pill height is added to the text's width: half before the text, as paintEvent
        // indents it, and half after.
        const int width = QFontMetrics(font).horizontalAdvance(shown) + height;
        setGeometry(height / 4, top_ ? height / 4 : window->height() - height - height / 4, width,
                    height);
        raise();
    }
    std::function<void()> pressed;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kStatusBack);
        // Corner radii of half the height make both ends fully round.
        painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
        painter.setFont(sizedFont(*this, height() * 0.6));
        painter.setPen(Qt::white);
        const QString shown = action_.isEmpty() ? text_ : text_ + QStringLiteral("  ▶ ") + action_;
        painter.drawText(rect().adjusted(height() / 2, 0, 0, 0), Qt::AlignVCenter, shown);
    }
    void mousePressEvent(QMouseEvent*) override {
        // Only a pill with an action answers a press; ClassLayer wires the status pill's pressed
        // to followAgain.
        if (!action_.isEmpty() && pressed)
            pressed();
    }

  private:
    bool top_;
    QString text_;
    QString action_;
};

class Cover : public QWidget {
  public:
    enum class Kind { None, Code, Pause, Notice };

    explicit Cover(QWidget& window) : QWidget(&window) {
        // Takes focus when opened, so typed keys go to the cover rather than the lesson; window
        // shortcuts still fire, which is why a pause also disables the window's actions.
        setFocusPolicy(Qt::StrongFocus);
        hide();
    }
    void open(Kind kind, QStringList lines, QImage qr = {}) {
        kind_ = kind;
        lines_ = std::move(lines);
        qr_ = std::move(qr);
        // The first line names the cover to screen readers; the rest describe it.
        setAccessibleName(lines_.value(0));
        setAccessibleDescription(lines_.mid(1).join(QLatin1Char('\n')));
        setGeometry(parentWidget()->rect());
        raise();
        show();
        setFocus(Qt::OtherFocusReason);
        update();
    }
    void close() {
        kind_ = Kind::None;
        hide();
    }
    Kind kind() const { return kind_; }
    QString text() const {
        return kind_ == Kind::None ? QString() : lines_.join(QLatin1Char('\n'));
    }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override {
        // Accepted so the press does not reach the window; a pause ignores presses.
        event->accept();
        if (kind_ != Kind::Pause)
            close();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && kind_ != Kind::Pause) {
            close();
            return;
        }
        // In a pause, keys do not reach the lesson either.
        event->accept();
    }

  private:
    Kind kind_ = Kind::None;
    QStringList lines_;
    QImage qr_;
};

void Cover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kCoverDim);
    // Everything is sized in twentieths of the height: a 600-pixel cover gives unit 30 and a
    // 120-pixel bold code.
    const double unit = height() / 20.0;
    const QRectF card =
        QRectF(rect()).adjusted(width() * 0.06, height() * 0.08, -width() * 0.06, -height() * 0.08);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(card, unit / 2, unit / 2);
    painter.setPen(Qt::black);
    QRectF text = card.adjusted(unit, unit, -unit, -unit);
    if (!qr_.isNull()) {
        // The QR code as large as half the card allows, its modules whole
        // pixels, so that a camera across the room reads it.
        const int most = int(std::min(text.height(), text.width() / 2));
        // Integer division keeps modules whole: a 400-pixel space and a 33-module code give
        // 12-pixel modules and a 396-pixel square.
        const int module = std::max(1, most / qr_.width());
        const int side = module * qr_.width();
        const QRect square(int(text.right()) - side, int(text.center().y()) - side / 2, side, side);
        painter.drawImage(square, qr_);
        // The text column then ends one unit left of the square.
        text.setRight(square.left() - unit);
    }
    // The code (or a notice's first line) as large as the column allows,
    // with the other lines smaller below it.
    QStringList lines = lines_;
    const QString large = lines.takeFirst();
    double top = text.top();
    // On a code card the second line, its caption, goes above the code in small type, leaving the
    // link and the closing hint for the small lines below.
    if (kind_ == Kind::Code && !lines.isEmpty()) {
        painter.setFont(sizedFont(*this, unit * 1.2));
        painter.drawText(QRectF(text.left(), top, text.width(), unit * 2), Qt::AlignCenter,
                         lines.takeFirst());
        top += unit * 2;
    }
    QFont font = sizedFont(*this, kind_ == Kind::Code ? unit * 4 : unit * 1.6, true);
    // Ratio of the column's width to the large line's: a code 800 pixels wide in a 500-pixel
    // column gives 0.625, and its 120-pixel font shrinks to 75. Other kinds wrap instead of
    // shrinking.
    const double fits = text.width() / std::max(1, QFontMetrics(font).horizontalAdvance(large));
    if (fits < 1 && kind_ == Kind::Code)
        font.setPixelSize(std::max(8, int(font.pixelSize() * fits)));
    painter.setFont(font);
    const QRectF first = painter.boundingRect(QRectF(text.left(), top, text.width(), text.height()),
                                              Qt::AlignHCenter | Qt::TextWordWrap, large);
    painter.drawText(first, Qt::AlignHCenter | Qt::TextWordWrap, large);
    painter.setFont(sizedFont(*this, unit * 0.8));
    // Wraps anywhere, so a long link breaks even without spaces.
    painter.drawText(QRectF(text.left(), first.bottom() + unit, text.width(), text.bottom()),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere,
                     lines.join(QLatin1Char('\n')));
}

// The status pill goes at the bottom, the mark at the top; both and the cover are children of the
// window, not of this object.
ClassLayer::ClassLayer(QWidget& window)
    : QObject(&window), window_(window), statusLine_(new StatusLine(window, false)),
      mark_(new StatusLine(window, true)), cover_(new Cover(window)), notice_(window) {
    statusLine_->pressed = [this] { emit followAgain(); };
    // Watches the window's resizes to refit the pills and cover.
    window.installEventFilter(this);
}

ClassLayer::~ClassLayer() {
    // Deleting a child widget removes it from its parent, so the window does not delete these
    // again.
    delete statusLine_;
    delete mark_;
    delete cover_;
}

void ClassLayer::tell(const QString& text) {
    notice_.tell(text);
}

void ClassLayer::setStatus(const QString& text, const QString& action) {
    // When both parts are as before, nothing is redrawn or spoken.
    if (text == statusLine_->text() && action == statusLine_->action())
        return;
    // Only a new, non-empty text is spoken; a changed action alone just redraws.
    if (text != statusLine_->text() && !text.isEmpty())
        tell(text);
    statusLine_->set(text, action);
}

void ClassLayer::setMark(const QString& text) {
    if (text == mark_->text())
        return;
    if (!text.isEmpty())
        tell(text);
    mark_->set(text, QString());
}

QString ClassLayer::mark() const {
    return mark_->text();
}

QString ClassLayer::status() const {
    return statusLine_->text();
}

void ClassLayer::showCode(const QString& code, const QString& link, const QImage& qr) {
    cover_->open(
        Cover::Kind::Code,
        {code, QStringLiteral("授業のコード"), link, QStringLiteral("Esc か押すと閉じます")}, qr);
}

void ClassLayer::setPaused(bool paused) {
    // A second pause while paused does nothing, so restedKeys_ is not filled twice.
    if (paused && cover_->kind() != Cover::Kind::Pause) {
        cover_->open(Cover::Kind::Pause, {QStringLiteral("先生の画面を見てください")});
        tell(QStringLiteral("先生の画面を見てください"));
        // The window's keys rest too (a step key would reach the lesson
        // under the cover); those the lesson had resting stay so.
        for (QAction* action : window_.actions())
            if (action->isEnabled()) {
                action->setEnabled(false);
                restedKeys_ << action;
            }
    } else if (!paused && cover_->kind() == Cover::Kind::Pause) {
        cover_->close();
        // restedKeys_ is emptied as it is read; a QPointer to a deleted action is null and
        // skipped.
        for (QAction* action : std::exchange(restedKeys_, {}))
            if (action)
                action->setEnabled(true);
    }
}

bool ClassLayer::paused() const {
    return cover_->kind() == Cover::Kind::Pause;
}

void ClassLayer::showNotice(const QString& text) {
    cover_->open(Cover::Kind::Notice, {text, QStringLiteral("押すと閉じます")});
    tell(text);
}

QString ClassLayer::coverText() const {
    return cover_->text();
}

bool ClassLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

void ClassLayer::place() {
    statusLine_->fit();
    mark_->fit();
    if (cover_->isVisible())
        cover_->setGeometry(window_.rect());
}

} // namespace kansu
