/*
 * A frameless, always-on-top tool window whose repeating timer drives a phase machine: fading in,
 * showing, fading out, then closing. Hovering or an open menu holds it at full opacity. The layout
 * helpers, from pictureRect through messageRect, feed both paintEvent and partAt, so drawing and
 * mouse handling agree on where each part is. AlertStack places it on execute and drops it on
 * close, destruction or the first drag.
 */
#include "components/alert/DesktopAlert.h"

#include "components/alert/AlertStack.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
constexpr int captionHeight = 16;
constexpr int buttonSize = 14;
constexpr int margin = 8;
constexpr int maxPictureSize = 48;
// The alert's type, in pixels since its size is: a header and four lines of text fit the
// status popup, and the message may go down to the smallest size to keep its lines whole.
constexpr int textPixelSize = 11;
constexpr int smallestMessagePixelSize = 9;

// Linear mix per channel: t 0 gives a, t 1 gives b. The result is always fully opaque.
QColor blend(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The lines of a message as the sender wrote them.
QStringList paragraphsOf(QString message) {
    // Dropping carriage returns makes CRLF text split like LF text. Dropping trailing newlines
    // avoids an empty last line. An empty message gives no lines at all.
    message.remove(QLatin1Char('\r'));
    while (message.endsWith(QLatin1Char('\n')))
        message.chop(1);
    if (message.isEmpty())
        return {};
    return message.split(QLatin1Char('\n'));
}

// The last line's descenders may reach into the margin below the message.
constexpr int descenderRoom = 3;

// n lines need (n-1) line spacings plus one ascent of height. With a spacing of 13 and an ascent
// of 10, four lines need 49 pixels. The last line's descent is left to descenderRoom.
bool fitsOnePerLine(const QStringList& paragraphs, const QFont& font, const QSize& room) {
    const QFontMetrics metrics(font);
    if (!paragraphs.isEmpty() && (paragraphs.size() - 1) * metrics.lineSpacing() + metrics.ascent() > room.height())
        return false;
    return std::all_of(paragraphs.cbegin(), paragraphs.cend(),
                       [&](const QString& line) { return metrics.horizontalAdvance(line) <= room.width(); });
}

// A paragraph broken into lines of at most `width`; a figure and the word behind it
// ("21.30 MByte", "30 Min.") stay on one line.
QStringList wrapped(const QString& paragraph, const QFont& font, int width) {
    // A digit, a blank and then a non-blank become the digit and a no-break space. That is two
    // characters for two, so the layout's line positions also index the unchanged paragraph the
    // lines are cut from.
    static const QRegularExpression figureBlank(QStringLiteral("(\\d) (?=\\S)"));
    QString glued = paragraph;
    glued.replace(figureBlank, QStringLiteral("\\1\u00A0"));
    QTextLayout layout(glued, font);
    QTextOption option;
    // A word wider than the line still breaks inside itself, so no line exceeds the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// Step `step` of `steps` on the way from one opacity to another, as a byte.
int fadeValue(int from, int to, int step, int steps) {
    if (steps <= 0 || step >= steps)
        return to;
    return from + static_cast<int>(std::lround(double(to - from) * step / steps));
}
} // namespace

DesktopAlert::DesktopAlert()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_colors(alertColors(TMColor::mclsilver)) {
    // An alert must not take the keyboard from what the user is typing into.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Tracking lets hover highlights follow the mouse while no button is pressed.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // The alert's size is fixed in pixels, so is its type: a header and three lines fit
    // into the default height whatever the desktop's font size is.
    QFont small = font();
    small.setPixelSize(textPixelSize);
    setFont(small);
    // The timer repeats, so each timeout is one fade step or the end of a phase.
    connect(&m_timer, &QTimer::timeout, this, &DesktopAlert::timerTick);
}

DesktopAlert::~DesktopAlert() {
    // Drops the alert from the stack so the others close the gap at once.
    AlertStack::instance().remove(this);
}

void DesktopAlert::setHeaderText(const QString& text) {
    m_header = text;
    update();
}

void DesktopAlert::setMessageText(const QString& text) {
    m_message = text;
    update();
}

void DesktopAlert::setImage(const QImage& image) {
    m_image = image;
    update();
}

// Only read by execute and the stack's layout; a shown alert keeps its fixed size.
void DesktopAlert::setAlertSize(int width, int height) {
    m_width = width;
    m_height = height;
}

QSize DesktopAlert::alertSize() const {
    return {m_width > 0 ? m_width : defaultWidth, m_height > 0 ? m_height : defaultHeight};
}

void DesktopAlert::setOptions(Options options) {
    m_options = options;
    update();
}

void DesktopAlert::setDropDownMenu(QMenu* menu) {
    m_menu = menu;
    if (menu) {
        // While its menu is open the alert stays.
        connect(menu, &QMenu::aboutToShow, this, &DesktopAlert::hold);
        // While the mouse is still over the alert, leaveEvent releases it later.
        connect(menu, &QMenu::aboutToHide, this, [this] {
            if (!underMouse())
                release();
        });
    }
    update();
}

void DesktopAlert::setColors(const AlertColors& colors) {
    m_colors = colors;
    update();
}

// Opacity is set before show so the window never flashes at full opacity.
void DesktopAlert::execute() {
    setFixedSize(alertSize());
    AlertStack::instance().add(this);
    m_step = 0;
    setAlpha(m_style.minAlphaBlendValue);
    m_phase = Phase::FadingIn;
    show();
    raise();
    m_timer.start(m_style.startInterval);
}

void DesktopAlert::setAlpha(int alpha) {
    m_alpha = std::clamp(alpha, 0, 255);
    setWindowOpacity(m_alpha / 255.0);
}

// Default style: ten 50 ms steps in, 5000 ms at full opacity, ten 50 ms steps out, then close. A
// timeout while Showing means the display time has run out.
void DesktopAlert::timerTick() {
    switch (m_phase) {
    case Phase::FadingIn:
        ++m_step;
        setAlpha(fadeValue(m_style.minAlphaBlendValue, m_style.maxAlphaBlendValue, m_step, m_style.startSteps));
        if (m_step >= m_style.startSteps)
            enterShowing();
        break;
    case Phase::Showing:
        m_phase = Phase::FadingOut;
        m_step = 0;
        m_timer.start(m_style.endInterval);
        break;
    case Phase::FadingOut:
        ++m_step;
        setAlpha(fadeValue(m_style.maxAlphaBlendValue, m_style.minAlphaBlendValue, m_step, m_style.endSteps));
        if (m_step >= m_style.endSteps) {
            m_timer.stop();
            close();
        }
        break;
    case Phase::Hidden:
    case Phase::Closed:
        m_timer.stop();
        break;
    }
}

// While held the timer stops. release comes back here and starts the full display time again.
void DesktopAlert::enterShowing() {
    m_phase = Phase::Showing;
    setAlpha(m_style.maxAlphaBlendValue);
    // A duration of 0 keeps the alert until it is closed.
    if (m_style.displayDuration > 0 && !m_held)
        m_timer.start(m_style.displayDuration);
    else
        m_timer.stop();
}

// Held while fading out, the alert jumps back to full opacity. While fading in, only the flag is
// set, and enterShowing sees it when the fade ends.
void DesktopAlert::hold() {
    m_held = true;
    if (m_phase == Phase::Showing || m_phase == Phase::FadingOut)
        enterShowing();
}

void DesktopAlert::release() {
    m_held = false;
    if (m_phase == Phase::Showing)
        enterShowing();
}

void DesktopAlert::showMenu() {
    QMenu* menu = m_menu.data();
    if (menu == nullptr || menu->isEmpty())
        return;
    // popup does not block; the menu opens one pixel below the button's bottom left corner.
    menu->popup(mapToGlobal(menuButtonRect().bottomLeft() + QPoint(0, 1)));
}

// An empty rect contains no point and is skipped by drawButton, so the button does not exist
// without CanClose.
QRect DesktopAlert::closeButtonRect() const {
    if (!m_options.testFlag(Option::CanClose))
        return {};
    return {width() - buttonSize - 2, 1, buttonSize, buttonSize};
}

QRect DesktopAlert::menuButtonRect() const {
    if (!m_menu)
        return {};
    // Two more pixels separate it from the close button. At the default width 329 the close button
    // starts at x 313 and this one at x 297; without close it takes x 313.
    const int right = m_options.testFlag(Option::CanClose) ? width() - buttonSize - 4 : width() - 2;
    return {right - buttonSize, 1, buttonSize, buttonSize};
}

QRect DesktopAlert::pictureRect() const {
    if (m_image.isNull())
        return {};
    const int bodyHeight = height() - captionHeight;
    // The picture is shrunk, never enlarged, to at most 48 pixels and 6 pixels clear of the body's
    // top and bottom. At the default height the body is 60 high, so a 64×32 image becomes 48×24 at
    // y 34.
    const int room = std::min(maxPictureSize, bodyHeight - 2 * 6);
    QSize size = m_image.size();
    if (size.width() > room || size.height() > room)
        size.scale(room, room, Qt::KeepAspectRatio);
    return {margin, captionHeight + (bodyHeight - size.height()) / 2, size.width(), size.height()};
}

QRect DesktopAlert::textRect() const {
    const QRect picture = pictureRect();
    const int left = picture.isNull() ? margin + 2 : picture.right() + 1 + margin + 2;
    return QRect(QPoint(left, captionHeight + 4), QPoint(width() - margin - 1, height() - 4));
}

QRect DesktopAlert::messageRect() const {
    const QRect text = textRect();
    // The header takes one line of the bold-free font plus 2 pixels. The message starts below it.
    const int headerHeight = m_header.isEmpty() ? 0 : QFontMetrics(font()).height() + 2;
    return text.adjusted(0, headerHeight, 0, 0);
}

DesktopAlert::MessageLayout DesktopAlert::messageLayout() const {
    const QStringList paragraphs = paragraphsOf(m_message);
    const QSize room = messageRect().size();
    // Narrowed type keeps the padded lines of the status popup, a figure and its unit, whole.
    QFont narrow = font();
    narrow.setStretch(QFont::Condensed);
    // Tries 11, 10 and 9 pixels and keeps the first size at which every line fits whole.
    for (int pixels = textPixelSize; pixels >= smallestMessagePixelSize; --pixels) {
        narrow.setPixelSize(pixels);
        if (fitsOnePerLine(paragraphs, narrow, room))
            return {narrow, paragraphs};
    }
    narrow.setPixelSize(textPixelSize);
    MessageLayout layout{narrow, {}};
    for (const QString& paragraph : paragraphs)
        layout.lines << (paragraph.isEmpty() ? QStringList{QString()} : wrapped(paragraph, narrow, room.width()));
    return layout;
}

DesktopAlert::Part DesktopAlert::partAt(const QPoint& pos) const {
    // The buttons are tested first, since they sit over the body. The message counts as a part
    // only when it can be clicked. Everything else inside is Body, which can be dragged.
    if (closeButtonRect().contains(pos))
        return Part::Close;
    if (menuButtonRect().contains(pos))
        return Part::Menu;
    if (m_options.testFlag(Option::CanClick) && messageRect().contains(pos))
        return Part::Message;
    return rect().contains(pos) ? Part::Body : Part::None;
}

void DesktopAlert::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect area = rect();

    // The body gradient runs from the caption's lower edge. The caption is then painted over its
    // top.
    QLinearGradient window(0, captionHeight, 0, area.height());
    window.setColorAt(0, m_colors.windowFrom);
    window.setColorAt(1, m_colors.windowTo);
    painter.fillRect(area, window);

    QLinearGradient caption(0, 0, 0, captionHeight);
    caption.setColorAt(0, m_colors.captionFrom);
    caption.setColorAt(1, m_colors.captionTo);
    painter.fillRect(QRect(0, 0, area.width(), captionHeight), caption);
    // A fine line of light under the caption gives it some depth.
    painter.setPen(blend(m_colors.captionTo, m_colors.windowFrom, 0.5));
    painter.drawLine(1, captionHeight, area.width() - 2, captionHeight);
    // The grip: a few dots in the middle of the caption, where the alert is dragged.
    if (m_options.testFlag(Option::CanMove)) {
        const QColor light = blend(m_colors.captionFrom, Qt::white, 0.6);
        const QColor dark = blend(m_colors.captionTo, Qt::black, 0.25);
        for (int i = -3; i <= 3; ++i) {
            const int x = area.width() / 2 + i * 4;
            painter.fillRect(x + 1, captionHeight / 2, 2, 2, light);
            painter.fillRect(x, captionHeight / 2 - 1, 2, 2, dark);
        }
    }

    const auto drawButton = [&](const QRect& button, Part part) {
        if (button.isNull())
            return;
        // Hovered buttons get a light box, darker while pressed.
        if (m_hoverPart == part) {
            painter.setPen(blend(m_colors.frame, Qt::white, 0.3));
            painter.setBrush(blend(m_colors.captionFrom, Qt::white, m_pressedPart == part ? 0.2 : 0.55));
            painter.drawRect(button.adjusted(0, 0, -1, -1));
            painter.setBrush(Qt::NoBrush);
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QPointF c = QRectF(button).center();
        // The glyphs stand out from the caption: light on a dark caption, dark on a light one.
        const QColor middle = blend(m_colors.captionFrom, m_colors.captionTo, 0.5);
        // Perceived brightness with the usual 0.299, 0.587 and 0.114 weights, taken at the middle
        // of the caption gradient.
        const bool darkCaption = 0.299 * middle.redF() + 0.587 * middle.greenF() + 0.114 * middle.blueF() < 0.55;
        QPen pen(darkCaption ? QColor(0xF4, 0xF4, 0xF8) : blend(m_colors.frame, Qt::black, 0.35), 1.6);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        if (part == Part::Close) {
            painter.drawLine(QPointF(c.x() - 3.5, c.y() - 3.5), QPointF(c.x() + 3.5, c.y() + 3.5));
            painter.drawLine(QPointF(c.x() - 3.5, c.y() + 3.5), QPointF(c.x() + 3.5, c.y() - 3.5));
        } else {
            QPainterPath arrow;
            arrow.moveTo(c.x() - 4, c.y() - 2);
            arrow.lineTo(c.x() + 4, c.y() - 2);
            arrow.lineTo(c.x(), c.y() + 2.5);
            arrow.closeSubpath();
            painter.fillPath(arrow, pen.color());
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    };
    drawButton(closeButtonRect(), Part::Close);
    drawButton(menuButtonRect(), Part::Menu);

    if (const QRect picture = pictureRect(); !picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(picture, m_image);
    }

    const QColor textColor(0x20, 0x20, 0x20);
    const QRect text = textRect();
    if (!m_header.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(textColor);
        const QString header = QFontMetrics(bold).elidedText(m_header, Qt::ElideRight, text.width());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, header);
    }
    MessageLayout message = messageLayout();
    const bool link = m_options.testFlag(Option::CanClick);
    if (link && m_hoverPart == Part::Message)
        message.font.setUnderline(true);
    painter.setFont(message.font);
    painter.setPen(link && m_hoverPart == Part::Message ? blend(m_colors.frame, Qt::blue, 0.5) : textColor);
    const QRect place = messageRect();
    // Wrapped text too long for the room is cut at the message's place, with room for the last
    // line's descenders.
    painter.setClipRect(place.adjusted(0, 0, 0, descenderRoom));
    const QFontMetrics metrics(message.font);
    QRect line(place.left(), place.top(), place.width(), metrics.height());
    for (const QString& shown : std::as_const(message.lines)) {
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
        line.translate(0, metrics.lineSpacing());
    }
    painter.setClipping(false);

    painter.setPen(m_colors.frame);
    // Drawn last so nothing covers it. The rect is one pixel smaller because a 1-pixel pen draws a
    // rect's right and bottom edges outside it.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

void DesktopAlert::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedPart = partAt(event->position().toPoint());
    // The offset keeps the grabbed point under the cursor while dragging.
    if (m_pressedPart == Part::Body && m_options.testFlag(Option::CanMove)) {
        m_dragging = true;
        m_dragOffset = event->globalPosition().toPoint() - pos();
    }
    update();
}

void DesktopAlert::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) {
        if (!m_moved) {
            // Dragged away, it leaves the stack and stays where the user puts it.
            m_moved = true;
            AlertStack::instance().remove(this);
        }
        move(event->globalPosition().toPoint() - m_dragOffset);
        return;
    }
    const Part part = partAt(event->position().toPoint());
    if (part != m_hoverPart) {
        m_hoverPart = part;
        // Only a change of part repaints, so most moves cost nothing.
        setCursor(part == Part::Message ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void DesktopAlert::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const Part pressed = std::exchange(m_pressedPart, Part::None);
    m_dragging = false;
    update();
    // Acts only when the button is released over the part it was pressed on, so moving off a
    // button cancels it. A drag ends on Body and does nothing.
    if (pressed != partAt(event->position().toPoint()))
        return;
    switch (pressed) {
    case Part::Close:
        close();
        break;
    case Part::Menu:
        showMenu();
        break;
    case Part::Message:
        if (m_onMessageClick)
            m_onMessageClick(this);
        break;
    case Part::Body:
    case Part::None:
        break;
    }
}

void DesktopAlert::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Holding stops the display time from running out while the user reads the alert.
    hold();
}

void DesktopAlert::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_hoverPart = Part::None;
    update();
    const QMenu* menu = m_menu.data();
    // With its menu open the alert stays held; the menu's aboutToHide releases it instead.
    if (menu == nullptr || !menu->isVisible())
        release();
}

void DesktopAlert::closeEvent(QCloseEvent* event) {
    m_timer.stop();
    // Closed ignores any timeout still queued. Removal lets the alerts above move down. The signal
    // comes after the base handling.
    m_phase = Phase::Closed;
    AlertStack::instance().remove(this);
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

} // namespace kv
