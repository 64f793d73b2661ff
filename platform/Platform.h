#pragma once

#include <QtGlobal>

#include <memory>

namespace kv::platform {

class AutostartEntries;
class Clock;
class Dialogs;
class KnownFolders;
class NamedMutexes;
class RegistryStore;
class SystemInfo;

// The operating-system services the programs use, one interface each. The program's
// main() builds the Linux backends (createLinux); tests build a Platform from fakes
// (kv::fake::FakePlatform). A service that was never set is a programming error.
class Platform final {
    Q_DISABLE_COPY_MOVE(Platform)

public:
    Platform();
    ~Platform();

    static std::unique_ptr<Platform> createLinux();

    RegistryStore& registry() const;
    AutostartEntries& autostart() const;
    KnownFolders& folders() const;
    SystemInfo& system() const;
    NamedMutexes& mutexes() const;
    Clock& clock() const;
    Dialogs& dialogs() const;

    void setRegistry(std::unique_ptr<RegistryStore> service);
    void setAutostart(std::unique_ptr<AutostartEntries> service);
    void setFolders(std::unique_ptr<KnownFolders> service);
    void setSystem(std::unique_ptr<SystemInfo> service);
    void setMutexes(std::unique_ptr<NamedMutexes> service);
    void setClock(std::unique_ptr<Clock> service);
    void setDialogs(std::unique_ptr<Dialogs> service);

private:
    std::unique_ptr<RegistryStore> m_registry;
    std::unique_ptr<AutostartEntries> m_autostart;
    std::unique_ptr<KnownFolders> m_folders;
    std::unique_ptr<SystemInfo> m_system;
    std::unique_ptr<NamedMutexes> m_mutexes;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Dialogs> m_dialogs;
};

} // namespace kv::platform
