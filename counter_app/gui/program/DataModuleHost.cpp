/*
 * Passes each request of the main form, the change of connection and the interface label on to the
 * data module, the options window or the change of connection, keeping no state but those
 * references.
 */
#include "counter_app/gui/program/DataModuleHost.h"

#include "counter_app/core/T_dm.h"
#include "counter_app/core/connections/ConnectionChange.h"
#include "counter_app/gui/options/T_options.h"

namespace kv {

DataModuleHost::DataModuleHost(T_dm& dm, T_options& options)
    : m_dm(dm)
    , m_options(options) {
}

DataModuleHost::~DataModuleHost() = default;

bool DataModuleHost::IsConnected() const {
    return m_dm.IsConnected();
}

void DataModuleHost::WriteSessionBlock() {
    m_dm.WriteSessionBlock();
}

void DataModuleHost::NewSessionBlock() {
    m_dm.NewSessionBlock();
}

void DataModuleHost::SaveSettings() {
    m_dm.SaveSettings();
}

void DataModuleHost::ShowStatusPopup() {
    m_dm.ShowStatusPopup();
}

QString DataModuleHost::monitorConnectionName() const {
    return m_dm.engine().monitorConnectionName();
}

// Read from the data module's settings on each call, so a changed setting shows at the next call.
bool DataModuleHost::extendedStatuswindow() const {
    return m_dm.settings().FExtendedStatuswindow;
}

bool DataModuleHost::statuswindowVisible() const {
    return m_dm.settings().FStatuswindowVisible;
}

// Until setConnectionChange has run, a request is dropped, not kept for later.
void DataModuleHost::ChangeConnection() {
    if (m_change)
        m_change->ChangeConnection();
}

// The timer is switched on first, then its first tick runs directly instead of after a full
// interval.
void DataModuleHost::startMainTimer() {
    m_dm.timerMain().start();
    m_dm.timerMainTimer();
}

void DataModuleHost::showOptionsPage(OptionsPage page) {
    m_options.showPage(page);
}

void DataModuleHost::DeleteAllSessions() {
    // The options window's own deletion: it empties the report grid at once and shows a
    // failure with its message.
    m_options.DeleteAllSessions();
}

void DataModuleHost::setInterfaceText(const QString& text) {
    m_options.setInterfaceName(text);
}

} // namespace kv
