#include "platform/fake/FakePlatform.h"

#include "platform/fake/FakeAdapterInventory.h"
#include "platform/fake/FakeAddressTable.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakeNamedMutexes.h"
#include "platform/fake/FakePhonebook.h"
#include "platform/fake/FakeProgramStarter.h"
#include "platform/fake/FakeRemoteAccess.h"
#include "platform/fake/FakeSharedAccess.h"
#include "platform/fake/FakeSystemInfo.h"
#include "platform/fake/FakeWindowMessaging.h"
#include "platform/fake/MemoryAutostartEntries.h"
#include "platform/fake/MemoryRegistryStore.h"

namespace kv::fake {

namespace {
// Hands the service to the platform and keeps a typed pointer for the test.
template <typename Fake, typename Setter>
Fake* install(platform::Platform& target, Setter setter) {
    auto service = std::make_unique<Fake>();
    Fake* raw = service.get();
    (target.*setter)(std::move(service));
    return raw;
}
} // namespace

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
    , m_phonebook(install<FakePhonebook>(m_platform, &platform::Platform::setPhonebook)) {}

FakePlatform::~FakePlatform() = default;

} // namespace kv::fake
