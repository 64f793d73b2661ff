#pragma once

#include "counter_app/core/settings/SettingsControls.h"
#include "counter_app/gui/options/NumberControlPositions.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QStyle;

namespace kv {

class MinutesSpinEdit;
class NumberEdit;
class SettingsHandlers;
class SpacedCheckBox;

// The options window's settings page (tabOptions): the monitored connection, the language,
// the status display, the automatic showing, the online-time alert, the monthly allowance with
// its remainder alert and the start with the session. Every change runs its handler in the
// data module, which stores the value and saves at once; setting a control from code runs the
// same handler, as a user's change would. The settings load fills the page while those
// handlers are quiet, so what it loaded is stored once.
class OptionsSettingsPage final : public QWidget, public SettingsControls {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionsSettingsPage)

public:
    explicit OptionsSettingsPage(QWidget* parent = nullptr);
    ~OptionsSettingsPage() override;

    // The data module's handlers; until they are set, changes only move the controls.
    void setSettingsHandlers(SettingsHandlers* handlers) { m_handlers = handlers; }
    // What the change button runs (the choice of the monitored connection).
    void setChangeInterface(std::function<void()> change) { m_changeInterface = std::move(change); }

    // Captions in the active language, then the number controls moved into the blank runs of
    // that language's captions. autoStartCaption is composed with the product name by the window.
    void retranslate(int language);
    void setAutoStartCaption(const QString& caption);
    void setInterfaceName(const QString& text);
    // Ends the editing of a number edit that still has the focus, storing what was typed.
    void leaveNumberEdit();

    // Places the controls: where the page's design puts them at its own font, moved along and
    // down as far as larger type or another style needs, the captions wrapped within the
    // page's right edge. The page grows taller when they need more room than it has.
    void relayout();
    // The right edge that the page's controls keep: that of the change button and the track bar.
    static constexpr int RightEdge = 422;

    // SettingsControls
    void setMonthLimitChecked(bool checked) override;
    void setMonthLimitEnabled(bool enabled) override;
    void setMonthLimitText(const QString& text) override;
    void setMonthLimitEditEnabled(bool enabled) override;
    void setAlertLimitChecked(bool checked) override;
    void setAlertLimitText(const QString& text) override;
    void setAlertLimitEnabled(bool enabled) override;
    void setAutoStartChecked(bool checked) override;
    void setAutoStartEnabled(bool enabled) override;
    void setLanguageIndex(int index) override;
    void setExtendedStatusChecked(bool checked) override;
    void setTransparencyEnabled(bool enabled) override;
    void setTransparencyChecked(bool checked) override;
    void setTransparencyLevel(int position) override;
    void setAutoViewTime(int minutes) override;
    void setAutoViewChecked(bool checked) override;
    void setAlertOnlineChecked(bool checked) override;
    void setAlertOnlineTime(int minutes) override;
    void setInterfaceChangeEnabled(bool enabled) override;

    // Event handlers of the controls.
    void btnChangeInterfaceClick();
    void cboxLanguageChange();
    void chboxExtendedStatusClick();
    void chboxTransparencyClick();
    void trackbarTransparencyChange();
    void chboxAutoViewClick();
    void editAutoViewTimeChange();
    void chboxAlertOnlineClick();
    void editAlertOnlineTimeChange();
    void chboxMonthLimitClick();
    void chboxAlertLimitClick();
    void chboxAutoStartClick();
    void editMonthLimitExit();
    void editAlertLimitVolumeExit();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    SpacedCheckBox* addCheckBox(const char* name, int left, int top);
    // Puts a check box in its row, at its design top or below the row above, as wide as its
    // caption needs up to `right`; its number control into the place its caption keeps. `rise`:
    // how far something of the row stands above the check box. Returns the bottom of the row.
    int placeRow(SpacedCheckBox* box, int designTop, int previousBottom, int right, QWidget* field = nullptr,
                 int rise = 0);
    NumberEdit* addNumberEdit(const char* name, int left, int top, const QString& text);
    MinutesSpinEdit* addSpinEdit(const char* name, int left, int top, int value);
    void setTabOrder();

    SettingsHandlers* m_handlers = nullptr;
    QStyle* m_checkBoxStyle = nullptr;
    std::function<void()> m_changeInterface;

    QLabel* m_RzLabel2;
    QLabel* m_lblInterface;
    QPushButton* m_btnChangeInterface;
    QLabel* m_RzLabel1;
    QComboBox* m_cboxLanguage;
    QWidget* m_separatorLanguage;
    SpacedCheckBox* m_chboxExtendedStatus;
    SpacedCheckBox* m_chboxTransparency;
    QSlider* m_trackbarTransparency;
    SpacedCheckBox* m_chboxAutoView;
    MinutesSpinEdit* m_editAutoViewTime;
    SpacedCheckBox* m_chboxAlertOnline;
    MinutesSpinEdit* m_editAlertOnlineTime;
    SpacedCheckBox* m_chboxMonthLimit;
    NumberEdit* m_editMonthLimit;
    SpacedCheckBox* m_chboxAlertLimit;
    NumberEdit* m_editAlertLimitVolume;
    SpacedCheckBox* m_chboxAutoStart;
    QString m_interfaceName;
    // The number controls' design places in the active language.
    NumberControlPositions m_numberLefts = NumberControlPositions::design();
    bool m_placing = false;
};

} // namespace kv
