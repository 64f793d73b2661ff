#pragma once

#include <QtGlobal>

#include <memory>

namespace kv {

namespace platform {
class Platform;
class SessionEndNotifier;
} // namespace platform

class ConnectionChange;
class ConnectionChooser;
class DataModuleHost;
class SendalertChannel;
class T_counter;
class T_dm;
class T_info;
class T_main;
class T_options;

// The counter program: its start rules, its forms and data module in their order, and the
// message loop. main() only runs it.
class BrimletProgram final {
    Q_DISABLE_COPY_MOVE(BrimletProgram)

public:
    // The forms and the data module, created in the program's order: the main form, the
    // options window, the status window, the data module (which reads and writes the three
    // before it) and the change of connection, wired to each other. The connection choice
    // dialog and the About box are made when they are first asked for.
    BrimletProgram(platform::Platform& platform, bool machineSettingsWritable);
    ~BrimletProgram();

    // The options window's preparation and the start of the monitoring, once every form exists.
    void start();

    T_main& main() { return *m_main; }
    T_options& options() { return *m_options; }
    T_counter& counter() { return *m_counter; }
    T_dm& dm() { return *m_dm; }

    // The whole program on this machine: the exit code.
    static int run(int& argc, char** argv);

private:
    platform::Platform& m_platform;
    std::unique_ptr<T_main> m_main;
    std::unique_ptr<T_options> m_options;
    std::unique_ptr<T_counter> m_counter;
    std::unique_ptr<SendalertChannel> m_alerts;
    std::unique_ptr<T_dm> m_dm;
    std::unique_ptr<DataModuleHost> m_host;
    std::unique_ptr<ConnectionChooser> m_selectConnection;
    std::unique_ptr<ConnectionChange> m_connectionChange;
    std::unique_ptr<T_info> m_info;
};

} // namespace kv
