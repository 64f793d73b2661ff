#include "counter_app/core/settings/SettingsHandlers.h"

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/core/settings/SettingsControls.h"
#include "counter_app/core/StatusWindowView.h"
#include "counter_app/core/T_dm.h"

namespace kv {

namespace {
constexpr int minuteMs = 60000;

// A number edit's text as a whole number, or the fallback when it is empty or none
// (only a pasted text can be, the key filter lets digits through only).
qint64 numberOr(const QString& text, qint64 fallback) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}
} // namespace

SettingsHandlers::SettingsHandlers(T_dm& dm, SettingsControls& controls, StatusWindowView& status,
                                   LanguageDispatcher& language)
    : m_dm(dm)
    , m_controls(controls)
    , m_status(status)
    , m_language(language) {
}

void SettingsHandlers::cboxLanguageChange(int index) {
    int language = index + 1;
    if (language < 1 || language > T_dm::LanguageCount)
        language = 1;
    m_dm.settings().FLanguage = quint8(language);
    m_language.setActiveLanguage(language);
}

void SettingsHandlers::chboxExtendedStatusClick(bool checked, bool optionsWindowVisible) {
    m_dm.settings().FExtendedStatuswindow = checked;
    m_dm.SaveSettings();
    if (!optionsWindowVisible)
        return;
    if (checked)
        m_status.showWindow();
    else
        m_status.hideWindow();
}

void SettingsHandlers::chboxTransparencyClick(bool checked) {
    MonitorSettings& settings = m_dm.settings();
    m_status.setTranslucency(checked, settings.FTransparencyLevel);
    settings.FTransparency = checked;
    m_dm.SaveSettings();
}

void SettingsHandlers::trackbarTransparencyChange(int position) {
    // The track bar keeps its range; a stray value must not wrap round the byte.
    position = qBound(SettingsRanges::OpacityMin, position, SettingsRanges::OpacityMax);
    MonitorSettings& settings = m_dm.settings();
    m_status.setTranslucency(settings.FTransparency, position);
    settings.FTransparencyLevel = quint8(position);
    m_dm.SaveSettings();
}

void SettingsHandlers::chboxAutoViewClick(bool checked) {
    MonitorSettings& settings = m_dm.settings();
    settings.FAutoviewStatuswindow = checked;
    m_dm.SaveSettings();
    QTimer& timer = m_dm.timerAutoView();
    timer.setInterval(settings.FAutoviewStatuswindowTime * minuteMs);
    if (settings.FAutoviewStatuswindow)
        timer.start();
    else
        timer.stop();
}

void SettingsHandlers::editAutoViewTimeChange(int minutes) {
    m_dm.settings().FAutoviewStatuswindowTime = minutes;
    m_dm.SaveSettings();
    // A running timer starts its period afresh; a stopped one stays stopped.
    m_dm.timerAutoView().setInterval(minutes * minuteMs);
}

void SettingsHandlers::chboxAlertOnlineClick(bool checked) {
    m_dm.settings().FAlertOnline = checked;
    m_dm.engine().FOnlineAlertSent = false;
    m_dm.SaveSettings();
}

void SettingsHandlers::editAlertOnlineTimeChange(int minutes) {
    m_dm.settings().FAlertOnlinetime = minutes;
    m_dm.engine().FOnlineAlertSent = false;
    m_dm.SaveSettings();
}

void SettingsHandlers::chboxMonthLimitClick(bool checked) {
    m_dm.settings().FDownloadMonth = checked;
    m_dm.SaveSettings();
    // The volume alerts keep their flags: the allowance they test against is unchanged.
    m_controls.setAlertLimitEnabled(checked);
}

void SettingsHandlers::chboxAlertLimitClick(bool checked) {
    m_dm.settings().FAlertLimit = checked;
    m_dm.engine().FLimitAlertSent = false;
    m_dm.engine().FExceededAlertSent = false;
    m_dm.SaveSettings();
}

void SettingsHandlers::chboxAutoStartClick(bool checked) {
    m_dm.settings().FAutostart = checked;
    // The save writes or deletes the autostart entry.
    m_dm.SaveSettings();
}

QString SettingsHandlers::editMonthLimitExit(const QString& text) {
    MonitorSettings& settings = m_dm.settings();
    qint64 volume = numberOr(text, 1);
    if (volume < 1)
        volume = 1;
    if (volume == settings.FDownloadMonthVolume)
        return text;

    settings.FDownloadMonthVolume = volume;
    m_dm.engine().FLimitAlertSent = false;
    m_dm.engine().FExceededAlertSent = false;
    m_dm.SaveSettings();
    const QString stored = QString::number(volume);
    m_controls.setMonthLimitText(stored);

    if (settings.FAlertLimitVolume > volume) {
        m_controls.setAlertLimitText(stored);
        editAlertLimitVolumeExit(stored);
    }
    return stored;
}

QString SettingsHandlers::editAlertLimitVolumeExit(const QString& text) {
    MonitorSettings& settings = m_dm.settings();
    qint64 volume = numberOr(text, 0);
    if (volume < 1)
        volume = 1;
    // Never more than the allowance, so 0 while no allowance was ever set.
    if (settings.FDownloadMonthVolume < volume)
        volume = settings.FDownloadMonthVolume;
    const QString shown = QString::number(volume);
    m_controls.setAlertLimitText(shown);

    if (volume != settings.FAlertLimitVolume) {
        settings.FAlertLimitVolume = volume;
        m_dm.engine().FLimitAlertSent = false;
        m_dm.engine().FExceededAlertSent = false;
        m_dm.SaveSettings();
    }
    return shown;
}

bool SettingsHandlers::acceptNumberKey(QChar key) {
    return key == QChar(u'\b') || (key >= QChar(u'0') && key <= QChar(u'9'));
}

} // namespace kv
