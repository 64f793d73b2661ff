#include "counter_app/gui/options/OptionsVolumePage.h"

#include "components/i18n/LanguageDispatcher.h"
#include "components/lcd/TKVLCD_7x5DotMatrix.h"
#include "components/lcd/TKVLCD_DoubleBarGauge.h"
#include "components/lcd/TKVLCD_Text.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace kv {

namespace {

// The page's LCD look: black on white, unlit dots barely visible.
void pageColours(TKVLCD* lcd) {
    lcd->setColor(Qt::white);
    lcd->setOnColor(Qt::black);
    lcd->setOffColor(QColor(0xEE, 0xEE, 0xEE));
}

QFont captionFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11); // 8 point at the 96 dpi the page is laid out for
    return font;
}

// The captions' baselines lie where the layout puts them for an Arial whose ascent is 10 pixels
// at this size; a font with a taller ascent moves the caption up by the difference, so its
// descenders stay clear of the controls below (the load gauge starts 12 pixels under its caption).
constexpr int designAscent = 10;

int captionTop(int top, const QFont& font) {
    return top - std::max(0, QFontMetrics(font).ascent() - designAscent);
}

int captionHeight(const QFont& font) {
    return QFontMetrics(font).height();
}

quint8 percentage(int value) {
    return quint8(std::clamp(value, 0, 255));
}

// Message ids of the translated captions, by control name.
QString captionId(const QString& name) {
    return QStringLiteral("T_options.") + name;
}

} // namespace

OptionsVolumePage::OptionsVolumePage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("tabBrimlet"));

    m_lcdTextWorkload = addText("lcdTextWorkload", 10, 18);
    m_lcdWorkload = new TKVLCD_DoubleBarGauge(this);
    m_lcdWorkload->setObjectName(QStringLiteral("lcdWorkload"));
    pageColours(m_lcdWorkload);
    m_lcdWorkload->setGeometry(27, 30, 55, 177);
    m_lcdWorkload->setScaleWidth(5);
    m_lcdWorkload->setBarCellHeight(2);
    m_lcdWorkload->setBarCellSpaceHeight(2);
    m_lcdTextWIn = addText("lcdTextWIn", 32, 204);
    m_lcdTextWOut = addText("lcdTextWOut", 61, 204);

    m_imgAlarm = new QLabel(this);
    m_imgAlarm->setObjectName(QStringLiteral("imgAlarm"));
    m_imgAlarm->setGeometry(27, 280, 20, 11);

    m_lcdTextBytesSession = addText("lcdTextBytesSession", 118, 18);
    m_lcdSessionVolume = addMatrix("lcdSessionVolume", {118, 36, 168, 28}, 7);
    m_lcdTextDetailed = addText("lcdTextDetailed", 333, 18);
    m_lcdTextDIn = addText("lcdTextDIn", 313, 36);
    m_lcdSessionVolumeIn = addMatrix("lcdSessionVolumeIn", {334, 35, 84, 14}, 7);
    m_lcdTextDOut = addText("lcdTextDOut", 304, 51);
    m_lcdSessionVolumeOut = addMatrix("lcdSessionVolumeOut", {334, 51, 84, 14}, 7);

    m_lcdTextBytesWeek = addText("lcdTextBytesWeek", 117, 87);
    m_lcdWeekVolume = addMatrix("lcdWeekVolume", {252, 90, 168, 28}, 7);
    m_lcdTextWkIn = addText("lcdTextWkIn", 252, 128);
    m_lcdWeekVolumeIn = addMatrix("lcdWeekVolumeIn", {267, 127, 60, 14}, 5);
    m_lcdTextWkOut = addText("lcdTextWkOut", 335, 128);
    m_lcdWeekVolumeOut = addMatrix("lcdWeekVolumeOut", {357, 127, 60, 14}, 5);

    m_lcdTextBytesMonth = addText("lcdTextBytesMonth", 117, 162);
    m_lcdMonthVolume = addMatrix("lcdMonthVolume", {252, 165, 168, 28}, 7);
    m_lcdTextMoIn = addText("lcdTextMoIn", 252, 203);
    m_lcdMonthVolumeIn = addMatrix("lcdMonthVolumeIn", {267, 202, 60, 14}, 5);
    m_lcdTextMoOut = addText("lcdTextMoOut", 335, 203);
    m_lcdMonthVolumeOut = addMatrix("lcdMonthVolumeOut", {357, 202, 60, 14}, 5);

    m_lcdTextLeftMonth = addText("lcdTextLeftMonth", 117, 234);
    m_lcdLeftVolume = addMatrix("lcdLeftVolume", {118, 256, 300, 37}, 10);

    // Black lines between the session, week, month and allowance blocks.
    const std::array<std::pair<const char*, int>, 3> separators{{{"sep1", 77}, {"sep2", 151}, {"sep3", 226}}};
    for (const auto& [name, top] : separators) {
        auto* line = new QFrame(this);
        line->setObjectName(QString::fromLatin1(name));
        line->setGeometry(117, top, 299, 1);
        line->setAutoFillBackground(true);
        QPalette black = line->palette();
        black.setColor(QPalette::Window, Qt::black);
        line->setPalette(black);
    }

    m_switched = {m_lcdTextWorkload,     m_lcdWorkload,         m_lcdTextWIn,       m_lcdTextWOut,
                  m_lcdTextBytesSession, m_lcdTextDIn,          m_lcdTextDOut,      m_lcdTextDetailed,
                  m_lcdSessionVolumeIn,  m_lcdSessionVolumeOut, m_lcdTextBytesWeek, m_lcdWeekVolume,
                  m_lcdWeekVolumeIn,     m_lcdWeekVolumeOut,    m_lcdTextWkIn,      m_lcdTextWkOut,
                  m_lcdTextBytesMonth,   m_lcdMonthVolume,      m_lcdMonthVolumeIn, m_lcdMonthVolumeOut,
                  m_lcdTextMoIn,         m_lcdTextMoOut,        m_lcdTextLeftMonth, m_lcdLeftVolume};
    retranslate();
}

OptionsVolumePage::~OptionsVolumePage() = default;

TKVLCD_Text* OptionsVolumePage::addText(const char* name, int left, int top) {
    auto* text = new TKVLCD_Text(this);
    text->setObjectName(QString::fromLatin1(name));
    pageColours(text);
    text->setFont(captionFont());
    text->move(left, captionTop(top, text->font()));
    text->resize(1, captionHeight(text->font()));
    return text;
}

TKVLCD_7x5DotMatrix* OptionsVolumePage::addMatrix(const char* name, const QRect& geometry, int cells) {
    auto* matrix = new TKVLCD_7x5DotMatrix(this);
    matrix->setObjectName(QString::fromLatin1(name));
    pageColours(matrix);
    matrix->setSegmentCount(cells);
    matrix->setGeometry(geometry);
    return matrix;
}

void OptionsVolumePage::retranslate() {
    const QList<TKVLCD_Text*> captions = findChildren<TKVLCD_Text*>(Qt::FindDirectChildrenOnly);
    for (TKVLCD_Text* caption : captions) {
        const QByteArray id = captionId(caption->objectName()).toLatin1();
        caption->setText(kv::tr(id.constData()));
        // Each caption is as wide as its text, so a longer wording is never cut.
        caption->resize(QFontMetrics(caption->font()).horizontalAdvance(caption->text()) + 2,
                        captionHeight(caption->font()));
    }
    // While offline the session read-out speaks the new language too.
    if (!m_displaysActive)
        m_lcdSessionVolume->setText(kv::tr("T_options.IDS_0"));
}

void OptionsVolumePage::setAlarmImages(const QPixmap& noAlert, const QPixmap& alertsSet) {
    m_alarmImages = {noAlert, alertsSet};
    drawAlarm(false);
}

void OptionsVolumePage::showReadouts(const VolumePageReadouts& readouts) {
    m_lcdSessionVolume->setText(readouts.session.sessionVolume);
    m_lcdSessionVolumeIn->setText(readouts.session.sessionVolumeIn);
    m_lcdSessionVolumeOut->setText(readouts.session.sessionVolumeOut);
    m_lcdWorkload->setLeftPercentage(percentage(readouts.session.workloadLeft));
    m_lcdWorkload->setRightPercentage(percentage(readouts.session.workloadRight));
    m_lcdWeekVolume->setText(readouts.weekVolume);
    m_lcdWeekVolumeIn->setText(readouts.weekVolumeIn);
    m_lcdWeekVolumeOut->setText(readouts.weekVolumeOut);
    m_lcdMonthVolume->setText(readouts.monthVolume);
    m_lcdMonthVolumeIn->setText(readouts.monthVolumeIn);
    m_lcdMonthVolumeOut->setText(readouts.monthVolumeOut);
    drawAlarm(readouts.session.alarm);
    m_lcdLeftVolume->setActive(readouts.leftActive);
    m_lcdTextLeftMonth->setActive(readouts.leftActive);
    m_lcdLeftVolume->setText(readouts.leftVolume);
}

void OptionsVolumePage::SetDisplaysActive(bool on, bool alarm) {
    m_displaysActive = on;
    if (on) {
        m_lcdSessionVolume->setText(FSavedSessionText);
    } else {
        // A second off in a row keeps the offline text itself; the next tick's redraw replaces it.
        FSavedSessionText = m_lcdSessionVolume->text();
        m_lcdSessionVolume->setText(kv::tr("T_options.IDS_0"));
    }
    for (TKVLCD* lcd : m_switched)
        lcd->setActive(on);
    drawAlarm(on && alarm);
}

void OptionsVolumePage::drawAlarm(bool alarm) {
    // Drawn into the picture's own bitmap, so a missing image leaves the white page showing.
    QPixmap picture(m_imgAlarm->size());
    picture.fill(Qt::white);
    const QPixmap& image = m_alarmImages[alarm ? 1 : 0];
    if (!image.isNull()) {
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, image);
    }
    m_imgAlarm->setPixmap(picture);
}

} // namespace kv
