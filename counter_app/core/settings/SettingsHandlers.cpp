/*
 * Turns each change on the settings page into a change of the engine's settings. Every control
 * handler returns at once while a QuietScope lives; otherwise it writes its field, rearms the
 * alerts tied to that field, and then saves. The two exit handlers for the number edits skip the
 * quiet check: they normalise the typed text, store it only when it differs, and return the text
 * the edit should show. A lowered allowance drags the remainder threshold down through
 * editAlertLimitVolumeExit, which can save a second time.
 */
#include "counter_app/core/settings/SettingsHandlers.h"

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/core/monitor/MonitorEngine.h"
#include "counter_app/core/outputs/StatusWindowView.h"
#include "counter_app/core/settings/SettingsControls.h"
#include "counter_app/core/text/CounterLanguage.h"

#include <QTimer>

namespace kv {

namespace {
// Converts minutes to QTimer milliseconds. The settings' upper bound of 999 minutes gives
// 59,940,000 ms, well within int.
constexpr int minuteMs = 60000;

// A number edit's text as a whole number, or the fallback when it is empty or none
// (only a pasted text can be, the key filter lets digits through only).
qint64 numberOr(const QString& text, qint64 fallback) {
    // toInt fails on empty text, on non-digits and on numbers beyond int, and each of those gives
    // the fallback.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}
} // namespace

SettingsHandlers::SettingsHandlers(MonitorEngine& engine, QTimer& autoView, SettingsControls& controls,
                                   StatusWindowView& status, LanguageDispatcher& language, std::function<void()> save)
    : m_engine(engine)
    , m_autoView(autoView)
    , m_controls(controls)
    , m_status(status)
    , m_language(language)
    , m_save(std::move(save)) {
}

void SettingsHandlers::applyAutoView() {
    const MonitorSettings& settings = m_engine.settings;
    // The interval is set even when the timer is stopped, so a later start runs with the stored
    // period. Calling start() on a running timer restarts its period.
    m_autoView.setInterval(settings.FAutoviewStatuswindowTime * minuteMs);
    if (settings.FAutoviewStatuswindow)
        m_autoView.start();
    else
        m_autoView.stop();
}

void SettingsHandlers::cboxLanguageChange(int index) {
    if (m_quiet)
        return;
    // The language number is the list index plus one. Anything outside
    // German..CounterLanguageCount becomes German, which matches the fallback of the settings
    // table's language range on load.
    int language = index + 1;
    if (language < int(CounterLanguage::German) || language > CounterLanguageCount)
        language = int(CounterLanguage::German);
    m_engine.settings.FLanguage = quint8(language);
    m_language.setActiveLanguage(language);
}

void SettingsHandlers::chboxExtendedStatusClick(bool checked, bool optionsWindowVisible) {
    if (m_quiet)
        return;
    m_engine.settings.FExtendedStatuswindow = checked;
    // The choice is saved even when the status window is not touched; only showing or hiding the
    // window waits for the options window.
    m_save();
    if (!optionsWindowVisible)
        return;
    if (checked)
        m_status.showWindow();
    else
        m_status.hideWindow();
}

void SettingsHandlers::chboxTransparencyClick(bool checked) {
    if (m_quiet)
        return;
    MonitorSettings& settings = m_engine.settings;
    m_status.setTranslucency(checked, settings.FTransparencyLevel);
    settings.FTransparency = checked;
    m_save();
}

void SettingsHandlers::trackbarTransparencyChange(int position) {
    if (m_quiet)
        return;
    // The track bar keeps its range; a stray value must not wrap round the byte.
    position = qBound(SettingsRanges::OpacityMin, position, SettingsRanges::OpacityMax);
    MonitorSettings& settings = m_engine.settings;
    m_status.setTranslucency(settings.FTransparency, position);
    settings.FTransparencyLevel = quint8(position);
    m_save();
}

void SettingsHandlers::chboxAutoViewClick(bool checked) {
    if (m_quiet)
        return;
    m_engine.settings.FAutoviewStatuswindow = checked;
    m_save();
    applyAutoView();
}

void SettingsHandlers::editAutoViewTimeChange(int minutes) {
    if (m_quiet)
        return;
    // The minutes are stored as given, because the control clamps to its range before calling.
    m_engine.settings.FAutoviewStatuswindowTime = minutes;
    m_save();
    // A running timer starts its period afresh; a stopped one stays stopped.
    m_autoView.setInterval(minutes * minuteMs);
}

void SettingsHandlers::chboxAlertOnlineClick(bool checked) {
    if (m_quiet)
        return;
    m_engine.settings.FAlertOnline = checked;
    // The online-time alerts are set back before the save, as with the other settings they depend
    // on.
    m_engine.rearmAlerts(MonitorEngine::AlertGroup::OnlineTime);
    m_save();
}

void SettingsHandlers::editAlertOnlineTimeChange(int minutes) {
    if (m_quiet)
        return;
    m_engine.settings.FAlertOnlinetime = minutes;
    m_engine.rearmAlerts(MonitorEngine::AlertGroup::OnlineTime);
    m_save();
}

void SettingsHandlers::chboxMonthLimitClick(bool checked) {
    if (m_quiet)
        return;
    m_engine.settings.FDownloadMonth = checked;
    m_save();
    // The volume alerts keep their flags: the allowance they test against is unchanged.
    m_controls.setAlertLimitEnabled(checked);
}

void SettingsHandlers::chboxAlertLimitClick(bool checked) {
    if (m_quiet)
        return;
    m_engine.settings.FAlertLimit = checked;
    m_engine.rearmAlerts(MonitorEngine::AlertGroup::Volume);
    m_save();
}

void SettingsHandlers::chboxAutoStartClick(bool checked) {
    if (m_quiet)
        return;
    m_engine.settings.FAutostart = checked;
    // The save writes or deletes the autostart entry.
    m_save();
}

QString SettingsHandlers::editMonthLimitExit(const QString& text) {
    MonitorSettings& settings = m_engine.settings;
    // Empty or unreadable text counts as 1, and so does 0, so the allowance is at least one. Text
    // that equals the stored number, such as "007" for 7, is returned unchanged with no rearm and
    // no save.
    qint64 volume = numberOr(text, 1);
    if (volume < 1)
        volume = 1;
    if (volume == settings.FDownloadMonthVolume)
        return text;

    settings.FDownloadMonthVolume = volume;
    m_engine.rearmAlerts(MonitorEngine::AlertGroup::Volume);
    m_save();
    const QString stored = QString::number(volume);
    m_controls.setMonthLimitText(stored);

    // Example: the allowance is lowered to 300 while the threshold is 400. The threshold edit is
    // set to "300", and its exit handler stores 300, rearms the alerts and saves again.
    if (settings.FAlertLimitVolume > volume) {
        m_controls.setAlertLimitText(stored);
        editAlertLimitVolumeExit(stored);
    }
    return stored;
}

QString SettingsHandlers::editAlertLimitVolumeExit(const QString& text) {
    MonitorSettings& settings = m_engine.settings;
    // The fallback 0 is raised to 1 like any value below one, so empty text means 1 before the
    // allowance cap applies.
    qint64 volume = numberOr(text, 0);
    if (volume < 1)
        volume = 1;
    // Never more than the allowance, so 0 while no allowance was ever set.
    if (settings.FDownloadMonthVolume < volume)
        volume = settings.FDownloadMonthVolume;
    const QString shown = QString::number(volume);
    // The edit is rewritten every time, so with an allowance of 500 a typed "0" shows "1" and a
    // typed "9999" shows "500".
    m_controls.setAlertLimitText(shown);

    if (volume != settings.FAlertLimitVolume) {
        settings.FAlertLimitVolume = volume;
        m_engine.rearmAlerts(MonitorEngine::AlertGroup::Volume);
        m_save();
    }
    return shown;
}

bool SettingsHandlers::acceptNumberKey(QChar key) {
    return key == QChar(u'\b') || (key >= QChar(u'0') && key <= QChar(u'9'));
}

} // namespace kv
