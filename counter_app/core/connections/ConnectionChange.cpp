#include "counter_app/core/connections/ConnectionChange.h"

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/core/connections/ConnectionChangeHost.h"
#include "counter_app/core/connections/ConnectionChooser.h"
#include "counter_app/core/connections/ConnectionList.h"
#include "counter_app/core/monitor/ConnectionNames.h"
#include "counter_app/core/monitor/MonitorEngine.h"
#include "platform/Dialogs.h"

namespace kv {

using platform::DialogButton;

ConnectionChange::ConnectionChange(MonitorEngine& engine, ConnectionList& list, ConnectionChooser& dialog,
                                   InterfaceLabel& label, platform::Dialogs& dialogs, ConnectionChangeHost& host)
    : m_engine(engine)
    , m_list(list)
    , m_dialog(dialog)
    , m_label(label)
    , m_dialogs(dialogs)
    , m_host(host) {
}

void ConnectionChange::ChangeConnection() {
    m_dialog.FillConnectionList();
    // The dialog opens on the connection that is watched now: OK alone changes nothing.
    m_dialog.selectConnection(m_engine.monitorConnectionName());
    if (!m_dialog.showModal())
        return;
    const std::optional<ConnectionChooser::Row> row = m_dialog.selectedRow();
    if (!row)
        return;
    const QString current = m_engine.monitorConnectionName();
    // A LAN connection is stored by its device, a dial-up one by its name: either match
    // means the row is the connection already monitored. Nothing is monitored yet while the
    // name is empty, also when the row's device is empty too (an unreadable phonebook entry).
    if (!current.isEmpty() &&
        (ConnectionNames::sameName(current, row->caption) || ConnectionNames::sameName(current, row->device)))
        return;
    // The first choice has no data to discard.
    const bool discard = !current.isEmpty() && askDiscardData();

    if (row->imageIndex == ConnectionChooser::imageLan) {
        m_engine.SetMonitorConnection(row->device);
        m_engine.settings.FMonitorConnectionType = MonitorSettings::Lan;
    } else if (row->imageIndex == ConnectionChooser::imageDialUp) {
        m_engine.SetMonitorConnection(row->caption);
        m_engine.settings.FMonitorConnectionType = MonitorSettings::DialUp;
    }
    // After the change, so the block it wrote for the previous connection goes as well.
    if (discard)
        m_host.DeleteAllSessions();
    m_list.ShowInterfaceName(m_engine.monitorConnectionName(), m_engine.settings.FMonitorConnectionType, m_label);
    m_host.SaveSettings();
}

void ConnectionChange::ChooseIfUnconfigured() {
    if (m_engine.monitorConnectionName().isEmpty())
        ChangeConnection();
}

bool ConnectionChange::askDiscardData() const {
    platform::DialogRequest request;
    request.kind = platform::DialogKind::Confirmation;
    request.title = kv::tr("T_options.DlgConfirm");
    request.text = kv::tr("T_options.IDS_1");
    request.buttons = {DialogButton::Yes, DialogButton::No};
    // Yes deletes every stored session: Enter keeps them.
    request.defaultButton = DialogButton::No;
    request.captions = {{DialogButton::Yes, kv::tr("T_options.DlgYes")}, {DialogButton::No, kv::tr("T_options.DlgNo")}};
    return m_dialogs.ask(request) == DialogButton::Yes;
}

} // namespace kv
