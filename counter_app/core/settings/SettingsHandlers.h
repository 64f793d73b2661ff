#pragma once

#include <QChar>
#include <QString>

namespace kv {

class LanguageDispatcher;
class SettingsControls;
class StatusWindowView;
class T_dm;

// What the settings page does when the user (or the settings load, which sets the
// controls the same way) changes a control: copy the value into the data module's
// setting, set back the alerts that depend on it, act on the status window or the
// automatic showing, and save. The page's widgets call these; the page itself is reached
// through SettingsControls.
class SettingsHandlers final {
    Q_DISABLE_COPY_MOVE(SettingsHandlers)

public:
    SettingsHandlers(T_dm& dm, SettingsControls& controls, StatusWindowView& status, LanguageDispatcher& language);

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
    T_dm& m_dm;
    SettingsControls& m_controls;
    StatusWindowView& m_status;
    LanguageDispatcher& m_language;
};

} // namespace kv
