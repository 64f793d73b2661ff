#pragma once

#include "counter_app/core/outputs/StatusWindowView.h"
#include "counter_app/gui/options/OptionsPage.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <optional>

class QMouseEvent;

namespace kv {

class ImageButton;
class LanguageDispatcher;
class PictureBox;
class TKVLCD_7x5DotMatrix;
class TKVLCD_DoubleBarGauge;
class TKVLCD_Text;

// The status window: a small borderless window that stays above the others, with LCD-look
// read-outs of the running session, a load gauge, a summary line that scrolls when it is
// longer than its 25 cells, the alarm picture and five image buttons. The data module writes
// the read-outs; the window itself keeps the offline switch, the scrolling, dragging, the
// temporary showing and its place on top.
class T_counter final : public QWidget, public StatusWindowView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_counter)

public:
    explicit T_counter(LanguageDispatcher& languages, QWidget* parent = nullptr);
    ~T_counter() override;

    // StatusWindowView.
    void showReadouts(const StatusReadouts& readouts) override;
    void SetSummaryText(const QString& text) override;
    void SetDisplaysActive(bool on, bool alarm) override;
    void ShowTemporarily() override;
    void showWindow() override;
    void hideWindow() override;
    bool isShowing() const override;
    bool hasBeenShown() const override { return m_hasBeenShown; }
    QPoint position() const override;
    void setPosition(const QPoint& topLeft) override;
    int width() const override { return QWidget::width(); }
    int workAreaWidth() const override;
    void setTranslucency(bool alphaBlend, int alpha) override;

    void BringToTopMost();

    // Event handlers; the timers' handlers are public so that a test can drive them.
    void AppDeactivate();
    void btnOptionsClick();
    void btnStatisticsClick();
    void btnChangeClick();
    void btnMinimizeClick();
    void btnCloseClick();
    void timerHideTimer();
    void timerScrolltextTimer();
    void siLangChangeLanguage();

    QTimer& timerHide() { return m_timerHide; }
    QTimer& timerScrolltext() { return m_timerScrolltext; }

Q_SIGNALS:
    // The options window is to turn to a page and show itself.
    void optionsPageRequested(kv::OptionsPage page);
    // The data module is to step to the next kind of summary.
    void nextSummaryRequested();
    // The program is to ask whether it should end.
    void quitRequested();
    // The window is about to be seen: the read-outs, which nobody writes while it is hidden,
    // are due now.
    void shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate();
    void imgBackgroundMouseDown(QMouseEvent* event);
    void showAlarm(bool armed);
    void showText(TKVLCD_7x5DotMatrix* lcd, const QString& text);

    LanguageDispatcher& m_languages;

    PictureBox* m_imgBackground;
    PictureBox* m_imgAlarm;
    TKVLCD_DoubleBarGauge* m_lcdWorkload;
    TKVLCD_Text* m_lcdTextBytesSession;
    TKVLCD_7x5DotMatrix* m_lcdSessionVolume;
    TKVLCD_Text* m_lcdTextDetailed;
    TKVLCD_Text* m_lcdTextDIn;
    TKVLCD_7x5DotMatrix* m_lcdSessionVolumeIn;
    TKVLCD_Text* m_lcdTextDOut;
    TKVLCD_7x5DotMatrix* m_lcdSessionVolumeOut;
    TKVLCD_Text* m_lcdTextSummary;
    TKVLCD_7x5DotMatrix* m_lcdSummaries;
    ImageButton* m_btnStatistics;
    ImageButton* m_btnOptions;
    ImageButton* m_btnChange;
    ImageButton* m_btnMinimize;
    ImageButton* m_btnClose;
    QTimer m_timerHide;
    QTimer m_timerScrolltext;
    QImage m_alarmPictures[2];

    QString FSavedSessionText;
    QString FSummaryText;
    // The summary is longer than its cells and rotates, as far as the window is seen.
    bool m_summaryScrolls = false;
    bool m_alarmShown = false;
    bool m_displaysActive = true;
    bool m_hasBeenShown = false;
    // Where the mouse took hold of the window, while the window manager cannot move it.
    std::optional<QPoint> m_manualDragOffset;
};

} // namespace kv
