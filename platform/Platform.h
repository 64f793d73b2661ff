#pragma once

#include <QtGlobal>

#include <memory>

namespace kv::platform {

class AdapterInventory;
class AddressTable;
class AutostartEntries;
class Clock;
class Dialogs;
class InterfaceTable;
class KnownFolders;
class NamedMutexes;
class Phonebook;
class ProgramStarter;
class RemoteAccess;
class RegistryStore;
class SharedAccess;
class SystemInfo;
class WindowMessaging;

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
    WindowMessaging& windowMessaging() const;
    ProgramStarter& programs() const;
    InterfaceTable& interfaces() const;
    AddressTable& addresses() const;
    RemoteAccess& remoteAccess() const;
    SharedAccess& sharedAccess() const;
    AdapterInventory& adapterInventory() const;
    Phonebook& phonebook() const;

    void setRegistry(std::unique_ptr<RegistryStore> service);
    void setAutostart(std::unique_ptr<AutostartEntries> service);
    void setFolders(std::unique_ptr<KnownFolders> service);
    void setSystem(std::unique_ptr<SystemInfo> service);
    void setMutexes(std::unique_ptr<NamedMutexes> service);
    void setClock(std::unique_ptr<Clock> service);
    void setDialogs(std::unique_ptr<Dialogs> service);
    void setWindowMessaging(std::unique_ptr<WindowMessaging> service);
    void setPrograms(std::unique_ptr<ProgramStarter> service);
    void setInterfaces(std::unique_ptr<InterfaceTable> service);
    void setAddresses(std::unique_ptr<AddressTable> service);
    void setRemoteAccess(std::unique_ptr<RemoteAccess> service);
    void setSharedAccess(std::unique_ptr<SharedAccess> service);
    void setAdapterInventory(std::unique_ptr<AdapterInventory> service);
    void setPhonebook(std::unique_ptr<Phonebook> service);

private:
    std::unique_ptr<RegistryStore> m_registry;
    std::unique_ptr<AutostartEntries> m_autostart;
    std::unique_ptr<KnownFolders> m_folders;
    std::unique_ptr<SystemInfo> m_system;
    std::unique_ptr<NamedMutexes> m_mutexes;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<WindowMessaging> m_windowMessaging;
    std::unique_ptr<ProgramStarter> m_programs;
    std::unique_ptr<InterfaceTable> m_interfaces;
    std::unique_ptr<AddressTable> m_addresses;
    std::unique_ptr<RemoteAccess> m_remoteAccess;
    std::unique_ptr<SharedAccess> m_sharedAccess;
    std::unique_ptr<AdapterInventory> m_adapterInventory;
    std::unique_ptr<Phonebook> m_phonebook;
};

} // namespace kv::platform
