#pragma once

#include <QtGlobal>

#include <memory>

namespace kv::platform {

class AdapterInventory;
class AddressTable;
class AutostartEntries;
class Clock;
class CodeSignatureCheck;
class Dialogs;
class Elevation;
class HttpClientFactory;
class InterfaceTable;
class InternetState;
class KnownFolders;
class LockedFiles;
class NamedMutexes;
class Phonebook;
class ProgramStarter;
class ProcessRunner;
class RemoteAccess;
class RegistryStore;
class SharedAccess;
class SingleInstance;
class SystemInfo;
class SystemShutdown;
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
    // The same machine without the services only an updater needs: talking to a server or
    // checking a download (http(), codeSignatures()), the Internet state, the command-line
    // hand-over (singleInstance()), administrator rights and the restart. It is defined apart
    // from createLinux, so that a program using none of them, linked with --as-needed, does not
    // load libcurl, OpenSSL and Qt Network with all their libraries (some 6 MB of resident
    // memory).
    static std::unique_ptr<Platform> createLinuxLocal();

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
    CodeSignatureCheck& codeSignatures() const;
    ProcessRunner& processRunner() const;
    SystemShutdown& shutdown() const;
    HttpClientFactory& http() const;
    InternetState& internetState() const;
    Elevation& elevation() const;
    SingleInstance& singleInstance() const;
    LockedFiles& lockedFiles() const;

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
    void setCodeSignatures(std::unique_ptr<CodeSignatureCheck> service);
    void setProcessRunner(std::unique_ptr<ProcessRunner> service);
    void setShutdown(std::unique_ptr<SystemShutdown> service);
    void setHttp(std::unique_ptr<HttpClientFactory> service);
    void setInternetState(std::unique_ptr<InternetState> service);
    void setElevation(std::unique_ptr<Elevation> service);
    void setSingleInstance(std::unique_ptr<SingleInstance> service);
    void setLockedFiles(std::unique_ptr<LockedFiles> service);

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
    std::unique_ptr<CodeSignatureCheck> m_codeSignatures;
    std::unique_ptr<ProcessRunner> m_processRunner;
    std::unique_ptr<SystemShutdown> m_shutdown;
    std::unique_ptr<HttpClientFactory> m_http;
    std::unique_ptr<InternetState> m_internetState;
    std::unique_ptr<Elevation> m_elevation;
    std::unique_ptr<SingleInstance> m_singleInstance;
    std::unique_ptr<LockedFiles> m_lockedFiles;
};

} // namespace kv::platform
