/*
 * Builds a Platform whose services are all fakes and keeps a typed pointer to each for tests. Each
 * initializer creates one fake and passes ownership to the platform through that service's setter.
 * It stores the raw pointer that the accessors dereference. Tests reach the fakes only through
 * these pointers, while the code under test sees them through the platform.
 */
#include "platform/fake/FakePlatform.h"

#include "platform/fake/FakeAdapterInventory.h"
#include "platform/fake/FakeAddressTable.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeCodeSignatureCheck.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeElevation.h"
#include "platform/fake/FakeHttpClientFactory.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/fake/FakeInternetState.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakeLockedFiles.h"
#include "platform/fake/FakeNamedMutexes.h"
#include "platform/fake/FakePhonebook.h"
#include "platform/fake/FakeProcessRunner.h"
#include "platform/fake/FakeProgramStarter.h"
#include "platform/fake/FakeRemoteAccess.h"
#include "platform/fake/FakeSharedAccess.h"
#include "platform/fake/FakeSingleInstance.h"
#include "platform/fake/FakeSystemInfo.h"
#include "platform/fake/FakeSystemShutdown.h"
#include "platform/fake/FakeWindowMessaging.h"
#include "platform/fake/MemoryAutostartEntries.h"
#include "platform/fake/MemoryRegistryStore.h"

namespace kv::fake {

namespace {
// Hands the service to the platform and keeps a typed pointer for the test.
template <typename Fake, typename Setter> Fake* install(platform::Platform& target, Setter setter) {
    // The raw pointer is taken before the move. Afterwards service is empty, but the object it
    // owned is the same one now handed to the platform.
    auto service = std::make_unique<Fake>();
    Fake* raw = service.get();
    (target.*setter)(std::move(service));
    return raw;
}
} // namespace

// m_platform is declared before every pointer, so it is fully built before any install call uses
// it. Members initialize in declaration order, and the order written here matches it.
FakePlatform::FakePlatform()
    : m_clock(install<FakeClock>(m_platform, &platform::Platform::setClock))
    , m_dialogs(install<FakeDialogs>(m_platform, &platform::Platform::setDialogs))
    , m_folders(install<FakeKnownFolders>(m_platform, &platform::Platform::setFolders))
    , m_mutexes(install<FakeNamedMutexes>(m_platform, &platform::Platform::setMutexes))
    , m_system(install<FakeSystemInfo>(m_platform, &platform::Platform::setSystem))
    , m_windowMessaging(install<FakeWindowMessaging>(m_platform, &platform::Platform::setWindowMessaging))
    , m_programs(install<FakeProgramStarter>(m_platform, &platform::Platform::setPrograms))
    , m_interfaces(install<FakeInterfaceTable>(m_platform, &platform::Platform::setInterfaces))
    , m_addresses(install<FakeAddressTable>(m_platform, &platform::Platform::setAddresses))
    , m_remoteAccess(install<FakeRemoteAccess>(m_platform, &platform::Platform::setRemoteAccess))
    , m_registry(install<MemoryRegistryStore>(m_platform, &platform::Platform::setRegistry))
    , m_autostart(install<MemoryAutostartEntries>(m_platform, &platform::Platform::setAutostart))
    , m_sharedAccess(install<FakeSharedAccess>(m_platform, &platform::Platform::setSharedAccess))
    , m_adapterInventory(install<FakeAdapterInventory>(m_platform, &platform::Platform::setAdapterInventory))
    , m_phonebook(install<FakePhonebook>(m_platform, &platform::Platform::setPhonebook))
    , m_codeSignatures(install<FakeCodeSignatureCheck>(m_platform, &platform::Platform::setCodeSignatures))
    , m_processRunner(install<FakeProcessRunner>(m_platform, &platform::Platform::setProcessRunner))
    , m_shutdown(install<FakeSystemShutdown>(m_platform, &platform::Platform::setShutdown))
    , m_elevation(install<FakeElevation>(m_platform, &platform::Platform::setElevation))
    , m_singleInstance(install<FakeSingleInstance>(m_platform, &platform::Platform::setSingleInstance))
    , m_http(install<FakeHttpClientFactory>(m_platform, &platform::Platform::setHttp))
    , m_internetState(install<FakeInternetState>(m_platform, &platform::Platform::setInternetState))
    , m_lockedFiles(install<FakeLockedFiles>(m_platform, &platform::Platform::setLockedFiles)) {
}

// The pointers own nothing, so destroying them releases no service. Whatever happens to the fakes
// happens through m_platform, which is destroyed after them.
FakePlatform::~FakePlatform() = default;

} // namespace kv::fake
