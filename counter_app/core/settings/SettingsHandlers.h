#pragma once

#include <QChar>
#include <QString>

#include <functional>

class QTimer;

namespace kv {

class LanguageDispatcher;
class MonitorEngine;
class SettingsControls;
class StatusWindowView;

// What the settings page does when the user changes a control: copy the value into the
// monitoring's settings, set back the alerts that depend on it, act on the status window or
// the automatic showing, and save. The page's widgets call these; the page itself is reached
// through SettingsControls.
class SettingsHandlers final {
    Q_DISABLE_COPY_MOVE(SettingsHandlers)

public:
    // save writes every setting (the data module's SaveSettings).
    SettingsHandlers(MonitorEngine& engine, QTimer& autoView, SettingsControls& controls, StatusWindowView& status,
                     LanguageDispatcher& language, std::function<void()> save);

    // While one lives, the controls' change handlers do nothing: the settings load puts the
    // values it has already stored into the controls, and their echo must not store them
    // again, nor save, nor set back an alert.
    class QuietScope final {
        Q_DISABLE_COPY_MOVE(QuietScope)

    public:
        explicit QuietScope(SettingsHandlers& handlers)
            : m_handlers(handlers)
            , m_wasQuiet(handlers.m_quiet) {
            handlers.m_quiet = true;
        }
        ~QuietScope() { m_handlers.m_quiet = m_wasQuiet; }

    private:
        SettingsHandlers& m_handlers;
        const bool m_wasQuiet;
    };

    // The automatic showing of the status by the settings: its period, and running or not.
    void applyAutoView();

    // Switches the language at once; it is stored with the next save, at the latest when
    // the program ends.
    void cboxLanguageChange(int index);
    // Shows or hides the status window only while the options window is showing.
    void chboxExtendedStatusClick(bool checked, bool optionsWindowVisible);
    void chboxTransparencyClick(bool checked);
    void trackbarTransparencyChange(int position);
    void chboxAutoViewClick(bool checked);
    void editAutoViewTimeChange(int minutes);
    void chboxAlertOnlineClick(bool checked);
    void editAlertOnlineTimeChange(int minutes);
    void chboxMonthLimitClick(bool checked);
    void chboxAlertLimitClick(bool checked);
    void chboxAutoStartClick(bool checked);
    // The allowance edit loses the focus. Gives the text the edit shows afterwards: the
    // stored number, or the text as typed when it means the number already stored. An
    // allowance below the remainder threshold lowers the threshold with it.
    QString editMonthLimitExit(const QString& text);
    // The remainder edit loses the focus: never more than the allowance. Gives the text
    // the edit shows afterwards.
    QString editAlertLimitVolumeExit(const QString& text);

    // The key filter of both number edits: digits and backspace pass; Enter and every
    // other character are swallowed.
    static bool acceptNumberKey(QChar key);

private:
    MonitorEngine& m_engine;
    QTimer& m_autoView;
    SettingsControls& m_controls;
    StatusWindowView& m_status;
    LanguageDispatcher& m_language;
    const std::function<void()> m_save;
    bool m_quiet = false;
};

} // namespace kv
