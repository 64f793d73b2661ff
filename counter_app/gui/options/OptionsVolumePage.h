#pragma once

#include "counter_app/core/outputs/Readouts.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class QLabel;

namespace kv {

class TKVLCD;
class TKVLCD_7x5DotMatrix;
class TKVLCD_DoubleBarGauge;
class TKVLCD_Text;

// The options window's volume page (tabBrimlet): the load gauge and the session, week, month
// and allowance read-outs in LCD look. The data module writes the read-outs on every tick while
// a connection is held and switches them off while there is none.
class OptionsVolumePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionsVolumePage)

public:
    explicit OptionsVolumePage(QWidget* parent = nullptr);
    ~OptionsVolumePage() override;

    // The data module's two alarm pictures (20 x 11): none armed, alerts armed.
    void setAlarmImages(const QPixmap& noAlert, const QPixmap& alertsSet);

    void showReadouts(const VolumePageReadouts& readouts);
    // Off keeps the session read-out's text and shows offline there, still lit; on brings the
    // kept text back. Every other read-out goes dark while off.
    void SetDisplaysActive(bool on, bool alarm);
    // The captions of the read-outs in the active language.
    void retranslate();

private:
    TKVLCD_Text* addText(const char* name, int left, int top);
    TKVLCD_7x5DotMatrix* addMatrix(const char* name, const QRect& geometry, int cells);
    void drawAlarm(bool alarm);

    TKVLCD_Text* m_lcdTextWorkload;
    TKVLCD_DoubleBarGauge* m_lcdWorkload;
    TKVLCD_Text* m_lcdTextWIn;
    TKVLCD_Text* m_lcdTextWOut;
    QLabel* m_imgAlarm;
    TKVLCD_Text* m_lcdTextBytesSession;
    TKVLCD_7x5DotMatrix* m_lcdSessionVolume;
    TKVLCD_Text* m_lcdTextDetailed;
    TKVLCD_Text* m_lcdTextDIn;
    TKVLCD_7x5DotMatrix* m_lcdSessionVolumeIn;
    TKVLCD_Text* m_lcdTextDOut;
    TKVLCD_7x5DotMatrix* m_lcdSessionVolumeOut;
    TKVLCD_Text* m_lcdTextBytesWeek;
    TKVLCD_7x5DotMatrix* m_lcdWeekVolume;
    TKVLCD_Text* m_lcdTextWkIn;
    TKVLCD_7x5DotMatrix* m_lcdWeekVolumeIn;
    TKVLCD_Text* m_lcdTextWkOut;
    TKVLCD_7x5DotMatrix* m_lcdWeekVolumeOut;
    TKVLCD_Text* m_lcdTextBytesMonth;
    TKVLCD_7x5DotMatrix* m_lcdMonthVolume;
    TKVLCD_Text* m_lcdTextMoIn;
    TKVLCD_7x5DotMatrix* m_lcdMonthVolumeIn;
    TKVLCD_Text* m_lcdTextMoOut;
    TKVLCD_7x5DotMatrix* m_lcdMonthVolumeOut;
    TKVLCD_Text* m_lcdTextLeftMonth;
    TKVLCD_7x5DotMatrix* m_lcdLeftVolume;

    // Every LCD control of the page but the session read-out, which stays lit while offline.
    std::array<TKVLCD*, 24> m_switched{};
    std::array<QPixmap, 2> m_alarmImages;
    QString FSavedSessionText;
    bool m_displaysActive = true;
};

} // namespace kv
