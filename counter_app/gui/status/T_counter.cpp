/*
 * Builds and runs the always-on-top status window. The constructor places the LCD read-outs, the
 * alarm picture and five image buttons at fixed pixels over a 410 by 111 background, then wires
 * the buttons to request signals, two timers and language changes. showReadouts and
 * SetDisplaysActive redraw only values that differ from what is shown. SetSummaryText decides
 * whether the summary rotates, and showEvent and hideEvent start and stop that rotation with
 * visibility. Mouse presses on the background move the window, through the window manager when it
 * can, otherwise by eventFilter following the mouse.
 */
#include "counter_app/gui/status/T_counter.h"

#include "components/i18n/LanguageDispatcher.h"
#include "components/lcd/TKVLCD_7x5DotMatrix.h"
#include "components/lcd/TKVLCD_DoubleBarGauge.h"
#include "components/lcd/TKVLCD_Text.h"
#include "components/widgets/ScreenPlacement.h"
#include "counter_app/gui/controls/ImageButton.h"
#include "counter_app/gui/controls/PictureBox.h"
#include "counter_app/gui/pictures/ProgramPictures.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace kv {

namespace {

constexpr int BackgroundWidth = 410;
constexpr int BackgroundHeight = 111;
// A temporary showing ends after 30 seconds.
constexpr int HideAfterMs = 30000;
// The summary rotates one character per tick, four a second.
constexpr int ScrollEveryMs = 250;
// Appended to a rotating summary so its end and its start stay apart.
const QString ScrollSeparator = QStringLiteral(" --- ");

// Every read-out of the window: lit, black on white, unlit elements a pale grey.
template <typename Lcd> Lcd* makeLcd(QWidget* parent, const char* name, QRect geometry) {
    auto* lcd = new Lcd(parent);
    lcd->setObjectName(QLatin1StringView(name));
    lcd->setOnColor(QColor(0, 0, 0));
    lcd->setOffColor(QColor(0xEE, 0xEE, 0xEE));
    lcd->setColor(QColor(0xFF, 0xFF, 0xFF));
    lcd->setGeometry(geometry);
    return lcd;
}

TKVLCD_Text* makeText(QWidget* parent, const char* name, QRect geometry, int pixelSize) {
    auto* text = makeLcd<TKVLCD_Text>(parent, name, geometry);
    // Sized in pixels to suit the fixed pixel geometries below.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    text->setFont(font);
    return text;
}

TKVLCD_7x5DotMatrix* makeDotMatrix(QWidget* parent, const char* name, QRect geometry, int cells) {
    auto* matrix = makeLcd<TKVLCD_7x5DotMatrix>(parent, name, geometry);
    // One cell per character: the summary's 25 cells decide in SetSummaryText whether its text
    // rotates.
    matrix->setSegmentCount(cells);
    matrix->setCellSpace(1);
    return matrix;
}

ImageButton* makeButton(QWidget* parent, const char* name, QRect geometry, const QImage& up, const QImage& down) {
    auto* button = new ImageButton(up, down, parent);
    button->setObjectName(QLatin1StringView(name));
    button->setGeometry(geometry);
    return button;
}

quint8 percentage(int value) {
    // Clamped into quint8's range so the cast cannot wrap: 300 gives 255, and -5 gives 0.
    return static_cast<quint8>(std::clamp(value, 0, 255));
}

} // namespace

T_counter::T_counter(LanguageDispatcher& languages, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_languages(languages) {
    setObjectName(QStringLiteral("T_counter"));
    // Closing this tool window does not by itself end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The window is almost never the active one (it is a tool window the user only looks at):
    // the buttons' hints show on hover all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);

    m_imgBackground = new PictureBox(this);
    m_imgBackground->setObjectName(QStringLiteral("imgBackground"));
    m_imgBackground->setPicture(ProgramPictures::counterBackground());
    m_imgBackground->setGeometry(0, 0, BackgroundWidth, BackgroundHeight);
    // The background covers the window, so its mouse events reach eventFilter to drag the window.
    m_imgBackground->installEventFilter(this);

    m_alarmPictures[0] = ProgramPictures::alarm(0);
    m_alarmPictures[1] = ProgramPictures::alarm(1);
    m_imgAlarm = new PictureBox(this);
    m_imgAlarm->setObjectName(QStringLiteral("imgAlarm"));
    m_imgAlarm->setGeometry(344, 66, 20, 11);
    // Starts unarmed, matching m_alarmShown's initial false.
    m_imgAlarm->setPicture(m_alarmPictures[0]);

    m_lcdWorkload = makeLcd<TKVLCD_DoubleBarGauge>(this, "lcdWorkload", QRect(16, 13, 38, 88));
    m_lcdWorkload->setScaleWidth(5);
    m_lcdWorkload->setBarCellHeight(2);
    m_lcdWorkload->setBarCellSpaceHeight(2);
    m_lcdTextBytesSession = makeText(this, "lcdTextBytesSession", QRect(66, 11, 190, 15), 11);
    m_lcdSessionVolume = makeDotMatrix(this, "lcdSessionVolume", QRect(67, 29, 164, 28), 7);
    m_lcdTextDetailed = makeText(this, "lcdTextDetailed", QRect(282, 11, 82, 15), 11);
    m_lcdTextDIn = makeText(this, "lcdTextDIn", QRect(267, 29, 13, 12), 9);
    m_lcdSessionVolumeIn = makeDotMatrix(this, "lcdSessionVolumeIn", QRect(283, 28, 84, 14), 7);
    m_lcdTextDOut = makeText(this, "lcdTextDOut", QRect(261, 45, 19, 12), 9);
    m_lcdSessionVolumeOut = makeDotMatrix(this, "lcdSessionVolumeOut", QRect(283, 44, 84, 14), 7);
    m_lcdTextSummary = makeText(this, "lcdTextSummary", QRect(66, 66, 111, 15), 11);
    m_lcdSummaries = makeDotMatrix(this, "lcdSummaries", QRect(67, 84, 300, 14), 25);

    using P = ProgramPictures;
    m_btnStatistics = makeButton(this, "btnStatistics", QRect(384, 62, 16, 12), P::button(P::StatisticsUp),
                                 P::button(P::StatisticsDown));
    m_btnOptions =
        makeButton(this, "btnOptions", QRect(384, 77, 16, 12), P::button(P::OptionsUp), P::button(P::OptionsDown));
    m_btnChange =
        makeButton(this, "btnChange", QRect(384, 92, 16, 12), P::button(P::ChangeUp), P::button(P::ChangeDown));
    m_btnMinimize = makeButton(this, "btnMinimize", QRect(388, 4, 7, 7), P::windowButton(P::MinimizeUp),
                               P::windowButton(P::MinimizeDown));
    m_btnClose =
        makeButton(this, "btnClose", QRect(399, 4, 7, 7), P::windowButton(P::CloseUp), P::windowButton(P::CloseDown));
    connect(m_btnOptions, &QAbstractButton::clicked, this, &T_counter::btnOptionsClick);
    connect(m_btnStatistics, &QAbstractButton::clicked, this, &T_counter::btnStatisticsClick);
    connect(m_btnChange, &QAbstractButton::clicked, this, &T_counter::btnChangeClick);
    connect(m_btnMinimize, &QAbstractButton::clicked, this, &T_counter::btnMinimizeClick);
    connect(m_btnClose, &QAbstractButton::clicked, this, &T_counter::btnCloseClick);

    m_timerHide.setInterval(HideAfterMs);
    connect(&m_timerHide, &QTimer::timeout, this, &T_counter::timerHideTimer);
    m_timerScrolltext.setInterval(ScrollEveryMs);
    connect(&m_timerScrolltext, &QTimer::timeout, this, &T_counter::timerScrolltextTimer);

    // The first call fills the texts and tooltips; it must follow the creation of the widgets it
    // writes to.
    connect(&m_languages, &LanguageDispatcher::languageChanged, this, &T_counter::siLangChangeLanguage);
    siLangChangeLanguage();
    FormCreate();
}

T_counter::~T_counter() = default;

void T_counter::FormCreate() {
    // The window is exactly as large as its background picture.
    setFixedSize(BackgroundWidth, BackgroundHeight);
    // Another program's window may be top-most too; whenever this program loses the
    // activation the window places itself above it again.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Any state other than active, such as inactive or hidden, re-raises the window.
        if (state != Qt::ApplicationActive)
            AppDeactivate();
    });
}

void T_counter::siLangChangeLanguage() {
    m_btnOptions->setToolTip(kv::tr("T_counter.btnOptions.hint"));
    m_btnStatistics->setToolTip(kv::tr("T_counter.btnStatistics.hint"));
    m_btnChange->setToolTip(kv::tr("T_counter.btnChange.hint"));
    m_btnMinimize->setToolTip(kv::tr("T_counter.btnMinimize.hint"));
    m_btnClose->setToolTip(kv::tr("T_counter.btnClose.hint"));
    m_lcdTextBytesSession->setText(kv::tr("T_counter.lcdTextBytesSession"));
    m_lcdTextDIn->setText(kv::tr("T_counter.lcdTextDIn"));
    m_lcdTextDOut->setText(kv::tr("T_counter.lcdTextDOut"));
    m_lcdTextDetailed->setText(kv::tr("T_counter.lcdTextDetailed"));
    m_lcdTextSummary->setText(kv::tr("T_counter.lcdTextSummary"));
    // While offline the session read-out speaks the new language too.
    if (!m_displaysActive)
        m_lcdSessionVolume->setText(kv::tr("T_counter.IDS_0"));
}

void T_counter::showReadouts(const StatusReadouts& readouts) {
    // Every second brings all the read-outs, most of them unchanged: a set repaints, so only
    // what changes is set.
    showText(m_lcdSessionVolume, readouts.sessionVolume);
    showText(m_lcdSessionVolumeIn, readouts.sessionVolumeIn);
    showText(m_lcdSessionVolumeOut, readouts.sessionVolumeOut);
    // Values are compared after clamping, so an out-of-range reading that clamps to the shown
    // value costs no repaint.
    const quint8 left = percentage(readouts.workloadLeft);
    const quint8 right = percentage(readouts.workloadRight);
    if (left != m_lcdWorkload->leftPercentage())
        m_lcdWorkload->setLeftPercentage(left);
    if (right != m_lcdWorkload->rightPercentage())
        m_lcdWorkload->setRightPercentage(right);
    if (readouts.alarm != m_alarmShown)
        showAlarm(readouts.alarm);
}

void T_counter::showText(TKVLCD_7x5DotMatrix* lcd, const QString& text) {
    if (text != lcd->text())
        lcd->setText(text);
}

void T_counter::SetSummaryText(const QString& text) {
    // The same text again leaves a running rotation where it is.
    if (text == FSummaryText)
        return;
    FSummaryText = text;
    // For example, a 30-character summary in 25 cells rotates, and what it shows is the text plus
    // " --- ".
    m_summaryScrolls = text.size() > m_lcdSummaries->segmentCount();
    if (m_summaryScrolls) {
        m_lcdSummaries->setText(text + ScrollSeparator);
        // Hidden, the line waits where it is until the window shows again.
        if (!m_timerScrolltext.isActive() && isVisible())
            m_timerScrolltext.start();
    } else {
        // A text that fits stops any rotation from an earlier, longer summary.
        m_timerScrolltext.stop();
        m_lcdSummaries->setText(text);
    }
}

void T_counter::timerScrolltextTimer() {
    const QString text = m_lcdSummaries->text();
    // at(0) needs at least one character.
    if (text.isEmpty())
        return;
    // Moves the first character to the end: "ab --- " becomes "b --- a".
    m_lcdSummaries->setText(text.mid(1) + text.at(0));
}

void T_counter::SetDisplaysActive(bool on, bool alarm) {
    // The monitoring confirms the state every second: only a change is drawn.
    m_displaysActive = on;
    if (on) {
        showText(m_lcdSessionVolume, FSavedSessionText);
    } else {
        // The text shown at the moment of going offline is put back when the displays come on
        // again.
        FSavedSessionText = m_lcdSessionVolume->text();
        showText(m_lcdSessionVolume, kv::tr("T_counter.IDS_0"));
    }
    for (TKVLCD* lcd : std::initializer_list<TKVLCD*>{m_lcdWorkload, m_lcdTextBytesSession, m_lcdTextDIn, m_lcdTextDOut,
                                                      m_lcdTextDetailed, m_lcdSessionVolumeIn, m_lcdSessionVolumeOut,
                                                      m_lcdTextSummary, m_lcdSummaries}) {
        if (lcd->active() != on)
            lcd->setActive(on);
    }
    // The armed picture shows only while the displays are on.
    if ((on && alarm) != m_alarmShown)
        showAlarm(on && alarm);
}

void T_counter::showAlarm(bool armed) {
    m_alarmShown = armed;
    m_imgAlarm->setPicture(m_alarmPictures[armed ? 1 : 0]);
}

void T_counter::ShowTemporarily() {
    // A showing that is already counting down keeps its end.
    if (!m_timerHide.isActive())
        m_timerHide.start();
    showWindow();
}

void T_counter::timerHideTimer() {
    // Stopping makes the next ShowTemporarily start a fresh 30-second countdown instead of the
    // timer firing again.
    m_timerHide.stop();
    hide();
}

void T_counter::showWindow() {
    show();
    BringToTopMost();
}

void T_counter::hideWindow() {
    hide();
}

bool T_counter::isShowing() const {
    return isVisible();
}

QPoint T_counter::position() const {
    return pos();
}

void T_counter::setPosition(const QPoint& topLeft) {
    QList<QRect> workAreas;
    for (const QScreen* each : QGuiApplication::screens())
        workAreas.append(each->availableGeometry());
    // Passes the available geometry of every screen to ScreenPlacement::onScreen, which decides
    // the place from those areas.
    move(ScreenPlacement::onScreen(topLeft, size(), workAreas));
}

int T_counter::workAreaWidth() const {
    // Falls back to the primary screen, then to the background's width when there is no screen.
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    return where ? where->availableGeometry().width() : BackgroundWidth;
}

void T_counter::setTranslucency(bool alphaBlend, int alpha) {
    // Alpha 0 to 255 maps to opacity, so 128 gives about 0.5; without alpha blending the window is
    // opaque.
    setWindowOpacity(alphaBlend ? std::clamp(alpha, 0, 255) / 255.0 : 1.0);
}

void T_counter::BringToTopMost() {
    // Only a visible window is raised.
    if (isVisible())
        raise();
}

void T_counter::AppDeactivate() {
    BringToTopMost();
}

void T_counter::btnOptionsClick() {
    Q_EMIT optionsPageRequested(OptionsPage::Settings);
}

void T_counter::btnStatisticsClick() {
    Q_EMIT optionsPageRequested(OptionsPage::Reports);
}

void T_counter::btnChangeClick() {
    Q_EMIT nextSummaryRequested();
}

void T_counter::btnMinimizeClick() {
    hide();
}

void T_counter::btnCloseClick() {
    Q_EMIT quitRequested();
}

void T_counter::showEvent(QShowEvent* event) {
    // Read by hasBeenShown for the owner of this window.
    m_hasBeenShown = true;
    Q_EMIT shown();
    // Resumes a rotation that hideEvent stopped or that SetSummaryText held back while the window
    // was hidden.
    if (m_summaryScrolls && !m_timerScrolltext.isActive())
        m_timerScrolltext.start();
    QWidget::showEvent(event);
}

void T_counter::hideEvent(QHideEvent* event) {
    // Nobody sees the line rotate: the timer would only wake the program four times a second.
    m_timerScrolltext.stop();
    QWidget::hideEvent(event);
}

bool T_counter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_imgBackground)
        return QWidget::eventFilter(watched, event);
    // Presses are always consumed; moves and releases only while a manual drag runs, and otherwise
    // go on to the base class.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        imgBackgroundMouseDown(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        if (m_manualDragOffset) {
            // Keeps the point taken hold of under the mouse: the new top-left is the mouse
            // position minus the stored offset.
            move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *m_manualDragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_manualDragOffset) {
            m_manualDragOffset.reset();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void T_counter::imgBackgroundMouseDown(QMouseEvent* event) {
    // The window manager moves the window with the mouse, as a title bar would; where it
    // cannot, the window follows the mouse itself until the button is released.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // The offset from the window's top-left corner to the mouse, which eventFilter subtracts on
    // every move.
    m_manualDragOffset = event->globalPosition().toPoint() - pos();
}

} // namespace kv
