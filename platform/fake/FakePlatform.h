/*
 * Declares a test harness that owns one Platform and exposes each fake installed in it under its
 * concrete type. The fakes are only forward-declared here, so a test includes the headers of the
 * fakes it touches. The constructor in the source file fills every pointer, so no accessor sees
 * null.
 */
#pragma once

#include "platform/Platform.h"

namespace kv::fake {

class FakeClock;
class FakeCodeSignatureCheck;
class FakeAdapterInventory;
class FakeAddressTable;
class FakeDialogs;
class FakeElevation;
class FakeInterfaceTable;
class FakeKnownFolders;
class FakeLockedFiles;
class MemoryAutostartEntries;
class MemoryRegistryStore;
class FakeNamedMutexes;
class FakeHttpClientFactory;
class FakeInternetState;
class FakePhonebook;
class FakeProcessRunner;
class FakeProgramStarter;
class FakeRemoteAccess;
class FakeSharedAccess;
class FakeSingleInstance;
class FakeSystemInfo;
class FakeSystemShutdown;
class FakeWindowMessaging;

// A Platform made of fakes, with typed access to each so a test can set the scene.
class FakePlatform final {
    // A copy would carry raw pointers into the other object's m_platform, so copying and moving
    // are both disabled.
    Q_DISABLE_COPY_MOVE(FakePlatform)

public:
    FakePlatform();
    ~FakePlatform();

    // The object to pass to the code under test; its services are the fakes reached through the
    // accessors below.
    platform::Platform& platform() { return m_platform; }

    // These accessors are const but return mutable fakes, so a test can set the scene through a
    // const FakePlatform.
    FakeClock& clock() const { return *m_clock; }
    FakeDialogs& dialogs() const { return *m_dialogs; }
    FakeKnownFolders& folders() const { return *m_folders; }
    FakeNamedMutexes& mutexes() const { return *m_mutexes; }
    FakeSystemInfo& system() const { return *m_system; }
    FakeWindowMessaging& windowMessaging() const { return *m_windowMessaging; }
    FakeProgramStarter& programs() const { return *m_programs; }
    FakeInterfaceTable& interfaces() const { return *m_interfaces; }
    FakeAddressTable& addresses() const { return *m_addresses; }
    FakeRemoteAccess& remoteAccess() const { return *m_remoteAccess; }
    MemoryRegistryStore& registry() const { return *m_registry; }
    MemoryAutostartEntries& autostart() const { return *m_autostart; }
    FakeSharedAccess& sharedAccess() const { return *m_sharedAccess; }
    FakeAdapterInventory& adapterInventory() const { return *m_adapterInventory; }
    FakePhonebook& phonebook() const { return *m_phonebook; }
    FakeCodeSignatureCheck& codeSignatures() const { return *m_codeSignatures; }
    FakeProcessRunner& processRunner() const { return *m_processRunner; }
    FakeSystemShutdown& shutdown() const { return *m_shutdown; }
    FakeElevation& elevation() const { return *m_elevation; }
    FakeSingleInstance& singleInstance() const { return *m_singleInstance; }
    FakeHttpClientFactory& http() const { return *m_http; }
    FakeInternetState& internetState() const { return *m_internetState; }
    FakeLockedFiles& lockedFiles() const { return *m_lockedFiles; }

private:
    // Must stay declared first: the constructor installs into it while initializing the pointers
    // below, which would touch an unbuilt object if it came later.
    platform::Platform m_platform;
    // Each pointer is non-owning and set once in the constructor to the fake handed to m_platform.
    FakeClock* m_clock;
    FakeDialogs* m_dialogs;
    FakeKnownFolders* m_folders;
    FakeNamedMutexes* m_mutexes;
    FakeSystemInfo* m_system;
    FakeWindowMessaging* m_windowMessaging;
    FakeProgramStarter* m_programs;
    FakeInterfaceTable* m_interfaces;
    FakeAddressTable* m_addresses;
    FakeRemoteAccess* m_remoteAccess;
    MemoryRegistryStore* m_registry;
    MemoryAutostartEntries* m_autostart;
    FakeSharedAccess* m_sharedAccess;
    FakeAdapterInventory* m_adapterInventory;
    FakePhonebook* m_phonebook;
    FakeCodeSignatureCheck* m_codeSignatures;
    FakeProcessRunner* m_processRunner;
    FakeSystemShutdown* m_shutdown;
    FakeElevation* m_elevation;
    FakeSingleInstance* m_singleInstance;
    FakeHttpClientFactory* m_http;
    FakeInternetState* m_internetState;
    FakeLockedFiles* m_lockedFiles;
};

} // namespace kv::fake
