#pragma once

#include "counter_app/core/connections/ConnectionChangeHost.h"
#include "counter_app/core/outputs/InterfaceLabel.h"
#include "counter_app/gui/program/MainFormHost.h"

namespace kv {

class ConnectionChange;
class T_dm;
class T_options;

// The data module and the options window as the main form and the change of connection
// see them: the program's wiring between the forms, nothing of its own.
class DataModuleHost final : public MainFormHost, public ConnectionChangeHost, public InterfaceLabel {
    Q_DISABLE_COPY_MOVE(DataModuleHost)

public:
    DataModuleHost(T_dm& dm, T_options& options);
    ~DataModuleHost() override;

    // The change of connection exists only after the choice dialog, which follows the data module.
    void setConnectionChange(ConnectionChange& change) { m_change = &change; }

    // MainFormHost
    bool IsConnected() const override;
    void WriteSessionBlock() override;
    void NewSessionBlock() override;
    void SaveSettings() override;
    void ShowStatusPopup() override;
    QString monitorConnectionName() const override;
    bool extendedStatuswindow() const override;
    bool statuswindowVisible() const override;
    void ChangeConnection() override;
    void startMainTimer() override;
    void showOptionsPage(OptionsPage page) override;

    // ConnectionChangeHost
    void DeleteAllSessions() override;

    // InterfaceLabel
    void setInterfaceText(const QString& text) override;

private:
    T_dm& m_dm;
    T_options& m_options;
    ConnectionChange* m_change = nullptr;
};

} // namespace kv
