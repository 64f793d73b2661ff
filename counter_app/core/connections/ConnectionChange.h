#pragma once

#include <QtGlobal>

namespace kv {

namespace platform {
class Dialogs;
} // namespace platform

class ConnectionChangeHost;
class ConnectionChooser;
class ConnectionList;
class InterfaceLabel;
class MonitorEngine;

// The options window's change of the monitored connection: lets the user pick a row of
// the choice dialog, asks whether the data counted so far should go, and hands the choice
// to the monitoring, which takes it up on its next tick.
class ConnectionChange final {
    Q_DISABLE_COPY_MOVE(ConnectionChange)

public:
    ConnectionChange(MonitorEngine& engine, ConnectionList& list, ConnectionChooser& dialog, InterfaceLabel& label,
                     platform::Dialogs& dialogs, ConnectionChangeHost& host);

    // Runs the dialog and applies the choice. The connection changes whatever the answer
    // to the question; Yes also deletes every stored block, the one just written for the
    // previous connection included.
    void ChangeConnection();
    // At start: a program that monitors nothing yet lets the user choose first.
    void ChooseIfUnconfigured();

private:
    bool askDiscardData() const;

    MonitorEngine& m_engine;
    ConnectionList& m_list;
    ConnectionChooser& m_dialog;
    InterfaceLabel& m_label;
    platform::Dialogs& m_dialogs;
    ConnectionChangeHost& m_host;
};

} // namespace kv
