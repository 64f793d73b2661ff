#pragma once

#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace kv::platform {
class Platform;
}

namespace kv::updater {

class MachineStateWriter;
class T_dm;
class T_main;
class T_start;
class TrayWizardHost;

// The updater's start: the choice between the tray program and the wizard, its forms and
// data module in their order, and the message loop. main() only runs it.
class UpdaterProgram final {
    Q_DISABLE_COPY_MOVE(UpdaterProgram)

public:
    // The exit code when the self-registration met a registry error (EX_IOERR of sysexits),
    // apart from the 0 and 1 of /uninstallable.
    static constexpr int RegistryFailedExitCode = 74;

    // parameters: the command line without the program itself.
    UpdaterProgram(platform::Platform& platform, QStringList parameters);
    ~UpdaterProgram();

    bool isTray() const { return m_tray; }

    // Everything before the message loop. Empty when the loop is to run; otherwise the exit
    // code the process ends with at once.
    std::optional<int> start();

    T_main* main() const { return m_main.get(); }
    T_start* tray() const { return m_start.get(); }
    T_dm* dm() const { return m_dm.get(); }
    // Where the tray form opens the wizard.
    TrayWizardHost* wizards() const { return m_wizards.get(); }

    // The whole program on this machine: the exit code.
    static int run(int& argc, char** argv);

private:
    std::optional<int> startTray();
    std::optional<int> startWizard();
    // The machine writes of this process: its own when it may write the machine hive, else
    // through the privileged helper.
    void createWriter();
    void createDataModule();
    // The tray form's loading of the configuration into the data module's addresses, and the
    // data module's folders.
    void completeDataModule();
    void showError(const QString& message);

    platform::Platform& m_platform;
    QStringList m_parameters;
    bool m_tray;
    std::unique_ptr<MachineStateWriter> m_writer;
    std::unique_ptr<TrayWizardHost> m_wizards;
    std::unique_ptr<T_main> m_main;
    std::unique_ptr<T_start> m_start;
    std::unique_ptr<T_dm> m_dm;
};

} // namespace kv::updater
